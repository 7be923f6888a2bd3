// Random sessions on the real window, and the short sessions kept from
// failures they found. How long the random sessions run is set from the
// environment:
//   VELMORIN_SESSION_ACTIONS  actions per seed (default 1000)
//   VELMORIN_SESSION_SEEDS    how many seeds (default 3)
//   VELMORIN_SESSION_SEED     the first seed (default 1); the others follow it
//   VELMORIN_SESSION_JOBS     processes side by side, each running one seed at
//                             a time (default 1: every seed in this process)
//   VELMORIN_SESSION_PROGRESS seconds between progress lines (default 30)
//   VELMORIN_SESSION_REPLAY   a script file to replay instead (see session.h)
//   VELMORIN_SESSION_OUT      folder for the scripts of a failing session
//                             (default: the current folder)
// A failing session prints its seed, writes the actions up to the failure and
// a shrunk version of them to script files, and fails.
//
// Progress lines and the totals give the actions per second over the whole
// run and over the last interval between lines, and the resident memory of
// the process running the session (the largest of the workers), so that a
// session that slows down or grows as it goes shows it.
//
// Sessions have no fixed time limit: a session of any length runs to its end.
// A hang is caught instead by the watchdog below, which every test function
// here runs under and which names the seed and action where it happened.

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "process.h"
#include "session.h"
#include "support.h"

namespace {

using Clock = std::chrono::steady_clock;

std::uint64_t setting(const char* name, std::uint64_t fallback) {
    bool ok = false;
    const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// Aborts the run, naming the seed (0 for a script) and action, when no action
// has finished for `limit`: a hang shows as a named failure instead of a test
// timeout.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit = std::chrono::seconds(60))
        : m_limit(std::chrono::duration_cast<std::chrono::milliseconds>(limit).count())
        , m_thread([this] { watch(); }) {}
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
                   Clock::now().time_since_epoch())
            .count();
    }
    void watch() {
        m_last = now();
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (now() - m_last > m_limit) {
                std::fprintf(stderr, "session hung: seed %llu, after action %zu\n",
                             static_cast<unsigned long long>(m_seed.load()), m_action.load());
                std::abort();
            }
        }
    }

    const long long m_limit;
    std::atomic<bool> m_done{false};
    std::atomic<std::uint64_t> m_seed{0};
    std::atomic<std::size_t> m_action{0};
    std::atomic<long long> m_last{0};
    std::thread m_thread;
};

// The running totals of a run of seeds, printed as a progress line every
// `interval` and as the closing line. Where the sessions run in this process,
// the rates are also given per second of its processor time, which a busy
// machine disturbs less than the rates per second of the clock.
class Tally {
public:
    Tally(std::uint64_t seeds, bool inProcess)
        : m_seeds(seeds)
        , m_interval(std::chrono::seconds(setting("VELMORIN_SESSION_PROGRESS", 30)))
        , m_inProcess(inProcess) {}

    // A seed has run to its end with these counts.
    void seedDone(const session::Counts& counts) {
        ++m_seedsDone;
        add(m_done, counts);
    }

    // Prints a progress line if the last one is `interval` old; running holds
    // the counts of the seeds still under way, memoryKib the resident size of
    // the process or processes running them.
    void tick(const session::Counts& running, std::uint64_t memoryKib) {
        m_memoryKib = memoryKib;
        if (Clock::now() - m_printed < m_interval) {
            return;
        }
        session::Counts now = m_done;
        add(now, running);
        const Rate rate = rateSince(now.actions);
        // Workers report only once they are under way: the first interval
        // is the first in which any action was done.
        if (!m_firstRate && rate.clock > 0) {
            m_firstRate = rate;
        }
        m_lastRate = rate;
        m_printed = Clock::now();
        m_processorPrinted = session::process::processorSeconds();
        m_actionsPrinted = now.actions;
        std::printf("session progress: %llu of %llu seeds done, %s\n",
                    static_cast<unsigned long long>(m_seedsDone),
                    static_cast<unsigned long long>(m_seeds),
                    qPrintable(figures(now, QStringLiteral("last interval ") + text(rate))));
        std::fflush(stdout);
    }

