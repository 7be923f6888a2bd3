#include "driver.h"

#include <QApplication>
#include <QClipboard>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

#include "support.h"
#include "ui/spinedit.h"

namespace session {

Runner::Runner(const QString& separator)
    : m_separator(separator) {
    QApplication::clipboard()->clear();
    m_form = std::make_unique<ui::TForm1>(m_reporter, [this] { return m_separator; });
    m_form->show();
    m_form->activateWindow();
    // Every action is played on the window that holds the keys, as a user's
    // would be: until it is active, no control of it has the focus.
    if (!testsupport::waitForActive(m_form.get())) {
        fail("window", QStringLiteral("the window did not become active"));
    }
    m_statusAtStart = control<QStatusBar>("StatusBar1")->currentMessage();
    m_sep = m_form->numberFormat().decimalSeparator;
    watch();
}

void Runner::step(const Action& action) {
    ++m_counts.actions;
    if (QApplication::activeWindow() != m_form.get()) {
        m_form->activateWindow();
        if (!testsupport::waitForActive(m_form.get())) {
            fail("window", QStringLiteral("the window could not be made active again"));
        }
    }
    perform(action);
    QCoreApplication::processEvents();
    checkAll();
}

QWidget* Runner::focused() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == m_form.get() ? focus : m_form.get();
}

QWidget* Runner::target(const QString& name, QPoint& at) const {
    const QStringList parts = name.split(u'/');
    QWidget* widget = nullptr;
    if (parts.size() == 2 && (parts[0] == u"RGHss" || parts[0] == u"RGCarbide")) {
        const QList<QRadioButton*> group = items(parts[0].toUtf8().constData());
        const int index = parts[1].toInt();
        if (index < 0 || index >= group.size()) {
            return nullptr;
        }
        widget = group.at(index);
        at = widget->rect().center();
    } else if (parts.size() == 2 && parts[0] == u"tab") {
        QTabBar* bar = tabBar();
        const int index = parts[1].toInt();
        if (index < 0 || index >= bar->count()) {
            return nullptr;
        }
        widget = bar;
        at = bar->tabRect(index).center();
    } else {
        widget = m_form->findChild<QWidget*>(name);
        if (!widget) {
            return nullptr;
        }
        // Fields are clicked near their left end, away from spin buttons.
        const bool field =
            qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
        at = field ? QPoint(8, widget->height() / 2) : widget->rect().center();
    }
    return widget->isVisible() ? widget : nullptr;
}

void Runner::perform(const Action& action) {
    const QString& verb = action.verb;
    QPoint at;
    if (verb == u"click" || verb == u"dclick") {
        QWidget* widget = target(action.target, at);
        if (!widget) {
            return; // not on the page shown: nothing to click
        }
        if (action.target == u"StatusBar1") {
            ++m_statusClicks; // a double-click clicks once
        }
        if (verb == u"click") {
            QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        } else {
            // What the system sends for a double-click: a click, then a
            // double-click event in place of the second press, and a release.
            QTest::mouseClick(widget, Qt::LeftButton, {}, at);
            QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
            QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        }
    } else if (verb == u"key") {
        pressKey(action.target);
    } else if (verb == u"type") {
        typeText(action.text);
    } else if (verb == u"copy") {
        QApplication::clipboard()->setText(action.text);
    } else if (verb == u"clear") {
        QWidget* on = focused();
        QTest::keyClick(on, Qt::Key_Home);
        QTest::keyClick(on, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(on, Qt::Key_Delete);
    } else if (verb == u"spin" || verb == u"hold") {
        auto* spin = qobject_cast<QAbstractSpinBox*>(target(action.target.section(u' ', 0, 0), at));
        if (!spin) {
            return;
        }
        const QPoint button =
            testsupport::spinButtonCentre(spin, action.target.endsWith(QStringLiteral("up")));
        if (verb == u"spin") {
            QTest::mouseClick(spin, Qt::LeftButton, {}, button);
        } else {
            QTest::mousePress(spin, Qt::LeftButton, {}, button);
            QTest::qWait(ui::SpinEdit::kRepeatDelayMs + ui::SpinEdit::kRepeatIntervalMs + 50);
            QTest::mouseRelease(spin, Qt::LeftButton, {}, button);
        }
    } else if (verb == u"wheel") {
        QWidget* widget = target(action.target.section(u' ', 0, 0), at);
        if (!widget) {
            return;
        }
        const int delta = action.target.endsWith(QStringLiteral("up")) ? 120 : -120;
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    } else {
        fail("script", QStringLiteral("unknown action \"%1\"").arg(action.toLine()));
    }
}

namespace {

// The key a typed character comes with, where there is one; the text is what
// the controls read.
Qt::Key keyOf(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return static_cast<Qt::Key>(Qt::Key_0 + (u - u'0'));
    }
    if (u >= u'a' && u <= u'z') {
        return static_cast<Qt::Key>(Qt::Key_A + (u - u'a'));
    }
    if (u >= u'A' && u <= u'Z') {
        return static_cast<Qt::Key>(Qt::Key_A + (u - u'A'));
    }
    switch (u) {
    case u' ':
        return Qt::Key_Space;
    case u'.':
        return Qt::Key_Period;
    case u',':
        return Qt::Key_Comma;
    case u'+':
        return Qt::Key_Plus;
    case u'-':
        return Qt::Key_Minus;
    case u'$':
        return Qt::Key_Dollar;
    default:
        return Qt::Key_unknown;
    }
}

} // namespace

