#include "hosts/wayland/buffer_damage.h"

#include <algorithm>

#include "toolkit/compositor.h"

namespace zelvato::wayland {

namespace {

// Beyond this many rectangles one covering rectangle is cheaper to copy
// than to keep apart.
constexpr std::size_t kMaxRects = 32;

Rect Around(const std::vector<Rect>& rects) {
    Rect around = rects.front();
    for (const Rect& r : rects) around = Union(around, r);
    return around;
}

}  // namespace

void AddRects(std::vector<Rect>& list, const std::vector<Rect>& rects) {
    for (const Rect& r : rects) {
        if (!r.Empty()) list.push_back(r);
    }
    if (list.size() > kMaxRects) list = MergeRects(std::move(list));
    if (list.size() > kMaxRects) list = {Around(list)};
}

BufferDamage::BufferDamage(Rect whole) : whole_(whole), pending_{whole} {}

std::size_t BufferDamage::AddBuffer() {
    missed_.push_back({whole_});
    return missed_.size() - 1;
}

void BufferDamage::Changed(const std::vector<Rect>& rects) {
    std::vector<Rect> inside;
    for (const Rect& r : rects) {
        const Rect clipped = Intersect(r, whole_);
        if (!clipped.Empty()) inside.push_back(clipped);
    }
    if (inside.empty()) return;
    AddRects(pending_, inside);
    for (auto& missed : missed_) AddRects(missed, inside);
}

CommitPlan BufferDamage::Commit(std::size_t buffer) {
    CommitPlan plan{MergeRects(std::move(missed_.at(buffer))), MergeRects(std::move(pending_))};
    missed_[buffer].clear();
    pending_.clear();
    return plan;
}

}  // namespace zelvato::wayland
