#include <QWidget>

#include "ui/application.h"
#include "ui/windowicon.h"

// The window icon where Qt's platform plugin sets it from the QIcon itself
// (Windows: the title bar and the taskbar take it through WM_SETICON).

namespace ui {

void putProgramIcon(QWidget& window) {
    window.setWindowIcon(programIcon());
}

} // namespace ui
