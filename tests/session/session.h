#pragma once

// Random sessions on the real window: long sequences of user actions (keys,
// typed and pasted text, clicks on every kind of control, spin buttons, the
// mouse wheel, page switches), each followed by a check of what the window
// shows against rules worked out apart from the program.
//
// A session is a script (script.h). Its parts: script.cpp reads and writes
// scripts, driver.cpp plays actions on the window, checks.cpp holds what is
// checked after each, generator.cpp draws random actions and shrinker.cpp
// cuts a failing script down.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "script.h"

namespace session {

struct Counts {
    std::size_t actions = 0;
    std::size_t boxes = 0;  // error messages the window reported
    std::size_t checks = 0; // single comparisons of a shown text with its rule
};

struct Outcome {
    bool failed = false;
    std::size_t failedAt = 0; // index of the action after which a check failed
    QString failure;
    Counts counts;
};

// Told after each action: its index in the session and the counts so far.
using Progress = std::function<void(std::size_t action, const Counts& counts)>;

// Runs a script on a new window and checks after every action; stops at the
// first failure.
Outcome run(const Script& script, const Progress& progress = {});

// Told each action of a random session before it is played, so that the
// caller can keep the script (a session of any length need not hold it all).
using Recording = std::function<void(const Action& action)>;

// The decimal separator a random session's seed picks: ".", "," or the
// Arabic one.
QString separatorOf(std::uint64_t seed);

// A session of random actions on a new window: each action is drawn among
// those the window offers at that moment, with weights that keep the session
// where results are computed, and handed to `record`. The window's decimal
// separator is separatorOf(seed).
Outcome runRandom(std::uint64_t seed, std::size_t actions, const Recording& record,
                  const Progress& progress = {});

// The shortest script found that still fails with the same check, by taking
// out runs of actions while the failure stays. progress follows every
// session it replays, so that a watchdog sees shrinking as work going on.
Script shrink(const Script& failing, const QString& failure, const Progress& progress = {});

} // namespace session
