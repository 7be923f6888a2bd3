#include "ui/form1.h"

#include <QEvent>
#include <array>
#include <optional>

#include "calc/errors.h"
#include "calc/machining.h"
#include "calc/materials.h"
#include "ui/checkbox.h"
#include "ui/edit.h"
#include "ui/errorreporter.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "ui/pagecontrol.h"
#include "ui/radiogroup.h"
#include "ui/spinedit.h"
#include "ui/statusbar.h"
#include "utils/program.h"
#include "utils/version.h"

namespace ui {

const QString TForm1::kTitle = QString::fromUtf8(utils::kProgramName);
const QString TForm1::kCreditNotice = QStringLiteral("by the Velmorin developers");

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text);
}

// Which page a control sits on.
enum class Page { Speeds, Feeds };

struct LabelSpec {
    Label* TForm1::*field;
    const char* name;
    Page page;
    const char* text;
};

constexpr std::array kLabels{
    LabelSpec{&TForm1::Label1, "Label1", Page::Speeds, "rpm=cutting speed x 4 Divided by dia."},
    LabelSpec{&TForm1::Label2, "Label2", Page::Speeds,
              "Where 'dia' is the diameter of the mill cutter or the work piece in the lathe, "
              "in inches"},
    LabelSpec{&TForm1::Label3, "Label3", Page::Speeds, "Diameter (inches)"},
    LabelSpec{&TForm1::Label4, "Label4", Page::Speeds, "Result"},
    LabelSpec{&TForm1::Label5, "Label5", Page::Speeds, "Low RPM"},
    LabelSpec{&TForm1::Label6, "Label6", Page::Speeds, "High RPM"},
    LabelSpec{&TForm1::Label7, "Label7", Page::Feeds, "IPM = RPM x CL x TN "},
    LabelSpec{&TForm1::Label8, "Label8", Page::Feeds, "RPM: revolutions per min"},
    LabelSpec{&TForm1::Label9, "Label9", Page::Feeds,
              "CL chip load per tooth of cutter(2, 3 thou's)"},
    LabelSpec{&TForm1::Label10, "Label10", Page::Feeds,
              "TN: number of teeth on cutter(for lathe it is 1)"},
    LabelSpec{&TForm1::Label11, "Label11", Page::Feeds, "IPM: Feed rate in Inches per min"},
    LabelSpec{&TForm1::Label12, "Label12", Page::Feeds, "TPR: inch per rev = IPM/RPM"},
    LabelSpec{&TForm1::Label13, "Label13", Page::Feeds, "TPI: equiv Turns per inch"},
    LabelSpec{&TForm1::Label14, "Label14", Page::Feeds, "Low"},
    LabelSpec{&TForm1::Label15, "Label15", Page::Feeds, "High"},
    LabelSpec{&TForm1::Label16, "Label16", Page::Feeds, "Low and High RPM's are set"},
    LabelSpec{&TForm1::Label17, "Label17", Page::Feeds, "when SpindleSpeeds are changed"},
    LabelSpec{&TForm1::Label18, "Label18", Page::Feeds, "equiv"},
    LabelSpec{&TForm1::Label19, "Label19", Page::Feeds, "equiv"},
};

// The read-only result fields show their own names until first written.
struct ResultSpec {
    Edit* TForm1::*field;
    const char* name;
    Page page;
};

constexpr std::array kResults{
    ResultSpec{&TForm1::RPMLow, "RPMLow", Page::Speeds},
    ResultSpec{&TForm1::RPMHigh, "RPMHigh", Page::Speeds},
    ResultSpec{&TForm1::resIPM, "resIPM", Page::Feeds},
    ResultSpec{&TForm1::resTPR, "resTPR", Page::Feeds},
    ResultSpec{&TForm1::resTPI, "resTPI", Page::Feeds},
    ResultSpec{&TForm1::Erpm, "Erpm", Page::Feeds},
    ResultSpec{&TForm1::resIPMhigh, "resIPMhigh", Page::Feeds},
};

