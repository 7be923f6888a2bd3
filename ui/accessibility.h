#pragma once

namespace ui {

class TForm1;

// Names every input and result field after the text a sighted user reads
// for it (its label, and the column for the two speed columns), so a screen
// reader announces the same; the names follow the labels when the unit mode
// rewrites them. Adds tooltips that explain the units without changing any
// visible text.
void describeControls(TForm1& form);

} // namespace ui
