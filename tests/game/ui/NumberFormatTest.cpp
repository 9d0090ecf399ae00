/*
 * Pins the text forms that UIRoot gives to amounts and durations. The functions are static, so no
 * UI root or engine setup is needed and each case is a plain input and its expected text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/ui/UIRoot.h"

namespace game {
namespace {

TEST(NumberFormatTest, GetNumStr) {
    struct Case {
        double num;
        int index;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // From 1000 up, a number is divided by 1000 until it is below that, then gets two decimals and
    // a unit. Below 1000, negatives of any size included, the index sets the decimals. Halves
    // round away from zero: 2.5 gives 3 and -0.5 gives -1.
    const Case cases[] = {
        {0, 0, "0"},
        {999.4, 0, "999"},
        {999.6, 0, "1000"},
        {0.5, 0, "1"},
        {-0.5, 0, "-1"},
        {-0.4, 0, "0"},
        {2.5, 0, "3"},
        {12.345, 1, "12.3"},
        {12.35, 1, "12.4"},  // the double is 12.3499999…; its decimal value rounds up
        {7, 1, "7.0"},
        {999.96, 1, "1000.0"},
        {1000, 0, "1.00K"},
        {1500, 0, "1.50K"},
        {1005, 0, "1.01K"},  // 1.005 is 1.00499999… as a double
        {1234567, 0, "1.23m"},
        {2.5e9, 0, "2.50b"},
        {1e12, 0, "1.00t"},
        {1e15, 0, "1.00aa"},
        {1e90, 0, "1.00az"},
        {1e93, 0, "1.00ba"},
        {1e168, 0, "1.00bz"},
        {999999, 0, "1000.00K"},  // rounds up at two decimals, no further division
        {1234.5, 1, "1.23K"},     // the index only matters below 1000
        {-5000, 0, "-5000"},
        {-5000, 1, "-5000.0"},
        {1e171, 0, "1.00ca"},  // past the table
        {3.2e174, 0, "3.20cb"},
        {1.7e308, 0, "170.00dt"},
        {inf, 0, "Infinity"},
        {-inf, 0, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), 0, "NaN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIRoot::GetNumStr(c.num, c.index), c.text) << c.num << " index " << c.index;
}

// One empty entry, four short units and 2 x 26 letter pairs make 57. Larger numbers continue the
// pairs by calculation: 1.7e308 is 170 x 1000^102, and 102 - 5 = 97 = 3 x 26 + 19 gives dt.
TEST(NumberFormatTest, UnitsTable) {
    ASSERT_EQ(UIRoot::units.size(), 57u);
    EXPECT_EQ(UIRoot::units[0], "");
    EXPECT_EQ(UIRoot::units[1], "K");
    EXPECT_EQ(UIRoot::units[2], "m");
    EXPECT_EQ(UIRoot::units[3], "b");
    EXPECT_EQ(UIRoot::units[4], "t");
    EXPECT_EQ(UIRoot::units[5], "aa");
    EXPECT_EQ(UIRoot::units[6], "ab");
    EXPECT_EQ(UIRoot::units[30], "az");
    EXPECT_EQ(UIRoot::units[31], "ba");
    EXPECT_EQ(UIRoot::units[56], "bz");
}

TEST(NumberFormatTest, GetTimeStr) {
    struct Case {
        float seconds;
        bool remainMS;
        const char* text;
    };
    // Larger fields appear only once reached: 65 s has no hours, while 90061 s is one each of day,
    // hour, minute and second.
    const Case cases[] = {
        {3725, false, "01:02:05"}, {90061, false, "01:01:01:01"}, {65, false, "01:05"},
        {0, false, "00:00"},       {86400, false, "01:00:00:00"}, {3600, false, "01:00:00"},
        {9.5f, false, "00:10"},    {65.25f, true, "01:00:05"},    {3725, true, "01:02:00:05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIRoot::GetTimeStr(c.seconds, c.remainMS), c.text) << c.seconds << " " << c.remainMS;
}

}  // namespace
}  // namespace game
