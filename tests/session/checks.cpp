#include "driver.h"

#include <QApplication>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <optional>

#include "calc/numbers.h"
#include "reference.h"
#include "ui/radiogroup.h"

namespace session {

// ---------------------------------------------------------------------------
// What the window should show

namespace {

// The unit labels in each mode. Label2 starts with single quotes around dia
// and takes double quotes with the first switch.
struct UnitLabel {
    const char* name;
    const char* metric;
    const char* inch;
};

constexpr std::array kUnitLabels{
    UnitLabel{"Label2",
              "Where \"dia\" is the diameter of the mill cutter or the work piece in the lathe, "
              "in MM",
              "Where \"dia\" is the diameter of the mill cutter or the work piece in the lathe, "
              "in inches"},
    UnitLabel{"Label3", "Diameter (MM)", "Diameter (inches)"},
    UnitLabel{"Label9", "CL chip load per tooth of cutter(5-8 hundredths/mm)",
              "CL chip load per tooth of cutter(2, 3 thou's)"},
    UnitLabel{"Label11", "mm/M: Feed rate in MM per min", "IPM: Feed rate in Inches per min"},
    UnitLabel{"Label12", "mmPR: MM per rev ", "TPR: inch per rev = IPM/RPM"},
};

constexpr const char* kLabel2AtStart =
    "Where 'dia' is the diameter of the mill cutter or the work piece in the lathe, in inches";

constexpr std::array<const char*, 7> kResultFields{"RPMLow", "RPMHigh", "Erpm",      "resIPM",
                                                   "resTPR", "resTPI",  "resIPMhigh"};

const QString kVersion = QStringLiteral(VELMORIN_PROJECT_VERSION);

// The arithmetic below is done here, in plain extended arithmetic with the
// widths stored where the program stores them, so that a wrong formula, a
// wrong width or a missed recalculation shows. Numbers are written with
// calc::formatFixed: an independent writer would only copy its digit rules,
// and the format has fuzz targets of its own that check it against
// reading back. Products and quotients are rounded to extended by the
// references (the processor's own arithmetic on x86).
// 25.4 rounded to extended, bit for bit: 25.4 × 2^59 = 0xCB33333333333333.33...
constexpr long double kMmPerInch = 0xc.b33333333333333p+1L;

using reference::over;
using reference::times;

double shown(long double x, bool metric) {
    return metric ? static_cast<double>(times(x, kMmPerInch)) : static_cast<double>(x);
}

// A spin edit's reading of its text: the whole number it shows, or nothing.
std::optional<std::int32_t> spinReading(const QString& text) {
    return reference::readInt(text.toStdString());
}

// The field's text without blanks, at most 200 characters.
QString withoutBlanks(const QString& text) {
    QString kept;
    int characters = 0;
    for (const char32_t c : text.toUcs4()) {
        if (c == U' ' || c == U'\t') {
            continue;
        }
        if (characters == 200) {
            break;
        }
        ++characters;
        kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

} // namespace

// ---------------------------------------------------------------------------
// What is checked when

void Runner::watch() {
    // These run after the window's own handlers of the same signals, which
    // were connected first: they see what the handler left.
    QObject::connect(control<QLineEdit>("Edit1"), &QLineEdit::textChanged, m_form.get(),
                     [this] { handlerRan(true); });
    for (const char* group : {"RGHss", "RGCarbide"}) {
        for (QRadioButton* item : items(group)) {
            QObject::connect(item, &QRadioButton::toggled, m_form.get(), [this](bool checked) {
                if (checked) {
                    handlerRan(false);
                }
            });
        }
    }
    QObject::connect(control<QCheckBox>("CBMetric"), &QCheckBox::clicked, m_form.get(),
                     [this] { m_switched = true; });
}

Diameter Runner::diameter() const {
    Diameter d;
    const QString stripped = withoutBlanks(text("Edit1"));
    if (stripped.isEmpty()) {
        return d; // an empty field reads 0
    }
    const std::optional<long double> value = reference::readFloat(stripped.toStdString(), m_sep);
    if (!value) {
        d.kind = Diameter::Refused;
        d.box = QStringLiteral("'%1' is not a valid floating point value.").arg(stripped);
        return d;
    }
    if (std::fabs(*value) >= reference::kSingleOverflow) {
        d.kind = Diameter::Overflow;
        d.box = QStringLiteral("Floating point overflow.");
        return d;
    }
    d.inches = static_cast<float>(*value);
    if (metric()) {
        d.inches = static_cast<float>(over(d.inches, kMmPerInch));
    }
    return d;
}

// The material whose item is checked, read off the radio buttons: its cutting
// speeds, and the count of checked items in both groups.
int Runner::material(const calc::TSpeedRange*& range) const {
    int checked = 0;
    range = nullptr;
    for (const char* group : {"RGHss", "RGCarbide"}) {
        const QList<QRadioButton*> list = items(group);
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i)->isChecked()) {
                ++checked;
                const auto& table = QLatin1String(group) == QLatin1String("RGHss")
                                        ? calc::HssSpeeds
                                        : calc::CarbideSpeeds;
                range = &table.at(static_cast<std::size_t>(i));
            }
        }
    }
    return checked;
}

