// Reading the screen saver's command line: splitting it into arguments and
// converting the preview handle to an integer, both the way Windows has always
// started screen savers built with this program's class library. Portable, so
// every accepted and rejected form is tested natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvato {

// Splits a UTF-8 command line into its arguments; argument 0 is the program.
// Runs of characters with codes 1 to 32 separate arguments, a NUL ends the
// line, and double quotes group characters (blanks included) and are removed.
// A pair of quotes standing alone before an argument makes no argument of its
// own, so the list never holds an empty argument.
std::vector<std::string> SplitCommandLine(std::string_view line);

// Argument `index` of a split command line, or "" when there are fewer.
std::string_view ArgumentAt(const std::vector<std::string>& args, std::size_t index);

// The conversion of a text to a signed 32-bit integer: leading blanks, then an
// optional sign, then decimal digits, or hexadecimal digits after "$" or "0x";
// nothing may follow. Decimal values must lie in -2147483648..2147483647;
// hexadecimal ones may use all 32 bits and wrap ("$FFFFFFFF" is -1). Nothing
// when the text is not such a number.
std::optional<std::int32_t> StrToInt(std::string_view text);

// What the first argument asks for.
enum class RunMode { None, FullScreen, Preview };

// "/s" and "/S" run full-screen, "/p" and "/P" the preview; everything else,
// compared as a whole and case-sensitively, asks for nothing.
RunMode ModeOf(std::string_view argument1);

}  // namespace zelvato
