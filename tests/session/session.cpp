#include "session.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <utility>

#include "calc/materials.h"
#include "calc/numbers.h"
#include "reference.h"
#include "support.h"
#include "ui/errorreporter.h"
#include "ui/form1.h"
#include "ui/radiogroup.h"
#include "ui/spinedit.h"

namespace session {

// ---------------------------------------------------------------------------
// Scripts

namespace {

QString quote(const QString& text) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            quoted += u'\\';
            quoted += c;
        } else if (c == u'\n') {
            quoted += QStringLiteral("\\n");
        } else if (c == u'\t') {
            quoted += QStringLiteral("\\t");
        } else if (c.unicode() < 32 || c.unicode() == 127) {
            quoted += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            quoted += c;
        }
    }
    return quoted + u'"';
}

std::optional<QString> unquote(QStringView quoted) {
    if (quoted.size() < 2 || !quoted.startsWith(u'"') || !quoted.endsWith(u'"')) {
        return std::nullopt;
    }
    QString text;
    for (qsizetype i = 1; i + 1 < quoted.size(); ++i) {
        const QChar c = quoted[i];
        if (c != u'\\') {
            text += c;
            continue;
        }
        if (++i + 1 >= quoted.size() + 1) {
            return std::nullopt;
        }
        const QChar e = quoted[i];
        if (e == u'n') {
            text += u'\n';
        } else if (e == u't') {
            text += u'\t';
        } else if (e == u'x' && i + 2 < quoted.size()) {
            bool ok = false;
            text += QChar(quoted.mid(i + 1, 2).toUShort(&ok, 16));
            if (!ok) {
                return std::nullopt;
            }
            i += 2;
        } else {
            text += e;
        }
    }
    return text;
}

} // namespace

QString Action::toLine() const {
    QString line = verb;
    if (!target.isEmpty()) {
        line += u' ' + target;
    }
    if (verb == u"type" || verb == u"copy") {
        line += u' ' + quote(text);
    }
    return line;
}

std::optional<Action> Action::fromLine(const QString& line) {
    const QString trimmed = line.trimmed();
    const qsizetype quoteAt = trimmed.indexOf(u'"');
    const QString head = quoteAt < 0 ? trimmed : trimmed.left(quoteAt).trimmed();
    const QStringList words = head.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return std::nullopt;
    }
    Action action;
    action.verb = words.at(0);
    action.target = words.mid(1).join(u' ');
    if (quoteAt >= 0) {
        const std::optional<QString> text = unquote(QStringView(trimmed).mid(quoteAt));
        if (!text) {
            return std::nullopt;
        }
        action.text = *text;
    }
    return action;
}

QString Script::toText() const {
    QString text = QStringLiteral("separator %1\n").arg(quote(separator));
    for (const Action& action : actions) {
        text += action.toLine() + u'\n';
    }
    return text;
}

std::optional<Script> Script::fromText(const QString& text) {
    Script script;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) {
            continue;
        }
        if (trimmed.startsWith(QStringLiteral("separator "))) {
            const std::optional<QString> separator =
                unquote(QStringView(trimmed).mid(10).trimmed());
            if (!separator) {
                return std::nullopt;
            }
            script.separator = *separator;
            continue;
        }
        const std::optional<Action> action = Action::fromLine(trimmed);
        if (!action) {
            return std::nullopt;
        }
        script.actions.push_back(*action);
    }
    return script;
}

// ---------------------------------------------------------------------------
// What the window should show

namespace {

// The unit labels in each mode. Label2 starts with single quotes around dia
// and takes double quotes with the first switch.
struct UnitLabel {
    const char* name;
    const char* metric;
    const char* inch;
};

constexpr std::array kUnitLabels{
    UnitLabel{"Label2",
              "Where \"dia\" is the diameter of the mill cutter or the work piece in the lathe, "
              "in MM",
              "Where \"dia\" is the diameter of the mill cutter or the work piece in the lathe, "
              "in inches"},
    UnitLabel{"Label3", "Diameter (MM)", "Diameter (inches)"},
    UnitLabel{"Label9", "CL chip load per tooth of cutter(5-8 hundredths/mm)",
              "CL chip load per tooth of cutter(2, 3 thou's)"},
    UnitLabel{"Label11", "mm/M: Feed rate in MM per min", "IPM: Feed rate in Inches per min"},
    UnitLabel{"Label12", "mmPR: MM per rev ", "TPR: thou per rev = IPM/RPM"},
};

constexpr const char* kLabel2AtStart =
    "Where 'dia' is the diameter of the mill cutter or the work piece in the lathe, in inches";

constexpr std::array<const char*, 7> kResultFields{"RPMLow", "RPMHigh", "Erpm",      "resIPM",
                                                   "resTPR", "resTPI",  "resIPMhigh"};

const QString kVersion = QStringLiteral(VELMORIN_PROJECT_VERSION);

// Keeps the error messages not yet matched to the change that raised them,
// and only the count of the others, so that a long session does not pile
// them up.
class Recorder final : public ui::ErrorReporter {
public:
    void showError(const QString& message) override {
        pending.append(message);
        ++total;
    }
    // The messages since the last call.
    QStringList take() { return std::exchange(pending, QStringList()); }

