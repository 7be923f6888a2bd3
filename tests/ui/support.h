#pragma once

// Shared fixture of the widget tests: the window runs offscreen, errors are
// recorded instead of shown, and any modal box that still opens (the real
// error box, say) is closed and fails the test instead of blocking it.

#include <QImage>
#include <QMap>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "ui/errorreporter.h"

class QAbstractSpinBox;
class QLineEdit;
class QMenu;
class QWidget;

namespace testsupport {

// Waits up to five seconds for the window to be the active one, the one
// that gets the keys, and says whether it is. A Wayland compositor
// activates a window some time after it is shown (10 to 200 ms), and Qt's
// QTest::qWaitForWindowActive waits there only for the window to be exposed
// (Qt 6.8 warns that it does); a test that checks the focus, or sends keys
// to the focused control, waits for this instead.
[[nodiscard]] bool waitForActive(QWidget* window);

// Opens the context menu of `field` with a right click, as a user does,
// hands it to `use` while it is open, and closes it. Whether the widget
// shows its menu and goes on (a line edit) or waits in it until it closes (a
// spin box), `use` sees it open; says whether a menu opened within five
// seconds.
[[nodiscard]] bool useContextMenu(QWidget* field, const std::function<void(QMenu&)>& use);

// A context menu's entries, by their names as a user reads them ("Copy" for
// "&Copy\tCtrl+C"), each with the key it names beside it, from its text or
// its shortcut ("" where it names none).
QMap<QString, QString> menuKeys(const QMenu& menu);

// Where a user clicks a spin box's up (or down) button.
QPoint spinButtonCentre(QAbstractSpinBox* spin, bool up);

// Whether a line edit whose text is wider than itself draws that text from
// its first character: what it draws as it stands is what it draws with the
// cursor at the start, and not what it draws with the cursor at the end
// (the line edit scrolls to keep its cursor in sight). The field should not
// have the focus, whose blinking cursor would differ between pictures.
bool drawsFromFirstCharacter(QLineEdit& field);

class RecordingReporter final : public ui::ErrorReporter {
public:
    void showError(const QString& message) override { messages.append(message); }
    QStringList takeMessages() {
        QStringList taken = messages;
        messages.clear();
        return taken;
    }
    QStringList messages;
};

// Watches for modal widgets while a test runs. Qt Test calls the slots of a
// test object's "init" and "cleanup", which call start() and verifyNone().
class ModalWatch {
public:
    ModalWatch();
    void start();
    // Leaves the modal widgets that open until the next start() alone, for a
    // test that answers a box itself.
    void stop() { m_timer.stop(); }
    // The texts of every modal widget that opened since start().
    QStringList seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};

// An icon theme of the test's own, "hicolor" in a temporary folder, which is
// the current theme while the object lives; the theme search paths and name
// are set back when it goes, also when a check fails on the way.
class IconTheme {
public:
    // `folder` ("64x64/apps", say) holds `icon` as the program's icon, at the
    // size its name gives; with no folder the theme has no icon of the
    // program's.
    IconTheme(const QString& folder, const QImage& icon);
    ~IconTheme();
    IconTheme(const IconTheme&) = delete;
    IconTheme& operator=(const IconTheme&) = delete;

    // Whether the theme was written.
    bool isValid() const { return m_valid; }

private:
    QTemporaryDir m_root;
    const QStringList m_searchPaths;
    const QString m_themeName;
    bool m_valid = false;
};

} // namespace testsupport
