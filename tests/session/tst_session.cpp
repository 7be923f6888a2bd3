// Random sessions on the real window, and the short sessions kept from
// failures they found. How long the random sessions run is set from the
// environment:
//   VELMORIN_SESSION_ACTIONS  actions per seed (default 1000)
//   VELMORIN_SESSION_SEEDS    how many seeds (default 3)
//   VELMORIN_SESSION_SEED     the first seed (default 1); the others follow it
//   VELMORIN_SESSION_REPLAY   a script file to replay instead (see session.h)
//   VELMORIN_SESSION_OUT      folder for the scripts of a failing session
//                             (default: the current folder)
// A failing session prints its seed, writes the actions up to the failure and
// a shrunk version of them to script files, and fails.

#include <QDir>
#include <QFile>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "session.h"
#include "support.h"

namespace {

std::uint64_t setting(const char* name, std::uint64_t fallback) {
    bool ok = false;
    const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// Aborts the run, naming the seed and action, when no action has finished for
// a minute: a hang shows as a named failure instead of a test timeout.
class Watchdog {
public:
    Watchdog()
        : m_thread([this] { watch(); }) {}
    ~Watchdog() {
        m_done = true;
        m_thread.join();
    }
    void at(std::uint64_t seed, std::size_t action) {
        m_seed = seed;
        m_action = action;
        m_last = now();
    }

private:
    static long long now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void watch() {
        m_last = now();
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (now() - m_last > 60'000) {
                std::fprintf(stderr, "session hung: seed %llu, after action %zu\n",
                             static_cast<unsigned long long>(m_seed.load()), m_action.load());
                std::abort();
            }
        }
    }

    std::atomic<bool> m_done{false};
    std::atomic<std::uint64_t> m_seed{0};
    std::atomic<std::size_t> m_action{0};
    std::atomic<long long> m_last{0};
    std::thread m_thread;
};

QString writeScript(const QString& name, const session::Script& script, const QString& comment) {
    const QString dir = qEnvironmentVariable("VELMORIN_SESSION_OUT", QDir::currentPath());
    QDir().mkpath(dir);
    const QString path = QDir(dir).absoluteFilePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(("# " + comment + "\n" + script.toText()).toUtf8());
    }
    return path;
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT

    testsupport::ModalWatch modals;

private slots:
    void init() { modals.start(); }
    void cleanup() { QCOMPARE(modals.seen(), QStringList()); }

    void randomSessions() {
        if (qEnvironmentVariableIsSet("VELMORIN_SESSION_REPLAY")) {
            QSKIP("replaying a script instead");
        }
        const std::uint64_t first = setting("VELMORIN_SESSION_SEED", 1);
        const std::uint64_t seeds = setting("VELMORIN_SESSION_SEEDS", 3);
        const std::size_t actions = setting("VELMORIN_SESSION_ACTIONS", 1000);
        session::Counts total;
        Watchdog watchdog;
        for (std::uint64_t seed = first; seed < first + seeds; ++seed) {
            session::Script played;
            const session::Outcome outcome = session::runRandom(
                seed, actions, played, [&](std::size_t i) { watchdog.at(seed, i); });
            total.actions += outcome.counts.actions;
            total.boxes += outcome.counts.boxes;
            total.checks += outcome.counts.checks;
            // What is written out is what is played back.
            const std::optional<session::Script> again = session::Script::fromText(played.toText());
            QVERIFY(again && again->actions == played.actions &&
                    again->separator == played.separator);
            if (outcome.failed) {
                const QString where = QStringLiteral("seed %1, action %2: %3")
                                          .arg(seed)
                                          .arg(outcome.failedAt)
                                          .arg(outcome.failure);
                const QString full =
                    writeScript(QStringLiteral("session-failure-%1.txt").arg(seed), played, where);
                const session::Script shrunk = session::shrink(played, outcome.failure);
                const QString small = writeScript(
                    QStringLiteral("session-failure-%1-shrunk.txt").arg(seed), shrunk, where);
                QFAIL(qPrintable(QStringLiteral("%1\nwhole session: %2\nshrunk to %3 actions: "
                                                "%4\n%5replay: VELMORIN_SESSION_REPLAY=%4")
                                     .arg(where, full)
                                     .arg(shrunk.actions.size())
                                     .arg(small, shrunk.toText())));
            }
        }
        std::printf("session: %llu seeds, %zu actions, %zu error boxes, %zu checks\n",
                    static_cast<unsigned long long>(seeds), total.actions, total.boxes,
                    total.checks);
    }

    void replay() {
        const QString path = qEnvironmentVariable("VELMORIN_SESSION_REPLAY");
        if (path.isEmpty()) {
            QSKIP("no script to replay (VELMORIN_SESSION_REPLAY)");
        }
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const std::optional<session::Script> script =
            session::Script::fromText(QString::fromUtf8(file.readAll()));
        QVERIFY2(script, "the script does not parse");
        const session::Outcome outcome = session::run(*script);
        QVERIFY2(!outcome.failed,
                 qPrintable(QStringLiteral("action %1 (%2): %3")
                                .arg(outcome.failedAt)
                                .arg(script->actions[outcome.failedAt].toLine(), outcome.failure)));
    }

    // Short sessions that once failed, cut down from random ones.
    void foundFaults_data() {
        QTest::addColumn<QString>("script");
        // Switching to inches with the chip load at 1 hundredth of a millimetre
        // leaves it at 1 (0 thousandths, clamped), so no change handler ran
        // and the feeds stayed in millimetres under inch labels.
        QTest::newRow("unit switch with a chip load that stays 1") << QStringLiteral(R"(
            separator ","
            click CBMetric
            click tab/1
            key Tab
            key Backspace
            spin SEcl down
            click tab/0
            click CBMetric
        )");
        // The same the other way: 1000 thousandths become 2540 hundredths,
        // clamped back to 1000.
        QTest::newRow("unit switch with a chip load that stays 1000") << QStringLiteral(R"(
            separator "."
            click RGHss/0
            click tab/1
            click SEcl
            clear
            type "1000"
            click tab/0
            click CBMetric
        )");
    }

    void foundFaults() {
        QFETCH(QString, script);
        const std::optional<session::Script> parsed = session::Script::fromText(script);
        QVERIFY(parsed);
        const session::Outcome outcome = session::run(*parsed);
        QVERIFY2(!outcome.failed,
                 qPrintable(QStringLiteral("action %1 (%2): %3")
                                .arg(outcome.failedAt)
                                .arg(parsed->actions[outcome.failedAt].toLine(), outcome.failure)));
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
