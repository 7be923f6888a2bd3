#pragma once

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

protected:
    void keyPressEvent(QKeyEvent* event) override;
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
