#include "app/display.h"

#include <QByteArray>
#include <QLibraryInfo>
#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QVersionNumber>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>
#include <wayland-client.h>

namespace app {

namespace {

constexpr const char* kBufferIntegration = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
// The integration the program asks for: none, so that Qt loads no OpenGL
// for a window it draws with its raster engine.
constexpr QLatin1StringView kNoBufferIntegration("none");

// Whether Qt's -platform option is among the arguments; Qt takes it with
// one dash or two, followed by the platform's name.
bool platformArgument(int argc, const char* const argv[]) {
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view option = argv[i];
        if (option.starts_with("--")) {
            option.remove_prefix(1);
        }
        if (option == "-platform") {
            return true;
        }
    }
    return false;
}

// One message of Qt's, kept with what its context points to.
struct Message {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// Qt gives the reasons a platform did not start as warnings of its
// platform plugins, under qt.qpa (could not connect to display :1, Could not
// find the Qt platform plugin "wayland"), and as the warning or critical
// message of a failed system call, which has no category at all (Failed to
// create wl_display (Connection refused)). Its other warnings at start,
// under the default category (the locale is not UTF-8, XDG_RUNTIME_DIR is
// not set), say nothing of the display; its summaries that a plugin was
// there but did not load are mere information.
bool isReason(const Message& message) {
    return (message.type == QtWarningMsg || message.type == QtCriticalMsg) &&
           (message.category.isNull() || message.category.startsWith("qt.qpa"));
}

// The displays the environment names, as the user would write them.
QString namedDisplays() {
    QStringList names;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (const QString value = qEnvironmentVariable(variable); !value.isEmpty()) {
            names.append(QLatin1StringView(variable) + u'=' + value);
        }
    }
    return names.join(QLatin1StringView(" and "));
}

// Whether the compositor WAYLAND_DISPLAY names draws the frames of windows
// itself: it offers server-side decorations (zxdg_decoration_manager_v1:
// sway, labwc, KDE's; not GNOME's or weston), which Qt then asks for. Asked
// on a connection of its own, before Qt makes its own; where none can be
// made, Qt finds out why.
bool compositorDrawsFrames() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return false;
    }
    static constexpr wl_registry_listener listener{
        .global =
            [](void* offered, wl_registry* /*registry*/, std::uint32_t /*name*/,
               const char* interface, std::uint32_t /*version*/) {
                if (std::string_view(interface) == "zxdg_decoration_manager_v1") {
                    *static_cast<bool*>(offered) = true;
                }
            },
        .global_remove = [](void* /*offered*/, wl_registry* /*registry*/,
                            std::uint32_t /*name*/) {},
    };
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}

} // namespace

// What the watch keeps. Qt's message handler is a plain function: the one
// watch in force is reached through `current`, set only while it lives.
struct PlatformStartWatch::State {
    std::string program;
    QtMessageHandler previous = nullptr;
    std::mutex mutex;
    bool started = false;
    // Whether the program asked Qt for no client-buffer integration itself.
    bool leanWayland = false;
    std::vector<Message> held;

    static State* current;

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    [[noreturn]] void fail();
    bool dropped(const Message& message) const;
    void pass(const Message& message) const;
};

PlatformStartWatch::State* PlatformStartWatch::State::current = nullptr;

// Qt's warnings that it loaded no client-buffer integration, when the
// program asked for none: "Failed to load client buffer integration:
// \"none\"" and the list of those it has.
bool PlatformStartWatch::State::dropped(const Message& message) const {
    return leanWayland && message.category == QByteArrayView("qt.qpa.wayland") &&
           (message.text.startsWith(
                QLatin1StringView("Failed to load client buffer integration")) ||
            message.text.startsWith(QLatin1StringView("Available client buffer integrations")));
}

void PlatformStartWatch::State::pass(const Message& message) const {
    const QMessageLogContext context(
        message.file.isNull() ? nullptr : message.file.constData(), message.line,
        message.function.isNull() ? nullptr : message.function.constData(),
        message.category.isNull() ? nullptr : message.category.constData());
    previous(message.type, context, message.text);
}

void PlatformStartWatch::State::handle(QtMsgType type, const QMessageLogContext& context,
                                       const QString& text) {
    State& state = *current;
    const Message message{type,
                          QByteArray(context.file),
                          context.line,
                          QByteArray(context.function),
                          QByteArray(context.category),
                          text};
    std::unique_lock lock(state.mutex);
    if (!state.started) {
        if (type == QtFatalMsg) {
            state.fail();
        }
        state.held.push_back(message);
        return;
    }
    lock.unlock();
    if (!state.dropped(message)) {
        state.pass(message);
    }
}

// Qt could start no platform: one line with the reasons it gave, status 1.
// Nothing is unwound: the application object is half made, and Qt would
// abort here.
void PlatformStartWatch::State::fail() {
    QStringList reasons;
    for (const Message& message : held) {
        const QString reason = message.text.simplified();
        if (isReason(message) && !reasons.contains(reason)) {
            reasons.append(reason);
        }
    }
    if (reasons.isEmpty()) {
        reasons.append(QStringLiteral("no Qt platform plugin could be started"));
    }
    QString line = QString::fromStdString(program) + QStringLiteral(": cannot open the window");
    if (const QString displays = namedDisplays(); !displays.isEmpty()) {
        line += QStringLiteral(" on ") + displays;
    }
    line += QStringLiteral(": ") + reasons.join(QStringLiteral("; ")) + u'\n';
    std::fflush(stdout);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

bool askForNoBufferIntegration() {
    // Qt 6.8 brings the integration up only for a window that draws with
    // OpenGL, which this one never does. Qt 6.4 brings it up for every
    // window, and draws a window's frame only through it: without one the
    // window would have no frame where the compositor leaves it to the
    // program (GNOME, weston). There the program asks for none only where
    // the compositor draws the frames.
    if (qEnvironmentVariableIsSet(kBufferIntegration) ||
        QLibraryInfo::version() >= QVersionNumber(6, 8) ||
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !compositorDrawsFrames()) {
        return false;
    }
    qputenv(kBufferIntegration, QByteArray(kNoBufferIntegration.data()));
    return true;
}

PlatformStartWatch::PlatformStartWatch(std::string program, bool noBufferIntegration)
    : state_(std::make_unique<State>()) {
    state_->program = std::move(program);
    state_->leanWayland = noBufferIntegration;
    State::current = state_.get();
    state_->previous = qInstallMessageHandler(&State::handle);
}

PlatformStartWatch::~PlatformStartWatch() {
    platformStarted();
    qInstallMessageHandler(state_->previous);
    State::current = nullptr;
}

void PlatformStartWatch::platformStarted() {
    std::vector<Message> held;
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->started) {
            return;
        }
        state_->started = true;
        held.swap(state_->held);
    }
    for (const Message& message : held) {
        if (!state_->dropped(message)) {
            state_->pass(message);
        }
    }
}

std::optional<std::string> missingDisplay(int argc, const char* const argv[]) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || platformArgument(argc, argv) ||
        !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return std::nullopt;
    }
    return "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

const char* commandLinePlatform() {
    return "offscreen";
}

} // namespace app
