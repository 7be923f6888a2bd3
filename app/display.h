#pragma once

#include <memory>
#include <optional>
#include <string>

namespace app {

// Why the window cannot open, where the environment alone shows it before
// Qt starts: no display is named at all (neither DISPLAY nor
// WAYLAND_DISPLAY: a terminal over ssh, a build machine) and no platform is
// chosen (QT_QPA_PLATFORM, or Qt's -platform option among the arguments).
// Nothing where a display is named: whether it can be used is Qt's to find
// out, watched by PlatformStartWatch. On Windows the window system is always
// there, and in the browser the page is the screen: there this is always
// nothing.
std::optional<std::string> missingDisplay(int argc, const char* const argv[]);

// The platform the command line is answered on, in an application object
// made for that alone: one that needs no display, so that --help and
// --version answer anywhere (Qt's offscreen platform). On Windows a null
// pointer, for Qt's own choice: the program ships Windows' platform only,
// which is always there (the browser's page passes no arguments).
const char* commandLinePlatform();

// On Wayland the window is drawn with Qt's raster engine into shared
// memory, and needs no OpenGL. Qt 6.8 loads none for it. Qt 6.4 brings up
// its OpenGL client-buffer integration (EGL, and the system's OpenGL driver:
// Mesa, with LLVM) for every window, and draws the window's frame only
// through it. Under Qt before 6.8 the program therefore asks Qt for none
// (QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none) where the compositor draws the
// frames itself (it offers server-side decorations: sway, labwc, KDE's), and
// leaves Qt's default where it does not (GNOME, weston), or the window would
// have no frame. A value the user set is left as it is. Returns whether the
// program set it. Called before Qt starts; on Windows and in the browser
// nothing is set.
bool askForNoBufferIntegration();

// Qt's start of its platform, watched while this object lives: made before
// the application object, and kept for the whole run.
//
// Until platformStarted(), Qt's messages are held back. Where Qt can start
// none of its platform plugins it ends in a fatal message ("no Qt platform
// plugin could be initialized", and an abort): the watch prints instead one
// line, after the program's name, that names the displays the environment
// names and the reasons Qt gave in its qt.qpa messages (could not connect
// to display :99, Failed to create wl_display (Connection refused), Could
// not find the Qt platform plugin "wayland"), and ends the program with
// status 1. Lines a system library writes by itself (libX11's
// "Authorization required, ...") stay on standard error before it. Where the
// platform starts, the held messages are handed on as Qt would have given
// them. Where the program asked for no client-buffer integration
// (`noBufferIntegration`), Qt's two warnings that it loaded none are the
// only messages dropped.
//
// On Windows and in the browser nothing is watched (display_always.cpp): on
// Windows Qt's own box for a missing plugin is what the platform expects, and
// reinstalling the program does mend it.
class PlatformStartWatch {
public:
    PlatformStartWatch(std::string program, bool noBufferIntegration);
    ~PlatformStartWatch();
    PlatformStartWatch(const PlatformStartWatch&) = delete;
    PlatformStartWatch& operator=(const PlatformStartWatch&) = delete;

    // The application object exists: the held messages are handed on, and
    // from now on every message but the two above passes at once (Qt gives
    // them when it first needs the integration, as the window is shown).
    void platformStarted();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace app
