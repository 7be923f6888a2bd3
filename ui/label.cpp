/*
 * A plain-text label whose caption change resizes it before the signal goes out, so listeners see
 * the new size.
 */
#include "ui/label.h"

#include <QFontMetrics>

namespace ui {

Label::Label(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString& text) {
    setText(text);
    fitToText();
    emit captionChanged(text);
}

QSize Label::textSize() const {
    return fontMetrics().size(0, text());
}

} // namespace ui