// The spindle-speed handler has just run (the diameter changed or a material
// was chosen): it showed exactly the error box the diameter calls for, and
// the speeds it wrote follow the diameter.
void Runner::handlerRan(bool diameterChange) {
    const Diameter d = diameter();
    const QStringList raised = m_reporter.take();
    const QStringList expected = d.kind == Diameter::Number ? QStringList() : QStringList{d.box};
    expect(raised == expected, "error boxes follow the diameter",
           QStringLiteral("diameter \"%1\" raised [%2], expected [%3]")
               .arg(text("Edit1"), raised.join(QStringLiteral(" | ")),
                    expected.join(QStringLiteral(" | "))));
    if (diameterChange && d.kind == Diameter::Number) {
        m_diameterChanged = true;
    }
    checkSpeeds(true);
}

void Runner::checkSpeeds(bool justComputed) {
    const Diameter d = diameter();
    const calc::TSpeedRange* range = nullptr;
    material(range);
    if (!range) {
        if (m_diameterChanged) {
            expectText("RPMLow", QStringLiteral("Select"), "no material asks for one");
            expectText("RPMHigh", QStringLiteral("a material"), "no material asks for one");
        } else {
            expectText("RPMLow", QStringLiteral("RPMLow"), "nothing computed yet");
            expectText("RPMHigh", QStringLiteral("RPMHigh"), "nothing computed yet");
        }
        return;
    }
    if (d.kind != Diameter::Number) {
        // No speed may stay beside a diameter that cannot be used.
        expectText("RPMLow", QStringLiteral("err"), "a diameter that cannot be used gives err");
        expectText("RPMHigh", QStringLiteral("err"), "a diameter that cannot be used gives err");
        return;
    }
    if (!(d.inches > 0)) {
        expectText("RPMLow", QStringLiteral("err"), "a diameter of 0 or less gives err");
        expectText("RPMHigh", QStringLiteral("err"), "a diameter of 0 or less gives err");
        return;
    }
    // Spindle speed = cutting speed x 4 / diameter: single-precision operands,
    // the quotient kept at extended precision.
    const auto speed = [&](float cutting) {
        const long double rpm = over(times(cutting, 4.0L), d.inches);
        return QString::fromStdString(calc::formatFixed(rpm, 0, m_form->numberFormat()));
    };
    const QString detail = QStringLiteral(" (diameter \"%1\"%2)")
                               .arg(text("Edit1"), metric() ? QStringLiteral(", metric") : "");
    const QString low = speed(range->LowSpeed);
    const QString high = speed(range->HighSpeed);
    expect(text("RPMLow") == low, "RPMLow follows the diameter",
           QStringLiteral("shows \"%1\", expected \"%2\"").arg(text("RPMLow"), low) + detail);
    expect(text("RPMHigh") == high, "RPMHigh follows the diameter",
           QStringLiteral("shows \"%1\", expected \"%2\"").arg(text("RPMHigh"), high) + detail);
    if (!justComputed) {
        return;
    }
    // Handed on to the feed page: the high speed as it is, the low speed as an
    // integer (saturating when too large for one), clamped to 1..50000.
    expectText("Erpm", high, "the high speed is handed on");
    const std::string lowText = low.toStdString();
    long long handed = 0;
    if (const std::optional<std::int32_t> integer = reference::readInt(lowText)) {
        handed = *integer;
    } else if (const std::optional<long double> big = reference::readFloat(lowText, m_sep)) {
        handed = *big < 0 ? INT64_MIN : INT64_MAX;
    }
    handed = std::clamp<long long>(handed, 1, 50000);
    expectText("SErpm", QString::number(handed), "the low speed is handed on");
}