struct SpinSpec {
    SpinEdit* TForm1::*field;
    const char* name;
    SpinEdit::Range range;
    int value;
};

constexpr std::array kSpins{
    SpinSpec{&TForm1::SErpm, "SErpm", {1, 50000, 10}, 100},
    SpinSpec{&TForm1::SEcl, "SEcl", {1, 1000, 1}, 5},
    SpinSpec{&TForm1::SEtn, "SEtn", {1, 100, 1}, 1},
};

struct GroupSpec {
    RadioGroup* TForm1::*field;
    const char* name;
    const char* title;
};

constexpr std::array kGroups{
    GroupSpec{&TForm1::RGHss, "RGHss", "HSS"},
    GroupSpec{&TForm1::RGCarbide, "RGCarbide", "Carbide"},
};

// The labels that name a unit, with their text in each unit mode, in the
// order the unit switch writes them.
struct UnitLabelSpec {
    Label* TForm1::*field;
    const char* metric;
    const char* inch;
};

constexpr std::array kUnitLabels{
    UnitLabelSpec{&TForm1::Label2,
                  "Where \"dia\" is the diameter of the mill cutter or the work piece in the "
                  "lathe, in MM",
                  "Where \"dia\" is the diameter of the mill cutter or the work piece in the "
                  "lathe, in inches"},
    UnitLabelSpec{&TForm1::Label3, "Diameter (MM)", "Diameter (inches)"},
    UnitLabelSpec{&TForm1::Label9, "CL chip load per tooth of cutter(5-8 hundredths/mm)",
                  "CL chip load per tooth of cutter(2, 3 thou's)"},
    UnitLabelSpec{&TForm1::Label11, "mm/M: Feed rate in MM per min",
                  "IPM: Feed rate in Inches per min"},
    UnitLabelSpec{&TForm1::Label12, "mmPR: MM per rev ", "TPR: inch per rev = IPM/RPM"},
};

} // namespace

TForm1::TForm1(ErrorReporter& reporter, DecimalSeparatorSource decimalSeparator, QWidget* parent)
    : QWidget(parent)
    , m_dispatch(reporter)
    , m_decimalSeparator(std::move(decimalSeparator)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kTitle + QStringLiteral(" - ") + kCreditNotice);
    // A dialog frame: a system menu and a close box, no minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Set before the controls are made, so each is born with it: set
    // afterwards, the font would reach every control again and each would lay
    // its text out a second time.
    setFont(windowFont());
    // Every control gets its content before any handler is attached, so
    // building the window runs no handler.
    createControls();
    readLocale();
    layOut();
    describeControls();
    wireEvents();
    m_dispatch.run([this] { FormCreate(); });
    // At start the keyboard focus is on the page tabs.
    PageControl1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::createControls() {
    PageControl1 = new PageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    StatusBar1 = new StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSimpleText(QStringLiteral("      ") + kTitle + QStringLiteral(" - ") +
                              kCreditNotice + QStringLiteral("."));

    SpindleSpeeds = new TabSheet;
    SpindleSpeeds->setObjectName(QStringLiteral("SpindleSpeeds"));
    FeedRates = new TabSheet;
    FeedRates->setObjectName(QStringLiteral("FeedRates"));
    PageControl1->addTab(SpindleSpeeds, QStringLiteral("SpindleSpeeds"));
    PageControl1->addTab(FeedRates, QStringLiteral("FeedRates"));
    PageControl1->setCurrentWidget(SpindleSpeeds);
    const auto pageOf = [this](Page page) -> QWidget* {
        return page == Page::Speeds ? SpindleSpeeds : FeedRates;
    };

    for (const LabelSpec& row : kLabels) {
        Label* label = this->*row.field = new Label(QString::fromUtf8(row.text), pageOf(row.page));
        label->setObjectName(QString::fromUtf8(row.name));
    }
    for (const GroupSpec& row : kGroups) {
        RadioGroup* group =
            this->*row.field =
                new RadioGroup(QString::fromUtf8(row.title), static_cast<int>(calc::kMaterialCount),
                               SpindleSpeeds);
        group->setObjectName(QString::fromUtf8(row.name));
    }
    Edit1 = new Edit(SpindleSpeeds);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setText(QStringLiteral("1"));
    for (const ResultSpec& row : kResults) {
        Edit* field = this->*row.field = new Edit(pageOf(row.page));
        field->setObjectName(QString::fromUtf8(row.name));
        field->setText(QString::fromUtf8(row.name));
        field->setReadOnly(true);
    }
    CBMetric = new CheckBox(QStringLiteral("Metric"), SpindleSpeeds);
    CBMetric->setObjectName(QStringLiteral("CBMetric"));
    for (const SpinSpec& row : kSpins) {
        SpinEdit* spin = this->*row.field = new SpinEdit(row.range, FeedRates);
        spin->setObjectName(QString::fromUtf8(row.name));
        spin->setValue(row.value);
    }
    FeedRates->setFirstControl(SErpm);
}

