#pragma once

// Velmorin's one window.
//  - calc/ holds the number rules and machining calculations; nothing there knows Qt.
//  - ui/ holds the controls (Edit, SpinEdit, RadioGroup, ...) that give handlers their events.
//  - TForm1 owns the controls and the handlers; every result is recomputed from the controls.
//  - A control's write runs its change handler before returning, so handlers chain through writes.
//  - Errors leaving a handler are caught by EventDispatch and shown through an ErrorReporter.

#include <QWidget>
#include <functional>

#include "calc/numbers.h"
#include "ui/dispatch.h"
#include "ui/localesettings.h"

namespace ui {

class CheckBox;
class Edit;
class ErrorReporter;
class Label;
class PageControl;
class RadioGroup;
class SpinEdit;
class StatusBar;
class TabSheet;

// Reads the decimal separator of the user's locale.
using DecimalSeparatorSource = std::function<QString()>;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    static const QString kTitle;
    static const QString kCreditNotice;

    explicit TForm1(ErrorReporter& reporter,
                    DecimalSeparatorSource decimalSeparator = systemDecimalSeparator,
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls, owned by the window for its whole life.
    PageControl* PageControl1;
    StatusBar* StatusBar1;
    TabSheet* SpindleSpeeds;
    TabSheet* FeedRates;
    Label* Label1;
    Label* Label2;
    RadioGroup* RGHss;
    RadioGroup* RGCarbide;
    Label* Label3;
    Label* Label4;
    Label* Label5;
    Label* Label6;
    Edit* RPMLow;
    Edit* RPMHigh;
    Edit* Edit1;
    Label* Label7;
    Label* Label8;
    Label* Label9;
    Label* Label10;
    Label* Label11;
    Label* Label12;
    SpinEdit* SErpm;
    SpinEdit* SEcl;
    SpinEdit* SEtn;
    Edit* resIPM;
    Edit* resTPR;
    Label* Label13;
    Edit* resTPI;
    Edit* Erpm;
    Edit* resIPMhigh;
    Label* Label14;
    Label* Label15;
    Label* Label16;
    Label* Label17;
    Label* Label18;
    Label* Label19;
    CheckBox* CBMetric;

    // Event handlers.
    void RGHssClick();
    void RGCarbideClick();
    void MaskEdit1Change();
    void Edit1KeyPress(QChar& key);
    void SErpmChange();
    void StatusBar1Click();
    void CBMetricClick();
    void RadioDisplay();
    void FormCreate();

    const calc::NumberFormat& numberFormat() const { return m_format; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    // Places the controls: sizes, positions, fonts and tab order, laid out
    // at 96 dpi for the classic 8-point dialog font and stretched where the
    // fonts found on this machine are wider or taller, so no text is
    // clipped (ui/layout.cpp).
    void layOut();
    // Names every input and result field after the text a sighted user
    // reads for it (its label, and the column for the two speed columns), so
    // a screen reader announces the same; the names follow the labels when
    // the unit mode rewrites them. Adds tooltips that explain the units
    // without changing any visible text (ui/accessibility.cpp).
    void describeControls();
    void wireEvents();
    void readLocale();
    bool isMetric() const;
    void showSpeeds(float lowSpeed, float highSpeed, float diameter);

    EventDispatch m_dispatch;
    DecimalSeparatorSource m_decimalSeparator;
    calc::NumberFormat m_format;
    // Turns the system's news of changed locale settings into the
    // QEvent::LocaleChange that changeEvent reads the separator again on.
    LocaleChangeNotifier m_localeNotifier{*this};
};

} // namespace ui
