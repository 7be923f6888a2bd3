// The window as a user meets it: typed keys and mouse clicks on the real
// controls, found by their object names, and the results they show.

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <memory>

#include "support.h"
#include "ui/form1.h"

namespace {

// Drives a real ui::TForm1 with simulated keys and clicks and compares the texts its controls then
// show. Qt Test runs each test slot, once per row where a slot of the same name ending in _data
// fills a table, with init() before and cleanup() after every run. A test opens the form with
// open(), acts on it through choose(), retype() or typeKeys(), and reads it back with text(),
// selected() and compareTexts(). The error reporter and the decimal separator come from outside
// the form, so a test can record the error boxes and set the locale, the latter before open().
// cleanup() fails a run that leaves a recorded message behind.
struct Expected {
    const char* name;
    const char* text;
};

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

    testsupport::RecordingReporter reporter;
    // Started in init() and read in cleanup(), which accepts no entry in seen(). A test that opens
    // a modal box on purpose has to stop the watch first and answer the box itself.
    testsupport::ModalWatch modals;
    // The form holds a lambda that returns this member, not a copy of its value, so a test can
    // assign a new separator while the form is open. localeChangeIsReadAgain() does so and then
    // sends the form a LocaleChange event.
    QString separator = QStringLiteral(".");
    // Declared last so that it is destroyed first: the form refers to the reporter, and its lambda
    // reads the separator through this object. cleanup() normally empties it long before that.
    std::unique_ptr<ui::TForm1> form;

    void open() { open(reporter); }

    // Builds a new form on the given reporter. Tests that need to see the moment a box opens, or a
    // real message box, pass their own; the others go through the overload above and use the
    // recording one.
    void open(ui::ErrorReporter& boxes) {
        form = std::make_unique<ui::TForm1>(boxes, [this] { return separator; });
        form->show();
        form->activateWindow();
        // Key events and focus checks depend on an active window, so nothing is typed before this.
        // QVERIFY in a helper records the failure and by default returns from the helper alone, so
        // the calling test would still run on.
        QVERIFY(testsupport::waitForActive(form.get()));
    }

    // Looks a control up by object name and by type together, so a name that exists with another
    // type counts as missing too. The returned pointer belongs to the form and dangles after
    // form.reset().
    template <typename T = QWidget> T* control(const char* name) const {
        auto* widget = form->findChild<T*>(QString::fromUtf8(name));
        if (!widget) {
            // qFatal ends the whole test program. A wrong name is a mistake in the test, and
            // stopping here spares every caller a null check.
            qFatal("no control %s", name);
        }
        return widget;
    }

    // Reads whichever kind of text control bears the name: line edit first, then spin box, then
    // label. A spin box gives the text it shows, which may be empty or no number at all, not its
    // value. A name that fits none of the three ends in control() and stops the program.
    QString text(const char* name) const {
        if (auto* edit = form->findChild<QLineEdit*>(QString::fromUtf8(name))) {
            return edit->text();
        }
        if (auto* spin = form->findChild<QAbstractSpinBox*>(QString::fromUtf8(name))) {
            return spin->text();
        }
        return control<QLabel>(name)->text();
    }

    // The index counts the radio buttons in the order they were added to the group, which the
    // tests take as the material number. It has to be in range, as QList::at() does not return a
    // default.
    QRadioButton* item(const char* group, int index) const {
        return control<QGroupBox>(group)->findChildren<QRadioButton*>().at(index);
    }

    // Returns the index of the checked material in the same numbering as item(), or -1 when the
    // group has none, which is how a group looks at start and after a choice in the other group.
    int selected(const char* group) const {
        const QList<QRadioButton*> items = control<QGroupBox>(group)->findChildren<QRadioButton*>();
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i)->isChecked()) {
                return i;
            }
        }
        return -1;
    }

    // Clicks the radio button and does not turn the page itself, unlike retype(). Tests that have
    // been working on the feed page call showPage("SpindleSpeeds") first.
    void choose(const char* group, int index) {
        QTest::mouseClick(item(group, index), Qt::LeftButton);
    }

    // Turns the page from the program, without a click or key on the tab strip. Tests about how a
    // user changes pages therefore do not use it.
    void showPage(const char* page) {
        auto* pages = control<QTabWidget>("PageControl1");
        pages->setCurrentWidget(control(page));
    }

    // Replaces the text of an input the way a user does: select it all,
    // delete, and type.
    void retype(const char* name, const QString& typed) {
        QWidget* input = control(name);
        // The input may be on the page that is not showing, where a user could not click it.
        // Turning the page here lets tests alternate between the diameter and the feed fields
        // without naming pages.
        if (auto* tabs = control<QTabWidget>("PageControl1");
            !tabs->currentWidget()->isAncestorOf(input)) {
            // Relies on the input being a direct child of its page, since the parent is handed to
            // the tab widget as the page to show.
            tabs->setCurrentWidget(input->parentWidget());
        }
        // Clicks near the left edge, inside the text, because the middle or right of a spin box
        // may be close to its arrows, and a click there would step the value.
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(8, input->height() / 2));
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        // End drops whatever Ctrl+A selected and puts the cursor behind the text; Shift+Home then
        // selects back to the start. The pair works in the diameter field as well, where Ctrl with
        // a letter is handled as a typed character.
        QTest::keyClick(input, Qt::Key_End);
        QTest::keyClick(input, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(input, Qt::Key_Delete);
        // With an empty string no key is sent, so retype(name, QString()) is the way to clear a
        // field. Otherwise the form reacts to each intermediate text: typing "12" passes through
        // "1".
        QTest::keyClicks(input, typed);
    }

    // Types text key by key into a field, digits and both points from the
    // main keys or, with `keypad`, the points from the keypad.
    static void typeKeys(QWidget* field, const QString& typed, bool keypad) {
        for (const QChar c : typed) {
            const bool point = c == u'.' || c == u',';
            // Maps a character to the key that would produce it. Characters outside the list, such
            // as the separator U+066B, go out as Key_unknown and are carried by the event's text
            // alone.
            const Qt::Key key = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue())
                                : c == u'.' ? Qt::Key_Period
                                : c == u',' ? Qt::Key_Comma
                                : c == u'+' ? Qt::Key_Plus
                                : c == u'-' ? Qt::Key_Minus
                                            : Qt::Key_unknown;
            // sendKeyEvent() is used because it takes key, text and modifier separately. The
            // keypad modifier goes on the points only, so "0.5" with keypad set has main-key
            // digits and a keypad point.
            QTest::sendKeyEvent(QTest::Click, field, key, QString(c),
                                keypad && point ? Qt::KeypadModifier : Qt::NoModifier);
        }
    }

    // Pastes into the diameter field with Shift+Insert, which passes by the
    // field's key filter.
    void pasteDiameter(const QString& pasted) {
        QApplication::clipboard()->setText(pasted);
        // Clearing the field first means the paste lands in an empty field. It also leaves the
        // focus in Edit1 and makes the form work through an empty diameter before the pasted one.
        retype("Edit1", QString());
        QTest::keyClick(control("Edit1"), Qt::Key_Insert, Qt::ShiftModifier);
    }

    // A context menu's entries by their names as a user reads them ("Copy"
    // for "&Copy\tCtrl+C").
    static QMap<QString, QAction*> menuEntries(const QMenu& menu) {
        QMap<QString, QAction*> entries;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator()) {
                // Removes the mnemonic mark and cuts at the tab that precedes the shortcut. Two
                // entries with the same cleaned name would collapse into one, the later one
                // winning.
                entries.insert(action->text().remove(u'&').section(u'\t', 0, 0), action);
            }
        }
        return entries;
    }

    // Keeps a picture of the window for a person to look at, when asked to.
    void saveScreenshot(const QString& name) const {
        // Without this environment variable the function does nothing, so normal runs write no
        // files. With it, the folder is created if needed and a picture that cannot be saved fails
        // the test.
        const QString dir = qEnvironmentVariable("VELMORIN_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            return;
        }
        QDir().mkpath(dir);
        // The scale factor becomes part of the file name, so runs at different scales into one
        // folder do not overwrite each other. An unset factor counts as 1, giving names such as
        // "FeedRates-metric-x1.png".
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
        QVERIFY(form->grab().save(QStringLiteral("%1/%2-x%3.png").arg(dir, name, scale)));
    }

    // Checks the pairs in order and stops at the first mismatch, though the calling test goes on.
    // The entries hold bare pointers; passing low.toUtf8().constData() works because the temporary
    // array lives until the end of the full call expression.
    void compareTexts(std::initializer_list<Expected> expected) {
        for (const Expected& e : expected) {
            QCOMPARE(text(e.name), QString::fromUtf8(e.text));
        }
    }

    // High-speed steel on low carbon steel at half an inch: SErpm 480 and
    // Erpm 800, with the chip load at 5 and one tooth, in inch mode.
    void openAtHalfAnInchInLowCarbonSteel() {
        // The material comes before the diameter, so the speeds are worked out again as the
        // diameter is typed. In a comma locale the typed "0.5" shows as "0,5", which is why the
        // speeds are compared here and not the diameter.
        open();
        choose("RGHss", 4);
        retype("Edit1", QStringLiteral("0.5"));
        compareTexts({{"SErpm", "480"}, {"Erpm", "800"}});
    }

