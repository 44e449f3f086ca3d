// The numbers and sizes of the programs' command lines, read once for all:
// digits only, the limits inclusive, and zelvato and zelvato-lab agreeing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "screensaver/lab/lab_args.h"
#include "screensaver/option_values.h"
#include "screensaver/linux/options.h"

namespace zelvato {
namespace {

TEST(OptionValues, Decimal) {
    const struct {
        const char* text;
        std::int64_t lo, hi;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"0", 0, 10, 0},
        {"10", 0, 10, 10},
        {"11", 0, 10, std::nullopt},
        {"4294967295", 0, 4294967295, 4294967295},
        {"4294967296", 0, 4294967295, std::nullopt},
        {"007", 0, 10, 7},
        {"", 0, 10, std::nullopt},
        {"-1", -5, 10, std::nullopt},  // no sign, whatever the range
        {"+1", 0, 10, std::nullopt},
        {" 1", 0, 10, std::nullopt},
        {"1 ", 0, 10, std::nullopt},
        {"1e3", 0, 5000, std::nullopt},
        {"0x10", 0, 100, std::nullopt},
        {"9223372036854775807", 0, INT64_MAX, INT64_MAX},
        {"9223372036854775808", 0, INT64_MAX, std::nullopt},
        {"99999999999999999999999", 0, INT64_MAX, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text, c.lo, c.hi), c.value) << c.text;
}

TEST(OptionValues, Hexadecimal) {
    EXPECT_EQ(ParseHexadecimal("1fFf", 1, 0xFFFF), 0x1FFFu);
    EXPECT_EQ(ParseHexadecimal("10000", 1, 0xFFFF), std::nullopt);
    EXPECT_EQ(ParseHexadecimal("0", 1, 0xFFFF), std::nullopt);
    EXPECT_EQ(ParseHexadecimal("0x10", 1, 0xFFFF), std::nullopt);
    EXPECT_EQ(ParseHexadecimal("-1", 0, 0xFFFF), std::nullopt);
    EXPECT_EQ(ParseHexadecimal("g", 0, 0xFFFF), std::nullopt);
}

TEST(OptionValues, Sizes) {
    const struct {
        const char* text;
        std::optional<PixelSize> size;
    } cases[] = {
        {"800x600", PixelSize{800, 600}},
        {"1x1", PixelSize{1, 1}},
        {"16384x16384", PixelSize{16384, 16384}},
        {"16385x600", std::nullopt},
        {"800x16385", std::nullopt},
        {"0x600", std::nullopt},
        {"800x0", std::nullopt},
        {"800X600", std::nullopt},
        {"800x", std::nullopt},
        {"x600", std::nullopt},
        {"800x600x2", std::nullopt},
        {"-800x600", std::nullopt},
        {"800x+600", std::nullopt},
        {"800x600@96", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseSize(c.text), c.size) << c.text;
}

// The same window size means the same to both programs.
TEST(OptionValues, BothProgramsTakeTheSameSizes) {
    for (const std::string size : {"1x1", "16384x768", "1024x16384", "16385x768", "0x0", "800x-1"}) {
        SCOPED_TRACE(size);
        bool zelvato = true;
        try {
            program::ParseOptions({"--window", size});
        } catch (const program::UsageError&) {
            zelvato = false;
        }
        bool lab = true;
        try {
            ParseScreen(size);
        } catch (const ArgumentError&) {
            lab = false;
        }
        EXPECT_EQ(zelvato, lab);
        EXPECT_EQ(zelvato, ParseSize(size).has_value());
    }
}

}  // namespace
}  // namespace zelvato
