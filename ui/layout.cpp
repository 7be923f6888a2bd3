/*
 * Places the window's controls from two tables, one per page, and stretches both by one shared
 * scale so that wider or taller fonts still fit. layOut gives the controls their fonts first,
 * measures the labels in those fonts to find the scale, then sets geometry and tab order, and last
 * fixes the window's size from the same scale. The controls must exist before it runs, since each
 * row reaches its control through a TForm1 member pointer.
 */
#include "ui/form1.h"

#include <QFontMetricsF>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/checkbox.h"
#include "ui/edit.h"
#include "ui/fonts.h"
#include "ui/formmember.h"
#include "ui/label.h"
#include "ui/pagecontrol.h"
#include "ui/radiogroup.h"
#include "ui/spinedit.h"
#include "ui/statusbar.h"

namespace ui {

namespace {

enum class FontRole { Window, FixedPitch, Heading, Bold };

// One table row. x and y count from the page's corner, as the page is the control's parent. For a
// label, width and height serve only to work out the scale, because place then fits it to its
// text. Tab numbers must be unique on a page and below its row count.
struct Placement {
    FormMember<Label, CheckBox, RadioGroup, Edit, SpinEdit> control;
    int x, y, width, height;
    FontRole font;
    int tabOrder; // -1: not in the tab order
};

// The page controls, page by page, in the window's 96-dpi units.
constexpr std::array kSpeedsPage{
    Placement{&TForm1::Label1, 16, 16, 177, 13, FontRole::Window, -1},
    Placement{&TForm1::Label2, 16, 40, 389, 13, FontRole::Window, -1},
    Placement{&TForm1::CBMetric, 312, 8, 97, 17, FontRole::Window, 5},
    Placement{&TForm1::RGHss, 3, 59, 236, 185, FontRole::FixedPitch, 0},
    Placement{&TForm1::RGCarbide, 239, 59, 236, 185, FontRole::FixedPitch, 1},
    Placement{&TForm1::Label3, 488, 72, 82, 13, FontRole::Window, -1},
    Placement{&TForm1::Edit1, 488, 88, 97, 21, FontRole::Window, 2},
    Placement{&TForm1::Label4, 488, 136, 53, 20, FontRole::Heading, -1},
    Placement{&TForm1::Label5, 488, 160, 47, 13, FontRole::Window, -1},
    Placement{&TForm1::Label6, 576, 160, 49, 13, FontRole::Window, -1},
    Placement{&TForm1::RPMLow, 488, 184, 70, 21, FontRole::Window, 3},
    Placement{&TForm1::RPMHigh, 576, 184, 70, 21, FontRole::Window, 4},
};

// The tab numbers run down the left column, 0 to 5, before Erpm and resIPMhigh in the right one,
// so row order and tab order differ here.
constexpr std::array kFeedsPage{
    Placement{&TForm1::Label7, 16, 8, 108, 13, FontRole::Window, -1},
    Placement{&TForm1::Label8, 16, 32, 118, 13, FontRole::Window, -1},
    Placement{&TForm1::Label9, 16, 56, 201, 13, FontRole::Window, -1},
    Placement{&TForm1::Label10, 16, 80, 211, 13, FontRole::Window, -1},
    Placement{&TForm1::Label11, 16, 120, 186, 13, FontRole::Bold, -1},
    Placement{&TForm1::Label12, 16, 144, 173, 13, FontRole::Bold, -1},
    Placement{&TForm1::Label13, 16, 168, 146, 13, FontRole::Bold, -1},
    Placement{&TForm1::Label14, 304, 13, 20, 13, FontRole::Window, -1},
    Placement{&TForm1::Label15, 384, 13, 22, 13, FontRole::Window, -1},
    Placement{&TForm1::SErpm, 288, 29, 73, 22, FontRole::Window, 0},
    Placement{&TForm1::Erpm, 376, 29, 73, 21, FontRole::Window, 6},
    Placement{&TForm1::SEcl, 288, 53, 73, 22, FontRole::Window, 1},
    Placement{&TForm1::Label16, 384, 69, 135, 13, FontRole::Window, -1},
    Placement{&TForm1::SEtn, 288, 77, 73, 22, FontRole::Window, 2},
    Placement{&TForm1::Label17, 384, 85, 163, 13, FontRole::Window, -1},
    Placement{&TForm1::resIPM, 288, 117, 81, 21, FontRole::Window, 3},
    Placement{&TForm1::resIPMhigh, 376, 117, 81, 21, FontRole::Window, 7},
    Placement{&TForm1::resTPR, 288, 141, 81, 21, FontRole::Window, 4},
    Placement{&TForm1::Label18, 384, 149, 26, 13, FontRole::Window, -1},
    Placement{&TForm1::resTPI, 288, 165, 81, 21, FontRole::Window, 5},
    Placement{&TForm1::Label19, 384, 173, 26, 13, FontRole::Window, -1},
};

constexpr int kClientWidth = 654;
// Includes the status bar: at scale 1 the tabs get 303 - 19 = 284.
constexpr int kClientHeight = 303;
constexpr int kStatusHeight = 19;

// Starts from windowFont(), so a role changes only what it sets: FixedPitch keeps the 11 pixels,
// and Bold keeps both family and size.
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

// The row's control where it is a label, else null.
const Label* labelOf(const TForm1& form, const Placement& p) {
    const auto* label = std::get_if<Label * TForm1::*>(&p.control);
    return label ? form.*(*label) : nullptr;
}

struct Scale {
    qreal x = 1;
    qreal y = 1;
    int px(int v) const { return static_cast<int>(std::lround(v * x)); }
    int py(int v) const { return static_cast<int>(std::lround(v * y)); }
};

// How much wider and taller this machine's fonts set the labels than the
// widths the layout was drawn for; never less than 1.
template <std::size_t N>
void widenFor(Scale& scale, const std::array<Placement, N>& page, const TForm1& form) {
    for (const Placement& p : page) {
        const Label* label = labelOf(form, p);
        if (!label) {
            continue;
        }
        // The cast keeps the fraction: Label3 measured at 123 against its 82 gives 1.5, where
        // whole numbers would give 1. The largest ratio wins for both pages, so at 1.5 Edit1 moves
        // from 488 to 732.
        scale.x = std::max(scale.x, static_cast<qreal>(label->textSize().width()) / p.width);
        scale.y = std::max(scale.y, QFontMetricsF(label->font()).height() / p.height);
    }
}

template <std::size_t N>
void place(const std::array<Placement, N>& page, const TForm1& form, const Scale& scale) {
    QWidget* previous = nullptr;
    std::array<QWidget*, N> byTab{};
    for (const Placement& p : page) {
        QWidget* widget = controlOf(form, p.control);
        widget->setGeometry(scale.px(p.x), scale.py(p.y), scale.px(p.width), scale.py(p.height));
        if (auto* label = qobject_cast<Label*>(widget)) {
            // Labels size themselves to their text, as their text may grow.
            label->fitToText();
        }
        if (p.tabOrder >= 0) {
            // Slots collect the controls by tab number, whatever their row. at() throws for a
            // number past the table's end, and a repeated number would replace the earlier
            // control.
            byTab.at(static_cast<std::size_t>(p.tabOrder)) = widget;
        }
    }
    for (QWidget* widget : byTab) {
        if (widget) {
            if (previous) {
                // Links each control to the one before it, skipping empty slots; the speeds page
                // runs RGHss, RGCarbide, Edit1, RPMLow, RPMHigh, CBMetric.
                QWidget::setTabOrder(previous, widget);
            }
            previous = widget;
        }
    }
}

template <std::size_t N> void setFonts(const std::array<Placement, N>& page, const TForm1& form) {
    for (const Placement& p : page) {
        // Window rows need no call, as they inherit the font the constructor set on the form.
        if (p.font != FontRole::Window) {
            controlOf(form, p.control)->setFont(roleFont(p.font));
        }
    }
}

} // namespace

void TForm1::layOut() {
    setBackgroundRole(QPalette::Button);
    setFonts(kSpeedsPage, *this);
    setFonts(kFeedsPage, *this);

    Scale scale;
    widenFor(scale, kSpeedsPage, *this);
    widenFor(scale, kFeedsPage, *this);

    place(kSpeedsPage, *this, scale);
    place(kFeedsPage, *this, scale);

    const int width = scale.px(kClientWidth);
    const int statusHeight = scale.py(kStatusHeight);
    const int height = scale.py(kClientHeight);
    // The tabs take what the status bar leaves instead of a rounded height of their own, so no gap
    // opens between the two: at a y scale of 1.5, 455 - 29 = 426.
    PageControl1->setGeometry(0, 0, width, height - statusHeight);
    StatusBar1->setGeometry(0, height - statusHeight, width, statusHeight);
    // A dialog frame: the window cannot be resized.
    setFixedSize(width, height);
}

} // namespace ui
