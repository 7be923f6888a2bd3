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
//    QChar(0) to discard it.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);

    Event onChange;
    std::function<void(QChar& key)> onKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
