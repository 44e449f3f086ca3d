// The buffer chain's bookkeeping, checked against a model: a frame that
// changes in random rectangles, buffers committed in the order a compositor
// releases them, each buffer filled only by its plan's copies. After every
// commit the buffer must equal the frame, and the damage must cover every
// pixel that differs from what the previous commit showed, without being the
// whole surface for a tick's few changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "hosts/wayland/buffer_damage.h"

namespace zelvato::wayland {
namespace {

constexpr int kW = 64;
constexpr int kH = 48;

using Pixels = std::vector<std::uint32_t>;

void Fill(Pixels& p, const Rect& r, std::uint32_t value) {
    for (int y = r.top; y < r.Bottom(); ++y)
        for (int x = r.left; x < r.Right(); ++x) p[static_cast<std::size_t>(y * kW + x)] = value;
}

void Copy(const Pixels& from, Pixels& to, const Rect& r) {
    for (int y = r.top; y < r.Bottom(); ++y)
        for (int x = r.left; x < r.Right(); ++x) to[static_cast<std::size_t>(y * kW + x)] = from[static_cast<std::size_t>(y * kW + x)];
}

bool Covered(const std::vector<Rect>& rects, int x, int y) {
    for (const Rect& r : rects)
        if (r.Contains(x, y)) return true;
    return false;
}

Rect RandomRect(std::mt19937& random) {
    // Partly off the surface at times, never wholly.
    std::uniform_int_distribution<int> x(-4, kW - 1), y(-4, kH - 1), side(5, 16);
    return Rect{x(random), y(random), side(random), side(random)};
}

TEST(WaylandBufferDamage, EveryCommitShowsTheFrameAndDamagesWhatChanged) {
    for (const int buffers : {1, 2, 3}) {
        for (const int changes_between : {1, 3, 60}) {  // 60: a surface hidden a while
            SCOPED_TRACE(testing::Message() << buffers << " buffers, " << changes_between << " changes a commit");
            std::mt19937 random(static_cast<unsigned>(buffers * 100 + changes_between));
            BufferDamage damage(Rect{0, 0, kW, kH});
            Pixels frame(kW * kH, 0);
            std::vector<Pixels> chain;
            for (int b = 0; b < buffers; ++b) {
                EXPECT_EQ(damage.AddBuffer(), static_cast<std::size_t>(b));
                chain.emplace_back(kW * kH, 0xDEADu);  // fresh memory holds nothing of the frame
            }
            Pixels shown(kW * kH, 0xBEEFu);  // what the compositor showed last
            std::uint32_t value = 1;
            for (int commit = 0; commit < 40; ++commit) {
                if (commit > 0) {
                    for (int c = 0; c < changes_between; ++c) {
                        const Rect r = RandomRect(random);
                        Fill(frame, Intersect(r, Rect{0, 0, kW, kH}), value++);
                        damage.Changed({r});
                    }
                }
                ASSERT_TRUE(damage.HasPending());
                const std::size_t b = static_cast<std::size_t>(commit % buffers);
                const CommitPlan plan = damage.Commit(b);
                for (const Rect& r : plan.copy) Copy(frame, chain[b], Intersect(r, Rect{0, 0, kW, kH}));
                ASSERT_EQ(chain[b], frame) << "commit " << commit;
                for (int y = 0; y < kH; ++y) {
                    for (int x = 0; x < kW; ++x) {
                        const auto i = static_cast<std::size_t>(y * kW + x);
                        if (shown[i] != frame[i]) {
                            ASSERT_TRUE(Covered(plan.damage, x, y)) << "(" << x << "," << y << ") commit " << commit;
                        }
                    }
                }
                EXPECT_FALSE(damage.HasPending());
                EXPECT_LE(plan.damage.size(), 32u);
                EXPECT_LE(plan.copy.size(), 32u);
                shown = chain[b];
            }
        }
    }
}

TEST(WaylandBufferDamage, ATickDamagesItsRectanglesOnlyAndNothingOutside) {
    BufferDamage damage(Rect{0, 0, 1920, 1080});
    damage.AddBuffer();
    damage.AddBuffer();
    // The first commit of each buffer: the whole frame is copied into it.
    CommitPlan first = damage.Commit(0);
    EXPECT_EQ(first.damage, (std::vector<Rect>{Rect{0, 0, 1920, 1080}}));
    EXPECT_EQ(first.copy, (std::vector<Rect>{Rect{0, 0, 1920, 1080}}));
    // The car moves: two small rectangles, one partly off the surface.
    damage.Changed({Rect{100, 200, 90, 50}, Rect{1900, 1070, 40, 40}, Rect{5000, 5000, 10, 10}});
    const CommitPlan tick = damage.Commit(1);
    EXPECT_EQ(tick.damage, (std::vector<Rect>{Rect{100, 200, 90, 50}, Rect{1900, 1070, 20, 10}}));
    // The second buffer is new: it needs the whole frame once.
    EXPECT_EQ(tick.copy, (std::vector<Rect>{Rect{0, 0, 1920, 1080}}));
    // Back to the first buffer: it copies only what it missed.
    damage.Changed({Rect{10, 10, 5, 5}});
    const CommitPlan next = damage.Commit(0);
    EXPECT_EQ(next.damage, (std::vector<Rect>{Rect{10, 10, 5, 5}}));
    EXPECT_EQ(next.copy.size(), 3u);
    // Nothing changed: nothing to commit.
    EXPECT_FALSE(damage.HasPending());
    damage.Changed({Rect{-20, -20, 10, 10}, Rect{3, 3, 0, 7}});
    EXPECT_FALSE(damage.HasPending());
}

}  // namespace
}  // namespace zelvato::wayland
