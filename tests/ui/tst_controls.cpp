// Behaviour of the window's controls, driven with real key and mouse events
// and test handlers in place of the program's own.

#include <QButtonGroup>
#include <QKeySequence>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <cstdint>
#include <memory>
#include <optional>

#include "calc/errors.h"
#include "support.h"
#include "ui/dispatch.h"
#include "ui/edit.h"
#include "ui/radiogroup.h"
#include "ui/spinedit.h"
#include "ui/statusbar.h"

using namespace ui;

// The tests host a control in a fresh window, connect counting or throwing handlers through
// dispatch, send input, and compare the control's text and value with the calls seen. Qt Test runs
// init() and cleanup() around every test function, and around every row of its data. A test that
// expects an error has to fetch it with takeMessages(), or cleanup() fails the test.
class TestControls : public QObject {
    Q_OBJECT

    testsupport::RecordingReporter reporter;
    testsupport::ModalWatch modals;
    // Built from reporter, which therefore has to be declared above it.
    EventDispatch dispatch{reporter};
    // Owns the hosted control and the line edit beside it. Declared last, so it is destroyed
    // before the dispatch that the handlers are connected with.
    std::unique_ptr<QWidget> window;

    // A shown, active window with a plain line edit to move the focus to.
    template <typename Control, typename... Args> Control* host(Args&&... args) {
        // Deletes the window of an earlier call. The window owns the control, so a pointer from
        // host() holds only until the next host() or cleanup().
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        auto* control = new Control(std::forward<Args>(args)..., window.get());
        column->addWidget(control);
        column->addWidget(new QLineEdit(window.get()));
        window->show();
        window->activateWindow();
        // QVERIFY leaves the function it stands in with a plain return, which a function with a
        // result does not allow, hence the lambda. A failure is recorded, but host() goes on and
        // still returns the control.
        [&] { QVERIFY(testsupport::waitForActive(window.get())); }();
        return control;
    }

    // host() adds the plain line edit last, so it comes after a control that is a line edit itself
    // or has one inside, as a spin edit does.
    QLineEdit* otherField() const { return window->findChildren<QLineEdit*>().constLast(); }

    // Replaces a spin edit's text as a user does: select it all, delete, type.
    static void retype(SpinEdit* spin, const QString& typed) {
        // Delete removes the selected text, so an empty `typed` leaves the field blank. The focus
        // stays in the spin edit, and a test that needs it elsewhere moves it.
        spin->setFocus();
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_Delete);
        QTest::keyClicks(spin, typed);
    }

    // A spin edit's value as text: the number, or "none".
    static QString shownValue(const SpinEdit& spin) {
        const std::optional<std::int32_t> value = spin.value();
        // The word keeps a text without a value apart from a real 0.
        return value ? QString::number(*value) : QStringLiteral("none");
    }

