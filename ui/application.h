#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace ui {

// The application id: it names the desktop entry, the icon in the icon theme
// and the AppStream component.
QString applicationId();

// Where the icon's rendering of `size` px is built into the program.
QString builtInIconPath(int size);

// The icon drawn into the program at build time, in every size it was
// rendered in, decoded.
QIcon builtInIcon();

// The icon theme's rendering of the program's icon at `size` px, where an
// install puts it (<size>x<size>/apps/<id>.png) in the current icon theme,
// its fallback or hicolor, in one of the theme search paths; the first found,
// or an empty string.
QString themeIconFile(int size);

// Whether the program's icon lies where an install puts it, in the current
// icon theme, its fallback or hicolor, in one of the theme search paths: as
// a scalable picture or at one of the built-in sizes.
bool iconInstalledInTheme();

// The program's icon: the icon theme's icon of the application id, so that
// the window matches the menu, where the icon is installed in a theme, or
// else the built-in one.
QIcon programIcon();

// What the application object needs before the window is made: its name,
// its desktop entry and its font.
void setUpApplication();

// Puts the program's icon on the top-level `window` (putProgramIcon()) once
// it has painted its first frame. The icon is no part of that frame, and
// looking it up in the icon theme and decoding every size for the window
// system (_NET_WM_ICON on X11) would otherwise hold the window back. Call
// before showing the window.
void setIconAfterFirstFrame(QWidget& window);

} // namespace ui
