#include "session.h"

#include <algorithm>
#include <cstddef>

namespace session {

namespace {

// The check a failure message names, without its details.
QString checkOf(const QString& failure) {
    return failure.section(QStringLiteral(": "), 0, 0);
}

} // namespace

Script shrink(const Script& failing, const QString& failure, const Progress& progress) {
    const QString check = checkOf(failure);
    Script best = failing;
    const auto stillFails = [&](const Script& candidate) {
        const Outcome outcome = run(candidate, progress);
        return outcome.failed && checkOf(outcome.failure) == check;
    };
    // Take out runs of actions, long ones first, as long as the same check
    // still fails; a budget of runs keeps a long session from taking forever.
    int runs = 0;
    constexpr int kMaxRuns = 3000;
    for (std::size_t chunk = std::max<std::size_t>(1, best.actions.size() / 2); chunk >= 1;) {
        bool removed = false;
        for (std::size_t at = 0; at < best.actions.size() && runs < kMaxRuns;) {
            Script candidate = best;
            const auto first = candidate.actions.begin() + static_cast<std::ptrdiff_t>(at);
            candidate.actions.erase(first, first + static_cast<std::ptrdiff_t>(std::min(
                                                       chunk, candidate.actions.size() - at)));
            ++runs;
            if (stillFails(candidate)) {
                best = candidate;
                removed = true;
            } else {
                at += chunk;
            }
        }
        if (runs >= kMaxRuns) {
            break;
        }
        if (!removed) {
            if (chunk == 1) {
                break;
            }
            chunk /= 2;
        }
    }
    return best;
}

} // namespace session