    // The closing line: besides the average, the rates of the first and the
    // last full interval between progress lines (with none, the whole run is
    // the one interval).
    void printTotals(std::uint64_t memoryKib) {
        m_memoryKib = memoryKib;
        const Rate whole{
            average(m_done.actions),
            perSecond(m_done.actions, session::process::processorSeconds() - m_processorStart)};
        const Rate first = m_firstRate.value_or(whole);
        const Rate last = m_lastRate.value_or(whole);
        const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        QString intervals = QStringLiteral("first interval %1; last interval %2; last/first %3")
                                .arg(text(first), text(last))
                                .arg(ratio(last.clock, first.clock), 0, 'f', 2);
        if (m_inProcess) {
            intervals += QStringLiteral(" (%1 by processor time)")
                             .arg(ratio(last.processor, first.processor), 0, 'f', 2);
        }
        std::printf("session: %llu seeds, %s\n", static_cast<unsigned long long>(m_seedsDone),
                    qPrintable(figures(m_done, intervals)));
        std::fflush(stdout);
    }

    static void add(session::Counts& to, const session::Counts& counts) {
        to.actions += counts.actions;
        to.boxes += counts.boxes;
        to.checks += counts.checks;
    }

private:
    // Actions per second of the clock and of this process's processor time.
    struct Rate {
        double clock = 0;
        double processor = 0;
    };

    static double perSecond(std::size_t actions, double seconds) {
        return seconds > 0 ? static_cast<double>(actions) / seconds : 0.0;
    }
    static double perSecond(std::size_t actions, Clock::duration time) {
        return perSecond(actions, std::chrono::duration<double>(time).count());
    }
    double average(std::size_t actions) const { return perSecond(actions, Clock::now() - m_start); }
    Rate rateSince(std::size_t actions) const {
        const std::size_t done = actions - m_actionsPrinted;
        return {perSecond(done, Clock::now() - m_printed),
                perSecond(done, session::process::processorSeconds() - m_processorPrinted)};
    }
    QString text(const Rate& rate) const {
        QString shown = QStringLiteral("%1/s").arg(rate.clock, 0, 'f', 0);
        if (m_inProcess) {
            shown += QStringLiteral(", %1/s of processor time").arg(rate.processor, 0, 'f', 0);
        }
        return shown;
    }

    QString figures(const session::Counts& counts, const QString& intervals) const {
        const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
        return QStringLiteral("%1 actions, %2 actions/s (%3), %4 error boxes, %5 checks, %6 s, "
                              "%7 MiB resident")
            .arg(counts.actions)
            .arg(average(counts.actions), 0, 'f', 0)
            .arg(intervals)
            .arg(counts.boxes)
            .arg(counts.checks)
            .arg(seconds, 0, 'f', 0)
            .arg(static_cast<double>(m_memoryKib) / 1024.0, 0, 'f', 1);
    }

    const std::uint64_t m_seeds;
    const Clock::duration m_interval;
    const bool m_inProcess;
    const Clock::time_point m_start = Clock::now();
    const double m_processorStart = session::process::processorSeconds();
    Clock::time_point m_printed = Clock::now();
    double m_processorPrinted = m_processorStart;
    std::size_t m_actionsPrinted = 0;
    std::optional<Rate> m_firstRate;
    std::optional<Rate> m_lastRate;
    std::uint64_t m_memoryKib = 0;
    std::uint64_t m_seedsDone = 0;
    session::Counts m_done;
};

// A process running seeds for another one reports on stdout in lines of its
// own: "@session <seed> <actions> <boxes> <checks> <done> <resident KiB>", at
// most every second while a seed runs and once at its end, and "@alive" while
// it shrinks a failure.
constexpr const char* kWorkerVariable = "VELMORIN_SESSION_WORKER";

bool isWorker() {
    return qEnvironmentVariableIsSet(kWorkerVariable);
}

void report(std::uint64_t seed, const session::Counts& counts, bool done) {
    std::printf("@session %llu %zu %zu %zu %d %llu\n", static_cast<unsigned long long>(seed),
                counts.actions, counts.boxes, counts.checks, done ? 1 : 0,
                static_cast<unsigned long long>(session::process::residentKib()));
    std::fflush(stdout);
}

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

// Plays a script on a new window under a watchdog: the action a check failed
// after and what failed, or an empty text when every check held.
QString failureOf(const session::Script& script) {
    Watchdog watchdog;
    const session::Outcome outcome =
        session::run(script, [&](std::size_t i, const session::Counts&) { watchdog.at(0, i); });
    if (!outcome.failed) {
        return {};
    }
    return QStringLiteral("action %1 (%2): %3")
        .arg(outcome.failedAt)
        .arg(script.actions[outcome.failedAt].toLine(), outcome.failure);
}

