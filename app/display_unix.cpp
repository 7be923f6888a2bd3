#include "app/display.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace app {

namespace {

// A platform of Qt's: its name, as its plugins list it, and the file Qt's
// own plugin for it has on this system.
struct Platform {
    QLatin1StringView name;
    QLatin1StringView file;
};
constexpr Platform kWayland{QLatin1StringView("wayland"),
                            QLatin1StringView("libqwayland-generic.so")};
constexpr Platform kX11{QLatin1StringView("xcb"), QLatin1StringView("libqxcb.so")};

// The folders Qt looks for its platform plugins in, as it does: the one of
// -platformpluginpath and of QT_QPA_PLATFORM_PLUGIN_PATH, then "platforms"
// in each library path (QT_PLUGIN_PATH's folders, Qt's own plugin folder).
// Asked before the application object exists, Qt computes its library paths
// without it, and computes them again when it is made.
QStringList platformPluginFolders(const DisplayOptions& options) {
    QStringList folders;
    if (!options.platformPluginPath.empty()) {
        folders.append(QFile::decodeName(options.platformPluginPath.c_str()));
    }
    if (const QString folder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
        !folder.isEmpty()) {
        folders.append(folder);
    }
    for (const QString& path : QCoreApplication::libraryPaths()) {
        folders.append(path + QStringLiteral("/platforms"));
    }
    return folders;
}

// Whether the metadata is that of a platform plugin for `platform`. The
// interface's name ends in a version, which a later Qt may raise.
bool isPlatformPlugin(const QJsonObject& metaData, QLatin1StringView platform) {
    if (!metaData.value(QLatin1StringView("IID"))
             .toString()
             .startsWith(
                 QLatin1StringView("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface"))) {
        return false;
    }
    const QJsonArray keys = metaData.value(QLatin1StringView("MetaData"))
                                .toObject()
                                .value(QLatin1StringView("Keys"))
                                .toArray();
    return std::any_of(keys.begin(), keys.end(), [platform](const QJsonValue& key) {
        return key.toString().compare(platform, Qt::CaseInsensitive) == 0;
    });
}

// Whether Qt has a plugin for `platform`: built into the program, or in one
// of the folders. Qt's own file for it is looked for first, which costs
// next to nothing at start; then, as Qt does to choose a plugin, the
// metadata of every plugin in the folders is read, and none is loaded.
bool hasPlatformPlugin(const QStringList& folders, const Platform& platform) {
    if (std::any_of(folders.begin(), folders.end(), [&platform](const QString& folder) {
            return QFileInfo(QDir(folder), platform.file).isFile();
        })) {
        return true;
    }
    const QList<QStaticPlugin> builtIn = QPluginLoader::staticPlugins();
    if (std::any_of(builtIn.begin(), builtIn.end(), [&platform](const QStaticPlugin& plugin) {
            return isPlatformPlugin(plugin.metaData(), platform.name);
        })) {
        return true;
    }
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files)) {
            if (QLibrary::isLibrary(name) &&
                isPlatformPlugin(QPluginLoader(dir.filePath(name)).metaData(), platform.name)) {
                return true;
            }
        }
    }
    return false;
}

// Why no Wayland compositor answers where WAYLAND_DISPLAY points, or nothing
// where one does. As in Wayland's client library, an absolute path is the
// socket itself and any other name a socket in XDG_RUNTIME_DIR.
std::optional<std::string> unreachableCompositor(const QString& name) {
    QString path = name;
    if (!QDir::isAbsolutePath(name)) {
        const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtimeFolder.isEmpty()) {
            return "WAYLAND_DISPLAY names the socket " + name.toStdString() +
                   ", but XDG_RUNTIME_DIR, its folder, is not set";
        }
        path = runtimeFolder + u'/' + name;
    }
    const QByteArray file = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    int error = ENAMETOOLONG;
    if (file.size() < static_cast<qsizetype>(sizeof address.sun_path)) {
        std::memcpy(address.sun_path, file.constData(), static_cast<std::size_t>(file.size()));
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (socket < 0) {
            // Nothing to tell: Qt finds out.
            return std::nullopt;
        }
        error = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                    ? 0
                    : errno;
        ::close(socket);
    }
    // A compositor whose queue of new clients is full is there all the same.
    if (error == 0 || error == EAGAIN || error == EINPROGRESS) {
        return std::nullopt;
    }
    return "no Wayland compositor answers on WAYLAND_DISPLAY's socket " + path.toStdString() +
           " (" + std::generic_category().message(error) + ")";
}

} // namespace

std::optional<std::string> missingDisplay(const DisplayOptions& options) {
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (wayland.isEmpty() && !x11) {
        return "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    // Qt tries Wayland first where WAYLAND_DISPLAY is set, then X11 where an
    // X display is named: either is enough. Where neither is, the line says
    // what each display named lacks.
    const QStringList folders = platformPluginFolders(options);
    std::vector<std::string> missing;
    if (!wayland.isEmpty()) {
        const std::optional<std::string> unreachable = unreachableCompositor(wayland);
        const bool plugin = hasPlatformPlugin(folders, kWayland);
        if (!unreachable && plugin) {
            return std::nullopt;
        }
        if (unreachable) {
            missing.push_back(*unreachable);
        }
        if (!plugin) {
            missing.emplace_back(
                x11 ? "Qt's Wayland platform plugin is not installed (install qt6-wayland)"
                    : "Qt's Wayland platform plugin is not installed (install "
                      "qt6-wayland, or where an X server runs, start with DISPLAY "
                      "set and QT_QPA_PLATFORM=xcb)");
        }
    }
    if (x11) {
        if (hasPlatformPlugin(folders, kX11)) {
            return std::nullopt;
        }
        missing.emplace_back("Qt's X11 platform plugin is not installed (install libqt6gui6)");
    }
    std::string why = "cannot open the window: ";
    for (std::size_t i = 0; i < missing.size(); ++i) {
        why += (i == 0 ? "" : "; ") + missing[i];
    }
    return why;
}

} // namespace app
