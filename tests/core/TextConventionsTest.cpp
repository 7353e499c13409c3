// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextConventions.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vistamond::core;

namespace {

// In the tables a "|" stands for a NUL character, which a C string literal
// cannot hold in the middle.
QString withNuls(const char* text)
{
    return QString::fromUtf8(text).replace(u'|', QChar(u'\0'));
}

struct Case {
    const char* text;
    std::optional<qint16> expected;
};

} // namespace

TEST(TextConventions, NumericValueReadsTheLeadingNumberAndRoundsToSixteenBits)
{
    const Case cases[] = {
        {"1", 1},
        {"  7", 7},
        {"\t3", 3},
        {"12abc", 12},
        {"3 4", 3}, // a blank cannot continue a number
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"-5", -5},
        {"+4", 4},
        {"1e2", 100},
        {"1E", 1}, // an exponent without digits is not read
        {"1e+", 1},
        {"2d1", 20},
        {"&H10", 0}, // only decimal numbers are read
        {"0.4", 0},
        {".6", 1},
        {"2.5", 2}, // halves go to the even neighbour
        {"3.5", 4},
        {"-2.5", -2},
        {"0.5", 0},
        {"1.5000001", 2},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"32767.5", std::nullopt}, // rounds to 32768: overflow
        {"-32768.5", -32768},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1e400", std::nullopt},
        {"1e-400", 0},
        {"1|5", 1},
        {"|5", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numericValue(withNuls(c.text)), c.expected) << '"' << c.text << '"';
    }
}

TEST(TextConventions, IntegerValueConvertsTheWholeText)
{
    const Case cases[] = {
        {"", 0},
        {"0", 0},
        {"1", 1},
        {" 2 ", 2},
        {"-3", -3},
        {"2.5", 2},
        {"1.5", 2},
        {"1e3", 1000},
        {"32767", 32767},
        {"-32768", -32768},
        {"40000", std::nullopt}, // overflow: the step is skipped
        {"-32769", std::nullopt},
        {"abc", std::nullopt},
        {"1x", std::nullopt},
        {"1 2", std::nullopt},
        {"1|", std::nullopt}, // a NUL is not part of a number
        {"|", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"   ", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(integerValue(withNuls(c.text)), c.expected) << '"' << c.text << '"';
    }
}

TEST(TextConventions, IntegerValue32KeepsThirtyTwoBits)
{
    EXPECT_EQ(integerValue32("2147483647"), 2147483647);
    EXPECT_EQ(integerValue32("-2147483648"), std::numeric_limits<qint32>::min());
    EXPECT_EQ(integerValue32("2147483648"), std::nullopt);
    EXPECT_EQ(integerValue32("40000"), 40000);
}

TEST(TextConventions, CutAtNulKeepsTheTextBeforeTheFirstNul)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"abc", "abc"}, {"ab|c", "ab"}, {"|abc", ""}, {"abc|", "abc"}, {"a||b|", "a"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(cutAtNul(withNuls(text)), QString::fromUtf8(expected)) << '"' << text << '"';
    }
}
