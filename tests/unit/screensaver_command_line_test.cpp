// The command line as Windows hands it to the screen saver: how it is split
// into arguments, which first arguments select a mode, and which texts the
// preview handle may be written as.
#include "screensaver/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvato {
namespace {

struct SplitCase {
    std::string line;
    std::vector<std::string> args;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesTheArguments) {
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().args) << "line: [" << GetParam().line << "]";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, SplitTest,
    ::testing::Values(
        SplitCase{"", {}},
        SplitCase{"   \t ", {}},
        SplitCase{"Zelvato.scr", {"Zelvato.scr"}},
        SplitCase{"Zelvato.scr /s", {"Zelvato.scr", "/s"}},
        SplitCase{"\"C:\\WINDOWS\\Zelvato.scr\" /p 1234", {"C:\\WINDOWS\\Zelvato.scr", "/p", "1234"}},
        SplitCase{"\"C:\\Program Files\\Zelvato.scr\" /S", {"C:\\Program Files\\Zelvato.scr", "/S"}},
        // Every control character separates, in runs of any length.
        SplitCase{"a\tb\nc\rd\x01" "e\x1f" "f", {"a", "b", "c", "d", "e", "f"}},
        SplitCase{"  a  \t\t b   ", {"a", "b"}},
        // A NUL ends the line.
        SplitCase{std::string("a /s\0 /p", 8), {"a", "/s"}},
        // Quotes group blanks and are removed wherever they stand.
        SplitCase{"x \"/s\"", {"x", "/s"}},
        SplitCase{"x \"/p\" \"12\"34", {"x", "/p", "1234"}},
        SplitCase{"x a\"b c\"d", {"x", "ab cd"}},
        SplitCase{"x \" 1\"", {"x", " 1"}},
        SplitCase{"x \"unclosed rest", {"x", "unclosed rest"}},
        SplitCase{"x a\"\"b", {"x", "ab"}},
        // Quotes with nothing inside make no argument of their own.
        SplitCase{"x \"\" /s", {"x", "/s"}},
        SplitCase{"x /p \"\" 1234", {"x", "/p", "1234"}},
        SplitCase{"x \"\"\"\"", {"x"}},
        SplitCase{"x \"", {"x"}},
        // Bytes of UTF-8 characters are never separators.
        SplitCase{"C:\\表示\\Zelvato.scr /s", {"C:\\表示\\Zelvato.scr", "/s"}},
        SplitCase{"x \xE3\x80\x80/s", {"x", "\xE3\x80\x80/s"}}));

struct ModeCase {
    std::string line;
    RunMode mode;
};

class ModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTest, FirstArgumentSelectsTheMode) {
    const auto args = SplitCommandLine(GetParam().line);
    EXPECT_EQ(ModeOf(ArgumentAt(args, 1)), GetParam().mode) << "line: [" << GetParam().line << "]";
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ModeTest,
    ::testing::Values(ModeCase{"Zelvato.scr /s", RunMode::FullScreen}, ModeCase{"Zelvato.scr /S", RunMode::FullScreen},
                      ModeCase{"Zelvato.scr /s extra words", RunMode::FullScreen},
                      ModeCase{"Zelvato.scr \"/s\"", RunMode::FullScreen},
                      ModeCase{"Zelvato.scr /p 1234", RunMode::Preview}, ModeCase{"Zelvato.scr /P 1234", RunMode::Preview},
                      ModeCase{"Zelvato.scr /p", RunMode::Preview}, ModeCase{"Zelvato.scr", RunMode::None},
                      ModeCase{"Zelvato.scr /c", RunMode::None}, ModeCase{"Zelvato.scr /c:1234", RunMode::None},
                      ModeCase{"Zelvato.scr /a", RunMode::None}, ModeCase{"Zelvato.scr -s", RunMode::None},
                      ModeCase{"Zelvato.scr /s1", RunMode::None}, ModeCase{"Zelvato.scr s", RunMode::None},
                      ModeCase{"Zelvato.scr /s:1", RunMode::None}, ModeCase{"Zelvato.scr /Preview", RunMode::None},
                      ModeCase{"Zelvato.scr -p 1234", RunMode::None}, ModeCase{"Zelvato.scr /p:1234", RunMode::None},
                      ModeCase{"Zelvato.scr \"/s \"", RunMode::None}, ModeCase{"Zelvato.scr //s", RunMode::None}));

TEST(ArgumentAt, IsEmptyPastTheLastArgument) {
    const std::vector<std::string> args{"Zelvato.scr", "/p"};
    EXPECT_EQ(ArgumentAt(args, 1), "/p");
    EXPECT_EQ(ArgumentAt(args, 2), "");
    EXPECT_EQ(ArgumentAt({}, 0), "");
}

struct IntCase {
    std::string text;
    std::optional<std::int32_t> value;
};

class StrToIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, ConvertsOrRejects) {
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value) << "text: [" << GetParam().text << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, StrToIntTest,
    ::testing::Values(IntCase{"0", 0}, IntCase{"1234", 1234}, IntCase{"0001234", 1234}, IntCase{"+5", 5},
                      IntCase{"-5", -5}, IntCase{"-0", 0}, IntCase{"   42", 42}, IntCase{" -42", -42},
                      IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", INT32_MIN},
                      IntCase{"$1F", 31}, IntCase{"$1f", 31}, IntCase{"0x1F", 31}, IntCase{"0X1f", 31},
                      IntCase{"0x0", 0}, IntCase{"$7FFFFFFF", 2147483647}, IntCase{"$80000000", INT32_MIN},
                      IntCase{"$FFFFFFFF", -1}, IntCase{"0xFFFFFFFE", -2}, IntCase{"-$10", -16},
                      IntCase{"+0x10", 16}, IntCase{"  $00000000FF", 255}, IntCase{"00", 0}));

INSTANTIATE_TEST_SUITE_P(
    Rejected, StrToIntTest,
    ::testing::Values(IntCase{"", std::nullopt}, IntCase{" ", std::nullopt}, IntCase{"x", std::nullopt},
                      IntCase{"-", std::nullopt}, IntCase{"+", std::nullopt}, IntCase{"$", std::nullopt},
                      IntCase{"0x", std::nullopt}, IntCase{"-0x", std::nullopt}, IntCase{"12 ", std::nullopt},
                      IntCase{"12x", std::nullopt}, IntCase{"1 2", std::nullopt}, IntCase{"1.0", std::nullopt},
                      IntCase{"\t12", std::nullopt}, IntCase{"2147483648", std::nullopt},
                      IntCase{"-2147483649", std::nullopt}, IntCase{"99999999999999999999", std::nullopt},
                      IntCase{"$100000000", std::nullopt}, IntCase{"0x1FFFFFFFF", std::nullopt},
                      IntCase{"$G", std::nullopt}, IntCase{"0xG", std::nullopt}, IntCase{"1F", std::nullopt},
                      IntCase{"x1F", std::nullopt}, IntCase{"--1", std::nullopt}, IntCase{"+-1", std::nullopt},
                      IntCase{"- 1", std::nullopt}, IntCase{"0x 1", std::nullopt}, IntCase{"１２", std::nullopt}));

}  // namespace
}  // namespace zelvato
