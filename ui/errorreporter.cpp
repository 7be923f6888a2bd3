#include "ui/errorreporter.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

#include "ui/application.h"

namespace ui {

MessageBoxReporter::MessageBoxReporter(QString title, QWidget* parent)
    : m_title(std::move(title))
    , m_parent(parent) {}

void MessageBoxReporter::showError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, m_title, message, QMessageBox::Ok, m_parent);
    // The box is a window of its own and carries the application's icon, as
    // the main window does; only a box shown before the main window's first
    // frame (an error while the window is made) has to ask for it.
    if (QApplication::windowIcon().isNull()) {
        setIconAfterFirstFrame(box);
    }
    box.exec();
}

} // namespace ui
