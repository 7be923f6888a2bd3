#pragma once

// The user's locale settings as the system keeps them: the decimal separator
// and the news that it changed. One implementation per system, chosen by the
// build:
//  - Linux (localesettings_qt.cpp): Qt's system locale, and the
//    QEvent::LocaleChange Qt itself sends;
//  - Windows (localesettings_windows.cpp): the user's regional settings, read
//    with GetLocaleInfoEx, and the WM_SETTINGCHANGE "intl" that Windows
//    broadcasts when they change, which Qt 6.4's Windows platform neither
//    acts on nor passes on as a QEvent::LocaleChange.

#include <QString>

#include <memory>

class QWidget;

namespace ui {

// The decimal separator of the user's locale, as the system's settings give
// it at this moment.
QString systemDecimalSeparator();

// While it lives, sends window a QEvent::LocaleChange whenever the system
// announces a change of the user's locale settings and the toolkit does not
// send one itself.
class LocaleChangeNotifier {
public:
    explicit LocaleChangeNotifier(QWidget& window);
    ~LocaleChangeNotifier();
    LocaleChangeNotifier(const LocaleChangeNotifier&) = delete;
    LocaleChangeNotifier& operator=(const LocaleChangeNotifier&) = delete;

private:
    class Watch;
    std::unique_ptr<Watch> m_watch;
};

} // namespace ui
