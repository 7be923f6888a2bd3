#include "ui/builtinfonts.h"

namespace ui {

// The system's fonts serve: nothing is built in.
void addBuiltInFonts() {}

} // namespace ui