private slots:
    // One TestForm1 object serves all tests, so what a test changed in the shared members has to
    // be put back here. A test for the comma locale would otherwise leave its separator to the
    // next one.
    void init() {
        separator = QStringLiteral(".");
        reporter.messages.clear();
        modals.start();
    }

    void cleanup() {
        // The form goes before the comparisons, so anything reported while it is torn down is
        // still caught. A test that expects a message must fetch it with takeMessages() or clear
        // the list, or it fails here.
        form.reset();
        QCOMPARE(modals.seen(), QStringList());
        QCOMPARE(reporter.messages, QStringList());
    }

    // --- Start ------------------------------------------------------------

    void startsWithItsInitialContent() {
        open();
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Velmorin - by the Velmorin developers"));
        QCOMPARE(control<QStatusBar>("StatusBar1")->currentMessage(),
                 QStringLiteral("      Velmorin - by the Velmorin developers."));
        // Before any material is chosen the result fields show their own object names, and the
        // tests use that as the sign that nothing has been computed yet. Label2 starts with 'dia'
        // in single quotes; a unit switch rewrites it with double quotes, even on the way back to
        // inches.
        compareTexts({
            {"Label1", "rpm=cutting speed x 4 Divided by dia."},
            {"Label2", "Where 'dia' is the diameter of the mill cutter or the work piece in the "
                       "lathe, in inches"},
            {"Label3", "Diameter (inches)"},
            {"Label4", "Result"},
            {"Label5", "Low RPM"},
            {"Label6", "High RPM"},
            {"Label7", "IPM = RPM x CL x TN "},
            {"Label8", "RPM: revolutions per min"},
            {"Label9", "CL chip load per tooth of cutter(2, 3 thou's)"},
            {"Label10", "TN: number of teeth on cutter(for lathe it is 1)"},
            {"Label11", "IPM: Feed rate in Inches per min"},
            {"Label12", "TPR: inch per rev = IPM/RPM"},
            {"Label13", "TPI: equiv Turns per inch"},
            {"Label14", "Low"},
            {"Label15", "High"},
            {"Label16", "Low and High RPM's are set"},
            {"Label17", "when SpindleSpeeds are changed"},
            {"Label18", "equiv"},
            {"Label19", "equiv"},
            {"Edit1", "1"},
            {"RPMLow", "RPMLow"},
            {"RPMHigh", "RPMHigh"},
            {"Erpm", "Erpm"},
            {"resIPM", "resIPM"},
            {"resIPMhigh", "resIPMhigh"},
            {"resTPR", "resTPR"},
            {"resTPI", "resTPI"},
            {"SErpm", "100"},
            {"SEcl", "5"},
            {"SEtn", "1"},
        });
        QCOMPARE(control<QGroupBox>("RGHss")->title(), QStringLiteral("HSS"));
        QCOMPARE(control<QGroupBox>("RGCarbide")->title(), QStringLiteral("Carbide"));
        QCOMPARE(selected("RGHss"), -1);
        QCOMPARE(selected("RGCarbide"), -1);
        QCOMPARE(control<QCheckBox>("CBMetric")->text(), QStringLiteral("Metric"));
        QVERIFY(!control<QCheckBox>("CBMetric")->isChecked());
        auto* pages = control<QTabWidget>("PageControl1");
        QCOMPARE(pages->currentWidget(), control("SpindleSpeeds"));
        QCOMPARE(pages->tabText(0), QStringLiteral("SpindleSpeeds"));
        QCOMPARE(pages->tabText(1), QStringLiteral("FeedRates"));
        // The focus starts on the tab strip, outside both pages. The tests on entering the feed
        // page depend on this, because its fields are filled when the focus goes into the page.
        QVERIFY(qobject_cast<QTabBar*>(QApplication::focusWidget()));
        for (const char* result :
             {"RPMLow", "RPMHigh", "Erpm", "resIPM", "resIPMhigh", "resTPR", "resTPI"}) {
            QVERIFY(control<QLineEdit>(result)->isReadOnly());
        }
    }

    // Samples the first, a middle and the last material. Names are padded with blanks to 17
    // characters, so the speed range starts in the same column: "Aluminum" takes nine blanks and
    // "stainless steel" two.
    void startsWithInchCaptions_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::newRow("HSS aluminum") << "RGHss" << 0 << "Aluminum         300-800";
        QTest::newRow("HSS gray cast iron") << "RGHss" << 3 << "Gray cast Iron   50-80";
        QTest::newRow("HSS stainless") << "RGHss" << 7 << "stainless steel  30-80";
        QTest::newRow("carbide aluminum") << "RGCarbide" << 0 << "Aluminum         1000-2000";
        QTest::newRow("carbide stainless") << "RGCarbide" << 7 << "stainless steel  100-300";
    }

    void startsWithInchCaptions() {
        QFETCH(QString, group);
        QFETCH(int, index);
        QFETCH(QString, caption);
        open();
        QCOMPARE(item(group.toUtf8().constData(), index)->text(), caption);
    }

    void windowHasAFixedDialogFrame() {
        open();
        // Equal minimum and maximum sizes are what makes the window impossible to resize. The
        // flags checked below remove the minimise and maximise buttons but keep the system menu
        // and the close button.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
    }

    // The screen the metainfo asks for holds the window whole.
    void windowFitsTheScreenTheMetainfoAsksFor() {
        open();
        QFile metainfo(QStringLiteral(":/tests/metainfo.xml"));
        QVERIFY2(metainfo.open(QIODevice::ReadOnly), qPrintable(metainfo.fileName()));
        const QString text = QString::fromUtf8(metainfo.readAll());
        // Picks the number out of the display_length element for the given side. If the element is
        // missing or worded otherwise, captured(1) is empty and the result is 0, so the comparison
        // below fails and does not pass by accident.
        const auto length = [&text](const char* side) {
            const QRegularExpression element(
                QStringLiteral(R"(<display_length side="%1" compare="ge">(\d+)<)")
                    .arg(QString::fromUtf8(side)));
            return element.match(text).captured(1).toInt();
        };
        // The width is held against the longest side and the height against the shortest, so a
        // landscape screen is assumed.
        QVERIFY2(form->width() <= length("longest"), qPrintable(QString::number(form->width())));
        QVERIFY2(form->height() <= length("shortest"), qPrintable(QString::number(form->height())));
    }

    // A maximise or full-screen request, from the compositor or from the
    // maximise button that the frame Qt draws itself on Wayland shows
    // whatever the window's flags, leaves the controls at their size and
    // place; on Wayland the window keeps its size too. On X11 the window
    // manager decides (Xvfb has none), and a compositor may refuse.
    void maximisingKeepsTheContent_data() {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("maximised") << Qt::WindowMaximized;
        QTest::newRow("full screen") << Qt::WindowFullScreen;
    }
    void maximisingKeepsTheContent() {
        QFETCH(Qt::WindowState, state);
        if (QGuiApplication::platformName() == QLatin1StringView("xcb")) {
            QSKIP("on X11 the window manager maximises the window or not");
        }
        open();
        // Both places are noted before the request, as there is no fixed expected value: what
        // matters is that they are the same afterwards.
        const QRect pages = control("PageControl1")->geometry();
        const QRect statusBar = control("StatusBar1")->geometry();
        // The request goes to the QWindow, below the widget, which comes closer to one that
        // arrives from the window system than QWidget::setWindowState() would.
        form->windowHandle()->setWindowStates(state);
        // The state is the window's once the window system reports it.
        if (!QTest::qWaitFor([&] { return form->windowState().testFlag(state); }, 3000)) {
            QSKIP("the window system did not take the request");
        }
        // The window itself may grow with the state (Qt 6.8 on Wayland fills
        // the output in full screen, Qt 6.4 keeps the fixed size); what it
        // holds keeps its size and place.
        QCOMPARE(control("PageControl1")->geometry(), pages);
        QCOMPARE(control("StatusBar1")->geometry(), statusBar);
    }

    // Every text is readable in both unit modes: no control overlaps another
    // on its page, lies outside it, or is too narrow for its text, and no
    // material item is lower than its text.
    void layoutKeepsEveryTextVisible() {
        open();
        choose("RGHss", 0); // the fields show numbers, not their names
        // The inch round runs first and the metric round clicks the switch once, so the order of
        // the two values matters: with true first, the second round would still be metric.
        for (bool metric : {false, true}) {
            if (metric) {
                QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
            }
            for (const char* pageName : {"SpindleSpeeds", "FeedRates"}) {
                showPage(pageName);
                QWidget* page = control(pageName);
                // Direct children only: a spin box's inner line edit and a group's radio buttons
                // lie inside their parents and would count as overlaps if they were compared too.
                const QList<QWidget*> children =
                    page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
                for (QWidget* a : children) {
                    const QString where =
                        QStringLiteral("%1 (%2)").arg(a->objectName(), metric ? "metric" : "inch");
                    QVERIFY2(page->rect().contains(a->geometry()), qPrintable(where));
                    // Compares each child with all the others, so an overlapping pair is found
                    // from either side. A control trivially intersects itself, hence the test for
                    // a == b.
                    for (QWidget* b : children) {
                        QVERIFY2(
                            a == b || !a->geometry().intersects(b->geometry()),
                            qPrintable(where + QStringLiteral(" overlaps ") + b->objectName()));
                    }
                    if (auto* label = qobject_cast<QLabel*>(a)) {
                        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <=
                                     label->width(),
                                 qPrintable(where));
                    }
                    // A line edit draws its text inside its frame and margins.
                    constexpr int kFrameAndMargins = 8;
                    // Collects line edits inside the child, which covers the editor of a spin box,
                    // and adds the child itself when it is a line edit, since findChildren() does
                    // not return the object it is called on.
                    QList<QLineEdit*> edits = a->findChildren<QLineEdit*>();
                    if (auto* edit = qobject_cast<QLineEdit*>(a)) {
                        edits.append(edit);
                    }
                    for (QLineEdit* edit : edits) {
                        // The room is taken from the child's width, so for a spin box it is the
                        // width of the whole box. At 100 pixels wide the text may take up 92.
                        QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <=
                                     a->width() - kFrameAndMargins,
                                 qPrintable(where + QStringLiteral(": ") + edit->text()));
                    }
                    // Each material as tall and wide as it asks to be, inside
                    // its group: a group too low for its items squeezes them.
                    for (auto* item : a->findChildren<QRadioButton*>()) {
                        QVERIFY2(item->sizeHint().width() <= item->width(),
                                 qPrintable(item->text()));
                        QVERIFY2(item->sizeHint().height() <= item->height(),
                                 qPrintable(QStringLiteral("%1: %2 px high, needs %3")
                                                .arg(item->text())
                                                .arg(item->height())
                                                .arg(item->sizeHint().height())));
                        // The button's geometry is relative to its group, so it is compared with
                        // the group's own rectangle and not with that of the page.
                        QVERIFY2(a->rect().contains(item->geometry()), qPrintable(item->text()));
                    }
                }
                saveScreenshot(QStringLiteral("%1-%2").arg(pageName, metric ? "metric" : "inch"));
            }
        }
    }

    void materialCaptionsUseAFixedPitchFont() {
        open();
        for (const char* group : {"RGHss", "RGCarbide"}) {
            // QFontInfo describes the font that was really matched, while QFont would just repeat
            // the request. The captions line up by padding with blanks, so a proportional
            // substitute would break their columns.
            const QFontInfo info(item(group, 0)->font());
            QVERIFY2(info.fixedPitch(), qPrintable(info.family()));
        }
    }

    // --- Keyboard and screen reader ----------------------------------------

    void fieldsAreNamedAfterTheirLabels_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("inch");
        QTest::addColumn<QString>("metric");
        const char* chipLoad = "CL chip load per tooth of cutter";
        QTest::newRow("Edit1") << "Edit1"
                               << "Diameter (inches)"
                               << "Diameter (MM)";
        QTest::newRow("RPMLow") << "RPMLow"
                                << "Low RPM"
                                << "Low RPM";
        QTest::newRow("RPMHigh") << "RPMHigh"
                                 << "High RPM"
                                 << "High RPM";
        QTest::newRow("SErpm") << "SErpm"
                               << "RPM: revolutions per min (Low)"
                               << "RPM: revolutions per min (Low)";
        QTest::newRow("Erpm") << "Erpm"
                              << "RPM: revolutions per min (High)"
                              << "RPM: revolutions per min (High)";
        QTest::newRow("SEcl") << "SEcl" << QString::fromUtf8(chipLoad) + "(2, 3 thou's)"
                              << QString::fromUtf8(chipLoad) + "(5-8 hundredths/mm)";
        QTest::newRow("SEtn") << "SEtn"
                              << "TN: number of teeth on cutter(for lathe it is 1)"
                              << "TN: number of teeth on cutter(for lathe it is 1)";
        QTest::newRow("resIPM") << "resIPM"
                                << "IPM: Feed rate in Inches per min (Low)"
                                << "mm/M: Feed rate in MM per min (Low)";
        QTest::newRow("resIPMhigh") << "resIPMhigh"
                                    << "IPM: Feed rate in Inches per min (High)"
                                    << "mm/M: Feed rate in MM per min (High)";
        QTest::newRow("resTPR") << "resTPR"
                                << "TPR: inch per rev = IPM/RPM"
                                << "mmPR: MM per rev ";
        QTest::newRow("resTPI") << "resTPI"
                                << "TPI: equiv Turns per inch"
                                << "TPI: equiv Turns per inch";
        QTest::newRow("RGHss") << "RGHss"
                               << "HSS"
                               << "HSS";
        QTest::newRow("CBMetric") << "CBMetric"
                                  << "Metric"
                                  << "Metric";
    }

    void fieldsAreNamedAfterTheirLabels() {
        QFETCH(QString, field);
        QFETCH(QString, inch);
        QFETCH(QString, metric);
        open();
        // Asks for the name anew on each call, so the second comparison reads what the switch left
        // behind. A control without an accessible interface gives an empty name, which fails the
        // comparison without a crash.
        const auto accessibleName = [&] {
            QAccessibleInterface* iface =
                QAccessible::queryAccessibleInterface(control(field.toUtf8().constData()));
            return iface ? iface->text(QAccessible::Name) : QString();
        };
        QCOMPARE(accessibleName(), inch);
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        QCOMPARE(accessibleName(), metric);
    }

    // Toggles the box through the accessibility interface, with no mouse or key event. The
    // conversion must therefore hang on the change of the box's state, not on a click.
    void metricSwitchByAssistiveTool() {
        open();
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(control("CBMetric"));
        QVERIFY(box && box->actionInterface());
        box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(text("Label3"), QStringLiteral("Diameter (MM)"));
        QCOMPARE(text("Edit1"), QStringLiteral("25.4"));
    }

    void spinEditsTellTheirValueAndRange() {
        open();
        QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(control("SErpm"));
        QVERIFY(spin && spin->valueInterface());
        // 100 is the value at start, and 1 to 50000 is the range that the clamping tests further
        // down rely on.
        QCOMPARE(spin->valueInterface()->currentValue().toInt(), 100);
        QCOMPARE(spin->valueInterface()->minimumValue().toInt(), 1);
        QCOMPARE(spin->valueInterface()->maximumValue().toInt(), 50000);
        // A text that is not a whole number has no value to announce.
        retype("SErpm", QStringLiteral("1.5"));
        QVERIFY(!spin->valueInterface()->currentValue().isValid());
    }

    void tabOrderFollowsTheLayout() {
        open();
        // Sends Tab to whatever has the focus and compares where it lands. The names must be in
        // visiting order, because each step starts from the result of the last; after one wrong
        // stop the lambda returns.
        const auto tabThrough = [](std::initializer_list<const char*> names, QWidget* from) {
            for (const char* name : names) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : from,
                                Qt::Key_Tab);
                QWidget* focus = QApplication::focusWidget();
                QWidget* expected = from->window()->findChild<QWidget*>(QString::fromUtf8(name));
                // A group or a spin box may pass the focus to a widget inside it, so a focus
                // anywhere within the expected control counts as having reached it.
                QVERIFY2(focus == expected || expected->isAncestorOf(focus),
                         qPrintable(QStringLiteral("expected %1, focus on %2")
                                        .arg(QString::fromUtf8(name),
                                             focus ? focus->objectName() : "nothing")));
            }
        };
        // The first Tab leaves the tab strip, where the focus is at start. Each material group is
        // a single stop; its items are reached with the arrow keys.
        tabThrough({"RGHss", "RGCarbide", "Edit1", "RPMLow", "RPMHigh", "CBMetric"}, form.get());
        showPage("FeedRates");
        // Puts the focus on the first field by hand, so SErpm itself is not in the list. The order
        // runs down the low results before it goes to the high ones.
        control("SErpm")->setFocus();
        tabThrough({"SEcl", "SEtn", "resIPM", "resTPR", "resTPI", "Erpm", "resIPMhigh"},
                   form.get());
    }

    void materialsAreChosenWithTheArrowKeys() {
        open();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(control("RGHss")->isAncestorOf(QApplication::focusWidget()));
        // Tab brings the focus into the group without choosing a material; Space chooses the first
        // one. From there Down moves and chooses in one step, and the speeds follow: 800 and 1600
        // for item 1 at a diameter of 1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(selected("RGHss"), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(selected("RGHss"), 1);
        compareTexts({{"RPMLow", "800"}, {"RPMHigh", "1600"}});
    }

    void resultsCanBeSelectedAndCopied() {
        open();
        choose("RGHss", 0);
        // The result fields are read-only but still take the focus and a selection. Unlike in the
        // diameter field, Ctrl+A and Ctrl+C work here.
        QTest::mouseClick(control("RPMHigh"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), control("RPMHigh"));
        QTest::keyClick(control("RPMHigh"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(control("RPMHigh"), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("3200"));
    }

    // --- Status line ------------------------------------------------------

    void statusLineClicksAppendTheVersion() {
        open();
        auto* bar = control<QStatusBar>("StatusBar1");
        const QString credit = QStringLiteral("      Velmorin - by the Velmorin developers.");
        // Each click appends to the message that is already there, so a second click shows the
        // version twice. The text is not rebuilt from the credit line.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
        QCOMPARE(bar->currentMessage(), credit + QStringLiteral("V1.0.0.4"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
        QCOMPARE(bar->currentMessage(), credit + QStringLiteral("V1.0.0.4V1.0.0.4"));
    }

    // --- Spindle speeds ---------------------------------------------------

    void roadOfOneEvent() {
        open();
        choose("RGHss", 0);
        QCOMPARE(selected("RGHss"), 0);
        QCOMPARE(selected("RGCarbide"), -1);
        // One click fills both pages. The speeds are 300 x 4 / 1 = 1200 and 800 x 4 / 1 = 3200.
        // With a chip load of 5 thousandths and one tooth, the feeds are 1200 x 0.005 = 6.000 and
        // 3200 x 0.005 = 16.000, and 1 / 0.005 gives 200 turns per inch.
        compareTexts({{"RPMLow", "1200"},
                      {"RPMHigh", "3200"},
                      {"Erpm", "3200"},
                      {"SErpm", "1200"},
                      {"resIPM", "6.000"},
                      {"resTPR", "0.005"},
                      {"resTPI", "200.000"},
                      {"resIPMhigh", "16.000"}});
    }

    // The expected speeds are cutting speed x 4 / diameter, rounded to whole numbers: 800 x 4 / 3
    // = 1066.67 shows as 1067, and 100 x 4 / 3 = 133.33 as 133. A metric diameter is first taken
    // to inches, so 10 mm gives 1200 x 25.4 / 10 = 3048.
    void spindleSpeeds_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("spin");
        QTest::newRow("HSS aluminum 1") << "RGHss" << 0 << false << "1"
                                        << "1200"
                                        << "3200"
                                        << "1200";
        QTest::newRow("HSS aluminum 0.5") << "RGHss" << 0 << false << "0.5"
                                          << "2400"
                                          << "6400"
                                          << "2400";
        QTest::newRow("HSS aluminum 3") << "RGHss" << 0 << false << "3"
                                        << "400"
                                        << "1067"
                                        << "400";
        QTest::newRow("carbide stainless 1") << "RGCarbide" << 7 << false << "1"
                                             << "400"
                                             << "1200"
                                             << "400";
        QTest::newRow("carbide stainless 3") << "RGCarbide" << 7 << false << "3"
                                             << "133"
                                             << "400"
                                             << "133";
        QTest::newRow("metric 25.4") << "RGHss" << 0 << true << "25.4"
                                     << "1200"
                                     << "3200"
                                     << "1200";
        QTest::newRow("metric 10") << "RGHss" << 0 << true << "10"
                                   << "3048"
                                   << "8128"
                                   << "3048";
        // 1200 / 0.001 = 1200000 shows in full in the speed field, while the spin edit on the feed
        // page stops at its maximum of 50000.
        QTest::newRow("tiny clamps") << "RGHss" << 0 << false << "0.001"
                                     << "1200000"
                                     << "3200000"
                                     << "50000";
        // Zero, a lone point and an empty text give "err" without an error box, which cleanup()
        // confirms. The spin edit keeps the 100 it had at start, since there is no low speed to
        // hand on.
        QTest::newRow("zero") << "RGHss" << 0 << false << "0"
                              << "err"
                              << "err"
                              << "100";
        QTest::newRow("lone point") << "RGHss" << 0 << false << "."
                                    << "err"
                                    << "err"
                                    << "100";
        QTest::newRow("empty") << "RGCarbide" << 2 << false << ""
                               << "err"
                               << "err"
                               << "100";
    }

    void spindleSpeeds() {
        QFETCH(QString, group);
        QFETCH(int, index);
        QFETCH(bool, metric);
        QFETCH(QString, diameter);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, spin);
        open();
        // The switch comes before the typing, because it converts the diameter that is in the
        // field. Afterwards the 25.4 of the metric row would be turned into 645.16.
        if (metric) {
            QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        }
        retype("Edit1", diameter);
        // No material is chosen yet, so a diameter alone gives the prompt. This also shows that
        // the values compared below come from the choice.
        QCOMPARE(text("RPMLow"), QStringLiteral("Select"));
        choose(group.toUtf8().constData(), index);
        QCOMPARE(text("RPMLow"), low);
        QCOMPARE(text("RPMHigh"), high);
        QCOMPARE(text("SErpm"), spin);
        // In the rows that end in "err" the high speed field on the feed page is not compared, as
        // no high speed was worked out for it.
        if (low != QLatin1String("err")) {
            QCOMPARE(text("Erpm"), high);
        }
    }

    // Follows the results through the texts "", "0.", "0.5". The first two give "err" without a
    // box and leave the spin edit at the 1200 from before; the last gives 1200 / 0.5 = 2400 and a
    // feed of 2400 x 0.005 = 12.000.
    void typingTheDiameterRecomputesAtEachKey() {
        open();
        choose("RGHss", 0);
        retype("Edit1", QString());
        compareTexts({{"RPMLow", "err"}, {"RPMHigh", "err"}, {"SErpm", "1200"}});
        QTest::keyClicks(control("Edit1"), QStringLiteral("0."));
        QCOMPARE(text("RPMLow"), QStringLiteral("err"));
        QTest::keyClick(control("Edit1"), Qt::Key_5);
        compareTexts(
            {{"RPMLow", "2400"}, {"RPMHigh", "6400"}, {"SErpm", "2400"}, {"resIPM", "12.000"}});
    }

    void noMaterialAsksForOne() {
        open();
        retype("Edit1", QStringLiteral("2"));
        // The prompt is spread over both speed fields: "Select" and "a material". The feed page is
        // left as it was.
        compareTexts(
            {{"RPMLow", "Select"}, {"RPMHigh", "a material"}, {"Erpm", "Erpm"}, {"SErpm", "100"}});
    }

    void diameterKeyFilter() {
        open();
        retype("Edit1", QStringLiteral("a1-.b 2,+e.x"));
        // Digits and both points get through; letters, blanks and signs are dropped. The comma
        // becomes the locale's separator, so 1 . 2 , . ends as "1.2..". The filter looks at
        // characters one by one and does not stop a second point.
        QCOMPARE(text("Edit1"), QStringLiteral("1.2.."));
        reporter.messages.clear(); // "1.2.." is not a number
        // Taken back one key at a time, each text on the way that is not a
        // number opens the box again.
        QTest::keyClick(control("Edit1"), Qt::Key_Backspace);
        QCOMPARE(text("Edit1"), QStringLiteral("1.2."));
        QCOMPARE(reporter.takeMessages(),
                 QStringList{"'1.2.' is not a valid floating point value."});
        // A fraction typed with a slash loses it: one half is typed as 0.5.
        retype("Edit1", QStringLiteral("1/2"));
        QCOMPARE(text("Edit1"), QStringLiteral("12"));
    }

    // The clipboard's Ctrl shortcuts are typed characters in the diameter,
    // and type nothing; the Insert and Delete ones are not characters and
    // copy, paste and cut, as does the field's context menu.
    void diameterClipboardKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("menuAction");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("clipboard");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Ctrl+C types nothing") << int(Qt::Key_C) << ctrl << ""
                                              << "0.5"
                                              << "7";
        QTest::newRow("Ctrl+X types nothing") << int(Qt::Key_X) << ctrl << ""
                                              << "0.5"
                                              << "7";
        QTest::newRow("Ctrl+V types nothing") << int(Qt::Key_V) << ctrl << ""
                                              << "0.5"
                                              << "7";
        QTest::newRow("Ctrl+Z types nothing") << int(Qt::Key_Z) << ctrl << ""
                                              << "0.5"
                                              << "7";
        QTest::newRow("Ctrl+Insert copies") << int(Qt::Key_Insert) << ctrl << ""
                                            << "0.5"
                                            << "0.5";
        QTest::newRow("Shift+Insert pastes") << int(Qt::Key_Insert) << shift << ""
                                             << "7"
                                             << "7";
        QTest::newRow("Shift+Delete cuts") << int(Qt::Key_Delete) << shift << ""
                                           << ""
                                           << "0.5";
        QTest::newRow("menu copies") << 0 << 0 << "Copy"
                                     << "0.5"
                                     << "0.5";
        QTest::newRow("menu pastes") << 0 << 0 << "Paste"
                                     << "7"
                                     << "7";
        QTest::newRow("menu cuts") << 0 << 0 << "Cut"
                                   << ""
                                   << "0.5";
    }

    void diameterClipboardKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, menuAction);
        QFETCH(QString, field);
        QFETCH(QString, clipboard);
        open();
        choose("RGHss", 0);
        retype("Edit1", QStringLiteral("0.5"));
        auto* edit = control<QLineEdit>("Edit1");
        // With the whole text selected, a paste replaces it and does not add to it, and copy and
        // cut take all of it.
        edit->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("7"));
        if (menuAction.isEmpty()) {
            QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } else {
            // The menu the field shows on a right click.
            bool triggered = false;
            QVERIFY(testsupport::useContextMenu(edit, [&](QMenu& menu) {
                const QMap<QString, QAction*> entries = menuEntries(menu);
                QAction* action = entries.value(menuAction);
                // A missing entry gives a null action and a disabled one would ignore the trigger.
                // In both cases triggered stays false and the check after the menu closes fails.
                if (action && action->isEnabled()) {
                    action->trigger();
                    triggered = true;
                }
            }));
            QVERIFY(triggered);
        }
        QCOMPARE(text("Edit1"), field);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        // The speeds follow what the field shows.
        const char* low = field == u"0.5" ? "2400" : field == u"7" ? "171" : "err";
        // Makes sure that a paste or cut reaches the calculation as typing does: 1200 / 7 = 171.4
        // shows as 171, and the field emptied by a cut gives "err".
        QCOMPARE(text("RPMLow"), QString::fromUtf8(low));
    }

    // The diameter's menu names beside an entry only a key the field takes:
    // not the Ctrl shortcuts with a letter, which type a control character
    // that its key filter drops, but a key that does the same job there
    // (Shift+Insert for Paste), or none. Every entry stays.
    void diameterMenuNamesOnlyKeysItTakes() {
        open();
        auto* edit = control<QLineEdit>("Edit1");
        QMap<QString, QString> named; // entry: the key named beside it
        QVERIFY(testsupport::useContextMenu(
            edit, [&](QMenu& menu) { named = testsupport::menuKeys(menu); }));
        for (const char* entry : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"}) {
            QVERIFY2(named.contains(QString::fromUtf8(entry)), entry);
        }
        for (auto entry = named.cbegin(); entry != named.cend(); ++entry) {
            const QKeySequence shown =
                QKeySequence::fromString(entry.value(), QKeySequence::NativeText);
            // Finds a shortcut of Ctrl with a letter from A to Z. An entry without any key passes,
            // and so does Ctrl+Insert, whose key lies outside the letters.
            const bool ctrlLetter = !shown.isEmpty() &&
                                    shown[0].keyboardModifiers().testFlag(Qt::ControlModifier) &&
                                    shown[0].key() >= Qt::Key_A && shown[0].key() <= Qt::Key_Z;
            QVERIFY2(!ctrlLetter, qPrintable(entry.key() + u'\t' + entry.value()));
        }
        // The keys named beside Cut, Copy and Paste do the entry's job.
        const struct {
            const char* entry;
            const char* field;
            const char* clipboard;
        } jobs[] = {{"Copy", "0.5", "0.5"}, {"Paste", "7", "7"}, {"Cut", "", "0.5"}};
        for (const auto& job : jobs) {
            const QKeySequence key =
                QKeySequence::fromString(named.value(job.entry), QKeySequence::NativeText);
            // Exactly one key combination must be named. The check also guards key[0] below, which
            // has no element to return when the entry names no key.
            QVERIFY2(key.count() == 1, job.entry);
            // Field, selection and clipboard are set up again for every job, because the job
            // before has changed them. Without this, Cut would start from the "7" that Paste left.
            retype("Edit1", QStringLiteral("0.5"));
            edit->selectAll();
            QApplication::clipboard()->setText(QStringLiteral("7"));
            QTest::keyClick(edit, key[0].key(), key[0].keyboardModifiers());
            QCOMPARE(text("Edit1"), QString::fromUtf8(job.field));
            QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8(job.clipboard));
        }
    }

    void blanksAroundAPastedDiameterAreIgnored() {
        open();
        choose("RGHss", 0);
        pasteDiameter(QStringLiteral(" \t2 "));
        // The blanks stay visible in the field and are left out of the conversion: the diameter is
        // 2, so the speeds are 1200 / 2 and 3200 / 2.
        compareTexts({{"Edit1", " \t2 "}, {"RPMLow", "600"}, {"RPMHigh", "1600"}});
    }

    // A diameter that cannot be used: its box, and no speed left beside it
    // that was worked out from the diameter before. The speeds say "err"
    // before the box opens; with no material chosen they hold no number and
    // keep their texts. The feed page follows its own fields and keeps them.
    void diameterThatCannotBeUsedShowsErr_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        const QString notANumber = QStringLiteral("'%1' is not a valid floating point value.");
        const QString overflow = QStringLiteral("Floating point overflow.");
        // A row has either typed or pasted set, the other being null and turning into an empty
        // string. A null refused selects the overflow message; otherwise it is the text quoted in
        // the box. The group "" with index -1 stands for no material.
        const struct {
            const char* row;
            const char* group;
            int index;
            const char* typed;
            const char* pasted;
            const char* refused;
            const char* low;
            const char* high;
        } rows[] = {
            {"hss, another point typed", "RGHss", 4, ".", nullptr, "1..", "240", "400"},
            {"hss, two points pasted", "RGHss", 0, nullptr, "1..2", "1..2", "1200", "3200"},
            {"hss, letter", "RGHss", 0, nullptr, "1x", "1x", "1200", "3200"},
            {"hss, lone minus", "RGHss", 0, nullptr, "-", "-", "1200", "3200"},
            {"hss, blanks stripped in message", "RGHss", 0, nullptr, " 1 . 2 . 3", "1.2.3", "1200",
             "3200"},
            {"hss, too large for single", "RGHss", 0, nullptr, "1e39", nullptr, "1200", "3200"},
            {"carbide, another point typed", "RGCarbide", 7, ".", nullptr, "1..", "400", "1200"},
            {"carbide, too large for single", "RGCarbide", 7, nullptr, "1e39", nullptr, "400",
             "1200"},
            {"no material, another point typed", "", -1, ".", nullptr, "1..", "Select",
             "a material"},
            {"no material, too large for single", "", -1, nullptr, "1e39", nullptr, "Select",
             "a material"},
        };
        for (const auto& r : rows) {
            QTest::newRow(r.row) << QString::fromUtf8(r.group) << r.index
                                 << QString::fromUtf8(r.typed) << QString::fromUtf8(r.pasted)
                                 << (r.refused ? notANumber.arg(QString::fromUtf8(r.refused))
                                               : overflow)
                                 << QString::fromUtf8(r.low) << QString::fromUtf8(r.high);
        }
    }

    void diameterThatCannotBeUsedShowsErr() {
        QFETCH(QString, group);
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, message);
        QFETCH(QString, low);
        QFETCH(QString, high);
        // What the speed fields show at the moment the box is shown.
        class SpeedsAtTheBox final : public ui::ErrorReporter {
        public:
            explicit SpeedsAtTheBox(const TestForm1& test)
                : m_test(test) {}
            void showError(const QString& message) override {
                // Reads the fields inside the call, before the form can go on. If the form
                // reported first and wrote "err" afterwards, the old speeds would be recorded here
                // and the comparison would fail.
                seen << QStringList{message, m_test.text("RPMLow"), m_test.text("RPMHigh")};
            }
            QList<QStringList> seen;

        private:
            const TestForm1& m_test;
        } boxes(*this);
        open(boxes);
        const bool material = !group.isEmpty();
        if (material) {
            choose(group.toUtf8().constData(), index);
        }
        // "1." converts to 1 and so gives real speeds to begin with, and one more point is enough
        // to spoil it. The speed columns of the table are the ones for this diameter.
        retype("Edit1", QStringLiteral("1."));
        compareTexts(
            {{"RPMLow", low.toUtf8().constData()}, {"RPMHigh", high.toUtf8().constData()}});
        // A snapshot of all eight feed page texts, taken once the speeds are in place. The second
        // list below has the same order and must be equal to it.
        const QStringList feedPage{text("Erpm"),   text("SErpm"),     text("SEcl"),
                                   text("SEtn"),   text("resIPM"),    text("resTPR"),
                                   text("resTPI"), text("resIPMhigh")};
        const QString unusable = typed.isEmpty() ? pasted : QStringLiteral("1.") + typed;
        if (typed.isEmpty()) {
            // Pastes over the selected text instead of calling pasteDiameter(), which empties the
            // field first. An empty diameter already shows "err", and that would hide whether the
            // bad text itself replaced the speeds.
            QApplication::clipboard()->setText(pasted);
            control<QLineEdit>("Edit1")->selectAll();
            QTest::keyClick(control("Edit1"), Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            QTest::keyClicks(control("Edit1"), typed);
        }
        QCOMPARE(text("Edit1"), unusable);
        const QString lowAfter = material ? QStringLiteral("err") : low;
        const QString highAfter = material ? QStringLiteral("err") : high;
        // Comparing the whole list also proves that one box opened and no more. With no material,
        // the speeds at the box are still the prompt.
        QCOMPARE(boxes.seen, QList<QStringList>{(QStringList{message, lowAfter, highAfter})});
        compareTexts({{"RPMLow", lowAfter.toUtf8().constData()},
                      {"RPMHigh", highAfter.toUtf8().constData()}});
        QCOMPARE((QStringList{text("Erpm"), text("SErpm"), text("SEcl"), text("SEtn"),
                              text("resIPM"), text("resTPR"), text("resTPI"), text("resIPMhigh")}),
                 feedPage);
        // A diameter that converts again brings the speeds straight back.
        boxes.seen.clear();
        // retype() goes through an empty field and "1" on its way to "1.", and none of these texts
        // may open a box.
        retype("Edit1", QStringLiteral("1."));
        compareTexts(
            {{"RPMLow", low.toUtf8().constData()}, {"RPMHigh", high.toUtf8().constData()}});
        QCOMPARE(boxes.seen, QList<QStringList>());
    }

    // The machinist who clicks OK in the error box types the diameter again
    // without a click: the window gets the keys back, in the field that had
    // them. The window system gives them back when the box closes; a
    // Wayland program could not take them itself. Offscreen there is no
    // window system to do it.
    void closingTheErrorBoxGivesTheKeysBackToTheDiameter() {
        if (QGuiApplication::platformName() == QLatin1StringView("offscreen")) {
            QSKIP("no window system gives the keys back offscreen");
        }
        // The program's own box, on the window, as the program starts it.
        ui::MessageBoxReporter boxes(QStringLiteral("Velmorin"));
        open(boxes);
        boxes.setParent(form.get());
        choose("RGHss", 0);
        retype("Edit1", QStringLiteral("1."));
        QCOMPARE(QApplication::focusWidget(), control("Edit1"));
        // This test opens a box on purpose and answers it with its own timer, so the watch has to
        // be off before the second point is typed.
        modals.stop();
        bool boxHadTheKeys = false;
        // A modal box keeps keyClicks() below from returning until it is closed, so the answer has
        // to come from an event that fires meanwhile. The timer looks for the box every 10 ms and
        // does nothing until it is there.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            // Stopped before the wait, because waiting runs the event loop and the timer would
            // otherwise fire again and enter this code a second time.
            answer.stop();
            boxHadTheKeys = testsupport::waitForActive(box);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        answer.start();
        QTest::keyClicks(control("Edit1"), QStringLiteral("."));
        // The flag is checked out here, after the box has closed. It makes the test fail when the
        // box never had the keys, as then their return to the form would prove nothing.
        QVERIFY(boxHadTheKeys);
        QVERIFY(testsupport::waitForActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), control("Edit1"));
        // The keys reach the field that has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        // Backspace takes the second point away again, "1.." to "1.", and the speeds for a
        // diameter of 1 come back, so the key went to the diameter field without a click.
        compareTexts({{"Edit1", "1."}, {"RPMLow", "1200"}, {"RPMHigh", "3200"}});
    }

    // The two groups act as one choice: picking in one resets the other to -1. The speeds come
    // from the group chosen last, here 300 x 4 and 600 x 4 for the carbide item.
    void materialGroupsClearEachOther() {
        open();
        choose("RGHss", 0);
        choose("RGCarbide", 4);
        QCOMPARE(selected("RGHss"), -1);
        QCOMPARE(selected("RGCarbide"), 4);
        compareTexts({{"RPMLow", "1200"}, {"RPMHigh", "2400"}});
        choose("RGHss", 1);
        QCOMPARE(selected("RGHss"), 1);
        QCOMPARE(selected("RGCarbide"), -1);
        compareTexts({{"RPMLow", "800"}, {"RPMHigh", "1600"}});
    }

    // --- Feed rates -------------------------------------------------------

    void feedRatesFollowTheSpinEdits() {
        open();
        choose("RGHss", 0);
        showPage("FeedRates");
        control("SEtn")->setFocus();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(control("SEtn"), Qt::Key_Up);
        }
        // Three steps up take the teeth from 1 to 4, and the feed grows with them: 1200 x 0.005 x
        // 4 = 24.000. The advance per turn is 0.005 x 4 = 0.020, and its inverse is 50 turns per
        // inch.
        compareTexts({{"SEtn", "4"},
                      {"resIPM", "24.000"},
                      {"resTPR", "0.020"},
                      {"resTPI", "50.000"},
                      {"resIPMhigh", "64.000"}});
        retype("SErpm", QStringLiteral("100"));
        retype("SEtn", QStringLiteral("1"));
        compareTexts({{"resIPM", "0.500"}, {"resTPR", "0.005"}, {"resTPI", "200.000"}});
    }

    // The low results depend on the spindle speed in SErpm and the high feed on Erpm, which is a
    // field of its own. A speed of 0 therefore gives "div zero" in three fields and leaves the
    // high feed at 16.000.
    void zeroSpeedShowsDivZero() {
        open();
        choose("RGHss", 0);
        retype("SErpm", QStringLiteral("0"));
        compareTexts({{"resIPM", "div zero"},
                      {"resTPR", "div zero"},
                      {"resTPI", "div zero"},
                      {"resIPMhigh", "16.000"}});
    }

    // The last column is what resTPI shows once the field has gone back to 1: one tooth at a chip
    // load of 5 gives 1 / 0.005 = 200, while a chip load of 1 gives 1 / 0.001 = 1000.
    void zeroChipLoadOrTeethShowDivZeroWithoutABox_data() {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("clampedTpi");
        QTest::newRow("teeth") << "SEtn"
                               << "200.000";
        QTest::newRow("chip load") << "SEcl"
                                   << "1000.000";
    }

    void zeroChipLoadOrTeethShowDivZeroWithoutABox() {
        QFETCH(QString, spin);
        QFETCH(QString, clampedTpi);
        open();
        choose("RGHss", 0);
        retype(spin.toUtf8().constData(), QStringLiteral("0"));
        // With a zero factor the feeds are an honest 0.000, and just the turns per inch need a
        // division by it. That no box opens is checked in cleanup().
        compareTexts({{"resIPM", "0.000"},
                      {"resTPR", "0.000"},
                      {"resTPI", "div zero"},
                      {"resIPMhigh", "0.000"}});
        // Leaving the field clamps the value back to its minimum, 1.
        control("SErpm")->setFocus();
        QCOMPARE(text(spin.toUtf8().constData()), QStringLiteral("1"));
        QCOMPARE(text("resTPI"), clampedTpi);
    }

    void highFeedIsInvalidBeforeAnyMaterial() {
        open();
        // A real click on the second tab, which turns the page but keeps the focus on the strip,
        // so the fields are not filled yet.
        QTest::mouseClick(
            control<QTabWidget>("PageControl1")->findChild<QTabBar*>(), Qt::LeftButton, {},
            control<QTabWidget>("PageControl1")->findChild<QTabBar*>()->tabRect(1).center());
        QCOMPARE(text("resIPM"), QStringLiteral("resIPM")); // the tab strip kept the focus
        QTest::mouseClick(control("SEcl"), Qt::LeftButton, {}, QPoint(8, 8));
        // The click into SEcl is the first entry into the page and works out the low feeds from
        // the starting values: 100 x 0.005 = 0.500. Erpm still shows its name, which is no number,
        // hence "invalid" for the high feed.
        compareTexts({{"resIPM", "0.500"},
                      {"resTPR", "0.005"},
                      {"resTPI", "200.000"},
                      {"resIPMhigh", "invalid"}});
    }

    // --- Whole-number fields ------------------------------------------------

    // What a spin edit shows is what was typed, and every feed worked out
    // from it either follows that text or says that it is not a whole number.
    void spinEditTextsAndTheFeedsFromThem_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("feeds"); // resIPM, resTPR, resTPI, resIPMhigh
        // Turns plain literals into the columns, so that a row stays readable on one line. The
        // order of its parameters has to match the columns declared above.
        const auto row = [](const char* name, const char* locale, const char* field,
                            const char* typed, bool keypad, const char* shown, QStringList feeds) {
            QTest::newRow(name) << QString::fromUtf8(locale) << QString::fromUtf8(field)
                                << QString::fromUtf8(typed) << keypad << QString::fromUtf8(shown)
                                << feeds;
        };
        // The text that replaces a feed when one of its inputs is not a whole number. A bad chip
        // load or number of teeth touches all four results; a bad speed leaves the high feed at
        // 800 x 0.005 = 4.000, as that one reads Erpm.
        const QString w = QStringLiteral("whole no.");
        const QStringList none{w, w, w, w};
        // At 480 and 800 revolutions and 2 thousandths, the feeds are 0.960 and 1.600. The comma
        // rows expect the same numbers with the separator changed.
        row("chip load whole", ".", "SEcl", "2", false, "2",
            {"0.960", "0.002", "500.000", "1.600"});
        row("chip load whole, comma locale", ",", "SEcl", "2", false, "2",
            {"0,960", "0,002", "500,000", "1,600"});
        row("chip load with a point", ".", "SEcl", "0.002", false, "0.002", none);
        row("chip load, comma key in a point locale", ".", "SEcl", "0,002", false, "0.002", none);
        row("chip load, point key in a comma locale", ",", "SEcl", "1.5", false, "1,5", none);
        row("chip load, keypad point in a comma locale", ",", "SEcl", "1.5", true, "1,5", none);
        row("chip load, keypad comma in a point locale", ".", "SEcl", "1,5", true, "1.5", none);
        row("chip load, comma in a comma locale", ",", "SEcl", "1,5", false, "1,5", none);
        row("chip load empty", ".", "SEcl", "", false, "", none);
        row("chip load lone plus", ".", "SEcl", "+", false, "+", none);
        row("chip load lone minus", ",", "SEcl", "-", false, "-", none);
        row("speed with a point", ".", "SErpm", "480.5", false, "480.5", {w, w, w, "4.000"});
        row("speed with a comma, comma locale", ",", "SErpm", "480,5", false, "480,5",
            {w, w, w, "4,000"});
        row("speed empty", ".", "SErpm", "", false, "", {w, w, w, "4.000"});
        row("speed lone minus", ".", "SErpm", "-", false, "-", {w, w, w, "4.000"});
        row("teeth whole", ".", "SEtn", "4", false, "4", {"9.600", "0.020", "50.000", "16.000"});
        row("teeth with a point", ".", "SEtn", "1.5", false, "1.5", none);
        row("teeth, point key in a comma locale", ",", "SEtn", "1.5", false, "1,5", none);
        row("teeth empty", ".", "SEtn", "", false, "", none);
        row("teeth lone plus", ".", "SEtn", "+", false, "+", none);
    }

    void spinEditTextsAndTheFeedsFromThem() {
        QFETCH(QString, locale);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, keypad);
        QFETCH(QString, shown);
        QFETCH(QStringList, feeds);
        // Must come before the form is opened, since no LocaleChange event is sent here to make
        // the form read it again.
        separator = locale;
        openAtHalfAnInchInLowCarbonSteel();
        const QByteArray name = field.toUtf8();
        // Emptied first, because typeKeys() adds at the cursor and does not replace. The field is
        // then filled with separate key events so that the point can come from the keypad.
        retype(name.constData(), QString());
        typeKeys(control(name.constData()), typed, keypad);
        QCOMPARE(text(name.constData()), shown);
        const QStringList results{text("resIPM"), text("resTPR"), text("resTPI"),
                                  text("resIPMhigh")};
        // Compares all four feeds as one list, so a result that kept an old number next to three
        // messages fails the row.
        QCOMPARE(results, feeds);
    }

    // A machinist's session: the message stays as long as the text does,
    // leaving the field included, and a whole number typed over it brings
    // the feeds back.
    void feedsComeBackWithAWholeNumber() {
        openAtHalfAnInchInLowCarbonSteel();
        const char* const w = "whole no.";
        retype("SEcl", QString());
        compareTexts({{"resIPM", w}, {"resTPR", w}, {"resTPI", w}, {"resIPMhigh", w}});
        // The message shows whole in each field, at every scale the tests run.
        for (const char* result : {"resIPM", "resTPR", "resTPI", "resIPMhigh"}) {
            // Measures the message against the field as the layout test does. That test sees the
            // fields with numbers in them and not with this text.
            auto* field = control<QLineEdit>(result);
            constexpr int kFrameAndMargins = 8;
            QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <=
                         field->width() - kFrameAndMargins,
                     result);
        }
        QTest::mouseClick(control("SEtn"), Qt::LeftButton, {}, QPoint(8, 8));
        // Leaving the field does not put the minimum into an empty text. That differs from a typed
        // 0, which is a whole number outside the range and becomes 1 when the focus goes.
        compareTexts({{"SEcl", ""}, {"resIPM", w}, {"resIPMhigh", w}});
        retype("SEcl", QStringLiteral("0.002"));
        compareTexts({{"SEcl", "0.002"}, {"resIPM", w}, {"resIPMhigh", w}});
        retype("SEcl", QStringLiteral("2"));
        compareTexts({{"resIPM", "0.960"},
                      {"resTPR", "0.002"},
                      {"resTPI", "500.000"},
                      {"resIPMhigh", "1.600"}});
        retype("SEtn", QStringLiteral("4"));
        // Both feeds follow the teeth: 480 x 0.002 x 4 = 3.840 and 800 x 0.002 x 4 = 6.400.
        compareTexts({{"resIPM", "3.840"}, {"resIPMhigh", "6.400"}});
        retype("SErpm", QStringLiteral("480.5"));
        // A speed that is not whole spoils the three low results and no more; the high feed keeps
        // 6.400 from Erpm.
        compareTexts({{"resIPM", w}, {"resTPR", w}, {"resTPI", w}, {"resIPMhigh", "6.400"}});
        QTest::mouseClick(control("SEcl"), Qt::LeftButton, {}, QPoint(8, 8));
        compareTexts({{"SErpm", "480.5"}, {"resIPM", w}});
        retype("SErpm", QStringLiteral("480"));
        compareTexts({{"resIPM", "3.840"}, {"resIPMhigh", "6.400"}});
        // The arrow keys step from the minimum, and write what they read.
        retype("SEcl", QString());
        QTest::keyClick(control("SEcl"), Qt::Key_Up);
        // The empty text counts as the minimum 1 when stepping, so one step up gives 2 and not 1.
        compareTexts({{"SEcl", "2"}, {"resIPM", "3.840"}});
    }

    // The unit switch converts only a whole number: a chip load of 0.002
    // stays 0.002, not the conversion of a minimum nobody typed.
    void switchLeavesAChipLoadThatIsNotWhole() {
        openAtHalfAnInchInLowCarbonSteel();
        const char* const w = "whole no.";
        retype("SEcl", QStringLiteral("0.002"));
        showPage("SpindleSpeeds");
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        // The diameter is converted, 0.5 x 25.4 = 12.7, and the speed stays 480 because it is the
        // same size in other units. The chip load keeps its text, so the feeds go on showing the
        // message although the switch works everything out again.
        compareTexts({{"Label12", "mmPR: MM per rev "},
                      {"Edit1", "12.7"},
                      {"SEcl", "0.002"},
                      {"SErpm", "480"},
                      {"resIPM", w},
                      {"resTPR", w},
                      {"resTPI", w},
                      {"resIPMhigh", w}});
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        compareTexts({{"Label12", "TPR: inch per rev = IPM/RPM"},
                      {"Edit1", "0.5"},
                      {"SEcl", "0.002"},
                      {"resIPM", w},
                      {"resIPMhigh", w}});
        retype("SEcl", QStringLiteral("2"));
        // The same feeds as at 2 thousandths before any switch, so the two conversions left
        // nothing behind.
        compareTexts({{"resIPM", "0.960"}, {"resIPMhigh", "1.600"}});
    }

    void switchingPagesFromAFieldEntersThePage() {
        open();
        control("Edit1")->setFocus();
        // Ctrl+Tab is pressed inside a page, so the tab widget has to move the focus from the
        // hidden page to the new one. That counts as entering the feed page and fills its fields,
        // unlike the same key on the tab strip.
        QTest::keyClick(control("Edit1"), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(control<QTabWidget>("PageControl1")->currentWidget(), control("FeedRates"));
        QVERIFY(control("SErpm")->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == control("SErpm"));
        compareTexts({{"resIPM", "0.500"}, {"resIPMhigh", "invalid"}});
    }

    // From the tab strip, where the focus is at start, the feed page opens
    // without the focus: its fields keep their names until the focus first
    // goes into the page.
    void switchingPagesFromTheTabStripDoesNotEnterThePage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Right key") << "Right";
        QTest::newRow("Ctrl+Tab") << "Ctrl+Tab";
        QTest::newRow("click on the tab") << "click";
    }

    void switchingPagesFromTheTabStripDoesNotEnterThePage() {
        QFETCH(QString, how);
        open();
        auto* tabs = control<QTabWidget>("PageControl1")->findChild<QTabBar*>();
        // The starting point that the test depends on. With the focus elsewhere, the page change
        // would carry it into the feed page and the check of the unfilled field below would fail.
        QCOMPARE(QApplication::focusWidget(), tabs);
        if (how == u"Right") {
            QTest::keyClick(tabs, Qt::Key_Right);
        } else if (how == u"Ctrl+Tab") {
            QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
        } else {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        }
        QCOMPARE(control<QTabWidget>("PageControl1")->currentWidget(), control("FeedRates"));
        QCOMPARE(QApplication::focusWidget(), tabs);
        QCOMPARE(text("resIPM"), QStringLiteral("resIPM"));
        // Tab moves the focus from the strip into the page, and this first entry works out the
        // feed: 100 x 0.005 = 0.500.
        QTest::keyClick(tabs, Qt::Key_Tab);
        QCOMPARE(text("resIPM"), QStringLiteral("0.500"));
    }

    void reactivatingTheWindowDoesNotEnterThePage() {
        open();
        showPage("FeedRates");
        control("SEcl")->setFocus();
        QCOMPARE(text("resIPM"), QStringLiteral("0.500"));
        // Another window (an error box, another program) takes the focus and
        // gives it back: the focus never moved inside this window.
        control<QLineEdit>("resIPM")->setText(QStringLiteral("marker"));
        // A second top-level window of the same program stands in for whatever takes the focus. It
        // is on the stack and closes before the form is activated again.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(testsupport::waitForActive(&other));
        // Closing it gives the focus back, also where the window system
        // lets no program take the focus itself (Wayland).
        other.close();
        form->activateWindow();
        QVERIFY(testsupport::waitForActive(form.get()));
        // The marker would be overwritten if the form worked out the feeds again. That it is still
        // there shows that getting the focus back with the window is not treated as entering the
        // page.
        QCOMPARE(text("resIPM"), QStringLiteral("marker"));
    }

    // --- Unit switch ------------------------------------------------------

    void metricSwitchBothWays() {
        open();
        choose("RGHss", 0);
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        // One inch becomes 25.4 mm, so the speeds do not change. The chip load of 5 becomes 12.7,
        // rounded to 13 hundredths of a millimetre; 1200 x 0.13 = 156.000 and 3200 x 0.13 =
        // 416.000. Turns per inch stay per inch: 25.4 / 0.13 = 195.385.
        compareTexts({
            {"Label2", "Where \"dia\" is the diameter of the mill cutter or the work piece in the "
                       "lathe, in MM"},
            {"Label3", "Diameter (MM)"},
            {"Label9", "CL chip load per tooth of cutter(5-8 hundredths/mm)"},
            {"Label11", "mm/M: Feed rate in MM per min"},
            {"Label12", "mmPR: MM per rev "},
            {"Label13", "TPI: equiv Turns per inch"},
            {"Edit1", "25.4"},
            {"SEcl", "13"},
            {"RPMLow", "1200"},
            {"RPMHigh", "3200"},
            {"resIPM", "156.000"},
            {"resTPR", "0.130"},
            {"resTPI", "195.385"},
            {"resIPMhigh", "416.000"},
        });
        QCOMPARE(selected("RGHss"), 0);
        // The captions are rewritten with each range times 25.4: 300 to 7620 and 800 to 20320. The
        // name keeps its padding, and the choice of material survives the new texts.
        QCOMPARE(item("RGHss", 0)->text(), QStringLiteral("Aluminum         7620-20320"));
        QCOMPARE(item("RGHss", 2)->text(), QStringLiteral("Bronze           1651-3302"));
        QCOMPARE(item("RGCarbide", 0)->text(), QStringLiteral("Aluminum         25400-50800"));
        QCOMPARE(item("RGCarbide", 7)->text(), QStringLiteral("stainless steel  2540-7620"));

        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        // The way back gives the starting numbers here because 13 / 2.54 = 5.12 rounds to 5 again.
        // The test after this one has a chip load for which it does not.
        compareTexts({
            {"Label2", "Where \"dia\" is the diameter of the mill cutter or the work piece in the "
                       "lathe, in inches"},
            {"Label3", "Diameter (inches)"},
            {"Label9", "CL chip load per tooth of cutter(2, 3 thou's)"},
            {"Label11", "IPM: Feed rate in Inches per min"},
            {"Label12", "TPR: inch per rev = IPM/RPM"},
            {"Edit1", "1"},
            {"SEcl", "5"},
            {"RPMLow", "1200"},
            {"resIPM", "6.000"},
            {"resIPMhigh", "16.000"},
        });
        QCOMPARE(item("RGHss", 0)->text(), QStringLiteral("Aluminum         300-800"));
        QCOMPARE(selected("RGHss"), 0);
    }

    // The switch rounds the chip load to a whole number of the new unit, so
    // there and back can change it, and the feeds with it.
    void switchingThereAndBackCanChangeTheChipLoad() {
        open();
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        // No material is chosen in this test, so the switch has no speeds to work out and the
        // typed 2032 stays for all three rounds.
        retype("SErpm", QStringLiteral("2032"));
        retype("SEcl", QStringLiteral("4"));
        QCOMPARE(text("resIPM"), QStringLiteral("81.280"));
        showPage("SpindleSpeeds");
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        // 4 / 2.54 = 1.57 rounds to 2 thousandths, and 2032 x 0.002 = 4.064. Back again, 2 x 2.54
        // = 5.08 rounds to 5 and not to the 4 it came from, so the feed ends at 101.600 where it
        // began at 81.280.
        compareTexts({{"SEcl", "2"}, {"resIPM", "4.064"}});
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        compareTexts({{"SErpm", "2032"}, {"SEcl", "5"}, {"resIPM", "101.600"}});
    }

    void metricSwitchByKeyboard() {
        open();
        control("CBMetric")->setFocus();
        QTest::keyClick(control("CBMetric"), Qt::Key_Space);
        QVERIFY(control<QCheckBox>("CBMetric")->isChecked());
        QCOMPARE(text("Edit1"), QStringLiteral("25.4"));
    }

    void chipLoadConversion_data() {
        QTest::addColumn<bool>("toMetric");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The factor is 2.54 from thousandths to hundredths of a millimetre. Halves go to the even
        // neighbour: 25 gives 63.5 and then 64, but 75 gives 190.5 and then 190. Results are held
        // within 1 to 1000, so 1000 stays 1000 and 1 to inch, 0.39, becomes 1.
        const struct {
            bool toMetric;
            const char* before;
            const char* after;
        } rows[] = {{true, "1", "3"},       {true, "2", "5"},
                    {true, "3", "8"},       {true, "10", "25"},
                    {true, "25", "64"},     {true, "75", "190"},
                    {true, "125", "318"},   {true, "254", "645"},
                    {true, "1000", "1000"}, {true, "1000000000", "1000"},
                    {false, "1", "1"},      {false, "5", "2"},
                    {false, "13", "5"},     {false, "25", "10"},
                    {false, "76", "30"},    {false, "254", "100"},
                    {false, "1000", "394"}};
        for (const auto& row : rows) {
            QTest::addRow("%s %s", row.toMetric ? "to metric" : "to inch", row.before)
                << row.toMetric << row.before << row.after;
        }
    }

    void chipLoadConversion() {
        QFETCH(bool, toMetric);
        QFETCH(QString, before);
        QFETCH(QString, after);
        open();
        if (!toMetric) {
            // The form opens in inches, so a row to inches needs a first switch. It also converts
            // the starting chip load, which does no harm as the value is typed over next.
            QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        }
        retype("SEcl", before);
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        QCOMPARE(text("SEcl"), after);
    }

    // Inches and millimetres differ by 25.4, and the result is written with up to 15 significant
    // digits: 1 / 25.4 shows as 0.0393700787401575. A diameter that is empty or not a number
    // becomes "0".
    void diameterConversion_data() {
        QTest::addColumn<bool>("toMetric");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("half inch") << true << "0.5"
                                   << "12.7";
        QTest::newRow("3.175 mm") << false << "3.175"
                                  << "0.125";
        QTest::newRow("one mm") << false << "1"
                                << "0.0393700787401575";
        QTest::newRow("empty") << true << ""
                               << "0";
        QTest::newRow("two points") << true << "1..2"
                                    << "0";
    }

    void diameterConversion() {
        QFETCH(bool, toMetric);
        QFETCH(QString, before);
        QFETCH(QString, after);
        open();
        if (!toMetric) {
            QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        }
        choose("RGHss", 0);
        retype("Edit1", before);
        reporter.messages.clear(); // "1..2" is refused as it is typed
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        QCOMPARE(text("Edit1"), after);
        // The list was cleared after the typing, so it holds what the switch itself reported.
        // Turning an unusable diameter into 0 must not open another box.
        QCOMPARE(reporter.takeMessages(), QStringList());
        if (after == QLatin1String("0")) {
            // The 0 put in by the switch is a diameter no speed can be worked out from, so the
            // speeds say "err" in the new unit as well.
            compareTexts({{"RPMLow", "err"}, {"RPMHigh", "err"}});
        }
    }

    void speedErrorDuringTheSwitchIsReportedAndTheSwitchGoesOn() {
        open();
        choose("RGHss", 0);
        // 1e38 fits in single precision, whose limit is about 3.4e38, and times 25.4 it does not.
        // The error thus arises in the middle of the switch. The text is pasted because the key
        // filter drops the "e".
        pasteDiameter(QStringLiteral("1e38"));
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        QCOMPARE(text("Edit1"), QStringLiteral("2.54E39"));
        QCOMPARE(reporter.takeMessages(), QStringList{"Floating point overflow."});
        compareTexts({{"RPMLow", "err"}, {"RPMHigh", "err"}});
        // The captions and the chip load are converted although the speeds failed, so the window
        // does not end up half in one unit and half in the other.
        QCOMPARE(item("RGHss", 0)->text(), QStringLiteral("Aluminum         7620-20320"));
        QCOMPARE(text("SEcl"), QStringLiteral("13"));
    }

    // The spindle speed on the feed page is written again with the low
    // speed whenever the speeds are worked out again, over a speed typed
    // there.
    void speedsWorkedOutAgainRewriteATypedSpindleSpeed_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("spin");
        QTest::newRow("metric switch") << "metric"
                                       << "1200";
        QTest::newRow("diameter of 12 typed") << "diameter"
                                              << "100";
        QTest::newRow("another material chosen") << "material"
                                                 << "800";
    }

    void speedsWorkedOutAgainRewriteATypedSpindleSpeed() {
        QFETCH(QString, then);
        QFETCH(QString, spin);
        open();
        choose("RGHss", 0);
        retype("SErpm", QStringLiteral("1190"));
        // 1190 x 0.005 = 5.950 proves that the typed speed was in use before it is overwritten.
        QCOMPARE(text("resIPM"), QStringLiteral("5.950"));
        showPage("SpindleSpeeds");
        if (then == u"metric") {
            QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        } else if (then == u"diameter") {
            retype("Edit1", QStringLiteral("12"));
        } else {
            choose("RGHss", 1);
        }
        QCOMPARE(text("SErpm"), spin);
    }

    // --- Mended faults ----------------------------------------------------

    void carbideChoiceHandsOnTheCurrentHighSpeed() {
        open();
        choose("RGCarbide", 7);
        // 300 x 4 = 1200 must be in Erpm before the high feed is worked out, which then is 1200 x
        // 0.005 = 6.000. In the wrong order the feed would still be based on what Erpm held
        // before.
        compareTexts({{"Erpm", "1200"}, {"resIPMhigh", "6.000"}});
    }

    // Both materials have a low speed of 1200, so the spin edit gets the value it already has and
    // signals no change. The high speed still drops from 3200 to 2400, and its feed has to follow
    // to 12.000 without that signal.
    void sameLowSpeedStillUpdatesTheHighFeed() {
        open();
        choose("RGHss", 0);
        QCOMPARE(text("resIPMhigh"), QStringLiteral("16.000"));
        choose("RGCarbide", 4);
        compareTexts({{"SErpm", "1200"}, {"Erpm", "2400"}, {"resIPMhigh", "12.000"}});
    }

    // A low speed above the spin edit's maximum shows in full on the first
    // page and reaches the feed page as 50000, which the low feeds are
    // worked out from; a high speed too large to compute with leaves the
    // high feed invalid.
    void hugeLowSpeedReachesTheSpinEditAsItsMaximum_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("ipm");
        QTest::addColumn<QString>("ipmHigh");
        QTest::newRow("carbide aluminum, a sixteenth") << "RGCarbide" << 0 << "0.0625"
                                                       << "64000"
                                                       << "128000"
                                                       << "250.000"
                                                       << "640.000";
        // The diameter is held in single precision, where a ten-millionth is slightly more than
        // written, so the speed is 11999999860 and not 12000000000. The high feed is good to about
        // seven digits: 31999999626 x 0.005 = 159999998.13 shows as 160000000.000.
        QTest::newRow("hss aluminum, a ten-millionth") << "RGHss" << 0 << "0.0000001"
                                                       << "11999999860"
                                                       << "31999999626"
                                                       << "250.000"
                                                       << "160000000.000";
        // The speeds can still be worked out and written, but 3.2E43 is beyond the single
        // precision limit of about 3.4E38, so the high feed says "invalid". The low feed goes on
        // from 50000 x 0.005 = 250.000.
        QTest::newRow("hss aluminum, beyond single precision") << "RGHss" << 0 << "1e-40"
                                                               << "1.20000646790109012E43"
                                                               << "3.20001724773624031E43"
                                                               << "250.000"
                                                               << "invalid";
    }

    void hugeLowSpeedReachesTheSpinEditAsItsMaximum() {
        QFETCH(QString, group);
        QFETCH(int, index);
        QFETCH(QString, diameter);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, ipm);
        QFETCH(QString, ipmHigh);
        open();
        choose(group.toUtf8().constData(), index);
        // Pasted, because "1e-40" has two characters the key filter drops. The material is chosen
        // before, so the paste alone sets off the calculation.
        pasteDiameter(diameter);
        // All six texts are compared at once. The high speed appears twice, as RPMHigh and as the
        // copy in Erpm, and both must show the same digits.
        QCOMPARE((QStringList{text("RPMLow"), text("RPMHigh"), text("SErpm"), text("Erpm"),
                              text("resIPM"), text("resIPMhigh")}),
                 (QStringList{low, high, QStringLiteral("50000"), high, ipm, ipmHigh}));
    }

    // A number typed outside a spin edit's range is worked with as typed
    // while the focus stays in it, and set to the nearer end when it leaves.
    void typedOutsideTheRangeHoldsUntilTheFocusLeaves_data() {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ipmTyped");
        QTest::addColumn<QString>("clamped");
        QTest::addColumn<QString>("ipmClamped");
        QTest::newRow("speed above 50000") << "SErpm"
                                           << "60000"
                                           << "300.000"
                                           << "50000"
                                           << "250.000";
        QTest::newRow("speed below 1") << "SErpm"
                                       << "-5"
                                       << "div zero"
                                       << "1"
                                       << "0.005";
        QTest::newRow("chip load above 1000") << "SEcl"
                                              << "1500"
                                              << "1800.000"
                                              << "1000"
                                              << "1200.000";
        QTest::newRow("teeth above 100") << "SEtn"
                                         << "150"
                                         << "900.000"
                                         << "100"
                                         << "600.000";
    }

    void typedOutsideTheRangeHoldsUntilTheFocusLeaves() {
        QFETCH(QString, spin);
        QFETCH(QString, typed);
        QFETCH(QString, ipmTyped);
        QFETCH(QString, clamped);
        QFETCH(QString, ipmClamped);
        // Kept in a variable because its character pointer is used several times below; a
        // temporary array would be gone after the first statement.
        const QByteArray name = spin.toUtf8();
        open();
        choose("RGHss", 0);
        retype(name.constData(), typed);
        QCOMPARE(text(name.constData()), typed);
        QCOMPARE(text("resIPM"), ipmTyped);
        // Tab is what makes the field give up the focus, and with it comes the clamping. The text
        // and the feed are both read again, since the feed has to follow the corrected number.
        QTest::keyClick(control(name.constData()), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != control(name.constData()));
        QCOMPARE(text(name.constData()), clamped);
        QCOMPARE(text("resIPM"), ipmClamped);
    }

    // A chip load that clamps back to the text it had still shows the feeds
    // in the new unit.
    void switchWithAClampedChipLoadShowsFeedsInTheNewUnit_data() {
        QTest::addColumn<bool>("toMetric");
        QTest::addColumn<QString>("chipLoad");
        QTest::addColumn<QString>("ipm");
        QTest::newRow("1 hundredth mm to inch") << false << "1"
                                                << "0.100";
        QTest::newRow("1000 thou to metric") << true << "1000"
                                             << "1000.000";
    }

    void switchWithAClampedChipLoadShowsFeedsInTheNewUnit() {
        QFETCH(bool, toMetric);
        QFETCH(QString, chipLoad);
        QFETCH(QString, ipm);
        open();
        if (!toMetric) {
            QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        }
        retype("SEcl", chipLoad);
        showPage("SpindleSpeeds");
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        // The chip load text is the same before and after, so the spin edit has no change to
        // report. The feeds must be worked out by the switch itself, or they would still be those
        // of the old unit.
        compareTexts(
            {{"SEcl", chipLoad.toUtf8().constData()}, {"resIPM", ipm.toUtf8().constData()}});
    }

    // --- Comma as decimal separator ---------------------------------------

    void commaLocale() {
        separator = QStringLiteral(",");
        open();
        choose("RGHss", 0);
        compareTexts({{"resIPM", "6,000"},
                      {"resTPR", "0,005"},
                      {"resTPI", "200,000"},
                      {"resIPMhigh", "16,000"}});
        retype("Edit1", QStringLiteral("0,5"));
        compareTexts({{"Edit1", "0,5"}, {"RPMLow", "2400"}, {"RPMHigh", "6400"}});
        retype("Edit1", QStringLiteral("0.5"));
        // The typed point is turned into the locale's comma as it goes in, so either key writes a
        // number the form can read.
        QCOMPARE(text("Edit1"), QStringLiteral("0,5"));
        // A paste is taken as it is: its point is no decimal separator here.
        pasteDiameter(QStringLiteral("0.25"));
        QCOMPARE(reporter.takeMessages(),
                 QStringList{"'0.25' is not a valid floating point value."});
        // The refused text stays in the field for the user to correct, and the speeds worked out
        // for 0,5 are gone.
        compareTexts({{"Edit1", "0.25"}, {"RPMLow", "err"}, {"RPMHigh", "err"}});
        retype("Edit1", QStringLiteral("0,5"));
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        // The converted diameter is written with the comma as well. If it had a point, the form
        // could not read its own text back in this locale.
        QCOMPARE(text("Edit1"), QStringLiteral("12,7"));
        retype("Edit1", QStringLiteral("3,175"));
        QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        QCOMPARE(text("Edit1"), QStringLiteral("0,125"));
    }

    void localeChangeIsReadAgain() {
        open();
        retype("Edit1", QStringLiteral("0,5"));
        QCOMPARE(text("Edit1"), QStringLiteral("0.5"));
        separator = QStringLiteral(",");
        QEvent change(QEvent::LocaleChange);
        // sendEvent() delivers at once and does not take ownership, so the event can be on the
        // stack and the form has the new separator before the next key.
        QApplication::sendEvent(form.get(), &change);
        retype("Edit1", QStringLiteral("0.5"));
        QCOMPARE(text("Edit1"), QStringLiteral("0,5"));
    }

    // Either point, from the main keys or the keypad's decimal key, is the
    // locale's decimal separator in the diameter field.
    void diameterTakesEitherPoint_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        // Low and high are 1200 and 3200 divided by the diameter: 2400 and 6400 at 0.5, and 800
        // and 2133 at 1.5, the last rounded from 2133.33.
        const auto row = [](const char* name, const char* locale, const char* typed, bool keypad,
                            const char* shown, const char* low, const char* high) {
            QTest::newRow(name) << QString::fromUtf8(locale) << QString::fromUtf8(typed) << keypad
                                << QString::fromUtf8(shown) << QString::fromUtf8(low)
                                << QString::fromUtf8(high);
        };
        row("comma locale, comma", ",", "0,5", false, "0,5", "2400", "6400");
        row("comma locale, point", ",", "0.5", false, "0,5", "2400", "6400");
        row("comma locale, keypad point", ",", "0.5", true, "0,5", "2400", "6400");
        row("comma locale, keypad comma", ",", "0,5", true, "0,5", "2400", "6400");
        row("point locale, point", ".", "0.5", false, "0.5", "2400", "6400");
        row("point locale, comma", ".", "1,5", false, "1.5", "800", "2133");
        row("point locale, keypad comma", ".", "1,5", true, "1.5", "800", "2133");
        row("point locale, keypad point", ".", "1.5", true, "1.5", "800", "2133");
        // A separator that is neither point is still taken as typed.
        row("other locale, its separator", "\u066B", "0\u066B5", false, "0\u066B5", "2400", "6400");
        // With a separator that is neither point nor comma, the point key still writes that
        // separator, so the replacement goes by the locale and does not just swap the two.
        row("other locale, point", "\u066B", "0.5", false, "0\u066B5", "2400", "6400");
    }

    void diameterTakesEitherPoint() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(bool, keypad);
        QFETCH(QString, shown);
        QFETCH(QString, low);
        QFETCH(QString, high);
        separator = locale;
        open();
        choose("RGHss", 0);
        // Clears the "1" the form starts with, which would otherwise stay in front of the typed
        // keys. The material is chosen before, so the speeds follow each key.
        retype("Edit1", QString());
        typeKeys(control("Edit1"), typed, keypad);
        QCOMPARE(text("Edit1"), shown);
        QCOMPARE(text("RPMLow"), low);
        QCOMPARE(text("RPMHigh"), high);
    }

    // A text the program writes shows its first character even when it is
    // wider than its field: the leading digit of a speed, the "0" of a
    // converted diameter.
    void writtenTextsShowFromTheirStart_data() {
        QTest::addColumn<bool>("metricRoundTrip");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        // Such a small diameter makes texts too long for their fields. The last digits come from
        // single precision: 1200 / 0.00000001 shows as 120000000729 and not as 120000000000.
        QTest::newRow("low speed") << false << "0.00000001"
                                   << "RPMLow"
                                   << "120000000729";
        QTest::newRow("high speed") << false << "0.00000001"
                                    << "RPMHigh"
                                    << "320000001945";
        QTest::newRow("high speed handed on") << false << "0.00000001"
                                              << "Erpm"
                                              << "320000001945";
        QTest::newRow("feed at the high speed") << false << "0.00000001"
                                                << "resIPMhigh"
                                                << "1600000000.000";
        QTest::newRow("diameter converted back to inches") << true << "10"
                                                           << "Edit1"
                                                           << "0.393700787401575";
    }

    void writtenTextsShowFromTheirStart() {
        QFETCH(bool, metricRoundTrip);
        QFETCH(QString, diameter);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        open();
        choose("RGHss", 0);
        if (metricRoundTrip) {
            // Switches to metric before the typing and back after it, so the field ends with a
            // text the program wrote and not the one typed: 10 / 25.4 in inches.
            QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        }
        retype("Edit1", diameter);
        if (metricRoundTrip) {
            QTest::mouseClick(control("CBMetric"), Qt::LeftButton);
        }
        auto* edit = control<QLineEdit>(field.toUtf8().constData());
        // The field has to be on the visible page for what it draws to be checked. Its parent is
        // taken to be the page, which holds for fields placed directly on it.
        showPage(edit->parentWidget()->objectName().toUtf8().constData());
        QCOMPARE(edit->text(), shown);
        // A line edit scrolls to keep its cursor in view, and setting a text normally leaves the
        // cursor at the end. The cursor at 0 is what makes the start visible; the next check looks
        // at the drawing itself.
        QCOMPARE(edit->cursorPosition(), 0);
        QVERIFY(testsupport::drawsFromFirstCharacter(*edit));
    }
};

// Supplies main() with a QApplication and runs the slots of this class. The .moc include after it
// is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
