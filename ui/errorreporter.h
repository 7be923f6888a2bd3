#pragma once

#include <QString>

class QWidget;

namespace ui {

// Where the window's event dispatch sends the message of an error that left
// a handler. The program shows a modal error box; tests record the messages.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void showError(const QString& message) = 0;
};

// The error box: caption is the application title, stop icon, one OK button,
// and the program's icon on the box's window.
class MessageBoxReporter final : public ErrorReporter {
public:
    MessageBoxReporter(QString title, QWidget* parent = nullptr);
    void setParent(QWidget* parent) { m_parent = parent; }
    void showError(const QString& message) override;

private:
    QString m_title;
    QWidget* m_parent;
};

} // namespace ui
