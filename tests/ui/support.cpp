#include "support.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace testsupport {

QPoint spinButtonCentre(QAbstractSpinBox* spin, bool up) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return spin->style()
        ->subControlRect(QStyle::CC_SpinBox, &option,
                         up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin)
        .center();
}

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
