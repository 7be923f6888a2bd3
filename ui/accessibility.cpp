#include "ui/accessibility.h"

#include <array>

#include "ui/form1.h"
#include "ui/label.h"

namespace ui {

namespace {

struct FieldDescription {
    const char* field;
    const char* label;  // the label whose text names the field
    const char* column; // "Low" or "High" where the field sits in a column
    const char* toolTip;
};

constexpr std::array kFields{
    FieldDescription{"Edit1", "Label3", nullptr,
                     "Diameter of the milling cutter, or of the work piece in the lathe: inches, "
                     "or millimetres in metric mode"},
    FieldDescription{"RPMLow", "Label5", nullptr, "Low spindle speed, revolutions per minute"},
    FieldDescription{"RPMHigh", "Label6", nullptr, "High spindle speed, revolutions per minute"},
    FieldDescription{"SErpm", "Label8", "Low",
                     "Low spindle speed, revolutions per minute; set when a material is chosen"},
    FieldDescription{"Erpm", "Label8", "High",
                     "High spindle speed, revolutions per minute; set when a material is chosen"},
    FieldDescription{"SEcl", "Label9", nullptr,
                     "Chip load per tooth: thousandths of an inch, or hundredths of a millimetre "
                     "in metric mode"},
    FieldDescription{"SEtn", "Label10", nullptr, "Number of teeth on the cutter; 1 for the lathe"},
    FieldDescription{"resIPM", "Label11", "Low",
                     "Feed at the low speed: inches per minute, or millimetres per minute in "
                     "metric mode"},
    FieldDescription{"resIPMhigh", "Label11", "High",
                     "Feed at the high speed: inches per minute, or millimetres per minute in "
                     "metric mode"},
    FieldDescription{"resTPR", "Label12", nullptr,
                     "Feed per revolution: inches, or millimetres in metric mode"},
    FieldDescription{"resTPI", "Label13", nullptr,
                     "Equivalent turns per inch of a thread with this feed, in both unit modes"},
};

constexpr const char* kCaptionsToolTip =
    "Cutting speed ranges in surface feet per minute; in metric mode the same speeds × 25.4 "
    "(not metres per minute), so that divided into 4 × a diameter in millimetres they give the "
    "spindle speed";

QString fieldName(const QString& label, const char* column) {
    return column ? QStringLiteral("%1 (%2)").arg(label, QString::fromUtf8(column)) : label;
}

} // namespace

void describeControls(TForm1& form) {
    for (const FieldDescription& d : kFields) {
        auto* field = form.findChild<QWidget*>(QString::fromUtf8(d.field));
        auto* label = form.findChild<Label*>(QString::fromUtf8(d.label));
        field->setAccessibleName(fieldName(label->text(), d.column));
        field->setToolTip(QString::fromUtf8(d.toolTip));
        QObject::connect(label, &Label::captionChanged, field,
                         [field, column = d.column](const QString& text) {
                             field->setAccessibleName(fieldName(text, column));
                         });
    }
    for (const char* group : {"RGHss", "RGCarbide"}) {
        form.findChild<QWidget*>(QString::fromUtf8(group))
            ->setToolTip(QString::fromUtf8(kCaptionsToolTip));
    }
}

} // namespace ui
