/*
 * Drives widgets for the tests and observes what they do: it waits on Qt's event loop for a window
 * or a menu, reads geometry and pixels, and swaps the icon theme. A modal box or a menu may block
 * in an event loop of its own, so both watchers here are polling timers, which go on firing inside
 * it. The menu watcher lives for one call, while ModalWatch gathers what it closes until start()
 * empties its list. IconTheme changes settings of the whole application, so its constructor saves
 * them for its destructor.
 */
#include "support.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWindow>

#include "ui/application.h"

namespace testsupport {

bool waitForActive(QWidget* window) {
    // isActiveWindow() turns true with the platform window's activation,
    // before QApplication has made the widget active and given the focus to
    // its focus widget; the application's active window comes last.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window->window(); },
                           5000);
}

bool useContextMenu(QWidget* field, const std::function<void(QMenu&)>& use) {
    bool used = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QMenu* menu : field->findChildren<QMenu*>()) {
            if (menu->isVisible() && !used) {
                // Set before use() runs, so that a further tick, should use() handle events, does
                // not call it again.
                used = true;
                use(*menu);
                menu->close();
            }
        }
    });
    watch.start();
    // Through the window, as the window system delivers a click: the window
    // turns the press into the context menu event.
    QTest::mouseClick(field->window()->windowHandle(), Qt::RightButton, {},
                      field->mapTo(field->window(), QPoint(8, field->height() / 2)));
    return QTest::qWaitFor([&] { return used; }, 5000);
}

QMap<QString, QString> menuKeys(const QMenu& menu) {
    QMap<QString, QString> keys;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            continue;
        }
        const QString text = action->text();
        const QString key = text.contains(u'\t')
                                ? text.section(u'\t', 1)
                                : action->shortcut().toString(QKeySequence::NativeText);
        // The name is the part before the tab, without any &: "&Copy\tCtrl+C" is stored as Copy
        // with the key Ctrl+C. Of two entries with one name the later stays.
        keys.insert(QString(text).remove(u'&').section(u'\t', 0, 0), key);
    }
    return keys;
}

QPoint spinButtonCentre(QAbstractSpinBox* spin, bool up) {
    // The style works out the button's rectangle from this option, so it has to carry the spin
    // box's size, frame and button symbols. The result is in the spin box's own coordinates.
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return spin->style()
        ->subControlRect(QStyle::CC_SpinBox, &option,
                         up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin)
        .center();
}

bool drawsFromFirstCharacter(QLineEdit& field) {
    const int cursor = field.cursorPosition();
    const QImage shown = field.grab().toImage();
    field.setCursorPosition(static_cast<int>(field.text().size()));
    const QImage end = field.grab().toImage();
    field.setCursorPosition(0);
    const QImage start = field.grab().toImage();
    field.setCursorPosition(cursor);
    // Where the start and the end draw alike, the whole text fits and
    // nothing is out of sight either way.
    return start != end && shown == start;
}

ModalWatch::ModalWatch() {
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            return;
        }
        const auto* box = qobject_cast<QMessageBox*>(modal);
        // A modal widget that is no message box is recorded by its object name; an empty name is
        // appended too, so that it still counts as seen.
        m_seen.append(box ? box->windowTitle() + QStringLiteral(": ") + box->text()
                          : modal->objectName());
        modal->close();
    });
}

void ModalWatch::start() {
    m_seen.clear();
    m_timer.start();
}

IconTheme::IconTheme(const QString& folder, const QImage& icon)
    : m_searchPaths(QIcon::themeSearchPaths())
    , m_themeName(QIcon::themeName()) {
    const QDir hicolor(m_root.filePath(QStringLiteral("hicolor")));
    // For 64x64/apps the index lists that folder and gives it a section with Size=64, the text
    // before the first x.
    QString index = QStringLiteral("[Icon Theme]\nName=Hicolor\nDirectories=%1\n").arg(folder);
    bool written = m_root.isValid() && QDir().mkpath(hicolor.path());
    if (!folder.isEmpty()) {
        index += QStringLiteral("[%1]\nSize=%2\nContext=Applications\nType=Fixed\n")
                     .arg(folder, folder.section(u'x', 0, 0));
        written = written && QDir().mkpath(hicolor.filePath(folder)) &&
                  icon.save(hicolor.filePath(
                      QStringLiteral("%1/%2.png").arg(folder, ui::applicationId())));
    }
    QFile indexFile(hicolor.filePath(QStringLiteral("index.theme")));
    const QByteArray indexText = index.toUtf8();
    // False if a folder, the picture or the whole index could not be written. The theme becomes
    // the current one either way, so callers check isValid().
    m_valid = written && indexFile.open(QIODevice::WriteOnly) &&
              indexFile.write(indexText) == indexText.size();
    indexFile.close();
    QIcon::setThemeSearchPaths({m_root.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
}

// This body runs before m_root is destroyed, so the search paths no longer name the temporary
// folder when it is deleted.
IconTheme::~IconTheme() {
    QIcon::setThemeSearchPaths(m_searchPaths);
    QIcon::setThemeName(m_themeName);
}

} // namespace testsupport
