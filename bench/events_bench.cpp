// Whole handler chains on the real window, offscreen, each started by the
// user event that starts it in use: a click, a key press. Every iteration is
// one event that changes something, so every iteration runs the whole chain:
//  - choosing a material (the other group cleared, spindle speeds, then the
//    feed rates through the spin edit and the high-speed field);
//  - typing one digit into the diameter (the same chain from the edit);
//  - stepping a spin edit with the arrow keys (the feed rates);
//  - toggling the unit mode (unit labels, chip load, diameter, both
//    calculations, then the sixteen material captions).
// Each is measured twice: the event's delivery alone, which runs the chain
// (and the immediate repaint of a pressed button), and the delivery with the
// repaint the chain leaves for the event loop.

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

#include "summary.h"
#include "ui/checkbox.h"
#include "ui/edit.h"
#include "ui/errorreporter.h"
#include "ui/form1.h"
#include "ui/pagecontrol.h"
#include "ui/radiogroup.h"
#include "ui/spinedit.h"

namespace bench {

namespace {

// Counts the errors instead of opening the error box: a benchmark whose
// events report an error is not measuring the chain it names.
class CountingReporter final : public ui::ErrorReporter {
public:
    void showError(const QString&) override { ++errors; }
    int errors = 0;
};

struct Window {
    CountingReporter reporter;
    ui::TForm1 form{reporter, [] { return QStringLiteral("."); }};
};

std::unique_ptr<Window>& windowSlot() {
    static std::unique_ptr<Window> window;
    return window;
}

Window& window() {
    std::unique_ptr<Window>& window = windowSlot();
    if (!window) {
        window = std::make_unique<Window>();
        window->form.show();
        if (!QTest::qWaitForWindowExposed(&window->form)) {
            qFatal("the window was not exposed");
        }
    }
    return *window;
}

// Puts the window in the state an event benchmark starts from: the page the
// event's control is on, a material chosen and the diameter at 1 inch.
ui::TForm1& prepare(ui::TabSheet* page) {
    ui::TForm1& form = window().form;
    if (form.CBMetric->isChecked()) {
        QTest::mouseClick(form.CBMetric, Qt::LeftButton);
    }
    form.PageControl1->setCurrentWidget(form.SpindleSpeeds);
    form.Edit1->setText(QStringLiteral("1"));
    if (form.RGHss->itemIndex() != 0) {
        QTest::mouseClick(form.RGHss->item(0), Qt::LeftButton);
    }
    form.PageControl1->setCurrentWidget(page);
    QCoreApplication::processEvents();
    window().reporter.errors = 0;
    return form;
}

// Runs one event per iteration; `event` gets the iteration's parity so that
// consecutive events can undo each other and every one of them is a change.
void runEvents(benchmark::State& state, bool withRepaint,
               const std::function<void(ui::TForm1&, bool)>& event, ui::TabSheet* page) {
    ui::TForm1& form = prepare(page);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        event(form, odd);
        if (withRepaint) {
            QCoreApplication::processEvents();
        } else {
            // The repaint this event left must not land in the next one's
            // measure (a button press repaints at once, and with it every
            // region still waiting).
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    QCoreApplication::processEvents();
    if (window().reporter.errors != 0) {
        state.SkipWithError("the events reported errors");
    }
}

void chooseMaterial(ui::TForm1& form, bool odd) {
    // Alternating between the groups: each choice clears the other group, so
    // every click chooses an item that is not selected.
    QTest::mouseClick(odd ? form.RGCarbide->item(0) : form.RGHss->item(0), Qt::LeftButton);
}

void typeDigit(ui::TForm1& form, bool odd) {
    // The typed digit replaces the selected text: "1" and "2" by turns.
    form.Edit1->selectAll();
    QTest::keyClick(form.Edit1, odd ? '2' : '1');
}

void stepSpinEdit(ui::TForm1& form, bool odd) {
    QTest::keyClick(form.SEcl, odd ? Qt::Key_Up : Qt::Key_Down);
}

void toggleUnits(ui::TForm1& form, bool) {
    QTest::mouseClick(form.CBMetric, Qt::LeftButton);
}

struct ChainSpec {
    const char* name;
    void (*event)(ui::TForm1&, bool);
    bool onFeedPage;
};

constexpr ChainSpec kChains[] = {
    {"choose material", chooseMaterial, false},
    {"type a digit", typeDigit, false},
    {"step a spin edit", stepSpinEdit, true},
    {"toggle units", toggleUnits, false},
};

} // namespace

void registerEventBenchmarks() {
    for (const ChainSpec& row : kChains) {
        std::string id = row.name;
        std::replace(id.begin(), id.end(), ' ', '_');
        const std::string chain = "event/" + id;
        const std::string repaint = "event+repaint/" + id;
        for (const bool withRepaint : {false, true}) {
            benchmark::RegisterBenchmark((withRepaint ? repaint : chain).c_str(),
                                         [row, withRepaint](benchmark::State& state) {
                                             ui::TForm1& form = window().form;
                                             runEvents(state, withRepaint, row.event,
                                                       row.onFeedPage ? form.FeedRates
                                                                      : form.SpindleSpeeds);
                                         })
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(kMinSeconds);
        }
        eventChains().push_back({row.name, chain, repaint});
    }
}

void closeWindow() {
    windowSlot().reset();
}

} // namespace bench
