#include "ui/errorreporter.h"

#include <QMessageBox>
#include <utility>

namespace ui {

MessageBoxReporter::MessageBoxReporter(QString title, QWidget* parent)
    : m_title(std::move(title))
    , m_parent(parent) {}

void MessageBoxReporter::showError(const QString& message) {
    QMessageBox::critical(m_parent, m_title, message, QMessageBox::Ok);
}

} // namespace ui
