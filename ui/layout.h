#pragma once

namespace ui {

class TForm1;

// Places the window's controls: sizes, positions, fonts and tab order, laid
// out at 96 dpi for the classic 8-point dialog font and stretched where the
// fonts found on this machine are wider or taller, so no text is clipped.
void layOutForm(TForm1& form);

} // namespace ui
