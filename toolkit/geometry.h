// Integer rectangles in pixels, y growing downward.
#pragma once

#include <algorithm>

namespace zelvato {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(int x, int y) const { return x >= left && x < Right() && y >= top && y < Bottom(); }
    bool operator==(const Rect&) const = default;
};

inline Rect Intersect(const Rect& a, const Rect& b) {
    const int l = std::max(a.left, b.left);
    const int t = std::max(a.top, b.top);
    const int r = std::min(a.Right(), b.Right());
    const int btm = std::min(a.Bottom(), b.Bottom());
    if (r <= l || btm <= t) return Rect{};
    return Rect{l, t, r - l, btm - t};
}

inline Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int l = std::min(a.left, b.left);
    const int t = std::min(a.top, b.top);
    return Rect{l, t, std::max(a.Right(), b.Right()) - l, std::max(a.Bottom(), b.Bottom()) - t};
}

}  // namespace zelvato