void Runner::checkFormats() {
    const auto isNumber = [&](const QString& shownText, int decimals) {
        const std::string s = shownText.toStdString();
        return reference::isFixedText(s, decimals, m_sep) && s != "INF" && s != "-INF" &&
               s != "NAN";
    };
    for (const char* name : kResultFields) {
        const QString shownText = text(name);
        const QString field = QString::fromUtf8(name);
        QStringList words{field};
        int decimals = 3;
        if (field == u"RPMLow") {
            words << QStringLiteral("Select") << QStringLiteral("err");
            decimals = 0;
        } else if (field == u"RPMHigh") {
            words << QStringLiteral("a material") << QStringLiteral("err");
            decimals = 0;
        } else if (field == u"Erpm") {
            decimals = 0;
        } else {
            words << QStringLiteral("div zero") << QStringLiteral("whole no.");
            if (field == u"resIPMhigh") {
                words << QStringLiteral("invalid");
            }
        }
        expect(words.contains(shownText) || isNumber(shownText, decimals),
               "a result field holds its name, a number or a condition",
               QStringLiteral("%1 shows \"%2\"").arg(field, shownText));
    }
}

// The four feed results follow the three spin edits, the high speed and the
// unit mode, whenever they have been computed at all.
void Runner::checkFeeds() {
    if (text("resIPM") == u"resIPM") {
        for (const char* name : {"resTPR", "resTPI", "resIPMhigh"}) {
            expectText(name, QString::fromUtf8(name), "feed results are written together");
        }
        return;
    }
    const bool inMetric = metric();
    const calc::NumberFormat& fmt = m_form->numberFormat();
    const auto fixed3 = [&](long double x) {
        return QString::fromStdString(calc::formatFixed(x, 3, fmt));
    };
    const std::optional<std::int32_t> rpmValue = spinReading(text("SErpm"));
    const std::optional<std::int32_t> clValue = spinReading(text("SEcl"));
    const std::optional<std::int32_t> teeth = spinReading(text("SEtn"));
    // A feed is shown only from whole numbers on the screen; where it would
    // come from one that is not, the field says so.
    const QString notWhole = QStringLiteral("whole no.");
    const bool feedInputsWhole = clValue && teeth;

    // Chip load per tooth in inches, stored as double.
    const double cl = !clValue   ? 0.0
                      : inMetric ? static_cast<double>(over(over(*clValue, 100.0L), kMmPerInch))
                                 : static_cast<double>(over(*clValue, 1000.0L));
    QString ipmText = QStringLiteral("div zero");
    QString tprText = ipmText;
    QString tpiText = ipmText;
    if (!rpmValue) {
        ipmText = tprText = tpiText = notWhole;
    } else if (const float rpm = static_cast<float>(*rpmValue); !(rpm > 0)) {
        // "div zero", as set above.
    } else if (!feedInputsWhole) {
        ipmText = tprText = tpiText = notWhole;
    } else {
        const float ipm = static_cast<float>(times(*teeth, times(rpm, cl)));
        const float tpr = static_cast<float>(over(ipm, rpm));
        const long double perThou = times(tpr, 1000.0L);
        ipmText = fixed3(shown(ipm, inMetric));
        tprText = fixed3(shown(tpr, inMetric));
        tpiText = perThou == 0 ? QStringLiteral("div zero")
                               : fixed3(static_cast<float>(over(1000.0L, perThou)));
    }
    QString highText = QStringLiteral("invalid");
    if (const std::optional<long double> erpm =
            reference::readFloat(text("Erpm").toStdString(), m_sep);
        erpm && std::fabs(*erpm) < reference::kSingleOverflow) {
        const float high = static_cast<float>(*erpm);
        if (!(high > 0)) {
            highText = QStringLiteral("div zero");
        } else if (!feedInputsWhole) {
            highText = notWhole;
        } else {
            const long double feed = times(*teeth, times(high, cl));
            if (std::fabs(feed) < reference::kSingleOverflow) {
                highText = fixed3(shown(static_cast<float>(feed), inMetric));
            }
        }
    }
    const QString inputs =
        QStringLiteral(" (SErpm \"%1\", SEcl \"%2\", SEtn \"%3\", Erpm \"%4\", %5)")
            .arg(text("SErpm"), text("SEcl"), text("SEtn"), text("Erpm"),
                 inMetric ? QStringLiteral("metric") : QStringLiteral("inch"));
    const std::array<std::pair<const char*, QString>, 4> expected{
        {{"resIPM", ipmText}, {"resTPR", tprText}, {"resTPI", tpiText}, {"resIPMhigh", highText}}};
    for (const auto& [name, value] : expected) {
        expect(text(name) == value, "feed results follow their inputs",
               QStringLiteral("%1 shows \"%2\", expected \"%3\"").arg(name, text(name), value) +
                   inputs);
    }
}

