#include "ui/spinedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <limits>

#include "calc/errors.h"
#include "calc/numbers.h"
#include "ui/edit.h"
#include "ui/keychar.h"

namespace ui {

SpinEdit::SpinEdit(Range range, QWidget* parent)
    : QAbstractSpinBox(parent)
    , m_range(range) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Typed text stays as typed: no correction, no keyboard-tracking games.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    lineEdit()->setText(QString::number(m_range.minimum));
    limitUndo(*lineEdit());
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        // A program write runs the handler itself, outside this signal.
        if (!m_writing) {
            onChange.fromUser();
        }
    });
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        m_repeat.setInterval(kRepeatIntervalMs);
        if (pointerOnPressedButton()) {
            stepPressedButton();
        }
    });
}

std::optional<std::int32_t> SpinEdit::value() const {
    try {
        return calc::strToInt(lineEdit()->text().toStdString());
    } catch (const calc::EConvertError&) {
        return std::nullopt;
    }
}

QVariant SpinEdit::valueProperty() const {
    const std::optional<std::int32_t> shown = value();
    return shown ? QVariant(*shown) : QVariant();
}

std::int32_t SpinEdit::clamp(std::int64_t value) const {
    if (m_range.minimum == m_range.maximum) {
        // An empty range means "no limits".
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
    }
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, m_range.minimum, m_range.maximum));
}

void SpinEdit::setValue(std::int64_t value) {
    const QString text = QString::number(clamp(value));
    if (text == lineEdit()->text()) {
        return;
    }
    m_writing = true;
    lineEdit()->setText(text);
    m_writing = false;
    onChange.direct();
}

QValidator::State SpinEdit::validate(QString&, int&) const {
    // Every text is kept; typed characters are filtered in keyPressEvent and
    // the value is read leniently by value().
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString&) const {}

void SpinEdit::stepBy(int steps) {
    // The step starts from the minimum where the text has no value; the
    // number it writes is then on the screen.
    const std::int64_t from = value().value_or(m_range.minimum);
    onChange.guard([&] { setValue(from + std::int64_t{steps} * m_range.increment); });
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    // The buttons stay live at the limits: a step there leaves the text as it is.
    return StepUpEnabled | StepDownEnabled;
}

bool SpinEdit::isTypeable(QChar c) const {
    if (c.unicode() < 32) {
        return c.unicode() != 13;
    }
    return c == u'+' || c == u'-' || (c >= u'0' && c <= u'9') ||
           (!m_decimalSeparator.isEmpty() && c == m_decimalSeparator.at(0));
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    default:
        break;
    }
    const std::optional<QChar> typed = typedCharacter(*event);
    if (typed && (*typed == u'.' || *typed == u',') && m_decimalSeparator.size() == 1 &&
        *typed != m_decimalSeparator.at(0)) {
        // Either point types the locale's separator: a keyboard layout, or
        // the keypad's decimal key, may give the other one, and dropping it
        // would read 1.5 as 15.
        QKeyEvent replaced(event->type(), event->key(), event->modifiers(), m_decimalSeparator,
                           event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QAbstractSpinBox::keyPressEvent(&replaced);
        event->setAccepted(replaced.isAccepted());
        return;
    }
    if (typed && !isTypeable(*typed)) {
        QApplication::beep();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    // Only a move of the focus inside the window counts as leaving: the
    // window losing activation (an error box, another program) does not.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        return;
    }
    if (const std::optional<std::int32_t> current = value();
        current && *current != clamp(*current)) {
        onChange.guard([&] { setValue(*current); });
    }
}

QStyle::SubControl SpinEdit::buttonAt(const QPoint& pos) const {
    QStyleOptionSpinBox option;
    // The plain option: the pressed look of our own depends on this test.
    QAbstractSpinBox::initStyleOption(&option);
    const QStyle::SubControl hit =
        style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, pos, this);
    return (hit == QStyle::SC_SpinBoxUp || hit == QStyle::SC_SpinBoxDown) ? hit : QStyle::SC_None;
}

bool SpinEdit::pointerOnPressedButton() const {
    return m_pressedButton != QStyle::SC_None && buttonAt(m_pointer) == m_pressedButton;
}

void SpinEdit::stepPressedButton() {
    stepBy(m_pressedButton == QStyle::SC_SpinBoxUp ? 1 : -1);
}

void SpinEdit::initStyleOption(QStyleOptionSpinBox* option) const {
    QAbstractSpinBox::initStyleOption(option);
    if (m_pressedButton != QStyle::SC_None && pointerOnPressedButton()) {
        option->activeSubControls = m_pressedButton;
        option->state |= QStyle::State_Sunken;
    }
}

void SpinEdit::mousePressEvent(QMouseEvent* event) {
    const QStyle::SubControl button = buttonAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || button == QStyle::SC_None) {
        QAbstractSpinBox::mousePressEvent(event);
        return;
    }
    // Pressing a button focuses the edit first (Qt gives focus on the press),
    // then steps on release or by auto-repeat.
    m_pressedButton = button;
    m_pointer = event->position().toPoint();
    m_repeat.start(kRepeatDelayMs);
    event->accept();
    update();
}

void SpinEdit::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressedButton == QStyle::SC_None) {
        QAbstractSpinBox::mouseMoveEvent(event);
        return;
    }
    m_pointer = event->position().toPoint();
    update();
}

void SpinEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pressedButton == QStyle::SC_None || event->button() != Qt::LeftButton) {
        QAbstractSpinBox::mouseReleaseEvent(event);
        return;
    }
    m_pointer = event->position().toPoint();
    const bool onButton = pointerOnPressedButton();
    const int direction = m_pressedButton == QStyle::SC_SpinBoxUp ? 1 : -1;
    releaseButton();
    if (onButton) {
        stepBy(direction);
    }
}

void SpinEdit::releaseButton() {
    m_repeat.stop();
    m_pressedButton = QStyle::SC_None;
    update();
}

} // namespace ui
