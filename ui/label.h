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

signals:
    void captionChanged(const QString& text);
};

} // namespace ui
