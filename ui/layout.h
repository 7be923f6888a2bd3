#pragma once

#include <QFont>

namespace ui {

// The window's font: "MS Sans Serif", 11 pixels, or the first of its
// stand-ins that this machine has.
QFont windowFont();

class TForm1;

// Places the window's controls: sizes, positions, fonts and tab order, laid
// out at 96 dpi for the classic 8-point dialog font and stretched where the
// fonts found on this machine are wider or taller, so no text is clipped.
void layOutForm(TForm1& form);

} // namespace ui