private slots:
    void init() {
        // A failed test may have left messages behind, and they must not fail the next one.
        reporter.messages.clear();
        modals.start();
    }

    void cleanup() {
        // The window goes first, because a failed QCOMPARE returns at once and would leave it
        // open. Anything reported while it is destroyed still reaches the checks below.
        window.reset();
        QCOMPARE(modals.seen(), QStringList());
        QCOMPARE(reporter.messages, QStringList());
    }

    // --- Edit -------------------------------------------------------------

    void editRunsChangeOncePerChangeBeforeWriteReturns() {
        auto* edit = host<Edit>();
        QStringList seen;
        edit->onChange.connect(dispatch, [&] { seen.append(edit->text()); });
        edit->setText(QStringLiteral("12"));
        QCOMPARE(seen, QStringList{"12"});
        // Writing the text that is already there is no change, so the handler does not run again.
        edit->setText(QStringLiteral("12"));
        QCOMPARE(seen.size(), 1);
        edit->setFocus();
        edit->selectAll();
        // The first key replaces the selected 12 in a single change, so the handler sees 3 and no
        // empty text before it.
        QTest::keyClicks(edit, QStringLiteral("3.5"));
        QCOMPARE(seen, (QStringList{"12", "3", "3.", "3.5"}));
    }

    void editKeyFilterMayTypeAnotherCharacter() {
        auto* edit = host<Edit>();
        // The filter gets the character by reference, and what it leaves there is what gets typed:
        // 1.5 comes out as 1,5, with the cursor after the third character.
        edit->onKeyPress = [](QChar& key) {
            if (key == u'.') {
                key = u',';
            }
        };
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("1.5"));
        QCOMPARE(edit->text(), QStringLiteral("1,5"));
        QCOMPARE(edit->cursorPosition(), 3);
    }

    // The program's writes show from the first character; the user's typing
    // keeps the cursor where it leaves it.
    void editShowsWrittenTextFromItsStart() {
        auto* edit = host<Edit>();
        // Too narrow for the 17 characters written below, so the start and the end of the text
        // draw differently, as drawsFromFirstCharacter() needs.
        edit->setFixedWidth(60);
        const QString wide = QStringLiteral("0.393700787401575");
        edit->setText(wide);
        QCOMPARE(edit->cursorPosition(), 0);
        QVERIFY(testsupport::drawsFromFirstCharacter(*edit));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_1);
        QCOMPARE(edit->text(), wide + u'1');
        QCOMPARE(edit->cursorPosition(), wide.size() + 1);
        // Takes the focus away before the pictures are compared. The cursor stays behind the added
        // 1, so the end of the text is in sight and not its start.
        otherField()->setFocus();
        QVERIFY(!testsupport::drawsFromFirstCharacter(*edit));
    }

    void editChangeErrorIsReportedAndWriterGoesOn() {
        auto* edit = host<Edit>();
        edit->onChange.connect(dispatch, [] { throw calc::EZeroDivide(); });
        bool writerWentOn = false;
        // The handler's error is reported without leaving setText(), so the next line still runs.
        // A spin edit differs: there the error ends the writer, as
        // spinWriteErrorEndsTheWriterWithOneReport() checks.
        dispatch.run([&] {
            edit->setText(QStringLiteral("x"));
            writerWentOn = true;
        });
        QVERIFY(writerWentOn);
        QCOMPARE(reporter.takeMessages(), QStringList{"Floating point division by zero."});
    }

    void editKeyFilterSeesCharactersAndClipboardShortcuts() {
        auto* edit = host<Edit>();
        QList<int> seen;
        edit->onKeyPress = [&](QChar& key) {
            seen.append(key.unicode());
            if (key != u'1') {
                // A zero character refuses the key. Backspace is refused in this way as well,
                // which is why the 1 is still there at the end.
                key = QChar(0);
            }
        };
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_1);
        QTest::keyClick(edit, Qt::Key_A);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Left); // types nothing: not filtered
        // Ctrl with a letter arrives as a control character numbered by the letter's place in the
        // alphabet: V gives 22 and C gives 3. Backspace gives 8.
        QCOMPARE(seen, (QList<int>{'1', 'a', 22, 3, 8}));
        QCOMPARE(edit->text(), QStringLiteral("1"));
    }

    // Typing without end leaves an undo history of bounded length; within
    // it undo works, and starting it again keeps the text, the cursor and the
    // selection and runs no change handler. In both kinds of typed field.
    void undoHistoryStaysBounded_data() {
        QTest::addColumn<bool>("spin");
        QTest::newRow("edit") << false;
        QTest::newRow("spin edit") << true;
    }

    void undoHistoryStaysBounded() {
        QFETCH(bool, spin);
        QWidget* control = nullptr;
        int changes = 0;
        if (spin) {
            auto* edit = host<SpinEdit>(SpinEdit::Range{1, 50000, 10});
            edit->onChange.connect(dispatch, [&] { ++changes; });
            control = edit;
        } else {
            auto* edit = host<Edit>();
            edit->onChange.connect(dispatch, [&] { ++changes; });
            control = edit;
        }
        // The undo history belongs to the line edit, which is a child of the spin edit but the
        // control itself in the other case.
        auto* field = spin ? control->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(control);
        control->setFocus();
        field->setText(QString());
        // Emptying the field may have run the handler, so the count starts here.
        changes = 0;

        // Ten times the limit, one character in and out at a time.
        for (int i = 0; i < 5 * kUndoSteps; ++i) {
            QTest::keyClick(control, Qt::Key_5);
            QTest::keyClick(control, Qt::Key_Backspace);
            QCoreApplication::processEvents();
        }
        // Each pass makes two changes, the 5 in and out again, so 5 * kUndoSteps passes make 10 *
        // kUndoSteps. A restart of the history that ran the handler would push the count higher.
        QCOMPARE(changes, 10 * kUndoSteps);
        int undone = 0;
        // The second condition ends the loop where the history is far too long, so that the check
        // below fails with a number instead of the loop running on.
        while (field->isUndoAvailable() && undone <= 10 * kUndoSteps) {
            field->undo();
            ++undone;
        }
        QVERIFY2(undone <= kUndoSteps + 1, qPrintable(QString::number(undone)));

        // Within the limit undo works as ever.
        field->setText(QStringLiteral("4"));
        QTest::keyClick(control, Qt::Key_End);
        QTest::keyClicks(control, QStringLiteral("12"));
        QCoreApplication::processEvents();
        // One undo takes back the whole run of typing, the 1 and the 2 together.
        field->undo();
        QCOMPARE(field->text(), QStringLiteral("4"));

        // The edit that passes the limit starts the history again once it is
        // done, from the text, cursor and selection of that moment.
        field->setText(QString());
        // Types kUndoSteps + 1 characters, one past the limit.
        for (int i = 0; i <= kUndoSteps; ++i) {
            QTest::keyClick(control, Qt::Key_7);
        }
        // Selects backwards from 600 to 500, which puts the cursor at the start of the selection,
        // so the checks below also show that its direction is kept. Position 600 has to exist in
        // the text, so kUndoSteps cannot go below 599 without changing these numbers.
        field->setSelection(600, -100);
        changes = 0;
        QCoreApplication::processEvents();
        QCOMPARE(field->text(), QString(kUndoSteps + 1, u'7'));
        QCOMPARE(field->selectionStart(), 500);
        QCOMPARE(field->selectionLength(), 100);
        QCOMPARE(field->cursorPosition(), 500);
        QVERIFY(!field->isUndoAvailable());
        QCOMPARE(changes, 0);
    }

    // --- SpinEdit ---------------------------------------------------------

    void spinValueReadsTypedTextWithoutClamping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::newRow("in range") << "1200"
                                  << "1200";
        QTest::newRow("zero") << "0"
                              << "0";
        QTest::newRow("negative") << "-5"
                                  << "-5";
        QTest::newRow("above maximum") << "60000"
                                       << "60000";
        QTest::newRow("empty has none") << ""
                                        << "none";
        QTest::newRow("decimal has none") << "1.5"
                                          << "none";
        QTest::newRow("sign only has none") << "-"
                                            << "none";
    }

    void spinValueReadsTypedTextWithoutClamping() {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 50000, 10});
        // The field keeps the focus here, so typed numbers outside 1 to 50000, such as -5 and
        // 60000, are read as they stand. They are clamped when the focus leaves, as
        // spinFocusLeavingClampsOutOfRangeValue() checks.
        retype(spin, typed);
        QCOMPARE(spin->text(), typed);
        QCOMPARE(shownValue(*spin), value);
    }

    void spinWriteClampsAndRunsChangeOnlyOnChange_data() {
        QTest::addColumn<qlonglong>("written");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("changes");
        QTest::newRow("inside") << 1200LL << "1200" << 1;
        // The test writes 100 beforehand, so this row leaves the text as it is and the handler
        // does not run.
        QTest::newRow("same text") << 100LL << "100" << 0;
        // More than the 32-bit result of value() can hold: the write has to end at the maximum and
        // not wrap round.
        QTest::newRow("above") << 1199999999999LL << "50000" << 1;
        QTest::newRow("below") << -7LL << "1" << 1;
    }

    void spinWriteClampsAndRunsChangeOnlyOnChange() {
        QFETCH(qlonglong, written);
        QFETCH(QString, text);
        QFETCH(int, changes);
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 50000, 10});
        spin->setValue(100);
        int seen = 0;
        // Connected after the first write, so that only the write under test is counted.
        spin->onChange.connect(dispatch, [&] { ++seen; });
        spin->setValue(written);
        QCOMPARE(spin->text(), text);
        QCOMPARE(seen, changes);
    }

    void spinWriteErrorEndsTheWriterWithOneReport() {
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 100, 1});
        spin->onChange.connect(dispatch, [] { throw calc::EZeroDivide(); });
        bool writerWentOn = false;
        // The error comes out of setValue() and ends this body before the flag is set. It passes
        // both the handler's connection and run(), yet only one message may result. The new text
        // is already in place by then.
        dispatch.run([&] {
            spin->setValue(7);
            writerWentOn = true;
        });
        QVERIFY(!writerWentOn);
        QCOMPARE(spin->text(), QStringLiteral("7"));
        QCOMPARE(reporter.takeMessages(), QStringList{"Floating point division by zero."});
    }

    void spinTypingFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        // The filter judges single characters and not the number they form, so two signs in a row
        // are let through.
        QTest::newRow("digits and signs") << "+-12"
                                          << "."
                                          << "+-12";
        QTest::newRow("letters refused") << "1a2b"
                                         << "."
                                         << "12";
        QTest::newRow("point admitted") << "1.5"
                                        << "."
                                        << "1.5";
        QTest::newRow("comma types the point locale's separator") << "1,5"
                                                                  << "."
                                                                  << "1.5";
        QTest::newRow("comma admitted with comma locale") << "1,5"
                                                          << ","
                                                          << "1,5";
        QTest::newRow("point types the comma locale's separator") << "1.5"
                                                                  << ","
                                                                  << "1,5";
        // U+066B is the Arabic decimal separator. Neither typed key is that character, and both
        // have to produce it.
        QTest::newRow("either point types another separator") << "1.5,2"
                                                              << "\u066B"
                                                              << "1\u066B5\u066B2";
        QTest::newRow("space refused") << "1 2"
                                       << "."
                                       << "12";
    }

    void spinTypingFilter() {
        QFETCH(QString, typed);
        QFETCH(QString, separator);
        QFETCH(QString, text);
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 50000, 10});
        spin->setDecimalSeparator(separator);
        retype(spin, typed);
        QCOMPARE(spin->text(), text);
    }

    void spinEnterIsRefusedAndPasteShortcutPasses() {
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 100, 1});
        QSignalSpy finished(spin, &QAbstractSpinBox::editingFinished);
        spin->setFocus();
        // A spin box that handled Return would emit editingFinished, so a count of 0 shows that
        // the key was refused.
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(finished.count(), 0);
        // The clipboard gets a letter that the filter would refuse if it were typed. Pasting
        // brings it in all the same, and the text then has no value.
        otherField()->setText(QStringLiteral("a9"));
        otherField()->selectAll();
        otherField()->copy();
        spin->selectAll();
        QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(spin->text(), QStringLiteral("a9"));
        QCOMPARE(shownValue(*spin), QStringLiteral("none"));
    }

    // The spin edits take the usual editing keys, and their menu names them.
    void spinMenuNamesItsKeys() {
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 100, 1});
        QMap<QString, QString> named; // entry: the key named beside it
        // The entries are read inside the callback, because useContextMenu() closes the menu as
        // soon as it returns.
        QVERIFY(testsupport::useContextMenu(
            spin, [&](QMenu& menu) { named = testsupport::menuKeys(menu); }));
        // Native text is also what menuKeys() gives for a shortcut, so both sides name the keys as
        // the platform does.
        const auto key = [](QKeyCombination combination) {
            return QKeySequence(combination).toString(QKeySequence::NativeText);
        };
        // value() gives an empty string for a name that is not in the map, so a missing entry
        // fails these checks too.
        QCOMPARE(named.value("Undo"), key(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(named.value("Cut"), key(Qt::CTRL | Qt::Key_X));
        QCOMPARE(named.value("Copy"), key(Qt::CTRL | Qt::Key_C));
        QCOMPARE(named.value("Paste"), key(Qt::CTRL | Qt::Key_V));
        QCOMPARE(named.value("Select All"), key(Qt::CTRL | Qt::Key_A));
    }

    void spinArrowKeysStepByIncrementUpToTheLimit_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("changes");
        QTest::newRow("up") << 100 << int(Qt::Key_Up) << "110" << 1;
        QTest::newRow("down") << 100 << int(Qt::Key_Down) << "90" << 1;
        // 49995 + 10 would be 50005, so the step ends at 50000 and still counts as a change. A
        // step at either limit changes nothing and runs no handler.
        QTest::newRow("up clamps") << 49995 << int(Qt::Key_Up) << "50000" << 1;
        QTest::newRow("up at maximum") << 50000 << int(Qt::Key_Up) << "50000" << 0;
        QTest::newRow("down at minimum") << 1 << int(Qt::Key_Down) << "1" << 0;
    }

    void spinArrowKeysStepByIncrementUpToTheLimit() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, changes);
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 50000, 10});
        spin->setValue(start);
        int seen = 0;
        spin->onChange.connect(dispatch, [&] { ++seen; });
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key(key));
        QCOMPARE(spin->text(), text);
        QCOMPARE(seen, changes);
    }

    // A text with no value steps from the minimum: what the step writes is
    // then on the screen.
    void spinStepsFromTheMinimumWhereTheTextHasNoValue_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty, up") << "" << int(Qt::Key_Up) << "11";
        QTest::newRow("decimal, up") << "7.5" << int(Qt::Key_Up) << "11";
        // From the minimum, 1 - 10 is -9 and clamps to 1. The text still goes from the sign to 1,
        // so the handler runs once. The rows above give 1 + 10 = 11.
        QTest::newRow("lone sign, down clamps") << "-" << int(Qt::Key_Down) << "1";
    }

    void spinStepsFromTheMinimumWhereTheTextHasNoValue() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, text);
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 50000, 10});
        retype(spin, typed);
        int seen = 0;
        spin->onChange.connect(dispatch, [&] { ++seen; });
        QTest::keyClick(spin, Qt::Key(key));
        QCOMPARE(spin->text(), text);
        QCOMPARE(seen, 1);
    }

    void spinStepErrorIsReported() {
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 100, 1});
        spin->onChange.connect(dispatch, [] { throw calc::EOverflow(); });
        spin->setFocus();
        // No dispatch.run() surrounds the key, so the report has to come from the step itself. The
        // stepped text stays although the handler failed.
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->text(), QStringLiteral("2"));
        QCOMPARE(reporter.takeMessages(), QStringList{"Floating point overflow."});
    }

    void spinFocusLeavingClampsOutOfRangeValue_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("changes");
        QTest::newRow("zero") << "0"
                              << "1" << 1;
        QTest::newRow("above") << "60000"
                               << "50000" << 1;
        QTest::newRow("inside stays") << "70"
                                      << "70" << 0;
        QTest::newRow("empty stays empty") << ""
                                           << "" << 0;
        // As a number 0.5 is below the minimum, but this text has no value, so there is nothing to
        // clamp and it is left alone.
        QTest::newRow("decimal stays") << "0.5"
                                       << "0.5" << 0;
    }

    void spinFocusLeavingClampsOutOfRangeValue() {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, changes);
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 50000, 10});
        retype(spin, typed);
        int seen = 0;
        // Connected after the typing, so that only a change made when the focus leaves is counted.
        spin->onChange.connect(dispatch, [&] { ++seen; });
        otherField()->setFocus();
        QCOMPARE(spin->text(), after);
        QCOMPARE(seen, changes);
    }

    void spinButtonStepsOnReleaseOverIt() {
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 50000, 10});
        spin->setValue(100);
        const QPoint up = testsupport::spinButtonCentre(spin, true);
        const QPoint down = testsupport::spinButtonCentre(spin, false);
        QTest::mousePress(spin, Qt::LeftButton, {}, up);
        QCOMPARE(spin->text(), QStringLiteral("100"));      // nothing on the press
        QVERIFY(spin->findChild<QLineEdit*>()->hasFocus()); // but the edit has the focus
        QTest::mouseRelease(spin, Qt::LeftButton, {}, up);
        QCOMPARE(spin->text(), QStringLiteral("110"));
        QTest::mouseClick(spin, Qt::LeftButton, {}, down);
        QCOMPARE(spin->text(), QStringLiteral("100"));
        // Released away from the button: no step.
        QTest::mousePress(spin, Qt::LeftButton, {}, up);
        // The point lies in the top left corner, away from the buttons.
        QTest::mouseRelease(spin, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(spin->text(), QStringLiteral("100"));
    }

    void spinButtonHeldRepeatsThenStepsOnRelease() {
        auto* spin = host<SpinEdit>(SpinEdit::Range{1, 50000, 10});
        spin->setValue(100);
        const QPoint up = testsupport::spinButtonCentre(spin, true);
        QTest::mousePress(spin, Qt::LeftButton, {}, up);
        // Three repeats of 10 take 100 to 130 while the button is down. The wait handles events,
        // which the repeat needs.
        QTRY_VERIFY_WITH_TIMEOUT(spin->value().value_or(0) >= 130, 5000);
        // Read directly before the release, since the repeat would go on if events were handled in
        // between. The release then adds one step of its own.
        const int held = spin->value().value_or(0);
        QTest::mouseRelease(spin, Qt::LeftButton, {}, up);
        QCOMPARE(spin->value().value_or(0), held + 10);
    }

    // --- RadioGroup -------------------------------------------------------

    RadioGroup* materialGroup() {
        // Qt Test runs only slots that return void, so this helper is not taken for a test
        // although it stands among them. It makes eight items, with indexes 0 to 7 and none
        // chosen.
        auto* group = host<RadioGroup>(QStringLiteral("HSS"), 8);
        for (int i = 0; i < group->count(); ++i) {
            group->setItemCaption(i, QStringLiteral("material %1").arg(i));
        }
        return group;
    }

    void radioChoosingRunsClickOnlyForANewItem() {
        auto* group = materialGroup();
        QList<int> clicks;
        group->onClick.connect(dispatch, [&] { clicks.append(group->itemIndex()); });
        QCOMPARE(group->itemIndex(), -1);
        QTest::mouseClick(group->item(2), Qt::LeftButton);
        // A second click on the chosen item adds nothing to the list.
        QTest::mouseClick(group->item(2), Qt::LeftButton);
        QTest::mouseClick(group->item(5), Qt::LeftButton);
        QCOMPARE(clicks, (QList<int>{2, 5}));
    }

    void radioWritesRunNoHandler_data() {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("index");
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("below clamps to none") << -9 << -1;
        QTest::newRow("item") << 3 << 3;
        QTest::newRow("above clamps to last") << 12 << 7;
    }

    void radioWritesRunNoHandler() {
        QFETCH(int, written);
        QFETCH(int, index);
        auto* group = materialGroup();
        int clicks = 0;
        group->onClick.connect(dispatch, [&] { ++clicks; });
        // A real click first shows that the handler does run and gives the write a chosen item to
        // start from. The count then has to stay at 1.
        QTest::mouseClick(group->item(1), Qt::LeftButton);
        group->setItemIndex(written);
        group->setItemCaption(0, QStringLiteral("renamed"));
        QCOMPARE(clicks, 1);
        QCOMPARE(group->itemIndex(), index);
        int checked = 0;
        for (int i = 0; i < group->count(); ++i) {
            // Looks at the buttons themselves, to show that they agree with itemIndex(): none is
            // checked for -1, and one otherwise.
            checked += group->item(i)->isChecked() ? 1 : 0;
        }
        QCOMPARE(checked, index < 0 ? 0 : 1);
        QCOMPARE(group->itemCaption(0), QStringLiteral("renamed"));
    }

    // --- StatusBar --------------------------------------------------------

    void statusBarClicks_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("clicks");
        QTest::newRow("click") << "click" << 1;
        QTest::newRow("double-click runs once") << "double" << 1;
        QTest::newRow("right button") << "right" << 0;
        QTest::newRow("released outside") << "outside" << 0;
    }

    void statusBarClicks() {
        QFETCH(QString, gesture);
        QFETCH(int, clicks);
        auto* bar = host<StatusBar>();
        int seen = 0;
        bar->onClick.connect(dispatch, [&] { ++seen; });
        const QPoint inside = bar->rect().center();
        if (gesture == QLatin1String("click")) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, inside);
        } else if (gesture == QLatin1String("double")) {
            // As a window system delivers it: a click, then a press that Qt
            // follows with a double-click event, then the release.
            QTest::mouseClick(bar, Qt::LeftButton, {}, inside);
            // The click before has already run the handler. This press, the double-click event and
            // the release must add nothing, so the row expects 1.
            QTest::mousePress(bar, Qt::LeftButton, {}, inside);
            QTest::mouseDClick(bar, Qt::LeftButton, {}, inside);
            QTest::mouseRelease(bar, Qt::LeftButton, {}, inside);
        } else if (gesture == QLatin1String("right")) {
            QTest::mouseClick(bar, Qt::RightButton, {}, inside);
        } else {
            QTest::mousePress(bar, Qt::LeftButton, {}, inside);
            // The press was inside the bar, but a release beyond its top left corner makes no
            // click.
            QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(-5, -5));
        }
        QCOMPARE(seen, clicks);
    }

    // The line grows at every click for as long as the window is open: it
    // looks as a plain status bar with the same text looks, while a paint
    // lays out only the start of the text that the bar shows.
    void statusBarPaintsTheStartOfALongText_data() {
        QTest::addColumn<int>("clicks");
        QTest::newRow("at start") << 0;
        QTest::newRow("one click") << 1;
        QTest::newRow("about the bar's width") << 8;
        QTest::newRow("past the bar's end") << 30;
        // The text has 44 characters and each click adds 8, which makes 80044 here. Only this row
        // exceeds the 512 allowed below; 30 clicks make 284.
        QTest::newRow("ten thousand clicks") << 10000;
    }

    void statusBarPaintsTheStartOfALongText() {
        QFETCH(int, clicks);
        QString text = QStringLiteral("      Velmorin - by the Velmorin developers.");
        for (int i = 0; i < clicks; ++i) {
            text += QStringLiteral("V1.0.0.4");
        }
        StatusBar ours;
        QStatusBar plain;
        plain.setSizeGripEnabled(false);
        // Both bars get the same size and message, since the pictures compared below have to match
        // in every pixel.
        for (QStatusBar* bar : {static_cast<QStatusBar*>(&ours), &plain}) {
            bar->resize(654, 19);
            bar->showMessage(text);
        }
        QCOMPARE(ours.currentMessage(), text);
        QCOMPARE(ours.grab().toImage(), plain.grab().toImage());

        const QString painted = ours.paintedText();
        QVERIFY(text.startsWith(painted));
        // Where the painted text is cut short it has to be at least as wide as the bar, or the cut
        // would be seen.
        if (painted.size() < text.size()) {
            QVERIFY(ours.fontMetrics().horizontalAdvance(painted) >= ours.width());
        }
        // However long the text, a paint lays out about two bars' worth.
        QVERIFY2(painted.size() <= 512, qPrintable(QString::number(painted.size())));
    }

    // --- Error box text ---------------------------------------------------

    void dispatchAppliesTheFullStopRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // A full stop is added after a letter, while a text that ends in a full stop or a space,
        // or is empty, stays as it is.
        QTest::newRow("letter") << "Floating point overflow"
                                << "Floating point overflow.";
        QTest::newRow("quote") << "'x' is"
                               << "'x' is.";
        QTest::newRow("ends in full stop") << "Done."
                                           << "Done.";
        QTest::newRow("ends in space") << "odd "
                                       << "odd ";
        QTest::newRow("empty") << ""
                               << "";
    }

    void dispatchAppliesTheFullStopRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        dispatch.run([&] { throw calc::Exception(message.toStdString()); });
        // An empty message is reported too: the list expected then holds one empty string and is
        // not itself empty.
        QCOMPARE(reporter.takeMessages(), QStringList{shown});
    }
};

// Supplies main() with a QApplication, which widgets need. The include after it brings in the
// meta-object code that Q_OBJECT requires for a class defined in a source file.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
