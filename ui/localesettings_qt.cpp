#include "ui/localesettings.h"

#include <QLocale>

namespace ui {

QString systemDecimalSeparator() {
    return QLocale::system().decimalPoint();
}

// Qt sends every widget the QEvent::LocaleChange itself: nothing to watch.
class LocaleChangeNotifier::Watch {};

LocaleChangeNotifier::LocaleChangeNotifier(QWidget&) {}

LocaleChangeNotifier::~LocaleChangeNotifier() = default;

} // namespace ui
