// The bookkeeping of a chain of buffers presented in turn: which rectangles
// the compositor must be told changed at the next commit, and which each
// buffer is behind the frame by (it missed the changes made while another
// buffer was shown), so a commit copies and damages only those rectangles.
#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/geometry.h"

namespace zelvato::wayland {

struct CommitPlan {
    std::vector<Rect> copy;    // from the frame into the buffer
    std::vector<Rect> damage;  // what changed since the last commit
};

class BufferDamage {
public:
    // A frame of `whole`; the first commit damages all of it.
    explicit BufferDamage(Rect whole);

    // A new buffer holds nothing of the frame yet; its index.
    std::size_t AddBuffer();

    // The frame changed in `rects`: the next commit tells them, and every
    // buffer lacks them.
    void Changed(const std::vector<Rect>& rects);
    bool HasPending() const { return !pending_.empty(); }

    // What to copy into `buffer` and damage for it to show the frame; after
    // this it holds the frame and nothing is pending.
    CommitPlan Commit(std::size_t buffer);

private:
    Rect whole_;
    std::vector<Rect> pending_;
    std::vector<std::vector<Rect>> missed_;
};

// Adds rects to list, kept short: past a few dozen (a surface hidden for a
// long time), the list becomes the one rectangle around them.
void AddRects(std::vector<Rect>& list, const std::vector<Rect>& rects);

}  // namespace zelvato::wayland
