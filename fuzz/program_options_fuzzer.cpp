// The Linux program's outside input besides its pictures: its command line
// (arguments separated by NUL bytes here) and the desktop's resource text it
// reads the density from. Beyond not crashing, a refused command line gives a
// one-line message, an accepted one only values the program can use (and a
// one-line warning for a visual it does not draw on), and the density is
// always a plausible one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/x11/screen_density.h"
#include "screensaver/linux/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = input.find('\0', start);
        args.emplace_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    using namespace zelvato::program;
    try {
        const Options options = ParseOptions(args);
        if (options.mode == DrawMode::WindowId && (options.window_id == 0 || options.window_id > 0x1FFFFFFFu)) {
            std::abort();
        }
        if (options.window_size && (options.window_size->width < 1 || options.window_size->height < 1 ||
                                    options.window_size->width > zelvato::kMaxSide ||
                                    options.window_size->height > zelvato::kMaxSide)) {
            std::abort();
        }
        if (options.data_dir && options.data_dir->empty()) std::abort();
        // A visual named is either drawn on or told in one line.
        if (const auto warning = VisualWarning(options); warning && warning->find('\n') != std::string::npos) {
            std::abort();
        }
    } catch (const UsageError& error) {
        if (std::string_view(error.what()).find('\n') != std::string_view::npos) std::abort();
    }
    const int dpi = DpiFromResources(input);
    if (dpi < 48 || dpi > 480) std::abort();
    return 0;
}