void Runner::checkUnits() {
    const bool inMetric = metric();
    for (const UnitLabel& label : kUnitLabels) {
        const char* expected = inMetric ? label.metric : label.inch;
        if (!m_switched && QLatin1String(label.name) == QLatin1String("Label2")) {
            expected = kLabel2AtStart;
        }
        expectText(label.name, QString::fromUtf8(expected), "unit labels follow the unit mode");
    }
    // Name cut or padded to 16 characters, a space, the range in display units.
    const calc::NumberFormat& fmt = m_form->numberFormat();
    for (const char* group : {"RGHss", "RGCarbide"}) {
        const auto& table =
            QLatin1String(group) == QLatin1String("RGHss") ? calc::HssSpeeds : calc::CarbideSpeeds;
        const QList<QRadioButton*> list = items(group);
        for (std::size_t i = 0; i < calc::kMaterialCount; ++i) {
            const QString name =
                QString::fromUtf8(calc::MaterialNames[i].data(),
                                  static_cast<qsizetype>(calc::MaterialNames[i].size()));
            const QString caption =
                name.leftJustified(16, u' ', true) + u' ' +
                QString::fromStdString(
                    calc::formatFixed(shown(table[i].LowSpeed, inMetric), 0, fmt)) +
                u'-' +
                QString::fromStdString(
                    calc::formatFixed(shown(table[i].HighSpeed, inMetric), 0, fmt));
            const QString shownText = list.at(static_cast<qsizetype>(i))->text();
            expect(shownText == caption, "captions follow the unit mode",
                   QStringLiteral("%1 item %2 shows \"%3\", expected \"%4\"")
                       .arg(QLatin1String(group))
                       .arg(i)
                       .arg(shownText, caption));
        }
    }
}

