#include "ui/fonts.h"

#include <QFontDatabase>

#include "ui/builtinfonts.h"

namespace ui {

namespace {

// The families of a list that this machine has, in the list's order. A
// family that is not installed costs a fontconfig query for substitutes (a
// sort of every font on the machine) before Qt moves on to the next family of
// the list; leaving it out finds the same first installed family at once.
QStringList installedFamilies(const QStringList& families) {
    static const QStringList all = [] {
        addBuiltInFonts();
        return QFontDatabase::families();
    }();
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

} // namespace

const QStringList& fixedPitchFamilies() {
    static const QStringList families =
        installedFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                           QStringLiteral("DejaVu Sans Mono")});
    return families;
}

QFont windowFont() {
    QFont font;
    font.setFamilies(windowFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

} // namespace ui
