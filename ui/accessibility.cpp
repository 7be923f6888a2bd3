/*
 * Walks a constant table that ties each field to its label, column and tooltip, and applies it to
 * a live form. The table holds member pointers, not widgets, so they are resolved when
 * describeControls() runs; the fields and labels must exist by then. From there on, captionChanged
 * carries a label's new text to its field. A second call would connect every pair again.
 */
#include "ui/form1.h"

#include <array>

#include "ui/edit.h"
#include "ui/formmember.h"
#include "ui/label.h"
#include "ui/radiogroup.h"
#include "ui/spinedit.h"

namespace ui {

namespace {

struct FieldDescription {
    FormMember<Edit, SpinEdit> field;
    Label* TForm1::*label; // the label whose text names the field
    // Null where the label names one field alone; the name is then the label's text unchanged.
    const char* column;    // "Low" or "High" where the field sits in a column
    const char* toolTip;
};

// Two fields may share a label, as SErpm and Erpm share Label8; the column must then differ, or
// both would be announced alike.
constexpr std::array kFields{
    FieldDescription{&TForm1::Edit1, &TForm1::Label3, nullptr,
                     "Diameter of the milling cutter, or of the work piece in the lathe: inches, "
                     "or millimetres in metric mode"},
    FieldDescription{&TForm1::RPMLow, &TForm1::Label5, nullptr,
                     "Low spindle speed, revolutions per minute"},
    FieldDescription{&TForm1::RPMHigh, &TForm1::Label6, nullptr,
                     "High spindle speed, revolutions per minute"},
    FieldDescription{&TForm1::SErpm, &TForm1::Label8, "Low",
                     "Low spindle speed, revolutions per minute; set when a material is chosen"},
    FieldDescription{&TForm1::Erpm, &TForm1::Label8, "High",
                     "High spindle speed, revolutions per minute; set when a material is chosen"},
    FieldDescription{&TForm1::SEcl, &TForm1::Label9, nullptr,
                     "Chip load per tooth: thousandths of an inch, or hundredths of a millimetre "
                     "in metric mode"},
    FieldDescription{&TForm1::SEtn, &TForm1::Label10, nullptr,
                     "Number of teeth on the cutter; 1 for the lathe"},
    FieldDescription{&TForm1::resIPM, &TForm1::Label11, "Low",
                     "Feed at the low speed: inches per minute, or millimetres per minute in "
                     "metric mode"},
    FieldDescription{&TForm1::resIPMhigh, &TForm1::Label11, "High",
                     "Feed at the high speed: inches per minute, or millimetres per minute in "
                     "metric mode"},
    FieldDescription{&TForm1::resTPR, &TForm1::Label12, nullptr,
                     "Feed per revolution: inches, or millimetres in metric mode"},
    FieldDescription{&TForm1::resTPI, &TForm1::Label13, nullptr,
                     "Equivalent turns per inch of a thread with this feed, in both unit modes"},
};

// The factor cancels against the diameter's: 100 surface feet per minute reads 2540, and 2540 /
// 25.4 mm equals 100 / 1 inch.
constexpr const char* kCaptionsToolTip =
    "Cutting speed ranges in surface feet per minute; in metric mode the same speeds × 25.4 "
    "(not metres per minute), so that divided into 4 × a diameter in millimetres they give the "
    "spindle speed";

// The two-argument arg() fills both places in one pass, so a percent sign in the label's text is
// not taken for a place marker.
QString fieldName(const QString& label, const char* column) {
    return column ? QStringLiteral("%1 (%2)").arg(label, QString::fromUtf8(column)) : label;
}

} // namespace

void TForm1::describeControls() {
    for (const FieldDescription& d : kFields) {
        QWidget* const field = controlOf(*this, d.field);
        Label* const label = this->*d.label;
        field->setAccessibleName(fieldName(label->text(), d.column));
        field->setToolTip(QString::fromUtf8(d.toolTip));
        // With the field as context, the connection ends when the field is destroyed, so the
        // captured pointer cannot dangle. The tooltip needs no such update, as its text covers
        // both unit modes.
        QObject::connect(label, &Label::captionChanged, field,
                         [field, column = d.column](const QString& text) {
                             field->setAccessibleName(fieldName(text, column));
                         });
    }
    for (RadioGroup* TForm1::*group : {&TForm1::RGHss, &TForm1::RGCarbide}) {
        (this->*group)->setToolTip(QString::fromUtf8(kCaptionsToolTip));
    }
}

} // namespace ui
