// What the start-up puts on the window: the program's icon, built in at every
// rendered size or taken from an icon theme it is installed in, once the
// window has painted its first frame. Here, offscreen, what Qt holds;
// tst_x11icon reads what X11 gets.

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

#include "support.h"
#include "ui/application.h"
#include "ui/form1.h"

class TestApplication : public QObject {
    Q_OBJECT

    testsupport::RecordingReporter reporter;

    static void addSizes() {
        QTest::addColumn<int>("size");
        for (const int size : {VELMORIN_ICON_SIZES}) {
            QTest::newRow(QByteArray::number(size).constData()) << size;
        }
    }

private slots:
    void initTestCase() { ui::setUpApplication(); }

    void iconWaitsForTheFirstFrame() {
        ui::TForm1 form(reporter);
        ui::setIconAfterFirstFrame(form);
        form.show();
        // Whatever show() has painted by now, the icon comes after the frame.
        QVERIFY(form.windowIcon().isNull());
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(!form.windowIcon().isNull());
        // The application's, so that every window of it (the error box too)
        // carries it.
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(form.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        QCOMPARE(form.windowHandle()->icon().availableSizes().size(),
                 QList<int>{VELMORIN_ICON_SIZES}.size());
    }

    void builtInRenderings_data() { addSizes(); }
    void builtInRenderings() {
        QFETCH(int, size);
        const QString path =
            QStringLiteral(":/velmorin/icons/%1x%1/%2.png").arg(size).arg(ui::applicationId());
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(size, size));
        // A drawing, not an empty canvas: the centre is opaque.
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);

        const QIcon icon = ui::builtInIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        QCOMPARE(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
    }

    void windowIcon_data() { addSizes(); }
    void windowIcon() {
        QFETCH(int, size);
        ui::TForm1 form(reporter);
        ui::setIconAfterFirstFrame(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The icon the platform plugin gets is the native window's.
        QTRY_VERIFY(form.windowHandle()->icon().availableSizes().contains(QSize(size, size)));
        const QIcon icon = form.windowHandle()->icon();
        QCOMPARE(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
    }

    // Where the icon is installed in the icon theme, at any size, the window
    // takes the theme's, so that it matches the menu; elsewhere the built-in
    // one.
    void iconFromTheTheme_data() {
        QTest::addColumn<QString>("installedAs"); // where in hicolor, or nothing
        QTest::addColumn<bool>("fromTheme");
        QTest::newRow("installed at 48 px") << QStringLiteral("48x48/apps") << true;
        QTest::newRow("installed at 256 px") << QStringLiteral("256x256/apps") << true;
        QTest::newRow("installed at 22 px") << QStringLiteral("22x22/apps") << true;
        QTest::newRow("not installed") << QString() << false;
    }
    void iconFromTheTheme() {
        QFETCH(QString, installedAs);
        QFETCH(bool, fromTheme);
        // A theme folder of its own, with the icon in one plain colour that no
        // built-in rendering has.
        const int size = installedAs.isEmpty() ? 48 : installedAs.section(u'x', 0, 0).toInt();
        QImage picture(size, size, QImage::Format_ARGB32);
        picture.fill(QColor(12, 34, 56));
        QImage shown;
        {
            const testsupport::IconTheme theme(installedAs, picture);
            QVERIFY(theme.isValid());
            shown = ui::programIcon().pixmap(QSize(size, size), 1.0).toImage();
        }

        const QImage builtIn = ui::builtInIcon().pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(shown.pixelColor(size / 2, size / 2),
                 fromTheme ? QColor(12, 34, 56) : builtIn.pixelColor(size / 2, size / 2));
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
