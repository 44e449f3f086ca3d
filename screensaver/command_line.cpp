#include "screensaver/command_line.h"

namespace zelvato {

namespace {

// Bytes 1..32 separate arguments. Compared unsigned, so the bytes of a UTF-8
// multi-byte character (all 0x80 or above) always belong to an argument.
bool IsSeparator(unsigned char c) { return c != 0 && c <= ' '; }
bool EndsLine(std::string_view line, std::size_t i) { return i >= line.size() || line[i] == '\0'; }
bool At(std::string_view line, std::size_t i, char c) { return !EndsLine(line, i) && line[i] == c; }

// Reads one argument from `i` on and returns it, leaving `i` after it.
std::string NextArgument(std::string_view line, std::size_t& i) {
    while (true) {
        while (!EndsLine(line, i) && IsSeparator(static_cast<unsigned char>(line[i]))) ++i;
        // An empty pair of quotes in front of an argument is dropped whole.
        if (At(line, i, '"') && At(line, i + 1, '"')) {
            i += 2;
        } else {
            break;
        }
    }
    std::string argument;
    while (!EndsLine(line, i) && static_cast<unsigned char>(line[i]) > ' ') {
        if (line[i] == '"') {
            ++i;
            while (!EndsLine(line, i) && line[i] != '"') argument += line[i++];
            if (!EndsLine(line, i)) ++i;  // the closing quote
        } else {
            argument += line[i++];
        }
    }
    return argument;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (true) {
        std::string argument = NextArgument(line, i);
        // Only the end of the line yields an empty argument: an unclosed quote
        // with nothing after it, or nothing at all.
        if (argument.empty()) break;
        args.push_back(std::move(argument));
    }
    return args;
}

std::string_view ArgumentAt(const std::vector<std::string>& args, std::size_t index) {
    return index < args.size() ? std::string_view(args[index]) : std::string_view();
}

std::optional<std::int32_t> StrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == text.size()) return std::nullopt;  // no digits
    // The magnitude in 64 bits: decimal may reach 2^31 (for the negative
    // limit), hexadecimal 2^32 - 1; anything past that is rejected on the way.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) return std::nullopt;  // something follows the digits
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        if (value > limit) return std::nullopt;
    }
    // Wraps modulo 2^32 as the 32-bit conversion does: "$FFFFFFFF" is -1 and
    // "-2147483648" stays itself.
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

RunMode ModeOf(std::string_view argument1) {
    if (argument1 == "/s" || argument1 == "/S") return RunMode::FullScreen;
    if (argument1 == "/p" || argument1 == "/P") return RunMode::Preview;
    return RunMode::None;
}

}  // namespace zelvato
