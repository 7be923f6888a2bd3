#include "ui/dispatch.h"

#include <QString>
#include <exception>

#include "calc/errors.h"
#include "ui/errorreporter.h"

namespace ui {

void EventDispatch::run(const std::function<void()>& handler) const noexcept {
    try {
        handler();
    } catch (const calc::Exception& e) {
        m_reporter->showError(QString::fromStdString(calc::errorBoxText(e.message())));
    } catch (const std::exception& e) {
        // Not one of the program's own errors (for instance out of memory);
        // still reported in the same box rather than let through Qt.
        m_reporter->showError(QString::fromStdString(calc::errorBoxText(e.what())));
    }
}

} // namespace ui