void TForm1::wireEvents() {
    RGHss->onClick.connect(m_dispatch, [this] { RGHssClick(); });
    RGCarbide->onClick.connect(m_dispatch, [this] { RGCarbideClick(); });
    Edit1->onChange.connect(m_dispatch, [this] { MaskEdit1Change(); });
    Edit1->onKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
    CBMetric->onClick.connect(m_dispatch, [this] { CBMetricClick(); });
    for (SpinEdit* spin : {SErpm, SEcl, SEtn}) {
        spin->onChange.connect(m_dispatch, [this] { SErpmChange(); });
    }
    // The high speed is a feed input like the three spin edits: whenever the
    // spindle-speed page hands on a new one, the high-speed feed follows it.
    Erpm->onChange.connect(m_dispatch, [this] { SErpmChange(); });
    FeedRates->onEnter.connect(m_dispatch, [this] { SErpmChange(); });
    StatusBar1->onClick.connect(m_dispatch, [this] { StatusBar1Click(); });
}

void TForm1::readLocale() {
    m_format.decimalSeparator = m_decimalSeparator().toStdString();
    for (SpinEdit* spin : findChildren<SpinEdit*>()) {
        spin->setDecimalSeparator(QString::fromStdString(m_format.decimalSeparator));
    }
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        readLocale();
    }
    QWidget::changeEvent(event);
}

bool TForm1::isMetric() const {
    return CBMetric->isChecked();
}

void TForm1::FormCreate() {
    RadioDisplay();
}

void TForm1::RadioDisplay() {
    for (std::size_t i = 0; i < calc::kMaterialCount; ++i) {
        const int item = static_cast<int>(i);
        RGHss->setItemCaption(
            item, qs(calc::materialCaption(i, calc::HssSpeeds[i], isMetric(), m_format)));
        RGCarbide->setItemCaption(
            item, qs(calc::materialCaption(i, calc::CarbideSpeeds[i], isMetric(), m_format)));
    }
}

void TForm1::RGHssClick() {
    RGCarbide->setItemIndex(-1);
    MaskEdit1Change();
}

void TForm1::RGCarbideClick() {
    RGHss->setItemIndex(-1);
    MaskEdit1Change();
}

