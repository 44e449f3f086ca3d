#include "toolkit/text_cache.h"

#include <algorithm>
#include <set>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/text_layout.h"

namespace zelvato {

int WrapWidthOf(bool word_wrap, int width) { return word_wrap ? std::max(0, width) : -1; }

TextCache::Key TextCache::MakeKey(const std::string& caption, const TFont& font, int wrap_width) {
    return Key{caption, font.name, font.height, font.bold, font.charset, wrap_width};
}

const RenderedText& TextCache::Get(const FontEngine& fonts, const std::string& caption, const TFont& font,
                                   int wrap_width) {
    if (fonts_ != &fonts) {
        entries_.clear();
        fonts_ = &fonts;
    }
    Key key = MakeKey(caption, font, wrap_width);
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;
    RenderedText text;
    for (const std::string& line : SplitCaption(fonts, font, caption, wrap_width >= 0, wrap_width)) {
        RenderedLine rendered{fonts.Render(font, line), fonts.Measure(font, line).height};
        text.height += rendered.height;
        text.lines.push_back(std::move(rendered));
    }
    return entries_.emplace(std::move(key), std::move(text)).first->second;
}

void TextCache::Prune(const Form& form) {
    std::size_t captions = 0;
    for (const auto& control : form.Controls()) captions += control->Kind() != ControlKind::Image ? 1 : 0;
    if (entries_.size() <= captions) return;
    std::set<Key> shown;
    for (const auto& control : form.Controls()) {
        if (control->Kind() == ControlKind::Label) {
            const auto& label = static_cast<const TLabel&>(*control);
            shown.insert(MakeKey(label.Caption(), label.Font(), WrapWidthOf(label.WordWrap(), label.Width())));
        } else if (control->Kind() == ControlKind::BitBtn) {
            const auto& button = static_cast<const TBitBtn&>(*control);
            shown.insert(MakeKey(button.Caption(), button.Font(), -1));
        }
    }
    std::erase_if(entries_, [&shown](const auto& entry) { return shown.count(entry.first) == 0; });
}

}  // namespace zelvato
