#include "toolkit/text_layout.h"

#include <algorithm>

namespace zelvato {

namespace {

std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// A unit that may not be split: a run of non-space ASCII, one CJK character,
// or one space.
std::vector<std::string_view> BreakUnits(std::string_view line) {
    std::vector<std::string_view> units;
    std::size_t i = 0;
    while (i < line.size()) {
        const auto lead = static_cast<unsigned char>(line[i]);
        if (lead == ' ') {
            units.push_back(line.substr(i, 1));
            ++i;
            continue;
        }
        if (lead >= 0x80) {
            const std::size_t n = std::min(Utf8Length(lead), line.size() - i);
            units.push_back(line.substr(i, n));
            i += n;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && static_cast<unsigned char>(line[j]) < 0x80) ++j;
        units.push_back(line.substr(i, j - i));
        i = j;
    }
    return units;
}

void WrapLine(const FontEngine& fonts, const TFont& font, std::string_view line, int max_width,
              std::vector<std::string>& out) {
    std::string current;
    for (std::string_view unit : BreakUnits(line)) {
        std::string candidate = current + std::string(unit);
        if (!current.empty() && fonts.Measure(font, candidate).width > max_width) {
            while (!current.empty() && current.back() == ' ') current.pop_back();
            out.push_back(current);
            current = unit == " " ? std::string() : std::string(unit);
        } else {
            current = std::move(candidate);
        }
    }
    out.push_back(current);
}

}  // namespace

std::vector<std::string> SplitCaption(const FontEngine& fonts, const TFont& font, std::string_view caption,
                                      bool word_wrap, int max_width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t cr = caption.find('\r', start);
        std::string_view line = caption.substr(start, cr == std::string_view::npos ? caption.npos : cr - start);
        if (word_wrap) {
            WrapLine(fonts, font, line, max_width, lines);
        } else {
            lines.emplace_back(line);
        }
        if (cr == std::string_view::npos) break;
        start = cr + 1;
        if (start < caption.size() && caption[start] == '\n') ++start;
    }
    return lines;
}

TextExtent MeasureLines(const FontEngine& fonts, const TFont& font, const std::vector<std::string>& lines) {
    TextExtent total;
    for (const std::string& line : lines) {
        const TextExtent e = fonts.Measure(font, line);
        total.width = std::max(total.width, e.width);
        total.height += e.height;
    }
    return total;
}

}  // namespace zelvato
