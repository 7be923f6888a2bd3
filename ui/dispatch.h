#pragma once

#include <functional>

namespace ui {

class ErrorReporter;

// The single place where errors that leave a handler are caught. Every handler
// that a user action starts runs through run(); an error it throws is shown
// by the reporter and the event ends there, so no exception ever travels
// back through a Qt signal or event.
class EventDispatch {
public:
    explicit EventDispatch(ErrorReporter& reporter)
        : m_reporter(&reporter) {}

    void run(const std::function<void()>& handler) const noexcept;

private:
    ErrorReporter* m_reporter;
};

// One event of a control (a change, a click, an enter) and the handler wired
// to it. A control fires it in one of two ways:
//  - fromUser(): the event started with the user or the event loop, so it is
//    the outermost handler and runs through the dispatch;
//  - direct(): the control's value was written (a spin edit's setValue), and
//    an error must travel back to the writer: another handler, which then
//    ends at its write, or the control's own user action (a step, the clamp
//    when the focus leaves), which runs under guard() and so still ends at
//    the dispatch.
class Event {
public:
    void connect(const EventDispatch& dispatch, std::function<void()> handler) {
        m_dispatch = &dispatch;
        m_handler = std::move(handler);
    }

    void direct() const {
        if (m_handler) {
            m_handler();
        }
    }

    void fromUser() const {
        guard([this] { direct(); });
    }

    // Runs any user action of the control (a spin step, a focus-out clamp)
    // that may write and so fire this event directly, under the dispatch.
    void guard(const std::function<void()>& action) const {
        if (m_dispatch) {
            m_dispatch->run(action);
        } else {
            action();
        }
    }

private:
    const EventDispatch* m_dispatch = nullptr;
    std::function<void()> m_handler;
};

} // namespace ui
