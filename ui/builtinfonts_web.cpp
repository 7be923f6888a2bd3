#include "ui/builtinfonts.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace ui {

// Debian's Liberation Sans (regular and bold) and Liberation Mono, built in
// under :/velmorin/fonts: the metrics the window is laid out with on Linux,
// so that every text fits its control as it does there. Qt's browser
// platform brings only DejaVu, wider, which stays as the fallback for
// characters these lack.
void addBuiltInFonts() {
    QDirIterator fonts(QStringLiteral(":/velmorin/fonts"));
    while (fonts.hasNext()) {
        QFontDatabase::addApplicationFont(fonts.next());
    }
}

} // namespace ui
