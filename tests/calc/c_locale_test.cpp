// Reading and writing numbers is the same whatever locale the C library is
// in: the toolkit may switch it to the user's, whose decimal point may be a
// comma, while the window passes the separator itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "calc/numbers.h"

namespace {

using calc::Extended;

const calc::NumberFormat kPoint{"."};
const calc::NumberFormat kComma{","};

// Texts that take each way through the conversion: short ones as typed, and
// ones too long for that, which are normalised first.
const std::vector<std::string> kTexts = {
    "1.5",
    " -0.1 ",
    ".5e1",
    "2.",
    "1e-4940",
    "1.18973149535723176e4932",
    "0.1000000000000000000000000000000000000000000000000000000000000000000001",
    "12345678901234567890123456789012345678901234567890123456789012345.6789e-40",
};

struct Results {
    std::vector<Extended> read;
    std::vector<Extended> readWithComma;
    std::vector<std::string> written;
};

Results allResults() {
    Results r;
    for (const std::string& text : kTexts) {
        const Extended x = calc::strToFloat(text, kPoint);
        std::string comma = text;
        std::replace(comma.begin(), comma.end(), '.', ',');
        r.read.push_back(x);
        r.readWithComma.push_back(calc::strToFloat(comma, kComma));
        r.written.push_back(calc::formatFixed(x, 3, kPoint) + " " + calc::formatGeneral(x, kComma));
    }
    return r;
}

// The process in a locale whose decimal point is a comma, for one test; the
// locale it was in before comes back afterwards.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // Names on glibc, then on Windows.
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "German_Germany.1252", "de-DE"}) {
            if (std::setlocale(LC_ALL, name) != nullptr &&
                std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                return;
            }
        }
        std::setlocale(LC_ALL, saved_.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    const std::string saved_ = std::setlocale(LC_ALL, nullptr);
};

TEST_F(CommaLocale, ChangesNoNumberReadOrWritten) {
    const std::string active = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    const Results inC = allResults();
    std::setlocale(LC_ALL, active.c_str());
    const Results inComma = allResults();
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        EXPECT_EQ(inComma.read[i], inC.read[i]) << kTexts[i];
        EXPECT_EQ(inComma.readWithComma[i], inC.read[i]) << kTexts[i];
        EXPECT_EQ(inComma.written[i], inC.written[i]) << kTexts[i];
    }
    // Two values written out, in case both locales read them alike but wrong.
    EXPECT_EQ(inComma.read[0], 1.5L);
    EXPECT_EQ(inComma.read[2], 5.0L);
}

} // namespace
