// The screen saver's command line is outside input: split it, pick the mode
// and convert the window handle, on any bytes. Beyond not crashing, the
// splitter must remove every double quote, and a converted number must read
// back the same from its decimal form.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "screensaver/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto args = zelvato::SplitCommandLine(line);
    for (const std::string& arg : args) {
        if (arg.find('"') != std::string::npos) std::abort();
    }
    (void)zelvato::ModeOf(zelvato::ArgumentAt(args, 1));
    for (std::string_view text : {line, zelvato::ArgumentAt(args, 2)}) {
        if (const auto value = zelvato::StrToInt(text)) {
            if (zelvato::StrToInt(std::to_string(*value)) != value) std::abort();
        }
    }
    return 0;
}