    QStringList pending;
    std::size_t total = 0;
};

// The arithmetic below is done here, in plain extended arithmetic with the
// widths stored where the program stores them, so that a wrong formula, a
// wrong width or a missed recalculation shows. Numbers are written with
// calc::formatFixed: an independent writer would only copy its digit rules,
// and the format has fuzz targets of its own that check it against
// reading back. Products and quotients are rounded to extended by the
// references (the processor's own arithmetic on x86).
// 25.4 rounded to extended, bit for bit: 25.4 × 2^59 = 0xCB33333333333333.33...
constexpr long double kMmPerInch = 0xc.b33333333333333p+1L;

using reference::over;
using reference::times;

double shown(long double x, bool metric) {
    return metric ? static_cast<double>(times(x, kMmPerInch)) : static_cast<double>(x);
}

// A spin edit's reading of its text: the integer, or its minimum.
std::int32_t spinReading(const QString& text, std::int32_t minimum) {
    return reference::readInt(text.toStdString()).value_or(minimum);
}

struct Diameter {
    enum Kind { Number, Refused, Overflow } kind = Number;
    float inches = 0;
    QString box; // the error box its change shows
};

// The field's text without blanks, at most 200 characters.
QString withoutBlanks(const QString& text) {
    QString kept;
    int characters = 0;
    for (const char32_t c : text.toUcs4()) {
        if (c == U' ' || c == U'\t') {
            continue;
        }
        if (characters == 200) {
            break;
        }
        ++characters;
        kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

} // namespace

// ---------------------------------------------------------------------------
// The runner: one window, the actions, the checks

namespace {

class Runner {
public:
    explicit Runner(const QString& separator)
        : m_separator(separator) {
        QApplication::clipboard()->clear();
        m_form = std::make_unique<ui::TForm1>(m_reporter, [this] { return m_separator; });
        m_form->show();
        m_form->activateWindow();
        if (!QTest::qWaitForWindowActive(m_form.get())) {
            fail("window", QStringLiteral("the window did not become active"));
        }
        m_statusAtStart = control<QStatusBar>("StatusBar1")->currentMessage();
        m_sep = m_form->numberFormat().decimalSeparator;
        watch();
    }

    const std::optional<QString>& failure() const { return m_failure; }

    // The checks that each action makes only in part, made in full.
    void finish() { checkWholeStatus(); }
    const Counts& counts() const { return m_counts; }

    void step(const Action& action) {
        ++m_counts.actions;
        if (QApplication::activeWindow() != m_form.get()) {
            m_form->activateWindow();
            if (!QTest::qWaitForWindowActive(m_form.get())) {
                fail("window", QStringLiteral("the window could not be made active again"));
            }
        }
        perform(action);
        QCoreApplication::processEvents();
        checkAll();
    }

    // An action drawn at random among those the window offers now.
    Action choose(std::mt19937_64& rng);

private:
    // --- controls -----------------------------------------------------------

    template <typename T = QWidget> T* control(const char* name) const {
        return m_form->findChild<T*>(QString::fromUtf8(name));
    }

    QString text(const char* name) const {
        if (auto* spin = control<QAbstractSpinBox>(name)) {
            return spin->findChild<QLineEdit*>()->text();
        }
        if (auto* edit = control<QLineEdit>(name)) {
            return edit->text();
        }
        return control<QLabel>(name)->text();
    }

    bool metric() const { return control<QCheckBox>("CBMetric")->isChecked(); }

    QList<QRadioButton*> items(const char* group) const {
        return control<QGroupBox>(group)->findChildren<QRadioButton*>();
    }

    QTabBar* tabBar() const { return control<QTabWidget>("PageControl1")->findChild<QTabBar*>(); }

    // The widget a target names and the point in it that a click aims at.
    QWidget* target(const QString& name, QPoint& at) const;

    // --- actions --------------------------------------------------------------

    void perform(const Action& action);
    void typeText(const QString& typed);
    std::optional<bool> admits(QWidget* on, QChar c) const;
    QLineEdit* field(QWidget* on) const;
    void pressKey(const QString& name);
    QWidget* focused() const {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->window() == m_form.get() ? focus : m_form.get();
    }

    // --- checks -------------------------------------------------------------

    void expect(bool holds, const char* check, const QString& detail) {
        ++m_counts.checks;
        if (!holds) {
            fail(check, detail);
        }
    }
    void fail(const char* check, const QString& detail) {
        if (!m_failure) {
            m_failure = QString::fromUtf8(check) + QStringLiteral(": ") + detail;
        }
    }
    void expectText(const char* name, const QString& expected, const char* check) {
        const QString shownText = text(name);
        expect(shownText == expected, check,
               QStringLiteral("%1 shows \"%2\", expected \"%3\"").arg(name, shownText, expected));
    }

    void watch();
    void handlerRan(bool diameterChange);
    Diameter diameter() const;
    int material(const calc::TSpeedRange*& range) const;
    void checkSpeeds(bool justComputed);
    void checkAll();
    void checkFormats();
    void checkFeeds();
    void checkUnits();
    void checkStatus();
    void checkWholeStatus();
    qsizetype expectedStatusSize() const {
        return m_statusAtStart.size() + m_statusClicks * (1 + kVersion.size());
    }
    QString expectedStatus(qsizetype from, qsizetype length) const;

    QString m_separator;
    std::string m_sep;
    Recorder m_reporter;
    std::unique_ptr<ui::TForm1> m_form;
    QString m_statusAtStart;
    qsizetype m_statusClicks = 0;
    qsizetype m_statusChecked = 0;  // where the next slice of the status line is compared
    bool m_switched = false;        // the unit mode has been switched at least once
    bool m_diameterChanged = false; // the diameter has changed to a number at least once
    std::optional<QString> m_failure;
    Counts m_counts;
};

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

// Whether a control's key filter lets a typed character through: the
// diameter field takes digits, Backspace, the locale's separator and either
// point (written as the locale's separator); a spin edit takes digits,
// signs, the separator and control characters but Enter. Other controls
// have no filter.
std::optional<bool> Runner::admits(QWidget* on, QChar c) const {
    const bool separator = QString(c) == m_separator.left(1);
    if (on == control("Edit1")) {
        return (c >= u'0' && c <= u'9') || c.unicode() == 8 || c == u'.' || c == u',' ||
               QString(c) == m_separator;
    }
    if (qobject_cast<QAbstractSpinBox*>(on) && on->objectName().startsWith(QLatin1String("SE"))) {
        return c.unicode() < 32 ? c.unicode() != 13
                                : (c == u'+' || c == u'-' || (c >= u'0' && c <= u'9') || separator);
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

struct NamedKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const std::array kKeys{
    NamedKey{"Backspace", Qt::Key_Backspace, {}},
    NamedKey{"Delete", Qt::Key_Delete, {}},
    NamedKey{"Left", Qt::Key_Left, {}},
    NamedKey{"Right", Qt::Key_Right, {}},
    NamedKey{"Up", Qt::Key_Up, {}},
    NamedKey{"Down", Qt::Key_Down, {}},
    NamedKey{"Home", Qt::Key_Home, {}},
    NamedKey{"End", Qt::Key_End, {}},
    NamedKey{"PageUp", Qt::Key_PageUp, {}},
    NamedKey{"PageDown", Qt::Key_PageDown, {}},
    NamedKey{"Tab", Qt::Key_Tab, {}},
    NamedKey{"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    NamedKey{"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
    NamedKey{"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    NamedKey{"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier},
    NamedKey{"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier},
    NamedKey{"Enter", Qt::Key_Return, {}},
    NamedKey{"Escape", Qt::Key_Escape, {}},
    NamedKey{"Space", Qt::Key_Space, {}},
    NamedKey{"Shift+Home", Qt::Key_Home, Qt::ShiftModifier},
    NamedKey{"Shift+End", Qt::Key_End, Qt::ShiftModifier},
    NamedKey{"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
    NamedKey{"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
    NamedKey{"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
    NamedKey{"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    NamedKey{"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    NamedKey{"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
    NamedKey{"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
};
// How often each key is drawn, in the order above.
constexpr std::array<int, kKeys.size()> kKeyWeights{15, 5, 4, 4, 8, 8, 3, 3,  3, 3, 6, 3, 4, 2,
                                                    1,  1, 3, 2, 5, 2, 2, 10, 2, 2, 5, 2, 3, 1};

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

// --- what is checked when -----------------------------------------------------

void Runner::watch() {
    // These run after the window's own handlers of the same signals, which
    // were connected first: they see what the handler left.
    QObject::connect(control<QLineEdit>("Edit1"), &QLineEdit::textChanged, m_form.get(),
                     [this] { handlerRan(true); });
    for (const char* group : {"RGHss", "RGCarbide"}) {
        for (QRadioButton* item : items(group)) {
            QObject::connect(item, &QRadioButton::toggled, m_form.get(), [this](bool checked) {
                if (checked) {
                    handlerRan(false);
                }
            });
        }
    }
    QObject::connect(control<QCheckBox>("CBMetric"), &QCheckBox::clicked, m_form.get(),
                     [this] { m_switched = true; });
}

Diameter Runner::diameter() const {
    Diameter d;
    const QString stripped = withoutBlanks(text("Edit1"));
    if (stripped.isEmpty()) {
        return d; // an empty field reads 0
    }
    const std::optional<long double> value = reference::readFloat(stripped.toStdString(), m_sep);
    if (!value) {
        d.kind = Diameter::Refused;
        d.box = QStringLiteral("'%1' is not a valid floating point value.").arg(stripped);
        return d;
    }
    if (std::fabs(*value) >= reference::kSingleOverflow) {
        d.kind = Diameter::Overflow;
        d.box = QStringLiteral("Floating point overflow.");
        return d;
    }
    d.inches = static_cast<float>(*value);
    if (metric()) {
        d.inches = static_cast<float>(over(d.inches, kMmPerInch));
    }
    return d;
}

// The material whose item is checked, read off the radio buttons: its cutting
// speeds, and the count of checked items in both groups.
int Runner::material(const calc::TSpeedRange*& range) const {
    int checked = 0;
    range = nullptr;
    for (const char* group : {"RGHss", "RGCarbide"}) {
        const QList<QRadioButton*> list = items(group);
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i)->isChecked()) {
                ++checked;
                const auto& table = QLatin1String(group) == QLatin1String("RGHss")
                                        ? calc::HssSpeeds
                                        : calc::CarbideSpeeds;
                range = &table.at(static_cast<std::size_t>(i));
            }
        }
    }
    return checked;
}

// The spindle-speed handler has just run (the diameter changed or a material
// was chosen): it showed exactly the error box the diameter calls for, and
// the speeds it wrote follow the diameter.
void Runner::handlerRan(bool diameterChange) {
    const Diameter d = diameter();
    const QStringList raised = m_reporter.take();
    const QStringList expected = d.kind == Diameter::Number ? QStringList() : QStringList{d.box};
    expect(raised == expected, "error boxes follow the diameter",
           QStringLiteral("diameter \"%1\" raised [%2], expected [%3]")
               .arg(text("Edit1"), raised.join(QStringLiteral(" | ")),
                    expected.join(QStringLiteral(" | "))));
    if (diameterChange && d.kind == Diameter::Number) {
        m_diameterChanged = true;
    }
    checkSpeeds(true);
}

void Runner::checkSpeeds(bool justComputed) {
    const Diameter d = diameter();
    if (d.kind != Diameter::Number) {
        return; // a diameter that does not convert leaves the fields as they were
    }
    const calc::TSpeedRange* range = nullptr;
    material(range);
    if (!range) {
        if (m_diameterChanged) {
            expectText("RPMLow", QStringLiteral("Select"), "no material asks for one");
            expectText("RPMHigh", QStringLiteral("a material"), "no material asks for one");
        } else {
            expectText("RPMLow", QStringLiteral("RPMLow"), "nothing computed yet");
            expectText("RPMHigh", QStringLiteral("RPMHigh"), "nothing computed yet");
        }
        return;
    }
    if (!(d.inches > 0)) {
        expectText("RPMLow", QStringLiteral("err"), "a diameter of 0 or less gives err");
        expectText("RPMHigh", QStringLiteral("err"), "a diameter of 0 or less gives err");
        return;
    }
    // Spindle speed = cutting speed x 4 / diameter: single-precision operands,
    // the quotient kept at extended precision.
    const auto speed = [&](float cutting) {
        const long double rpm = over(times(cutting, 4.0L), d.inches);
        return QString::fromStdString(calc::formatFixed(rpm, 0, m_form->numberFormat()));
    };
    const QString detail = QStringLiteral(" (diameter \"%1\"%2)")
                               .arg(text("Edit1"), metric() ? QStringLiteral(", metric") : "");
    const QString low = speed(range->LowSpeed);
    const QString high = speed(range->HighSpeed);
    expect(text("RPMLow") == low, "RPMLow follows the diameter",
           QStringLiteral("shows \"%1\", expected \"%2\"").arg(text("RPMLow"), low) + detail);
    expect(text("RPMHigh") == high, "RPMHigh follows the diameter",
           QStringLiteral("shows \"%1\", expected \"%2\"").arg(text("RPMHigh"), high) + detail);
    if (!justComputed) {
        return;
    }
    // Handed on to the feed page: the high speed as it is, the low speed as an
    // integer (saturating when too large for one), clamped to 1..50000.
    expectText("Erpm", high, "the high speed is handed on");
    const std::string lowText = low.toStdString();
    long long handed = 0;
    if (const std::optional<std::int32_t> integer = reference::readInt(lowText)) {
        handed = *integer;
    } else if (const std::optional<long double> big = reference::readFloat(lowText, m_sep)) {
        handed = *big < 0 ? INT64_MIN : INT64_MAX;
    }
    handed = std::clamp<long long>(handed, 1, 50000);
    expectText("SErpm", QString::number(handed), "the low speed is handed on");
}

void Runner::checkFormats() {
    const auto isNumber = [&](const QString& shownText, int decimals) {
        const std::string s = shownText.toStdString();
        return reference::isFixedText(s, decimals, m_sep) && s != "INF" && s != "-INF" &&
               s != "NAN";
    };
    for (const char* name : kResultFields) {
        const QString shownText = text(name);
        const QString field = QString::fromUtf8(name);
        QStringList words{field};
        int decimals = 3;
        if (field == u"RPMLow") {
            words << QStringLiteral("Select") << QStringLiteral("err");
            decimals = 0;
        } else if (field == u"RPMHigh") {
            words << QStringLiteral("a material") << QStringLiteral("err");
            decimals = 0;
        } else if (field == u"Erpm") {
            decimals = 0;
        } else {
            words << QStringLiteral("div zero");
            if (field == u"resIPMhigh") {
                words << QStringLiteral("invalid");
            }
        }
        expect(words.contains(shownText) || isNumber(shownText, decimals),
               "a result field holds its name, a number or a condition",
               QStringLiteral("%1 shows \"%2\"").arg(field, shownText));
    }
}

// The four feed results follow the three spin edits, the high speed and the
// unit mode, whenever they have been computed at all.
void Runner::checkFeeds() {
    if (text("resIPM") == u"resIPM") {
        for (const char* name : {"resTPR", "resTPI", "resIPMhigh"}) {
            expectText(name, QString::fromUtf8(name), "feed results are written together");
        }
        return;
    }
    const bool inMetric = metric();
    const calc::NumberFormat& fmt = m_form->numberFormat();
    const auto fixed3 = [&](long double x) {
        return QString::fromStdString(calc::formatFixed(x, 3, fmt));
    };
    const std::int32_t rpmValue = spinReading(text("SErpm"), 1);
    const std::int32_t clValue = spinReading(text("SEcl"), 1);
    const std::int32_t teeth = spinReading(text("SEtn"), 1);

    // Chip load per tooth in inches, stored as double.
    const double cl = inMetric ? static_cast<double>(over(over(clValue, 100.0L), kMmPerInch))
                               : static_cast<double>(over(clValue, 1000.0L));
    const float rpm = static_cast<float>(rpmValue);
    QString ipmText = QStringLiteral("div zero");
    QString tprText = ipmText;
    QString tpiText = ipmText;
    if (rpm > 0) {
        const float ipm = static_cast<float>(times(teeth, times(rpm, cl)));
        const float tpr = static_cast<float>(over(ipm, rpm));
        const long double perThou = times(tpr, 1000.0L);
        ipmText = fixed3(shown(ipm, inMetric));
        tprText = fixed3(shown(tpr, inMetric));
        tpiText = perThou == 0 ? QStringLiteral("div zero")
                               : fixed3(static_cast<float>(over(1000.0L, perThou)));
    }
    QString highText = QStringLiteral("invalid");
    if (const std::optional<long double> erpm =
            reference::readFloat(text("Erpm").toStdString(), m_sep);
        erpm && std::fabs(*erpm) < reference::kSingleOverflow) {
        const float high = static_cast<float>(*erpm);
        if (!(high > 0)) {
            highText = QStringLiteral("div zero");
        } else {
            const long double feed = times(teeth, times(high, cl));
            if (std::fabs(feed) < reference::kSingleOverflow) {
                highText = fixed3(shown(static_cast<float>(feed), inMetric));
            }
        }
    }
    const QString inputs =
        QStringLiteral(" (SErpm \"%1\", SEcl \"%2\", SEtn \"%3\", Erpm \"%4\", %5)")
            .arg(text("SErpm"), text("SEcl"), text("SEtn"), text("Erpm"),
                 inMetric ? QStringLiteral("metric") : QStringLiteral("inch"));
    const std::array<std::pair<const char*, QString>, 4> expected{
        {{"resIPM", ipmText}, {"resTPR", tprText}, {"resTPI", tpiText}, {"resIPMhigh", highText}}};
    for (const auto& [name, value] : expected) {
        expect(text(name) == value, "feed results follow their inputs",
               QStringLiteral("%1 shows \"%2\", expected \"%3\"").arg(name, text(name), value) +
                   inputs);
    }
}

void Runner::checkUnits() {
    const bool inMetric = metric();
    for (const UnitLabel& label : kUnitLabels) {
        const char* expected = inMetric ? label.metric : label.inch;
        if (!m_switched && QLatin1String(label.name) == QLatin1String("Label2")) {
            expected = kLabel2AtStart;
        }
        expectText(label.name, QString::fromUtf8(expected), "unit labels follow the unit mode");
    }
    // Name cut or padded to 16 characters, a space, the range in display units.
    const calc::NumberFormat& fmt = m_form->numberFormat();
    for (const char* group : {"RGHss", "RGCarbide"}) {
        const auto& table =
            QLatin1String(group) == QLatin1String("RGHss") ? calc::HssSpeeds : calc::CarbideSpeeds;
        const QList<QRadioButton*> list = items(group);
        for (std::size_t i = 0; i < calc::kMaterialCount; ++i) {
            const QString name =
                QString::fromUtf8(calc::MaterialNames[i].data(),
                                  static_cast<qsizetype>(calc::MaterialNames[i].size()));
            const QString caption =
                name.leftJustified(16, u' ', true) + u' ' +
                QString::fromStdString(
                    calc::formatFixed(shown(table[i].LowSpeed, inMetric), 0, fmt)) +
                u'-' +
                QString::fromStdString(
                    calc::formatFixed(shown(table[i].HighSpeed, inMetric), 0, fmt));
            const QString shownText = list.at(static_cast<qsizetype>(i))->text();
            expect(shownText == caption, "captions follow the unit mode",
                   QStringLiteral("%1 item %2 shows \"%3\", expected \"%4\"")
                       .arg(QLatin1String(group))
                       .arg(i)
                       .arg(shownText, caption));
        }
    }
}

void Runner::checkAll() {
    // Every error message belongs to the diameter change or material choice
    // that raised it; anything left over came from somewhere else.
    const QStringList stray = m_reporter.take();
    m_counts.boxes = m_reporter.total;
    expect(stray.isEmpty(), "error boxes come only from the diameter",
           stray.join(QStringLiteral(" | ")));
    expect(QApplication::activeModalWidget() == nullptr, "no modal window opens",
           QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName()
                                             : QString());

    const calc::TSpeedRange* range = nullptr;
    const int checked = material(range);
    expect(checked <= 1, "at most one material is selected",
           QStringLiteral("%1 items checked").arg(checked));
    for (const char* group : {"RGHss", "RGCarbide"}) {
        const QList<QRadioButton*> list = items(group);
        int index = -1;
        for (int i = 0; i < list.size(); ++i) {
            index = list.at(i)->isChecked() ? i : index;
        }
        const int itemIndex = control<ui::RadioGroup>(group)->itemIndex();
        expect(itemIndex == index, "a group's index is its checked item",
               QStringLiteral("%1 index %2, item %3 checked")
                   .arg(QLatin1String(group))
                   .arg(itemIndex)
                   .arg(index));
    }

    checkFormats();
    checkSpeeds(false);
    const QString high = text("RPMHigh");
    if (reference::isFixedText(high.toStdString(), 0, m_sep)) {
        expectText("Erpm", high, "Erpm holds the high speed shown");
    }
    checkFeeds();
    checkUnits();
    checkStatus();
}

// The status line grows by the version at every click for as long as the
// window is open, so each action compares a part of it of fixed size: its
// length, its end and one slice of the rest, the slices taking turns along
// the line. A session's end compares it whole. What it should read is worked
// out from the count of clicks, a slice at a time, so that the session keeps
// no copy of its own.
QString Runner::expectedStatus(qsizetype from, qsizetype length) const {
    const QString appended = u'V' + kVersion;
    const qsizetype until = std::min(expectedStatusSize(), from + length);
    QString expected;
    for (qsizetype i = from; i < until; ++i) {
        expected += i < m_statusAtStart.size()
                        ? m_statusAtStart[i]
                        : appended[(i - m_statusAtStart.size()) % appended.size()];
    }
    return expected;
}

void Runner::checkStatus() {
    constexpr qsizetype kSlice = 64;
    const QString shownText = control<QStatusBar>("StatusBar1")->currentMessage();
    const qsizetype size = expectedStatusSize();
    const auto check = [&](bool holds, const char* name, qsizetype from) {
        expect(holds, name,
               holds ? QString()
                     : QStringLiteral("%1 characters, expected %2; from %3 it reads \"%4\", "
                                      "expected \"%5\"")
                           .arg(shownText.size())
                           .arg(size)
                           .arg(from)
                           .arg(shownText.mid(from, kSlice), expectedStatus(from, kSlice)));
    };
    const qsizetype end = std::max<qsizetype>(0, size - kSlice);
    check(shownText.size() == size, "each status click appends the version once", end);
    check(QStringView(shownText).mid(end) == expectedStatus(end, kSlice),
          "each status click appends the version once", end);
    if (m_statusChecked >= size) {
        m_statusChecked = 0;
    }
    check(QStringView(shownText).mid(m_statusChecked, kSlice) ==
              expectedStatus(m_statusChecked, kSlice),
          "the status line keeps what it showed", m_statusChecked);
    m_statusChecked += kSlice;
}

void Runner::checkWholeStatus() {
    constexpr qsizetype kSlice = 4096;
    const QString shownText = control<QStatusBar>("StatusBar1")->currentMessage();
    const qsizetype size = expectedStatusSize();
    qsizetype from = 0;
    while (from < size &&
           QStringView(shownText).mid(from, kSlice) == expectedStatus(from, kSlice)) {
        from += kSlice;
    }
    const bool holds = from >= size && shownText.size() == size;
    expect(holds, "the status line keeps what it showed",
           QStringLiteral("%1 characters, expected %2; from %3 it reads \"%4\", expected \"%5\"")
               .arg(shownText.size())
               .arg(size)
               .arg(from)
               .arg(shownText.mid(from, 64), expectedStatus(from, 64)));
}

// --- drawing actions -------------------------------------------------------

template <typename T, std::size_t N>
const T& pick(std::mt19937_64& rng, const std::array<T, N>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

QString randomCharacters(std::mt19937_64& rng, const QString& separator, int count) {
    static const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QString other = QStringLiteral("é٫·€ñ日");
    static const QString punctuation = QStringLiteral("!\"#%&'()*/:;<=>?@[\\]^_`{|}~");
    std::discrete_distribution<int> kind({50, 8, 6, 6, 4, 4, 3, 10, 5, 4});
    QString typed;
    for (int i = 0; i < count; ++i) {
        const auto any = [&](const QString& from) {
            return from.at(std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(rng));
        };
        switch (kind(rng)) {
        case 0:
            typed += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(rng));
            break;
        case 1:
            typed += separator;
            break;
        case 2:
            typed += any(QStringLiteral(".,"));
            break;
        case 3:
            typed += any(QStringLiteral("+-"));
            break;
        case 4:
            typed += any(QStringLiteral("eE"));
            break;
        case 5:
            typed += u' ';
            break;
        case 6:
            typed += any(QStringLiteral("$xX"));
            break;
        case 7:
            typed += any(letters);
            break;
        case 8:
            typed += any(other);
            break;
        default:
            typed += any(punctuation);
            break;
        }
    }
    return typed;
}

QString randomClipboard(std::mt19937_64& rng, const QString& separator) {
    // Diameters at the edges (tiny ones give speeds past the integer range,
    // huge ones past single precision), texts that are not numbers, and
    // texts that are numbers only for the other conversion.
    static const std::array<const char*, 30> kTexts{
        "1e39",         "1e-40", " \t2 ", "0.0000001", "-5",         "abc",  "",     "1..2",
        "99999999999",  "0x10",  "$FF",   "1e4933",    "2147483648", "-0",   ".",    "3.4028235e38",
        "3.4028236e38", "1e-45", "1e38",  "2",         "0.5",        "25.4", "1\n2", "-2147483648",
        "0.00000005",   "1e-9",  "3e-39", "0.0000004", "1e-20",      "7e-46"};
    QString text;
    if (std::bernoulli_distribution(0.5)(rng)) {
        text = QString::fromUtf8(pick(rng, kTexts));
    } else if (std::bernoulli_distribution(0.1)(rng)) {
        text = QString(std::uniform_int_distribution<int>(190, 260)(rng), u'7');
    } else {
        text = randomCharacters(rng, separator, std::uniform_int_distribution<int>(1, 8)(rng));
    }
    if (std::bernoulli_distribution(0.5)(rng)) {
        text.replace(u'.', separator);
    }
    return text;
}

Action Runner::choose(std::mt19937_64& rng) {
    // type, key, click, spin, wheel, copy, clear, dclick, hold
    std::discrete_distribution<int> verbs({220, 250, 220, 80, 30, 60, 60, 20, 1});
    const int verb = verbs(rng);
    const bool up = std::bernoulli_distribution(0.5)(rng);
    static const std::array<const char*, 3> spins{"SErpm", "SEcl", "SEtn"};
    switch (verb) {
    case 0:
        return {QStringLiteral("type"),
                {},
                randomCharacters(rng, m_separator, std::uniform_int_distribution<int>(1, 3)(rng))};
    case 1: {
        std::discrete_distribution<std::size_t> key(kKeyWeights.begin(), kKeyWeights.end());
        return {QStringLiteral("key"), QString::fromUtf8(kKeys[key(rng)].name), {}};
    }
    case 2:
    case 7: {
        // Among the controls of the page shown, the page tabs and the status line.
        QStringList targets;
        QPoint at;
        for (const char* name : {"Edit1", "SErpm", "SEcl", "SEtn", "RPMLow", "RPMHigh", "Erpm",
                                 "resIPM", "resTPR", "resTPI", "resIPMhigh", "CBMetric"}) {
            if (target(QString::fromUtf8(name), at)) {
                targets << QString::fromUtf8(name);
                if (QLatin1String(name).startsWith(QLatin1String("SE")) ||
                    QLatin1String(name) == QLatin1String("Edit1")) {
                    targets << QString::fromUtf8(name) << QString::fromUtf8(name);
                }
            }
        }
        for (const char* group : {"RGHss", "RGCarbide"}) {
            for (int i = 0; i < 8; ++i) {
                const QString item = QStringLiteral("%1/%2").arg(QLatin1String(group)).arg(i);
                if (target(item, at)) {
                    targets << item;
                }
            }
        }
        targets << QStringLiteral("tab/0") << QStringLiteral("tab/1") << QStringLiteral("tab/0")
                << QStringLiteral("tab/1") << QStringLiteral("StatusBar1");
        const QString chosen =
            targets.at(std::uniform_int_distribution<qsizetype>(0, targets.size() - 1)(rng));
        return {verb == 7 ? QStringLiteral("dclick") : QStringLiteral("click"), chosen, {}};
    }
    case 3:
        return {QStringLiteral("spin"),
                QStringLiteral("%1 %2").arg(QLatin1String(pick(rng, spins)),
                                            up ? QStringLiteral("up") : QStringLiteral("down")),
                {}};
    case 4: {
        static const std::array<const char*, 5> wheeled{"SErpm", "SEcl", "SEtn", "PageControl1",
                                                        "Edit1"};
        return {QStringLiteral("wheel"),
                QStringLiteral("%1 %2").arg(QLatin1String(pick(rng, wheeled)),
                                            up ? QStringLiteral("up") : QStringLiteral("down")),
                {}};
    }
    case 5:
        return {QStringLiteral("copy"), {}, randomClipboard(rng, m_separator)};
    case 6:
        return {QStringLiteral("clear"), {}, {}};
    default:
        return {QStringLiteral("hold"),
                QStringLiteral("%1 %2").arg(QLatin1String(pick(rng, spins)),
                                            up ? QStringLiteral("up") : QStringLiteral("down")),
                {}};
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Sessions

Outcome run(const Script& script, const Progress& progress) {
    Runner runner(script.separator);
    Outcome outcome;
    for (std::size_t i = 0; i < script.actions.size() && !runner.failure(); ++i) {
        runner.step(script.actions[i]);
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

QString separatorOf(std::uint64_t seed) {
    const std::array<QString, 3> separators{QStringLiteral("."), QStringLiteral(","),
                                            QString(QChar(0x066B))};
    return separators[seed % separators.size()];
}

Outcome runRandom(std::uint64_t seed, std::size_t actions, const Recording& record,
                  const Progress& progress) {
    std::mt19937_64 rng(seed);
    Runner runner(separatorOf(seed));
    Outcome outcome;
    for (std::size_t i = 0; i < actions && !runner.failure(); ++i) {
        const Action action = runner.choose(rng);
        if (record) {
            record(action);
        }
        runner.step(action);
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

namespace {

// The check a failure message names, without its details.
QString checkOf(const QString& failure) {
    return failure.section(QStringLiteral(": "), 0, 0);
}

} // namespace

Script shrink(const Script& failing, const QString& failure, const Progress& progress) {
    const QString check = checkOf(failure);
    Script best = failing;
    const auto stillFails = [&](const Script& candidate) {
        const Outcome outcome = run(candidate, progress);
        return outcome.failed && checkOf(outcome.failure) == check;
    };
    // Take out runs of actions, long ones first, as long as the same check
    // still fails; a budget of runs keeps a long session from taking forever.
    int runs = 0;
    constexpr int kMaxRuns = 3000;
    for (std::size_t chunk = std::max<std::size_t>(1, best.actions.size() / 2); chunk >= 1;) {
        bool removed = false;
        for (std::size_t at = 0; at < best.actions.size() && runs < kMaxRuns;) {
            Script candidate = best;
            const auto first = candidate.actions.begin() + static_cast<std::ptrdiff_t>(at);
            candidate.actions.erase(first, first + static_cast<std::ptrdiff_t>(std::min(
                                                       chunk, candidate.actions.size() - at)));
            ++runs;
            if (stillFails(candidate)) {
                best = candidate;
                removed = true;
            } else {
                at += chunk;
            }
        }
        if (runs >= kMaxRuns) {
            break;
        }
        if (!removed) {
            if (chunk == 1) {
                break;
            }
            chunk /= 2;
        }
    }
    return best;
}

} // namespace session
