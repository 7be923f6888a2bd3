// The material captions in both unit modes.

#include <gtest/gtest.h>

#include <string_view>

#include "calc/materials.h"
#include "case_name.h"

namespace {

using calctest::CaseName;
using calctest::PrintTo;

// Whole numbers have no decimal separator, so this one does not show in the expected texts; the
// last test proves it with a comma.
const calc::NumberFormat kPoint{"."};

enum class Tool { Hss, Carbide };

// The index picks both the material name and its row in the speed table, so a row here depends on
// the order of both.
struct CaptionCase {
    std::string_view name;
    Tool tool;
    std::size_t index;
    bool metric;
    std::string_view expected;
};

class MaterialCaption : public testing::TestWithParam<CaptionCase> {};

TEST_P(MaterialCaption, ShowsNameAndRange) {
    const CaptionCase& c = GetParam();
    const auto& table = c.tool == Tool::Hss ? calc::HssSpeeds : calc::CarbideSpeeds;
    EXPECT_EQ(calc::materialCaption(c.index, table.at(c.index), c.metric, kPoint), c.expected);
}

// Each metric row is the inch range times 25.4: Bronze 65-130 gives 65 × 25.4 = 1651 and 130 ×
// 25.4 = 3302.
INSTANTIATE_TEST_SUITE_P(
    Materials, MaterialCaption,
    testing::Values(
        CaptionCase{"HssAluminumInch", Tool::Hss, 0, false, "Aluminum         300-800"},
        CaptionCase{"HssAluminumMetric", Tool::Hss, 0, true, "Aluminum         7620-20320"},
        CaptionCase{"HssBronzeInch", Tool::Hss, 2, false, "Bronze           65-130"},
        CaptionCase{"HssBronzeMetric", Tool::Hss, 2, true, "Bronze           1651-3302"},
        CaptionCase{"HssGrayCastIronMetric", Tool::Hss, 3, true, "Gray cast Iron   1270-2032"},
        CaptionCase{"HssHighCarbSteelMetric", Tool::Hss, 6, true, "high carb steel  1016-1778"},
        CaptionCase{"HssStainlessMetric", Tool::Hss, 7, true, "stainless steel  762-2032"},
        CaptionCase{"CarbideAluminumInch", Tool::Carbide, 0, false, "Aluminum         1000-2000"},
        CaptionCase{"CarbideAluminumMetric", Tool::Carbide, 0, true,
                    "Aluminum         25400-50800"},
        CaptionCase{"CarbideMedCarbSteelMetric", Tool::Carbide, 5, true,
                    "med carb steel   5715-10160"},
        CaptionCase{"CarbideStainlessInch", Tool::Carbide, 7, false, "stainless steel  100-300"},
        CaptionCase{"CarbideStainlessMetric", Tool::Carbide, 7, true,
                    "stainless steel  2540-7620"}),
    CaseName());

// The fixed-pitch groups line the ranges up: every caption of both groups, in
// both modes, has its range starting in column 18.
TEST(MaterialCaption, RangesStartInOneColumn) {
    for (const bool metric : {false, true}) {
        for (std::size_t i = 0; i < calc::kMaterialCount; ++i) {
            for (const auto* table : {&calc::HssSpeeds, &calc::CarbideSpeeds}) {
                SCOPED_TRACE(testing::Message() << "item " << i << (metric ? " metric" : " inch"));
                const std::string caption = calc::materialCaption(i, (*table)[i], metric, kPoint);
                // This must be an ASSERT: the checks below read index 17, so a caption of 17
                // characters or fewer has to end the test here.
                ASSERT_GT(caption.size(), 17u);
                // The last nonblank among the first 16 characters, plus one, is the length of the
                // name. Equality with the table's name shows that nothing was cut and that only
                // spaces follow. "high carb steel" gives 15.
                EXPECT_EQ(caption.substr(0, 16).find_last_not_of(' ') + 1,
                          calc::MaterialNames[i].size());
                EXPECT_EQ(caption[16], ' ');
                // Index 17 is column 18. A blank here would mean the range had been pushed to the
                // right.
                EXPECT_NE(caption[17], ' ');
            }
        }
    }
}

// A plain TEST may share the name of the parameterized fixture, because GoogleTest registers that
// suite with the prefix "Materials/".
TEST(MaterialCaption, UsesTheLocaleSeparatorNowhere) {
    // Whole numbers carry no separator, so a comma locale writes the same.
    const calc::NumberFormat comma{","};
    EXPECT_EQ(calc::materialCaption(0, calc::HssSpeeds[0], true, comma),
              "Aluminum         7620-20320");
}

} // namespace
