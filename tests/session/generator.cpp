/*
 * Draws the actions of a random session, one for each call of Runner::choose. The verb is drawn
 * first, then what it needs: characters, a key, a control or a clipboard text. Clicks are chosen
 * by asking the window, through target, what it shows at that moment, so they follow the page as
 * it changes. All randomness comes from the caller's generator, so adding, dropping or reordering
 * a draw changes the session that a seed gives.
 */
#include "driver.h"

#include <array>
#include <random>

namespace session {

namespace {

// How often each key is drawn, in the order of kKeys.
constexpr std::array<int, kKeys.size()> kKeyWeights{15, 5, 4, 4, 8, 8, 3, 3,  3, 3, 6, 3, 4, 2,
                                                    1,  1, 3, 2, 5, 2, 2, 10, 2, 2, 5, 2, 3, 1};

// The distribution includes both ends, hence N - 1. The result refers into `from`, which has to
// outlive it.
template <typename T, std::size_t N>
const T& pick(std::mt19937_64& rng, const std::array<T, N>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

QString randomCharacters(std::mt19937_64& rng, const QString& separator, int count) {
    static const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QString other = QStringLiteral("é٫·€ñ日");
    static const QString punctuation = QStringLiteral("!\"#%&'()*/:;<=>?@[\\]^_`{|}~");
    // The weights add up to 100 and so read as percentages: half the draws are digits, 8 in 100
    // the separator, and the last weight, 4, falls to the default case.
    std::discrete_distribution<int> kind({50, 8, 6, 6, 4, 4, 3, 10, 5, 4});
    QString typed;
    for (int i = 0; i < count; ++i) {
        const auto any = [&](const QString& from) {
            return from.at(std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(rng));
        };
        switch (kind(rng)) {
        case 0:
            typed += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(rng));
            break;
        case 1:
            typed += separator;
            break;
        case 2:
            typed += any(QStringLiteral(".,"));
            break;
        case 3:
            typed += any(QStringLiteral("+-"));
            break;
        case 4:
            typed += any(QStringLiteral("eE"));
            break;
        case 5:
            typed += u' ';
            break;
        case 6:
            typed += any(QStringLiteral("$xX"));
            break;
        case 7:
            typed += any(letters);
            break;
        case 8:
            typed += any(other);
            break;
        default:
            typed += any(punctuation);
            break;
        }
    }
    return typed;
}

QString randomClipboard(std::mt19937_64& rng, const QString& separator) {
    // Diameters at the edges (tiny ones give speeds past the integer range,
    // huge ones past single precision), texts that are not numbers, and
    // texts that are numbers only for the other conversion.
    static const std::array<const char*, 30> kTexts{
        "1e39",         "1e-40", " \t2 ", "0.0000001", "-5",         "abc",  "",     "1..2",
        "99999999999",  "0x10",  "$FF",   "1e4933",    "2147483648", "-0",   ".",    "3.4028235e38",
        "3.4028236e38", "1e-45", "1e38",  "2",         "0.5",        "25.4", "1\n2", "-2147483648",
        "0.00000005",   "1e-9",  "3e-39", "0.0000004", "1e-20",      "7e-46"};
    QString text;
    if (std::bernoulli_distribution(0.5)(rng)) {
        // Some entries straddle a limit of single precision: 3.4028235e38 rounds to the largest
        // finite float and 3.4028236e38 goes past it; 1e-45 rounds to the smallest subnormal and
        // 7e-46 to zero.
        text = QString::fromUtf8(pick(rng, kTexts));
    } else if (std::bernoulli_distribution(0.1)(rng)) {
        // Reached in 5 of 100 draws (0.5 * 0.1): 190 to 260 sevens, a number past single precision
        // but within double.
        text = QString(std::uniform_int_distribution<int>(190, 260)(rng), u'7');
    } else {
        text = randomCharacters(rng, separator, std::uniform_int_distribution<int>(1, 8)(rng));
    }
    if (std::bernoulli_distribution(0.5)(rng)) {
        text.replace(u'.', separator);
    }
    return text;
}

} // namespace

Action Runner::choose(std::mt19937_64& rng) {
    // type, key, click, spin, wheel, copy, clear, dclick, hold
    std::discrete_distribution<int> verbs({220, 250, 220, 80, 30, 60, 60, 20, 1});
    // A hold comes up about once in 941 draws. perform waits out the repeat delay for it in real
    // time, so a larger weight would slow sessions down.
    const int verb = verbs(rng);
    const bool up = std::bernoulli_distribution(0.5)(rng);
    static const std::array<const char*, 3> spins{"SErpm", "SEcl", "SEtn"};
    switch (verb) {
    case 0:
        return {QStringLiteral("type"),
                {},
                randomCharacters(rng, m_separator, std::uniform_int_distribution<int>(1, 3)(rng))};
    case 1: {
        // The index drawn counts into kKeys, so both arrays keep one order. A key added there
        // without a weight here would get zero and never be drawn.
        std::discrete_distribution<std::size_t> key(kKeyWeights.begin(), kKeyWeights.end());
        return {QStringLiteral("key"), QString::fromUtf8(kKeys[key(rng)].name), {}};
    }
    case 2:
    case 7: {
        // Among the controls of the page shown, the page tabs and the status line.
        QStringList targets;
        QPoint at;
        for (const char* name : {"Edit1", "SErpm", "SEcl", "SEtn", "RPMLow", "RPMHigh", "Erpm",
                                 "resIPM", "resTPR", "resTPI", "resIPMhigh", "CBMetric"}) {
            // Null means hidden or absent. The point is not used here, since perform works it out
            // again when the click is played.
            if (target(QString::fromUtf8(name), at)) {
                targets << QString::fromUtf8(name);
                if (QLatin1String(name).startsWith(QLatin1String("SE")) ||
                    QLatin1String(name) == QLatin1String("Edit1")) {
                    // Two more entries make these fields three times as likely as a control listed
                    // once.
                    targets << QString::fromUtf8(name) << QString::fromUtf8(name);
                }
            }
        }
        for (const char* group : {"RGHss", "RGCarbide"}) {
            // target gives null for an index past the end, so a group may hold fewer than 8 items;
            // a ninth would never be drawn.
            for (int i = 0; i < 8; ++i) {
                const QString item = QStringLiteral("%1/%2").arg(QLatin1String(group)).arg(i);
                if (target(item, at)) {
                    targets << item;
                }
            }
        }
        // Added without asking target, so the list is never empty and the upper bound of the draw
        // below stays valid.
        targets << QStringLiteral("tab/0") << QStringLiteral("tab/1") << QStringLiteral("tab/0")
                << QStringLiteral("tab/1") << QStringLiteral("StatusBar1");
        const QString chosen =
            targets.at(std::uniform_int_distribution<qsizetype>(0, targets.size() - 1)(rng));
        return {verb == 7 ? QStringLiteral("dclick") : QStringLiteral("click"), chosen, {}};
    }
    case 3:
        // perform takes the name up to the first space and the direction from the ending. A spin
        // edit that is not visible can be drawn too; perform then does nothing.
        return {QStringLiteral("spin"),
                QStringLiteral("%1 %2").arg(QLatin1String(pick(rng, spins)),
                                            up ? QStringLiteral("up") : QStringLiteral("down")),
                {}};
    case 4: {
        static const std::array<const char*, 5> wheeled{"SErpm", "SEcl", "SEtn", "PageControl1",
                                                        "Edit1"};
        return {QStringLiteral("wheel"),
                QStringLiteral("%1 %2").arg(QLatin1String(pick(rng, wheeled)),
                                            up ? QStringLiteral("up") : QStringLiteral("down")),
                {}};
    }
    case 5:
        return {QStringLiteral("copy"), {}, randomClipboard(rng, m_separator)};
    case 6:
        return {QStringLiteral("clear"), {}, {}};
    default:
        return {QStringLiteral("hold"),
                QStringLiteral("%1 %2").arg(QLatin1String(pick(rng, spins)),
                                            up ? QStringLiteral("up") : QStringLiteral("down")),
                {}};
    }
}

} // namespace session
