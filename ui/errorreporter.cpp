#include "ui/errorreporter.h"

#include <QMessageBox>
#include <utility>

#include "ui/application.h"

namespace ui {

MessageBoxReporter::MessageBoxReporter(QString title, QWidget* parent)
    : m_title(std::move(title))
    , m_parent(parent) {}

void MessageBoxReporter::showError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, m_title, message, QMessageBox::Ok, m_parent);
    // The box is a window of its own, and carries the program's icon as the
    // main window does.
    setIconAfterFirstFrame(box);
    box.exec();
}

} // namespace ui