void Runner::checkAll() {
    // Every error message belongs to the diameter change or material choice
    // that raised it; anything left over came from somewhere else.
    const QStringList stray = m_reporter.take();
    m_counts.boxes = m_reporter.total;
    expect(stray.isEmpty(), "error boxes come only from the diameter",
           stray.join(QStringLiteral(" | ")));
    expect(QApplication::activeModalWidget() == nullptr, "no modal window opens",
           QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName()
                                             : QString());

    const calc::TSpeedRange* range = nullptr;
    const int checked = material(range);
    expect(checked <= 1, "at most one material is selected",
           QStringLiteral("%1 items checked").arg(checked));
    for (const char* group : {"RGHss", "RGCarbide"}) {
        const QList<QRadioButton*> list = items(group);
        int index = -1;
        for (int i = 0; i < list.size(); ++i) {
            index = list.at(i)->isChecked() ? i : index;
        }
        const int itemIndex = control<ui::RadioGroup>(group)->itemIndex();
        expect(itemIndex == index, "a group's index is its checked item",
               QStringLiteral("%1 index %2, item %3 checked")
                   .arg(QLatin1String(group))
                   .arg(itemIndex)
                   .arg(index));
    }

    checkFormats();
    checkSpeeds(false);
    const QString high = text("RPMHigh");
    if (reference::isFixedText(high.toStdString(), 0, m_sep)) {
        expectText("Erpm", high, "Erpm holds the high speed shown");
    }
    checkFeeds();
    checkUnits();
    checkStatus();
}

// The status line grows by the version at every click for as long as the
// window is open, so each action compares a part of it of fixed size: its
// length, its end and one slice of the rest, the slices taking turns along
// the line. A session's end compares it whole. What it should read is worked
// out from the count of clicks, a slice at a time, so that the session keeps
// no copy of its own.
qsizetype Runner::expectedStatusSize() const {
    return m_statusAtStart.size() + m_statusClicks * (1 + kVersion.size());
}

QString Runner::expectedStatus(qsizetype from, qsizetype length) const {
    const QString appended = u'V' + kVersion;
    const qsizetype until = std::min(expectedStatusSize(), from + length);
    QString expected;
    for (qsizetype i = from; i < until; ++i) {
        expected += i < m_statusAtStart.size()
                        ? m_statusAtStart[i]
                        : appended[(i - m_statusAtStart.size()) % appended.size()];
    }
    return expected;
}

void Runner::checkStatus() {
    constexpr qsizetype kSlice = 64;
    const QString shownText = control<QStatusBar>("StatusBar1")->currentMessage();
    const qsizetype size = expectedStatusSize();
    const auto check = [&](bool holds, const char* name, qsizetype from) {
        expect(holds, name,
               holds ? QString()
                     : QStringLiteral("%1 characters, expected %2; from %3 it reads \"%4\", "
                                      "expected \"%5\"")
                           .arg(shownText.size())
                           .arg(size)
                           .arg(from)
                           .arg(shownText.mid(from, kSlice), expectedStatus(from, kSlice)));
    };
    const qsizetype end = std::max<qsizetype>(0, size - kSlice);
    check(shownText.size() == size, "each status click appends the version once", end);
    check(QStringView(shownText).mid(end) == expectedStatus(end, kSlice),
          "each status click appends the version once", end);
    if (m_statusChecked >= size) {
        m_statusChecked = 0;
    }
    check(QStringView(shownText).mid(m_statusChecked, kSlice) ==
              expectedStatus(m_statusChecked, kSlice),
          "the status line keeps what it showed", m_statusChecked);
    m_statusChecked += kSlice;
}

void Runner::checkWholeStatus() {
    constexpr qsizetype kSlice = 4096;
    const QString shownText = control<QStatusBar>("StatusBar1")->currentMessage();
    const qsizetype size = expectedStatusSize();
    qsizetype from = 0;
    while (from < size &&
           QStringView(shownText).mid(from, kSlice) == expectedStatus(from, kSlice)) {
        from += kSlice;
    }
    const bool holds = from >= size && shownText.size() == size;
    expect(holds, "the status line keeps what it showed",
           QStringLiteral("%1 characters, expected %2; from %3 it reads \"%4\", expected \"%5\"")
               .arg(shownText.size())
               .arg(size)
               .arg(from)
               .arg(shownText.mid(from, 64), expectedStatus(from, 64)));
}

} // namespace session
