// How a caption is broken into lines: at CR always, and with word wrap also
// where a line would pass the given width (at spaces, and between CJK
// characters, as Japanese text breaks).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/font.h"

namespace zelvato {

std::vector<std::string> SplitCaption(const FontEngine& fonts, const TFont& font, std::string_view caption,
                                      bool word_wrap, int max_width);

// The size of the lines together: the widest line by the sum of line heights.
TextExtent MeasureLines(const FontEngine& fonts, const TFont& font, const std::vector<std::string>& lines);

}  // namespace zelvato
