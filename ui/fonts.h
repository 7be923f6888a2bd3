#pragma once

#include <QFont>
#include <QStringList>

namespace ui {

// The window's font: "MS Sans Serif", 11 pixels, or the first of its
// stand-ins that this machine has.
QFont windowFont();

// The fixed-pitch families the material lists ask for: "Courier New", or
// the first of its stand-ins that this machine has.
const QStringList& fixedPitchFamilies();

} // namespace ui
