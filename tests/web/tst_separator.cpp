// The decimal separator in the browser comes from the browser's language
// (navigator.language), as the desktop's comes from the user's locale. Run
// with the page's language set (run_test.mjs --lang) and the separator that
// language writes in VELMORIN_EXPECTED_SEPARATOR.

#include "ui/localesettings.h"

#include <QTest>

class TestSeparator : public QObject {
    Q_OBJECT

private slots:
    void followsTheBrowsersLanguage() {
        const QString expected = qEnvironmentVariable("VELMORIN_EXPECTED_SEPARATOR");
        QVERIFY2(!expected.isEmpty(), "VELMORIN_EXPECTED_SEPARATOR is not set");
        QCOMPARE(ui::systemDecimalSeparator(), expected);
    }
};

QTEST_MAIN(TestSeparator)
#include "tst_separator.moc"
