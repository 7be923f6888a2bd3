/*
 * Reads this process's memory and processor time from the kernel, and has the kernel signal a
 * worker when its parent ends.
 */
#include <QFile>
#include <QList>
#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "process.h"

namespace session::process {

std::uint64_t residentKib() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // The second field counts resident pages: 2560 pages of 4096 bytes make 10240 KiB.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    const long page = ::sysconf(_SC_PAGESIZE);
    return fields.size() > 1 && page > 0
               ? fields[1].toULongLong() * static_cast<std::uint64_t>(page) / 1024
               : 0;
}

double processorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Linux ties each worker by itself: the kernel signals it when its parent ends.
struct Workers::Tie {};

Workers::Workers() = default;
// Defined here, where Tie is complete, as unique_ptr needs to delete it.
Workers::~Workers() = default;

void Workers::prepare(QProcess& worker) {
    // Runs in the child between fork and exec, so it has to be set before the start.
    worker.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

void Workers::started(QProcess&) {}

} // namespace session::process
