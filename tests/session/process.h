#pragma once

#include <cstdint>
#include <memory>

class QProcess;

// What the random session asks of the operating system about processes: its
// own memory and processor time, and workers that end with it. One
// implementation for each system (process_linux.cpp, process_windows.cpp).
namespace session::process {

// This process's resident size in KiB (0 where it cannot be read).
std::uint64_t residentKib();

// This process's processor time, user and system, in seconds.
double processorSeconds();

// Ties worker processes to the one that holds this object: they end when it
// ends, even when it is killed, so an interrupted run leaves no worker behind.
class Workers {
public:
    Workers();
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Before `worker` starts.
    void prepare(QProcess& worker);
    // Once `worker` has started.
    void started(QProcess& worker);

private:
    struct Tie;
    std::unique_ptr<Tie> m_tie;
};

} // namespace session::process