// Whether a control's key filter lets a typed character through: the
// diameter field takes digits, Backspace, the locale's separator and either
// point (written as the locale's separator); a spin edit takes digits,
// signs, the separator, either point likewise, and control characters but
// Enter. Other controls have no filter.
std::optional<bool> Runner::admits(QWidget* on, QChar c) const {
    const bool separator = QString(c) == m_separator.left(1);
    if (on == control("Edit1")) {
        return (c >= u'0' && c <= u'9') || c.unicode() == 8 || c == u'.' || c == u',' ||
               QString(c) == m_separator;
    }
    if (qobject_cast<QAbstractSpinBox*>(on) && on->objectName().startsWith(QLatin1String("SE"))) {
        return c.unicode() < 32 ? c.unicode() != 13
                                : (c == u'+' || c == u'-' || (c >= u'0' && c <= u'9') ||
                                   c == u'.' || c == u',' || separator);
    }
    return std::nullopt;
}

QLineEdit* Runner::field(QWidget* on) const {
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(on)) {
        return spin->findChild<QLineEdit*>();
    }
    auto* edit = qobject_cast<QLineEdit*>(on);
    return edit && !edit->isReadOnly() ? edit : nullptr;
}

void Runner::typeText(const QString& typed) {
    for (const QChar c : typed) {
        // Each character goes to the control focused at that moment (a space
        // on the check box toggles it; nothing typed moves the focus).
        QWidget* on = focused();
        QLineEdit* edit = field(on);
        const QString before = edit ? edit->text() : QString();
        const bool selection = edit && edit->hasSelectedText();
        QTest::sendKeyEvent(QTest::Click, on, keyOf(c), QString(c), Qt::NoModifier);
        const std::optional<bool> admitted = admits(on, c);
        if (!edit || !admitted) {
            continue;
        }
        const QString detail = QStringLiteral("'%1' typed into %2: \"%3\" became \"%4\"")
                                   .arg(c)
                                   .arg(on->objectName(), before, edit->text());
        if (!*admitted) {
            expect(edit->text() == before, "key filters refuse what they do not admit", detail);
        } else if (!selection) {
            expect(edit->text().size() == before.size() + 1, "key filters admit what they admit",
                   detail);
        }
    }
}

void Runner::pressKey(const QString& name) {
    for (const NamedKey& key : kKeys) {
        if (name == QLatin1String(key.name)) {
            QWidget* on = focused();
            QLineEdit* edit = field(on);
            const QString before = edit ? edit->text() : QString();
            QTest::keyClick(on, key.key, key.modifiers);
            // The clipboard shortcuts, Enter and Escape type control characters
            // (Ctrl+V is 22, Enter 13) that a key filter may refuse.
            std::optional<QChar> typed;
            if (key.modifiers == Qt::ControlModifier && key.key >= Qt::Key_A &&
                key.key <= Qt::Key_Z) {
                typed = QChar(key.key - Qt::Key_A + 1);
            } else if (key.key == Qt::Key_Return || key.key == Qt::Key_Escape) {
                typed = QChar(key.key == Qt::Key_Return ? 13 : 27);
            }
            if (edit && typed && admits(on, *typed) == false) {
                expect(edit->text() == before, "key filters refuse what they do not admit",
                       QStringLiteral("%1 on %2: \"%3\" became \"%4\"")
                           .arg(name, on->objectName(), before, edit->text()));
            }
            return;
        }
    }
    fail("script", QStringLiteral("unknown key \"%1\"").arg(name));
}

// ---------------------------------------------------------------------------
// Sessions

namespace {

// Plays `count` actions on the runner, the i-th as next(i) gives it, until a
// check fails, and then makes the checks that each action makes only in
// part in full.
template <typename Next>
Outcome play(Runner& runner, std::size_t count, Next next, const Progress& progress) {
    Outcome outcome;
    for (std::size_t i = 0; i < count && !runner.failure(); ++i) {
        runner.step(next(i));
        outcome.failedAt = i;
        if (progress) {
            progress(i, runner.counts());
        }
    }
    if (!runner.failure()) {
        runner.finish();
    }
    outcome.failed = runner.failure().has_value();
    outcome.failure = runner.failure().value_or(QString());
    outcome.counts = runner.counts();
    return outcome;
}

} // namespace

Outcome run(const Script& script, const Progress& progress) {
    Runner runner(script.separator);
    return play(
        runner, script.actions.size(),
        [&script](std::size_t i) -> const Action& { return script.actions[i]; }, progress);
}

QString separatorOf(std::uint64_t seed) {
    const std::array<QString, 3> separators{QStringLiteral("."), QStringLiteral(","),
                                            QString(QChar(0x066B))};
    return separators[seed % separators.size()];
}

Outcome runRandom(std::uint64_t seed, std::size_t actions, const Recording& record,
                  const Progress& progress) {
    std::mt19937_64 rng(seed);
    Runner runner(separatorOf(seed));
    return play(
        runner, actions,
        [&](std::size_t) {
            Action action = runner.choose(rng);
            if (record) {
                record(action);
            }
            return action;
        },
        progress);
}

} // namespace session