// The script of a random session, written to a temporary file action by
// action as they are drawn, so that a session of any length keeps little in
// memory; it is read back only when the session fails.
class ScriptFile {
public:
    explicit ScriptFile(const QString& separator) {
        if (m_file.open()) {
            m_file.write(session::Script{separator, {}}.toText().toUtf8());
        }
    }

    bool isOpen() const { return m_file.isOpen(); }

    void add(const session::Action& action) {
        const QString line = action.toLine();
        if (!m_mismatch && session::Action::fromLine(line) != action) {
            m_mismatch = line;
        }
        m_file.write(line.toUtf8());
        m_file.write("\n", 1);
    }

    // The first action whose line does not read back as the same action.
    const std::optional<QString>& mismatch() const { return m_mismatch; }

    std::optional<session::Script> read() {
        m_file.flush();
        m_file.seek(0);
        return session::Script::fromText(QString::fromUtf8(m_file.readAll()));
    }

private:
    QTemporaryFile m_file;
    std::optional<QString> m_mismatch;
};

// One process of a run spread over several: the seed it runs, what it last
// reported, and everything else it printed.
struct Worker {
    std::unique_ptr<QProcess> process;
    std::uint64_t seed = 0;
    session::Counts counts;
    bool done = false;
    std::uint64_t residentKib = 0;
    QByteArray output;

    // Takes in the lines printed so far; true if any came.
    bool read() {
        bool heard = false;
        while (process->canReadLine()) {
            const QByteArray line = process->readLine();
            heard = true;
            const QList<QByteArray> words = line.trimmed().split(' ');
            if (words.value(0) == "@session" && words.size() == 7) {
                counts.actions = words[2].toULongLong();
                counts.boxes = words[3].toULongLong();
                counts.checks = words[4].toULongLong();
                done = words[5] == "1";
                residentKib = words[6].toULongLong();
            } else if (words.value(0) != "@alive") {
                output += line;
            }
        }
        return heard;
    }
};

} // namespace

class TestSession : public QObject {
    Q_OBJECT

    testsupport::ModalWatch modals;

public:
    // Called before the application object is made.
    static void initMain() {
        // Qt Test ends any test function after five minutes unless told
        // otherwise, which would end every long session; hangs are left to
        // the watchdog, which names where they happen.
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(std::numeric_limits<int>::max()));
        }
    }

