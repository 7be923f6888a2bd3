#include "ui/label.h"

namespace ui {

Label::Label(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString& text) {
    setText(text);
    adjustSize();
    emit captionChanged(text);
}

} // namespace ui
