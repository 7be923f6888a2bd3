#include "ui/edit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <algorithm>
#include <array>

#include "ui/keychar.h"

namespace ui {

namespace {

class UndoLimit final : public QObject {
public:
    explicit UndoLimit(QLineEdit& edit)
        : QObject(&edit)
        , m_edit(edit)
        , m_text(edit.text()) {
        // A user's edit emits textEdited before textChanged, so m_text still
        // holds the text before the edit when it is measured; a program's
        // write emits textChanged alone, and clears the history.
        connect(&edit, &QLineEdit::textEdited, this, [this](const QString& text) { edited(text); });
        connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!m_userEdit) {
                m_steps = 0;
            }
            m_userEdit = false;
            m_text = text;
        });
    }

private:
    void edited(const QString& text) {
        m_userEdit = true;
        // The characters the edit took out and put in, between the common
        // start and the common end of the text before and after.
        const qsizetype shorter = std::min(m_text.size(), text.size());
        qsizetype start = 0;
        while (start < shorter && m_text[start] == text[start]) {
            ++start;
        }
        qsizetype end = 0;
        while (end < shorter - start &&
               m_text[m_text.size() - 1 - end] == text[text.size() - 1 - end]) {
            ++end;
        }
        m_steps += (m_text.size() - start - end) + (text.size() - start - end);
        if (m_steps > kUndoSteps && !m_restartQueued) {
            // Not inside the edit's own signals: the line edit finishes the
            // edit (cursor, selection, display) after emitting them.
            m_restartQueued = true;
            QMetaObject::invokeMethod(
                this, [this] { restart(); }, Qt::QueuedConnection);
        }
    }

    void restart() {
        m_restartQueued = false;
        if (m_steps <= kUndoSteps) {
            return; // the program has written the field since, which cleared the history
        }
        m_steps = 0;
        const int start = m_edit.selectionStart();
        const int length = m_edit.selectionLength();
        const int cursor = m_edit.cursorPosition();
        // The same text: no change signal, only a new history.
        m_edit.setText(m_edit.text());
        if (start < 0) {
            m_edit.setCursorPosition(cursor);
        } else if (cursor == start) {
            m_edit.setSelection(start + length, -length);
        } else {
            m_edit.setSelection(start, length);
        }
    }

    QLineEdit& m_edit;
    QString m_text;
    qsizetype m_steps = 0; // history steps since it was last cleared, or more
    bool m_userEdit = false;
    bool m_restartQueued = false;
};

} // namespace

void limitUndo(QLineEdit& edit) {
    new UndoLimit(edit);
}

Edit::Edit(QWidget* parent)
    : QLineEdit(parent) {
    // QLineEdit emits textChanged synchronously and only for a real change,
    // for typing and for setText alike, which is exactly the change event.
    connect(this, &QLineEdit::textChanged, this, [this] { onChange.fromUser(); });
    limitUndo(*this);
}

void Edit::setText(const QString& text) {
    QLineEdit::setText(text);
    // QLineEdit::setText leaves the cursor at the end, even when the text
    // stays the same, and the field scrolls to keep the cursor in sight: a
    // text wider than the field would show its last characters, the leading
    // digits of a large speed or the "0." of a converted diameter out of
    // sight. The platform's edit control shows a written text from its first
    // character.
    setCursorPosition(0);
}

namespace {

// The actions of QLineEdit's menu that name a key, each of which may have
// other keys on this platform (Copy: Ctrl+C, Ctrl+Insert, the Copy key).
constexpr std::array kMenuKeys{
    QKeySequence::Undo,  QKeySequence::Redo,   QKeySequence::Cut,       QKeySequence::Copy,
    QKeySequence::Paste, QKeySequence::Delete, QKeySequence::SelectAll,
};

// The keys of the action whose menu entry names `shown`: every key of its
// standard action, in the platform's order, or `shown` alone.
QList<QKeySequence> keysOfEntry(const QKeySequence& shown) {
    for (const QKeySequence::StandardKey standard : kMenuKeys) {
        const QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
        if (keys.contains(shown)) {
            return keys;
        }
    }
    return {shown};
}

} // namespace

bool Edit::takesKey(QKeyCombination key) const {
    if (!onKeyPress) {
        return true;
    }
    const QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    const std::optional<QChar> typed = typedCharacter(press);
    if (!typed) {
        return true; // no character: the key goes to the field as it is
    }
    QChar passed = *typed;
    onKeyPress(passed);
    return passed == *typed;
}

QKeySequence Edit::keyTakenFor(const QKeySequence& shown) const {
    if (shown.count() == 1 && takesKey(shown[0])) {
        return shown;
    }
    // Another key of the action, made of one modifier and a key: not a key
    // of a Sun keyboard (F18 pastes) or a dedicated Paste key, which a PC
    // lacks, nor Ctrl+Shift+Insert, which KDE makes paste the selection.
    for (const QKeySequence& key : keysOfEntry(shown)) {
        if (key.count() != 1) {
            continue;
        }
        const Qt::KeyboardModifiers mods = key[0].keyboardModifiers();
        const bool oneModifier =
            mods == Qt::ControlModifier || mods == Qt::ShiftModifier || mods == Qt::AltModifier;
        if (oneModifier && takesKey(key[0])) {
            return key;
        }
    }
    return {};
}

QMenu* Edit::createContextMenu() {
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        // An entry names a key in its text, "&Paste\tCtrl+V", or as the
        // action's shortcut.
        const QString text = action->text();
        const qsizetype tab = text.indexOf(u'\t');
        if (tab >= 0) {
            const QString named =
                keyTakenFor(QKeySequence::fromString(text.mid(tab + 1), QKeySequence::NativeText))
                    .toString(QKeySequence::NativeText);
            action->setText(named.isEmpty() ? text.left(tab) : text.left(tab) + u'\t' + named);
        }
        if (!action->shortcut().isEmpty()) {
            action->setShortcut(keyTakenFor(action->shortcut()));
        }
    }
    return menu;
}

void Edit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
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
            if (key != *typed) {
                // The filter typed another character in this one's place:
                // the field takes it as that key's text.
                QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(key),
                                   event->isAutoRepeat(), static_cast<quint16>(event->count()));
                QLineEdit::keyPressEvent(&replaced);
                event->setAccepted(replaced.isAccepted());
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ui
