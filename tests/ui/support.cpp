#include "support.h"

#include <QApplication>
#include <QMessageBox>

namespace testsupport {

ModalWatch::ModalWatch() {
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            return;
        }
        const auto* box = qobject_cast<QMessageBox*>(modal);
        m_seen.append(box ? box->windowTitle() + QStringLiteral(": ") + box->text()
                          : modal->objectName());
        modal->close();
    });
}

void ModalWatch::start() {
    m_seen.clear();
    m_timer.start();
}

} // namespace testsupport