private:
    // The seeds run by `jobs` copies of this program side by side, one seed
    // each at a time; this process only hands out seeds and adds up.
    void runInWorkers(std::uint64_t first, std::uint64_t seeds, std::size_t actions,
                      std::uint64_t jobs) {
        Tally tally(seeds, false);
        // Each worker watches its own session; this one only hears them, so
        // it waits longer and a hang is named by the worker first.
        Watchdog watchdog(std::chrono::minutes(3));
        session::process::Workers workers;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kWorkerVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("VELMORIN_SESSION_JOBS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VELMORIN_SESSION_SEEDS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("VELMORIN_SESSION_ACTIONS"), QString::number(actions));
        std::vector<Worker> running;
        std::optional<Worker> failed;
        std::uint64_t largest = 0; // the largest resident size a worker reported
        std::uint64_t next = first;
        while (!failed && (next < first + seeds || !running.empty())) {
            while (running.size() < jobs && next < first + seeds) {
                Worker worker;
                worker.seed = next++;
                worker.process = std::make_unique<QProcess>();
                QProcessEnvironment own = environment;
                own.insert(QStringLiteral("VELMORIN_SESSION_SEED"), QString::number(worker.seed));
                worker.process->setProcessEnvironment(own);
                worker.process->setProcessChannelMode(QProcess::MergedChannels);
                // A worker ends with the run that started it, even when that
                // run is interrupted.
                workers.prepare(*worker.process);
                worker.process->start(QCoreApplication::applicationFilePath(),
                                      {QStringLiteral("randomSessions")});
                workers.started(*worker.process);
                watchdog.at(worker.seed, 0);
                running.push_back(std::move(worker));
            }
            QEventLoop wait;
            QTimer::singleShot(200, &wait, &QEventLoop::quit);
            wait.exec();
            session::Counts underWay;
            for (auto it = running.begin(); it != running.end();) {
                if (it->read()) {
                    watchdog.at(it->seed, it->counts.actions);
                }
                largest = std::max(largest, it->residentKib);
                if (it->process->state() != QProcess::NotRunning) {
                    Tally::add(underWay, it->counts);
                    ++it;
                    continue;
                }
                it->read();
                it->output += it->process->readAll();
                const bool passed = it->process->exitStatus() == QProcess::NormalExit &&
                                    it->process->exitCode() == 0 && it->done &&
                                    it->counts.actions == actions;
                if (!passed) {
                    failed = std::move(*it);
                    it = running.erase(it);
                    break;
                }
                tally.seedDone(it->counts);
                it = running.erase(it);
            }
            tally.tick(underWay, largest);
        }
        for (Worker& worker : running) {
            worker.process->kill();
            worker.process->waitForFinished();
        }
        if (failed) {
            std::fwrite(failed->output.constData(), 1,
                        static_cast<std::size_t>(failed->output.size()), stdout);
            std::fflush(stdout);
            QString how = QStringLiteral("exit code %1").arg(failed->process->exitCode());
            if (failed->process->error() == QProcess::FailedToStart) {
                how = QStringLiteral("did not start: ") + failed->process->errorString();
            } else if (failed->process->exitStatus() == QProcess::CrashExit) {
                how = QStringLiteral("crashed");
            }
            QFAIL(qPrintable(QStringLiteral("seed %1 failed (%2); its output is above")
                                 .arg(failed->seed)
                                 .arg(how)));
        }
        tally.printTotals(largest);
    }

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
        const std::uint64_t jobs = setting("VELMORIN_SESSION_JOBS", 1);
        if (!isWorker()) {
            std::printf("session: seeds %llu to %llu, %zu actions each, %llu at a time\n",
                        static_cast<unsigned long long>(first),
                        static_cast<unsigned long long>(first + seeds - 1), actions,
                        static_cast<unsigned long long>(std::max<std::uint64_t>(jobs, 1)));
            std::fflush(stdout);
        }
        if (jobs > 1 && !isWorker()) {
            runInWorkers(first, seeds, actions, jobs);
            return;
        }
        const bool worker = isWorker();
        Tally tally(seeds, true);
        Watchdog watchdog;
        for (std::uint64_t seed = first; seed < first + seeds; ++seed) {
            ScriptFile record(session::separatorOf(seed));
            QVERIFY2(record.isOpen(), "no temporary file for the session's script");
            Clock::time_point reported = Clock::now();
            Clock::time_point measured = Clock::now();
            std::uint64_t memoryKib = session::process::residentKib();
            const session::Outcome outcome = session::runRandom(
                seed, actions, [&](const session::Action& action) { record.add(action); },
                [&](std::size_t i, const session::Counts& counts) {
                    watchdog.at(seed, i);
                    if (!worker) {
                        // Reading /proc at every action would cost more than some actions.
                        if (Clock::now() - measured >= std::chrono::seconds(1)) {
                            measured = Clock::now();
                            memoryKib = session::process::residentKib();
                        }
                        tally.tick(counts, memoryKib);
                    } else if (Clock::now() - reported >= std::chrono::seconds(1)) {
                        reported = Clock::now();
                        report(seed, counts, false);
                    }
                });
            // What is written out is what is played back.
            QVERIFY2(!record.mismatch(),
                     qPrintable(QStringLiteral("an action does not read back from its line: ") +
                                record.mismatch().value_or(QString())));
            if (outcome.failed) {
                const std::optional<session::Script> played = record.read();
                QVERIFY2(played, "the session's script does not read back");
                const QString where = QStringLiteral("seed %1, action %2: %3")
                                          .arg(seed)
                                          .arg(outcome.failedAt)
                                          .arg(outcome.failure);
                const QString full =
                    writeScript(QStringLiteral("session-failure-%1.txt").arg(seed), *played, where);
                const session::Script shrunk = session::shrink(
                    *played, outcome.failure, [&](std::size_t i, const session::Counts&) {
                        watchdog.at(seed, i);
                        if (worker && Clock::now() - reported >= std::chrono::seconds(1)) {
                            reported = Clock::now();
                            std::printf("@alive\n");
                            std::fflush(stdout);
                        }
                    });
                const QString small = writeScript(
                    QStringLiteral("session-failure-%1-shrunk.txt").arg(seed), shrunk, where);
                QFAIL(qPrintable(QStringLiteral("%1\nwhole session: %2\nshrunk to %3 actions: "
                                                "%4\n%5replay: VELMORIN_SESSION_REPLAY=%4")
                                     .arg(where, full)
                                     .arg(shrunk.actions.size())
                                     .arg(small, shrunk.toText())));
            }
            tally.seedDone(outcome.counts);
            if (worker) {
                report(seed, outcome.counts, true);
            }
        }
        tally.printTotals(session::process::residentKib());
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
        const QString failure = failureOf(*script);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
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
        const QString failure = failureOf(*parsed);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
