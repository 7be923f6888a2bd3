// The program's icon as X11 gets it: what Qt writes to the window's
// _NET_WM_ICON once the first frame is out, read back from a real X server
// (the test runs on Xvfb through run-on-xvfb.sh), for the main window and for
// the error box.

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

#include "support.h"
#include "ui/application.h"
#include "ui/errorreporter.h"
#include "ui/form1.h"

namespace {

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The pictures in the window's _NET_WM_ICON, in the order they are stored.
QList<QImage> netWmIcon(const QWidget& window) {
    xcb_connection_t* const c = connection();
    const QByteArray name("_NET_WM_ICON");
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, static_cast<quint16>(name.size()), name.constData()), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return {};
    }
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()),
                                                atom->atom, XCB_ATOM_CARDINAL, 0, 1u << 20),
                               nullptr),
        &std::free);
    QList<QImage> pictures;
    if (!reply || reply->format != 32) {
        return pictures;
    }
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    const auto length = static_cast<quint64>(xcb_get_property_value_length(reply.get())) / 4;
    for (quint64 at = 0; at + 2 <= length;) {
        const quint32 width = data[at];
        const quint32 height = data[at + 1];
        at += 2;
        if (width == 0 || height == 0 || quint64(width) * height > length - at) {
            pictures << QImage(); // a broken entry: shows as a null picture
            break;
        }
        QImage picture(int(width), int(height), QImage::Format_ARGB32);
        for (int y = 0; y < int(height); ++y) {
            std::memcpy(picture.scanLine(y), data + at + quint64(y) * width, width * 4);
        }
        pictures << picture;
        at += quint64(width) * height;
    }
    return pictures;
}

QList<QSize> sizesOf(const QList<QImage>& pictures) {
    QList<QSize> sizes;
    for (const QImage& picture : pictures) {
        sizes << picture.size();
    }
    return sizes;
}

// A picture as it comes out of one of Qt's pixmaps, which keep their colours
// premultiplied by their alpha: half-transparent colours lose a little.
QImage throughPixmap(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .convertToFormat(QImage::Format_ARGB32);
}

// The built-in renderings as the window system should get them, largest
// first.
QList<QImage> builtInPictures() {
    QList<int> sizes{VELMORIN_ICON_SIZES};
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    QList<QImage> pictures;
    for (const int size : sizes) {
        pictures << throughPixmap(QImage(ui::builtInIconPath(size)));
    }
    return pictures;
}

} // namespace

class TestX11Icon : public QObject {
    Q_OBJECT

    testsupport::RecordingReporter reporter;

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X server (tests/ui/run-on-xvfb.sh)");
        }
        ui::setUpApplication();
    }

    // Each test starts as the program does, with no icon set yet.
    void init() { QApplication::setWindowIcon(QIcon()); }

    // Every rendering, pixel for pixel, and nothing before the first frame.
    void builtInIconOnTheWindow() {
        ui::TForm1 form(reporter);
        ui::setIconAfterFirstFrame(form);
        form.show();
        QVERIFY(netWmIcon(form).isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QList<QImage> expected = builtInPictures();
        QTRY_COMPARE(netWmIcon(form).size(), expected.size());
        const QList<QImage> pictures = netWmIcon(form);
        QCOMPARE(sizesOf(pictures), sizesOf(expected));
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            QCOMPARE(pictures[i], expected[i]);
        }
        // The application's icon, so that every later window carries it too.
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(form.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }

    // Installed in the icon theme, the theme's picture goes to the window:
    // here one size, 64 px, in a plain colour of its own. The file's pixels
    // come in the window system's format, in another one (converted) or at
    // another size (scaled).
    void themeIconOnTheWindow_data() {
        QTest::addColumn<QImage>("file");
        QTest::addColumn<QRgb>("shown");
        QImage translucent(64, 64, QImage::Format_ARGB32);
        // Half transparent, so that a premultiplied copy would show.
        translucent.fill(QColor(200, 100, 50, 128));
        // A palette file, read as one byte a pixel.
        QImage palette(64, 64, QImage::Format_Indexed8);
        palette.setColorTable({qRgb(10, 20, 30)});
        palette.fill(0);
        QImage larger(80, 80, QImage::Format_ARGB32);
        larger.fill(QColor(40, 50, 60));
        QTest::newRow("translucent RGBA") << translucent << throughPixmap(translucent).pixel(0, 0);
        QTest::newRow("palette") << palette << qRgba(10, 20, 30, 255);
        QTest::newRow("80 px in the 64 px folder") << larger << qRgba(40, 50, 60, 255);
    }
    void themeIconOnTheWindow() {
        QFETCH(QImage, file);
        QFETCH(QRgb, shown);
        const testsupport::IconTheme theme(QStringLiteral("64x64/apps"), file);
        QVERIFY(theme.isValid());
        ui::TForm1 form(reporter);
        ui::setIconAfterFirstFrame(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(netWmIcon(form).size(), 1);

        const QImage picture = netWmIcon(form).first();
        QCOMPARE(picture.size(), QSize(64, 64));
        QCOMPARE(picture.pixel(0, 0), shown);
        QCOMPARE(picture.pixel(32, 32), shown);
        QCOMPARE(picture.pixel(63, 63), shown);
    }

    // The error box is a window of its own and carries the icon too: the
    // application's, once the main window has set it, or its own after its
    // first frame when it comes first (an error while the window is made).
    void iconOnTheErrorBox_data() {
        QTest::addColumn<bool>("windowFirst");
        QTest::newRow("after the main window") << true;
        QTest::newRow("before the main window") << false;
    }
    void iconOnTheErrorBox() {
        QFETCH(bool, windowFirst);
        std::unique_ptr<ui::TForm1> form;
        if (windowFirst) {
            form = std::make_unique<ui::TForm1>(reporter);
            ui::setIconAfterFirstFrame(*form);
            form->show();
            QTRY_VERIFY(!QApplication::windowIcon().isNull());
        }
        ui::MessageBoxReporter boxes(QStringLiteral("Velmorin"));
        QList<QSize> seen;
        QTimer poll;
        poll.setInterval(20);
        int ticks = 0;
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            seen = sizesOf(netWmIcon(*box));
            if (seen.size() == builtInPictures().size() || ++ticks > 250) {
                box->close();
            }
        });
        poll.start();
        boxes.showError(QStringLiteral("Invalid input"));
        QCOMPARE(seen, sizesOf(builtInPictures()));
    }
};

QTEST_MAIN(TestX11Icon)
#include "tst_x11icon.moc"
