#pragma once

#include <QIcon>
#include <QString>

namespace ui {

// The application id: it names the desktop entry, the icon in the icon theme
// and the AppStream component.
QString applicationId();

// The icon drawn into the program at build time, in every size it was
// rendered in.
QIcon builtInIcon();

// The program's icon: the icon theme's icon of the application id, so that
// the window matches the menu, or else the built-in one.
QIcon programIcon();

// What the application object needs before the window is made: its name,
// its desktop entry, its font and its window icon.
void setUpApplication();

} // namespace ui
