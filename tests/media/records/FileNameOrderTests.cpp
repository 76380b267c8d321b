/*
 * Checks the sign that CompareFileNames gives, over a list in the expected order and for names
 * that should count as equal.
 */
#include "media/records/FileNameOrder.h"

#include <gmock/gmock.h>

namespace RidizuZO {
namespace {

using ImageTool::CompareFileNames;

TEST(FileNameOrder, EveryPairOfASortedListComparesAsItStands) {
    // Each pair is compared both ways, so a new name must go in at its exact place. Digits count
    // as numbers, even beyond 64 bits, so 7 comes before 10; at equal value the longer form leads,
    // as 007 before 7.
    const std::string_view sorted[] = {
        "",
        "_a",
        "~",
        "007",
        "7",
        "10",
        "9223372036854775807",
        "99999999999999999999",
        "a2b",
        "a10a",
        "ab",
        "abc",
        "EP9",
        "ep10",
        "x007y",
        "x7y",
        "Zulu",
        "École",
        "阿",
        "北京",
        "上海",
        "中",
        "한",
        "\xFF",
    };
    for (size_t first = 0; first < std::size(sorted); ++first) {
        for (size_t second = first + 1; second < std::size(sorted); ++second) {
            EXPECT_LT(CompareFileNames(sorted[first], sorted[second]), 0) << sorted[first] << " " << sorted[second];
            EXPECT_GT(CompareFileNames(sorted[second], sorted[first]), 0) << sorted[second] << " " << sorted[first];
        }
    }
}

TEST(FileNameOrder, CaseAndHomophonesMakeNoDifference) {
    EXPECT_EQ(CompareFileNames("Apple Über", "apple über"), 0);
    EXPECT_EQ(CompareFileNames("他", "她"), 0);
    // The first characters count as equal, so the digits decide.
    EXPECT_GT(CompareFileNames("他2", "她1"), 0);
}

}  // namespace
}  // namespace RidizuZO
