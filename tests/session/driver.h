#pragma once

// The driver of a session: one window, the actions played on it, and after
// each the checks of what it shows (checks.cpp). The actions a random session
// draws come from the window as it is (generator.cpp).

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "calc/materials.h"
#include "session.h"
#include "ui/errorreporter.h"
#include "ui/form1.h"

namespace session {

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

// What the diameter field's text reads as.
struct Diameter {
    enum Kind { Number, Refused, Overflow } kind = Number;
    float inches = 0;
    QString box; // the error box its change shows
};

// The keys a script names, for the driver to press and the generator to draw.
struct NamedKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

inline const std::array kKeys{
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

class Runner {
public:
    explicit Runner(const QString& separator);

    const std::optional<QString>& failure() const { return m_failure; }

    // The checks that each action makes only in part, made in full.
    void finish() { checkWholeStatus(); }
    const Counts& counts() const { return m_counts; }

    // Plays one action and checks what the window shows after it.
    void step(const Action& action);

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
    QWidget* focused() const;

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
    qsizetype expectedStatusSize() const;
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

} // namespace session
