#include <QProcess>

#include <windows.h>

// After windows.h, whose types it uses.
#include <psapi.h>

#include "process.h"

namespace session::process {

std::uint64_t residentKib() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) {
        return 0;
    }
    return counters.WorkingSetSize / 1024;
}

double processorSeconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        return 0;
    }
    // FILETIME counts 100 ns steps.
    const auto seconds = [](const FILETIME& t) {
        return static_cast<double>((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// A job object that ends every process in it when its last handle closes,
// which the system does when this process ends, however it ends.
struct Workers::Tie {
    HANDLE job = nullptr;
};

Workers::Workers()
    : m_tie(std::make_unique<Tie>()) {
    m_tie->job = ::CreateJobObjectW(nullptr, nullptr);
    if (m_tie->job != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        ::SetInformationJobObject(m_tie->job, JobObjectExtendedLimitInformation, &limits,
                                  sizeof limits);
    }
}

Workers::~Workers() {
    if (m_tie->job != nullptr) {
        ::CloseHandle(m_tie->job);
    }
}

void Workers::prepare(QProcess&) {}

void Workers::started(QProcess& worker) {
    // A worker that cannot join the job still ends with a normal end of the
    // run, which kills the workers left.
    if (m_tie->job == nullptr) {
        return;
    }
    const HANDLE handle = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE,
                                        static_cast<DWORD>(worker.processId()));
    if (handle != nullptr) {
        ::AssignProcessToJobObject(m_tie->job, handle);
        ::CloseHandle(handle);
    }
}

} // namespace session::process
