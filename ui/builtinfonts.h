#pragma once

namespace ui {

// Makes the fonts built into the program known to Qt, where the system has
// none of the window's families to offer: in the browser, whose page gives
// a program no fonts, the Liberation fonts the window asks for on Linux
// (builtinfonts_web.cpp). Elsewhere the system's fonts serve and nothing is
// built in (builtinfonts_none.cpp). Call once, before the first lookup.
void addBuiltInFonts();

} // namespace ui