void TForm1::MaskEdit1Change() {
    const int hss = RGHss->itemIndex();
    const int carbide = RGCarbide->itemIndex();
    float diameter = 0;
    try {
        diameter = calc::diameterInches(Edit1->text().toStdString(), isMetric(), m_format);
    } catch (const calc::Exception&) {
        // Speeds worked out from the last diameter that could be used must
        // not stay beside one that cannot: they say so before the box does.
        // With no material chosen they hold no number, and stay.
        if (hss != -1 || carbide != -1) {
            RPMLow->setText(qs(calc::kErrText));
            RPMHigh->setText(qs(calc::kErrText));
        }
        throw;
    }
    if (hss == -1 && carbide == -1) {
        RPMLow->setText(qs(calc::kSelectText));
        RPMHigh->setText(qs(calc::kAMaterialText));
    }
    if (hss != -1) {
        const calc::TSpeedRange& range = calc::HssSpeeds.at(static_cast<std::size_t>(hss));
        showSpeeds(range.LowSpeed, range.HighSpeed, diameter);
    }
    if (carbide != -1) {
        const calc::TSpeedRange& range = calc::CarbideSpeeds.at(static_cast<std::size_t>(carbide));
        showSpeeds(range.LowSpeed, range.HighSpeed, diameter);
    }
}

void TForm1::showSpeeds(float lowSpeed, float highSpeed, float diameter) {
    if (!(diameter > 0)) {
        RPMLow->setText(qs(calc::kErrText));
        RPMHigh->setText(qs(calc::kErrText));
        return;
    }
    RPMLow->setText(qs(calc::formatFixed(calc::spindleSpeed(lowSpeed, diameter), 0, m_format)));
    RPMHigh->setText(qs(calc::formatFixed(calc::spindleSpeed(highSpeed, diameter), 0, m_format)));
    // The high speed goes first: its change recomputes the high-speed feed,
    // and the low speed's write then recomputes the rest from both.
    Erpm->setText(RPMHigh->text());
    SErpm->setValue(calc::spinValueOfSpeedText(RPMLow->text().toStdString(), m_format));
}

void TForm1::Edit1KeyPress(QChar& key) {
    const QString separator = QString::fromStdString(m_format.decimalSeparator);
    if ((key == u'.' || key == u',') && separator.size() == 1) {
        // Either point stands for the locale's decimal separator: a keyboard
        // layout, or the keypad's decimal key, may give the other one than
        // the locale uses, and dropping it would read 0.5 as 5.
        key = separator.at(0);
        return;
    }
    const bool isSeparator = QString(key) == separator;
    if (key != QChar(8) && !isSeparator && !(key >= u'0' && key <= u'9')) {
        key = QChar(0);
    }
}

void TForm1::SErpmChange() {
    const std::string highRpm = Erpm->text().toStdString();
    calc::FeedInputs in;
    in.rpm = SErpm->value();
    in.chipLoad = SEcl->value();
    in.teeth = SEtn->value();
    in.highRpmText = highRpm;
    in.metric = isMetric();
    const calc::FeedTexts out = calc::feedRates(in, m_format);
    resIPM->setText(qs(out.ipm));
    resTPR->setText(qs(out.tpr));
    resTPI->setText(qs(out.tpi));
    resIPMhigh->setText(qs(out.ipmHigh));
}

void TForm1::CBMetricClick() {
    const double diameter = calc::switchDiameter(Edit1->text().toStdString(), m_format);
    const std::optional<std::int32_t> chipLoad = SEcl->value();
    const bool toMetric = isMetric();
    for (const UnitLabelSpec& row : kUnitLabels) {
        (this->*row.field)->setCaption(QString::fromUtf8(toMetric ? row.metric : row.inch));
    }
    // A chip load that is not a whole number has nothing to convert: its
    // text stays as typed, and the feeds go on saying so.
    if (chipLoad) {
        SEcl->setValue(toMetric ? calc::chipLoadToMetric(*chipLoad)
                                : calc::chipLoadToInch(*chipLoad));
    }
    Edit1->setText(qs(calc::switchedDiameterText(diameter, toMetric, m_format)));
    // A chip load that reads the same in the new unit (clamped to 1 or 1000)
    // runs no change handler, yet the feeds must be shown in the new unit.
    SErpmChange();
    RadioDisplay();
}

void TForm1::StatusBar1Click() {
    const QString before = StatusBar1->simpleText();
    std::string version;
    utils::VersionString(version);
    StatusBar1->setSimpleText(before + QStringLiteral("V") + QString::fromStdString(version));
}

} // namespace ui
