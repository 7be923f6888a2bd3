#pragma once

// Shared fixture of the widget tests: the window runs offscreen, errors are
// recorded instead of shown, and any modal box that still opens (the real
// error box, say) is closed and fails the test instead of blocking it.

#include <QPoint>
#include <QStringList>
#include <QTimer>

#include "ui/errorreporter.h"

class QAbstractSpinBox;

namespace testsupport {

// Where a user clicks a spin box's up (or down) button.
QPoint spinButtonCentre(QAbstractSpinBox* spin, bool up);

class RecordingReporter final : public ui::ErrorReporter {
public:
    void showError(const QString& message) override { messages.append(message); }
    QStringList takeMessages() {
        QStringList taken = messages;
        messages.clear();
        return taken;
    }
    QStringList messages;
};

// Watches for modal widgets while a test runs. Qt Test calls the slots of a
// test object's "init" and "cleanup", which call start() and verifyNone().
class ModalWatch {
public:
    ModalWatch();
    void start();
    // The texts of every modal widget that opened since start().
    QStringList seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};

} // namespace testsupport
