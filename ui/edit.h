#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QLineEdit>
#include <functional>

#include "ui/dispatch.h"

namespace ui {

// A one-line edit with the events the handlers rely on:
//  - onChange runs once for every change of the text, typed, pasted or
//    written by the program, before the write returns. A write of the text
//    it already holds runs nothing. An error from the handler is reported at
//    once and the writer goes on after its write.
//  - onKeyPress sees every typed character first and may replace it by
//    QChar(0) to discard it, or by another character, which the field then
//    takes in its place.
//  - A text the program writes with setText shows from its first
//    character, whatever its width.
//  - The context menu (a right click, the Menu key) names beside an entry
//    only a key the field takes: where the key filter drops the character a
//    shortcut types (Ctrl+V, say), the entry names another key of the same
//    action, one modifier and a key, that the field takes (Shift+Insert), or
//    none. The entries stay, and work as before.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);

    Event onChange;
    std::function<void(QChar& key)> onKeyPress;

    // The program's write: QLineEdit::setText, then the text shows from its
    // first character whatever its width. Typing never comes this way, so
    // the cursor stays where the user puts it.
    void setText(const QString& text);

    // The context menu as the field shows it: QLineEdit's, with the keys
    // beside its entries as above. The caller owns it.
    QMenu* createContextMenu();

    // Whether a key reaches the field as it is: it types no character, or
    // the key filter lets its character through unchanged. The filter is
    // asked as if the key were typed, so it must do no more than decide.
    bool takesKey(QKeyCombination key) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The key a menu entry names in place of `shown`: `shown` where the
    // field takes it, else another key of its action as above, or none.
    QKeySequence keyTakenFor(const QKeySequence& shown) const;
};

// How far back undo reaches in a field the user types into, in characters
// typed, pasted or deleted since the program last wrote the field.
inline constexpr int kUndoSteps = 1000;

// Keeps the undo history of `edit` within kUndoSteps: Qt's history gains a
// step for every character that goes in or out and is cleared only when the
// program writes the field, so a field that is only ever typed into would
// keep a whole day's typing. Once the limit is passed, the history starts
// again from the text as it stands, with the cursor and selection where
// they were; the text itself does not change and no change event runs.
void limitUndo(QLineEdit& edit);

} // namespace ui
