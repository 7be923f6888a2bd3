/*
 * Turns a key event into the one character a key filter tests, trying the named keys first, then
 * Ctrl with a letter, then the event's text.
 */
#include "ui/keychar.h"

#include <QKeyEvent>

namespace ui {

std::optional<QChar> typedCharacter(const QKeyEvent& event) {
    const int key = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers();
    switch (key) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        break;
    }
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A &&
        key <= Qt::Key_Z) {
        // The letter keys are consecutive, so Ctrl+C gives 67 - 65 + 1 = 3.
        return QChar(key - Qt::Key_A + 1);
    }
    const QString text = event.text();
    if (text.isEmpty() || (mods & (Qt::ControlModifier | Qt::AltModifier)) ||
        !text.at(0).isPrint()) {
        return std::nullopt;
    }
    return text.at(0);
}

} // namespace ui
