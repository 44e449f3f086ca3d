// A caption's lines rasterised once per caption and font: redrawing a lamp
// that lights or goes out, or a label the car carries along, blends cached
// coverage instead of asking the font engine again.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/font.h"

namespace zelvato {

class Form;

struct RenderedLine {
    TextMask mask;
    int height = 0;  // the line's cell height, which stacks the lines
};

struct RenderedText {
    std::vector<RenderedLine> lines;
    int height = 0;
};

class TextCache {
public:
    // The caption broken into lines (word-wrapped at `wrap_width` when it is
    // not negative) and rasterised. The colour is applied when drawing, so
    // it is not part of the key.
    const RenderedText& Get(const FontEngine& fonts, const std::string& caption, const TFont& font, int wrap_width);
    // Once the cache holds more entries than `form` has captions, keeps only
    // the captions its controls show now.
    void Prune(const Form& form);
    std::size_t Size() const { return entries_.size(); }

private:
    using Key = std::tuple<std::string, std::string, int, bool, int, int>;
    static Key MakeKey(const std::string& caption, const TFont& font, int wrap_width);

    const FontEngine* fonts_ = nullptr;
    std::map<Key, RenderedText> entries_;
};

// The wrap width a label's text is broken at: its width with word wrap, none
// (-1) without.
int WrapWidthOf(bool word_wrap, int width);

}  // namespace zelvato
