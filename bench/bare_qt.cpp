// The floor for Velmorin's start-up: a bare Qt 6 Widgets window with the
// same kinds and number of controls as Velmorin's (two tab pages, nineteen
// labels, two groups of eight radio buttons, eight line edits, three spin
// boxes, a check box and a status bar) and the same texts, in plain Qt
// classes, with the default font and style and no handlers, shown centred on
// the screen. It carries the program's icon, set as a plain Qt program sets
// it: the icon theme's, with the same built-in renderings as the fallback.

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int kWidth = 654;
constexpr int kHeight = 303;
constexpr int kStatusHeight = 19;

// The texts Velmorin's window shows at start, so that both programs lay out
// and draw the same amount of text.
constexpr const char* kFirstPageLabels[] = {
    "rpm=cutting speed x 4 Divided by dia.",
    "Where 'dia' is the diameter of the mill cutter or the work piece in the lathe, in inches",
    "Diameter (inches)",
    "Result",
    "Low RPM",
    "High RPM",
};
constexpr const char* kSecondPageLabels[] = {
    "IPM = RPM x CL x TN ",
    "RPM: revolutions per min",
    "CL chip load per tooth of cutter(2, 3 thou's)",
    "TN: number of teeth on cutter(for lathe it is 1)",
    "IPM: Feed rate in Inches per min",
    "TPR: inch per rev = IPM/RPM",
    "TPI: equiv Turns per inch",
    "Low",
    "High",
    "Low and High RPM's are set",
    "when SpindleSpeeds are changed",
    "equiv",
    "equiv",
};
constexpr const char* kNames[] = {"Aluminum",        "Brass",          "Bronze",
                                  "Gray cast Iron",  "low carb steel", "med carb steel",
                                  "high carb steel", "stainless steel"};
constexpr int kHssRanges[][2] = {{300, 800}, {200, 400}, {65, 130}, {50, 80},
                                 {60, 100},  {50, 80},   {40, 70},  {30, 80}};
constexpr int kCarbideRanges[][2] = {{1000, 2000}, {500, 800}, {200, 400}, {250, 350},
                                     {300, 600},   {225, 400}, {150, 250}, {100, 300}};

void radioGroup(const QString& title, const int (&ranges)[8][2], QWidget* page, int x) {
    auto* group = new QGroupBox(title, page);
    auto* buttons = new QButtonGroup(group);
    auto* column = new QVBoxLayout(group);
    for (int i = 0; i < 8; ++i) {
        const QString caption = QStringLiteral("%1 %2-%3")
                                    .arg(QString::fromUtf8(kNames[i]), -16)
                                    .arg(ranges[i][0])
                                    .arg(ranges[i][1]);
        auto* item = new QRadioButton(caption, group);
        buttons->addButton(item, i);
        column->addWidget(item);
    }
    group->setGeometry(x, 59, 236, 185);
}

void label(const char* text, QWidget* page, int x, int y) {
    auto* label = new QLabel(QString::fromUtf8(text), page);
    label->move(x, y);
    label->adjustSize();
}

void lineEdit(const QString& text, QWidget* page, int x, int y, bool readOnly) {
    auto* edit = new QLineEdit(text, page);
    edit->setGeometry(x, y, 81, 21);
    edit->setReadOnly(readOnly);
}

void spinBox(QWidget* page, int y, int maximum, int value) {
    auto* spin = new QSpinBox(page);
    spin->setRange(1, maximum);
    spin->setValue(value);
    spin->setGeometry(288, y, 73, 22);
}

// The icon theme's icon of the application id, with the built-in renderings
// (largest first, each read when drawn) where no theme has it.
QIcon programIcon() {
    const QString id = QStringLiteral(VELMORIN_APP_ID);
    QList<int> sizes{VELMORIN_ICON_SIZES};
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    QIcon builtIn;
    for (const int size : std::as_const(sizes)) {
        builtIn.addFile(QStringLiteral(":/velmorin/icons/%1x%1/%2.png").arg(size).arg(id),
                        QSize(size, size));
    }
    return QIcon::fromTheme(id, builtIn);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setWindowIcon(programIcon());
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velmorin - by the Velmorin developers"));

    auto* tabs = new QTabWidget(&window);
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, QStringLiteral("SpindleSpeeds"));
    tabs->addTab(second, QStringLiteral("FeedRates"));
    tabs->setGeometry(0, 0, kWidth, kHeight - kStatusHeight);
    auto* status = new QStatusBar(&window);
    status->setGeometry(0, kHeight - kStatusHeight, kWidth, kStatusHeight);
    status->showMessage(QStringLiteral("      Velmorin - by the Velmorin developers."));

    // First page: six labels, two radio groups, three line edits, a check box.
    int row = 0;
    for (const char* text : kFirstPageLabels) {
        label(text, first, row < 3 ? 16 : 488, 16 + 40 * (row % 3));
        ++row;
    }
    radioGroup(QStringLiteral("HSS"), kHssRanges, first, 3);
    radioGroup(QStringLiteral("Carbide"), kCarbideRanges, first, 239);
    lineEdit(QStringLiteral("1"), first, 488, 88, false);
    lineEdit(QStringLiteral("RPMLow"), first, 488, 184, true);
    lineEdit(QStringLiteral("RPMHigh"), first, 576, 184, true);
    auto* check = new QCheckBox(QStringLiteral("Metric"), first);
    check->move(312, 8);

    // Second page: thirteen labels, three spin boxes, five line edits.
    row = 0;
    for (const char* text : kSecondPageLabels) {
        label(text, second, row < 7 ? 16 : 470, 8 + 24 * (row % 7));
        ++row;
    }
    spinBox(second, 29, 50000, 100);
    spinBox(second, 53, 1000, 5);
    spinBox(second, 77, 100, 1);
    int y = 117;
    for (const char* text : {"resIPM", "resTPR", "resTPI", "Erpm", "resIPMhigh"}) {
        lineEdit(QString::fromUtf8(text), second, 376, y, true);
        y += 24;
    }

    window.setFixedSize(kWidth, kHeight);
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           window.screen()->availableGeometry()));
    window.show();
    return QApplication::exec();
}
