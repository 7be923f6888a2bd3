#include "ui/layout.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/form1.h"
#include "ui/label.h"
#include "ui/pagecontrol.h"
#include "ui/statusbar.h"

namespace ui {

namespace {

enum class FontRole { Window, FixedPitch, Heading, Bold };

struct Placement {
    const char* name;
    int x, y, width, height;
    FontRole font;
    int tabOrder; // -1: not in the tab order
};

// The page controls, page by page, in the window's 96-dpi units.
constexpr std::array kSpeedsPage{
    Placement{"Label1", 16, 16, 177, 13, FontRole::Window, -1},
    Placement{"Label2", 16, 40, 389, 13, FontRole::Window, -1},
    Placement{"CBMetric", 312, 8, 97, 17, FontRole::Window, 5},
    Placement{"RGHss", 3, 59, 236, 185, FontRole::FixedPitch, 0},
    Placement{"RGCarbide", 239, 59, 236, 185, FontRole::FixedPitch, 1},
    Placement{"Label3", 488, 72, 82, 13, FontRole::Window, -1},
    Placement{"Edit1", 488, 88, 97, 21, FontRole::Window, 2},
    Placement{"Label4", 488, 136, 53, 20, FontRole::Heading, -1},
    Placement{"Label5", 488, 160, 47, 13, FontRole::Window, -1},
    Placement{"Label6", 576, 160, 49, 13, FontRole::Window, -1},
    Placement{"RPMLow", 488, 184, 70, 21, FontRole::Window, 3},
    Placement{"RPMHigh", 576, 184, 70, 21, FontRole::Window, 4},
};

constexpr std::array kFeedsPage{
    Placement{"Label7", 16, 8, 108, 13, FontRole::Window, -1},
    Placement{"Label8", 16, 32, 118, 13, FontRole::Window, -1},
    Placement{"Label9", 16, 56, 201, 13, FontRole::Window, -1},
    Placement{"Label10", 16, 80, 211, 13, FontRole::Window, -1},
    Placement{"Label11", 16, 120, 186, 13, FontRole::Bold, -1},
    Placement{"Label12", 16, 144, 173, 13, FontRole::Bold, -1},
    Placement{"Label13", 16, 168, 146, 13, FontRole::Bold, -1},
    Placement{"Label14", 304, 13, 20, 13, FontRole::Window, -1},
    Placement{"Label15", 384, 13, 22, 13, FontRole::Window, -1},
    Placement{"SErpm", 288, 29, 73, 22, FontRole::Window, 0},
    Placement{"Erpm", 376, 29, 73, 21, FontRole::Window, 6},
    Placement{"SEcl", 288, 53, 73, 22, FontRole::Window, 1},
    Placement{"Label16", 384, 69, 135, 13, FontRole::Window, -1},
    Placement{"SEtn", 288, 77, 73, 22, FontRole::Window, 2},
    Placement{"Label17", 384, 85, 163, 13, FontRole::Window, -1},
    Placement{"resIPM", 288, 117, 81, 21, FontRole::Window, 3},
    Placement{"resIPMhigh", 376, 117, 81, 21, FontRole::Window, 7},
    Placement{"resTPR", 288, 141, 81, 21, FontRole::Window, 4},
    Placement{"Label18", 384, 149, 26, 13, FontRole::Window, -1},
    Placement{"resTPI", 288, 165, 81, 21, FontRole::Window, 5},
    Placement{"Label19", 384, 173, 26, 13, FontRole::Window, -1},
};

constexpr int kClientWidth = 654;
constexpr int kClientHeight = 303;
constexpr int kStatusHeight = 19;

// The families of a list that this machine has, in the list's order. A
// family that is not installed costs a fontconfig query for substitutes (a
// sort of every font on the machine) before Qt moves on to the next family of
// the list; leaving it out finds the same first installed family at once.
QStringList installedFamilies(const QStringList& families) {
    static const QStringList all = QFontDatabase::families();
    QStringList installed;
    for (const QString& family : families) {
        if (all.contains(family, Qt::CaseInsensitive)) {
            installed.append(family);
        }
    }
    return installed.isEmpty() ? families : installed;
}

// "MS Sans Serif" and "Courier New" are asked for first; on Linux the
// metric-compatible Liberation fonts, then DejaVu, stand in for them.
const QStringList& windowFamilies() {
    static const QStringList families =
        installedFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                           QStringLiteral("DejaVu Sans")});
    return families;
}

