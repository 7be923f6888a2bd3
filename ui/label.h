#pragma once

#include <QLabel>

namespace ui {

// A label that sizes itself to its text whenever the text changes, so a
// longer text written at run time (the unit labels) is never clipped.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& text, QWidget* parent = nullptr);

    void setCaption(const QString& text);

    // The size of the text on one line: the label's size hint, measured with
    // one layout of the text where QLabel's own hint lays it out three times.
    QSize textSize() const;
    // Sizes the label to its text.
    void fitToText() { resize(textSize()); }

signals:
    void captionChanged(const QString& text);
};

} // namespace ui
