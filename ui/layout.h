#pragma once

#include <QFont>

class QWidget;

namespace ui {

// The window's font: "MS Sans Serif", 11 pixels, or the first of its
// stand-ins that this machine has.
QFont windowFont();

class TForm1;

// Gives the window its own font. Called before the controls are made, so
// that each control is born with it: set afterwards, the font would reach
// every control again and each would lay its text out a second time.
void setWindowFont(QWidget& form);

// Places the window's controls: sizes, positions, fonts and tab order, laid
// out at 96 dpi for the classic 8-point dialog font and stretched where the
// fonts found on this machine are wider or taller, so no text is clipped.
void layOutForm(TForm1& form);

} // namespace ui
