// Command-line arguments of zelvato-lab. Parsing is strict: an argument that
// is not understood is reported by name and the tool exits with code 2.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/form.h"

namespace zelvato {

class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "WxH" or "WxH@DPI"; sizes 1..kMaxSide, DPI 24..960. Throws ArgumentError.
Screen ParseScreen(const std::string& text);

struct LabOptions {
    std::string command;  // layout, trace, render
    std::optional<Screen> screen;
    bool after_show = false;
    std::optional<std::uint32_t> seed;
    std::optional<int> seconds;
    std::optional<std::string> data_dir;
    std::optional<std::string> out;
    std::optional<int> frames;
    std::optional<int> every_ms;
};

// Parses argv[1..]; throws ArgumentError naming the offending argument.
LabOptions ParseLabArguments(const std::vector<std::string>& args);

}  // namespace zelvato
