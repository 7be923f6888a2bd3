#include "ui/edit.h"

#include <QKeyEvent>

#include "ui/keychar.h"

namespace ui {

Edit::Edit(QWidget* parent)
    : QLineEdit(parent) {
    // QLineEdit emits textChanged synchronously and only for a real change,
    // for typing and for setText alike, which is exactly the change event.
    connect(this, &QLineEdit::textChanged, this, [this] { onChange.fromUser(); });
}

void Edit::keyPressEvent(QKeyEvent* event) {
    if (onKeyPress) {
        if (std::optional<QChar> typed = typedCharacter(*event)) {
            QChar key = *typed;
            onKeyPress(key);
            if (key.isNull()) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ui
