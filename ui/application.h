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
// rendered in, largest first; each size is read only when asked for.
QIcon builtInIcon();

// The program's icon: the icon theme's icon of the application id, so that
// the window matches the menu, or the built-in one where no theme has it.
QIcon programIcon();

// What the application object needs before the window is made: its name,
// its desktop entry and its font.
void setUpApplication();

// Gives the application, and so every window of it (the error box too), the
// program's icon once `window` has painted its first frame. The icon is no
// part of that frame, and looking it up in the icon theme and handing every
// size to the window system (_NET_WM_ICON on X11) would otherwise hold the
// window back. Call before showing the window.
void setIconAfterFirstFrame(QWidget& window);

} // namespace ui
