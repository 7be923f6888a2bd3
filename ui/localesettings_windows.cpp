#include "ui/localesettings.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QWidget>

#include <cwchar>
#include <iterator>

#include <windows.h>

namespace ui {

QString systemDecimalSeparator() {
    // Read from the user's settings each time: Qt keeps the locale it found
    // at start, which goes stale when the user picks another region.
    wchar_t separator[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                       static_cast<int>(std::size(separator)));
    if (length <= 1) {
        return QLocale::system().decimalPoint();
    }
    return QString::fromWCharArray(separator, length - 1);
}

// Watches the messages Qt's Windows platform hands to native event filters:
// Windows sends every top-level window WM_SETTINGCHANGE with the text "intl"
// when the user's regional settings change.
class LocaleChangeNotifier::Watch : public QAbstractNativeEventFilter {
public:
    explicit Watch(QWidget& window)
        : m_window(window) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // QAbstractNativeEventFilter's destructor takes the filter off again.

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG") {
            const auto* msg = static_cast<const MSG*>(message);
            if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
                std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0) {
                QEvent change(QEvent::LocaleChange);
                QCoreApplication::sendEvent(&m_window, &change);
            }
        }
        // Qt goes on with the message as usual.
        return false;
    }

private:
    QWidget& m_window;
};

LocaleChangeNotifier::LocaleChangeNotifier(QWidget& window)
    : m_watch(std::make_unique<Watch>(window)) {}

LocaleChangeNotifier::~LocaleChangeNotifier() = default;

} // namespace ui
