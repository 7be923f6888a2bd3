// Windows: a change of the user's regional settings reaches the window as a
// QEvent::LocaleChange. Windows announces it to every top-level window as
// WM_SETTINGCHANGE with the text "intl"; the test sends that message to a
// real window of Qt's Windows platform, as the system does.

#include <QEvent>
#include <QTest>
#include <QWidget>

#include <windows.h>

#include "ui/localesettings.h"

namespace {

// A window that counts the locale changes it is told of.
class Window : public QWidget {
public:
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LocaleChange) {
            ++changes;
        }
        QWidget::changeEvent(event);
    }
};

// Sends window the message Windows broadcasts, with text as its lParam
// (none: a null lParam, which some senders pass).
void announce(Window& window, const wchar_t* text) {
    SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_SETTINGCHANGE, 0,
                 reinterpret_cast<LPARAM>(text));
}

} // namespace

class TestLocaleChange : public QObject {
    Q_OBJECT

private slots:
    void regionalSettingsChangeReachesTheWindow() {
        Window window;
        ui::LocaleChangeNotifier notifier(window);
        announce(window, L"intl");
        QCOMPARE(window.changes, 1);
        announce(window, L"intl");
        QCOMPARE(window.changes, 2);
    }

    void otherSettingChangesDoNot() {
        Window window;
        ui::LocaleChangeNotifier notifier(window);
        announce(window, L"ImmersiveColorSet");
        announce(window, L"Environment");
        announce(window, nullptr);
        QCOMPARE(window.changes, 0);
    }

    void noticesEndWithTheNotifier() {
        Window window;
        { ui::LocaleChangeNotifier notifier(window); }
        announce(window, L"intl");
        QCOMPARE(window.changes, 0);
    }

    // The separator follows the user's setting as it is now, not as it was
    // when the program started. The setting is put back afterwards.
    void separatorFollowsTheUsersSetting() {
        wchar_t saved[LOCALE_NAME_MAX_LENGTH] = {};
        QVERIFY(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, saved,
                                LOCALE_NAME_MAX_LENGTH) > 1);
        struct Restore {
            const wchar_t* value;
            ~Restore() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, value); }
        } restore{saved};
        for (const wchar_t* separator : {L",", L"."}) {
            QVERIFY(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
            QCOMPARE(ui::systemDecimalSeparator(), QString::fromWCharArray(separator));
        }
    }
};

QTEST_MAIN(TestLocaleChange)
#include "tst_localechange.moc"
