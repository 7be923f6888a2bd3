// What the start-up sets on the application, as the window shows it: the
// program's icon, built in at every rendered size, which the platform
// plugin hands on to the window system (_NET_WM_ICON on X11).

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
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The icon the platform plugin gets is the native window's.
        const QIcon icon = form.windowHandle()->icon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        QCOMPARE(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