const QStringList& fixedPitchFamilies() {
    static const QStringList families =
        installedFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                           QStringLiteral("DejaVu Sans Mono")});
    return families;
}

QFont roleFont(FontRole role) {
    QFont font = windowFont();
    switch (role) {
    case FontRole::Window:
        break;
    case FontRole::FixedPitch:
        font.setFamilies(fixedPitchFamilies());
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        break;
    case FontRole::Heading:
        font.setPixelSize(16);
        font.setBold(true);
        break;
    case FontRole::Bold:
        font.setBold(true);
        break;
    }
    return font;
}

// The form's controls by object name, gathered in one walk over the form
// instead of a search of the whole form for every name of every table.
class Controls {
public:
    explicit Controls(const QWidget& form) {
        for (QWidget* widget : form.findChildren<QWidget*>()) {
            if (!widget->objectName().isEmpty()) {
                m_byName.insert(widget->objectName(), widget);
            }
        }
    }

    QWidget* operator()(const char* name) const {
        return m_byName.value(QString::fromUtf8(name), nullptr);
    }

private:
    QHash<QString, QWidget*> m_byName;
};

struct Scale {
    qreal x = 1;
    qreal y = 1;
    int px(int v) const { return static_cast<int>(std::lround(v * x)); }
    int py(int v) const { return static_cast<int>(std::lround(v * y)); }
};

// How much wider and taller this machine's fonts set the labels than the
// widths the layout was drawn for; never less than 1.
template <std::size_t N>
void widenFor(Scale& scale, const std::array<Placement, N>& page, const Controls& controls) {
    for (const Placement& p : page) {
        const auto* label = qobject_cast<const Label*>(controls(p.name));
        if (!label) {
            continue;
        }
        scale.x = std::max(scale.x, static_cast<qreal>(label->textSize().width()) / p.width);
        scale.y = std::max(scale.y, QFontMetricsF(label->font()).height() / p.height);
    }
}

template <std::size_t N>
void place(const std::array<Placement, N>& page, const Controls& controls, const Scale& scale) {
    QWidget* previous = nullptr;
    std::array<QWidget*, N> byTab{};
    for (const Placement& p : page) {
        QWidget* widget = controls(p.name);
        widget->setGeometry(scale.px(p.x), scale.py(p.y), scale.px(p.width), scale.py(p.height));
        if (auto* label = qobject_cast<Label*>(widget)) {
            // Labels size themselves to their text, as their text may grow.
            label->fitToText();
        }
        if (p.tabOrder >= 0) {
            byTab.at(static_cast<std::size_t>(p.tabOrder)) = widget;
        }
    }
    for (QWidget* widget : byTab) {
        if (widget) {
            if (previous) {
                QWidget::setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
}

template <std::size_t N>
void setFonts(const std::array<Placement, N>& page, const Controls& controls) {
    for (const Placement& p : page) {
        if (p.font != FontRole::Window) {
            controls(p.name)->setFont(roleFont(p.font));
        }
    }
}

} // namespace

QFont windowFont() {
    QFont font;
    font.setFamilies(windowFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void layOutForm(TForm1& form) {
    form.setBackgroundRole(QPalette::Button);
    const Controls controls(form);
    setFonts(kSpeedsPage, controls);
    setFonts(kFeedsPage, controls);

    Scale scale;
    widenFor(scale, kSpeedsPage, controls);
    widenFor(scale, kFeedsPage, controls);

    place(kSpeedsPage, controls, scale);
    place(kFeedsPage, controls, scale);

    const int width = scale.px(kClientWidth);
    const int statusHeight = scale.py(kStatusHeight);
    const int height = scale.py(kClientHeight);
    form.PageControl1->setGeometry(0, 0, width, height - statusHeight);
    form.StatusBar1->setGeometry(0, height - statusHeight, width, statusHeight);
    // A dialog frame: the window cannot be resized.
    form.setFixedSize(width, height);
}

} // namespace ui
