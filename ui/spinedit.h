#pragma once

#include <QAbstractSpinBox>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "ui/dispatch.h"

namespace ui {

// An integer edit with up and down buttons whose text is what the user typed,
// out-of-range values included:
//  - value() reads the text with the integer conversion and never clamps.
//    Text that does not convert (empty, a lone sign, a decimal separator,
//    pasted text) has no value: whoever reads the field must say so rather
//    than compute from a number that is not on the screen.
//  - setValue() clamps to the range and writes decimal text; onChange runs
//    (directly, so an error travels back to the writer) only when the text
//    changes.
//  - The buttons and the Up/Down keys read value(), or the minimum where the
//    text has none, add or subtract the increment and write the result. A
//    button steps when it is released with the pointer on it; held, it also
//    steps 400 ms after the press and then every 100 ms while the pointer
//    stays on it.
//  - Typing admits "+", "-", digits, the decimal separator and control
//    characters other than Enter; anything else is refused with a beep.
//    Either point, "." or ",", types the decimal separator, whichever the
//    keyboard gives: 1.5 typed in a comma locale reads 1,5, never 15.
//  - When the focus leaves with the value out of range, the clamped value is
//    written back; a text with no value stays as it is.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    // Qt's accessibility bridge reads a spin box's value and range from these
    // properties, which screen readers announce; a text with no value
    // announces none.
    Q_PROPERTY(QVariant value READ valueProperty)
    Q_PROPERTY(int minimum READ minimum)
    Q_PROPERTY(int maximum READ maximum)
public:
    struct Range {
        std::int32_t minimum;
        std::int32_t maximum;
        std::int32_t increment;
    };

    SpinEdit(Range range, QWidget* parent = nullptr);

    // The whole number the text shows, or nothing when it shows none.
    std::optional<std::int32_t> value() const;
    void setValue(std::int64_t value);
    Range range() const { return m_range; }
    int minimum() const { return m_range.minimum; }
    int maximum() const { return m_range.maximum; }

    void setDecimalSeparator(const QString& separator) { m_decimalSeparator = separator; }

    Event onChange;

    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    void initStyleOption(QStyleOptionSpinBox* option) const override;

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QVariant valueProperty() const;
    std::int32_t clamp(std::int64_t value) const;
    bool isTypeable(QChar c) const;
    QStyle::SubControl buttonAt(const QPoint& pos) const;
    bool pointerOnPressedButton() const;
    void stepPressedButton();
    void releaseButton();

    Range m_range;
    QString m_decimalSeparator = QStringLiteral(".");
    bool m_writing = false;
    QStyle::SubControl m_pressedButton = QStyle::SC_None;
    QPoint m_pointer;
    QTimer m_repeat;
};

} // namespace ui
