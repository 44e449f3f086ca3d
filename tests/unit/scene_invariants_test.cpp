// Long runs of the whole scene on a virtual clock, both timers firing as a
// host would fire them, with every rule that must hold between two events
// checked after each one. A failure names the event and prints the scene's
// trace line there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "screensaver/data_set.h"
#include "screensaver/lab/trace_report.h"
#include "tests/support/scene_fixture.h"

namespace zelvato {
namespace {

using testing::SceneFixture;

// Everything that rides on the car.
std::vector<Control*> RidingControls(TElevatorScrForm& f) {
    std::vector<Control*> riding(f.LblElvFloor.begin(), f.LblElvFloor.end());
    riding.insert(riding.end(), {f.BtnElvUp, f.BtnElvDown, f.LblKyakuCount, f.LblElvManin});
    return riding;
}

// What a run has seen, to show that it exercised the scene.
struct RunStats {
    long long arrivals = 0;
    long long alightings = 0;
    long long full_car_events = 0;
    long long lamp_turns = 0;
    long long picture_changes = 0;
    long long max_wait_events = 0;
};

class InvariantChecker {
public:
    explicit InvariantChecker(SceneFixture& fx, bool pictures_complete)
        : fx_(fx), f_(fx.Form()), pictures_complete_(pictures_complete) {
        riding_ = RidingControls(f_);
        for (Control* c : riding_) {
            offsets_.push_back(Rect{c->Left() - f_.ImgElv->Left(), c->Top() - f_.ImgElv->Top(), c->Width(), c->Height()});
        }
        car_left_ = f_.ImgElv->Left();
        Remember();
    }

    // Checks the scene after one complete event; returns the first rule
    // broken, or nothing.
    std::optional<std::string> Check() {
        ++events_;
        StampArrivals();
        std::optional<std::string> broken = CheckPassengers();
        if (!broken) broken = CheckCar();
        if (!broken) broken = CheckPanel();
        if (!broken) broken = CheckTransitions();
        Remember();
        return broken;
    }

    const RunStats& Stats() const { return stats_; }

private:
    std::optional<std::string> CheckPassengers() {
        int riding = 0;
        for (int fl = 0; fl < kFloors; ++fl) {
            int waiting = 0;
            int in_use = 0;
            std::array<int, kSlotsPerFloor + 2> places{};
            bool wants_up = false;
            bool wants_down = false;
            for (int s = 1; s <= kSlotsPerFloor; ++s) {
                const TPassenger& p = f_.Passenger[fl][s];
                const TImage& sprite = *f_.ImgPassenger[fl][s];
                const auto where = [fl, s] { return " at floor " + std::to_string(fl) + " slot " + std::to_string(s); };
                if (p.BoardRank != 0) return "a boarding rank outside a tick" + where();
                if (!p.InUse) {
                    if (p.DestFloor != -1 || p.Riding || p.QueuePos != 0 || sprite.Visible()) {
                        return "a free slot not cleared" + where();
                    }
                    continue;
                }
                ++in_use;
                if (p.DestFloor < 0 || p.DestFloor >= kFloors || p.DestFloor == fl) return "a bad destination" + where();
                if (p.Riding) {
                    ++riding;
                    if (p.QueuePos != 0 || sprite.Visible()) return "a rider still in the queue" + where();
                    continue;
                }
                ++waiting;
                (p.DestFloor > fl ? wants_up : wants_down) = true;
                if (p.QueuePos < 1 || p.QueuePos > kSlotsPerFloor) return "a queue place out of range" + where();
                ++places[static_cast<std::size_t>(p.QueuePos)];
                if (!sprite.Visible()) return "a waiting passenger without a sprite" + where();
                if (sprite.Left() != fx_.QueueLeft(p.QueuePos) ||
                    sprite.Top() != f_.FloorTop()[fl] - f_.ImgHito->Height()) {
                    return "a sprite away from its queue place" + where();
                }
                // Queue order is arrival order.
                for (int t = 1; t <= kSlotsPerFloor; ++t) {
                    const TPassenger& q = f_.Passenger[fl][t];
                    if (t != s && q.InUse && !q.Riding && q.QueuePos < p.QueuePos && arrival_[fl][t] > arrival_[fl][s]) {
                        return "a later arrival ahead in the queue" + where();
                    }
                }
            }
            const auto where = [fl] { return " at floor " + std::to_string(fl); };
            if (f_.WaitCount[fl] != waiting) return "WaitCount wrong" + where();
            for (int q = 1; q <= waiting; ++q) {
                if (places[static_cast<std::size_t>(q)] != 1) return "queue places not 1..WaitCount" + where();
            }
            if (f_.FloorCount[fl] < in_use || f_.FloorCount[fl] > kSlotsPerFloor) return "FloorCount below the taken slots or above 10" + where();
            if (fl <= 4 && f_.BtnUpCall[fl]->Enabled() != wants_up) return "up call not matching the queue" + where();
            if (fl >= 1 && f_.BtnDownCall[fl]->Enabled() != wants_down) return "down call not matching the queue" + where();
        }
        if (f_.ElvCount != riding) return "ElvCount is not the number of riders";
        if (f_.Boarding) return "Boarding set between ticks";
        return std::nullopt;
    }

    std::optional<std::string> CheckCar() {
        const int top = f_.ImgElv->Top();
        const int h = f_.ImgElv->Height();
        const auto& lines = f_.FloorTop();
        if (f_.ImgElv->Left() != car_left_) return "the car moved sideways";
        if (top < lines[5] - h || top > lines[0] - h) return "the car left the shaft";
        // The floor at or below the car's bottom edge.
        int floor = 0;
        for (int i = 1; i < kFloors; ++i) {
            if (top <= lines[i] - h) floor = i;
        }
        if (f_.ElvFloor != floor) return "ElvFloor does not match the car's position";
        if (f_.ElvAtFloor != (top == lines[floor] - h)) return "ElvAtFloor does not match the car's position";
        if (f_.ElvDir == 0 && !f_.ElvAtFloor) return "the car stands between floors";
        const bool up = f_.BtnElvUp->Enabled();
        const bool down = f_.BtnElvDown->Enabled();
        if (up == down) return "not exactly one car lamp lit";
        if ((f_.ElvDir == -1 && !up) || (f_.ElvDir == 1 && !down) || f_.ElvDir < -1 || f_.ElvDir > 1) {
            return "the car moves against its lamp";
        }
        if (top == lines[0] - h && !up) return "the down lamp lit at floor 0";
        if (top == lines[5] - h && !down) return "the up lamp lit at floor 5";
        if (f_.IdleTicks < 0) return "IdleTicks negative";
        // Riders are bound beyond the car in its direction of service; one
        // bound for the floor the car heads down to may still be on its way.
        for (int fl = 0; fl < kFloors; ++fl) {
            for (int s = 1; s <= kSlotsPerFloor; ++s) {
                const TPassenger& p = f_.Passenger[fl][s];
                if (!p.Riding) continue;
                const bool ahead = up ? p.DestFloor > f_.ElvFloor
                                      : (f_.ElvAtFloor ? p.DestFloor < f_.ElvFloor : p.DestFloor <= f_.ElvFloor);
                if (!ahead) return "a rider bound behind the car (floor " + std::to_string(fl) + " slot " + std::to_string(s) + ")";
            }
        }
        for (std::size_t i = 0; i < riding_.size(); ++i) {
            const Rect& o = offsets_[i];
            const Control* c = riding_[i];
            // Sizes may follow captions (the full notice sizes itself to its
            // text); the places on the car may not change.
            if (c->Left() - f_.ImgElv->Left() != o.left || c->Top() - top != o.top) {
                return c->Name() + " drifted off the car";
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> CheckPanel() {
        std::array<bool, kFloors> bound{};
        for (int fl = 0; fl < kFloors; ++fl) {
            for (int s = 1; s <= kSlotsPerFloor; ++s) {
                const TPassenger& p = f_.Passenger[fl][s];
                if (p.Riding) bound[static_cast<std::size_t>(p.DestFloor)] = true;
            }
        }
        for (int d = 0; d < kFloors; ++d) {
            if (f_.LblElvFloor[d]->Enabled() != bound[static_cast<std::size_t>(d)]) {
                return "destination lamp " + std::to_string(d) + " not matching the riders";
            }
        }
        const bool full = f_.ElvCount == kCarCapacity;
        for (TLabel* notice : f_.LblFloorFull) {
            if (notice->Enabled() != full) return "full notices not matching the load";
        }
        if (f_.LblElvManin->Caption() != (full ? "満員" : "")) return "the car's full caption not matching the load";
        if (f_.ElvCount != was_count_ || events_ == 1) {
            if (f_.LblKyakuCount->Caption() != std::to_string(f_.ElvCount) + "人") return "load caption not ElvCount人";
        } else if (f_.LblKyakuCount->Caption() != was_caption_) {
            return "load caption changed with the load unchanged";
        }
        if (f_.SceneTicks < 0 || f_.SceneTicks >= kPictureCycle) return "SceneTicks out of its cycle";
        if (f_.BackdropNo < 0 || f_.BackdropNo >= kBackdropCount) return "BackdropNo out of range";
        // BackdropNo names the photograph on screen (none before the first
        // one loads).
        const int shown = fx_.BackdropShown();
        if (f_.ImgBillding->Picture() && shown != f_.BackdropNo) return "BackdropNo not the photograph shown";
        if (pictures_complete_ && shown != f_.BackdropNo) return "the photograph missing";
        return std::nullopt;
    }

    void StampArrivals() {
        for (int fl = 0; fl < kFloors; ++fl) {
            for (int s = 1; s <= kSlotsPerFloor; ++s) {
                if (f_.Passenger[fl][s].InUse && !was_in_use_[fl][s]) {
                    ++stats_.arrivals;
                    arrival_[fl][s] = ++arrival_clock_;
                    waiting_since_[fl][s] = events_;
                }
            }
        }
    }

    // Rules about what one event may change.
    std::optional<std::string> CheckTransitions() {
        const bool up = f_.BtnElvUp->Enabled();
        bool continuing_rider = false;
        for (int fl = 0; fl < kFloors; ++fl) {
            for (int s = 1; s <= kSlotsPerFloor; ++s) {
                const TPassenger& p = f_.Passenger[fl][s];
                if (!p.InUse && was_riding_[fl][s]) ++stats_.alightings;
                if (p.Riding && was_riding_[fl][s]) continuing_rider = true;
                if (p.Riding && !was_riding_[fl][s]) {
                    stats_.max_wait_events = std::max(stats_.max_wait_events, events_ - waiting_since_[fl][s]);
                }
                // A slot is filled only by an arrival and freed only by getting
                // off: a waiting passenger never vanishes.
                if (was_in_use_[fl][s] && !was_riding_[fl][s] && !p.InUse) return "a waiting passenger vanished";
            }
        }
        // Boarders get on at the car's floor, going its way, strictly in
        // queue order: nobody going that way is left ahead of one who got on.
        for (int fl = 0; fl < kFloors; ++fl) {
            int last_boarder = 0;
            int first_left = kSlotsPerFloor + 1;
            for (int s = 1; s <= kSlotsPerFloor; ++s) {
                const TPassenger& p = f_.Passenger[fl][s];
                const bool was_waiting = was_in_use_[fl][s] && !was_riding_[fl][s];
                if (!was_waiting || !p.InUse) continue;
                const bool its_way = up ? p.DestFloor > fl : p.DestFloor < fl;
                if (p.Riding) {
                    if (fl != f_.ElvFloor || !f_.ElvAtFloor || !its_way) return "a passenger boarded away from the car";
                    last_boarder = std::max(last_boarder, was_queue_pos_[fl][s]);
                } else if (its_way && fl == f_.ElvFloor) {
                    first_left = std::min(first_left, was_queue_pos_[fl][s]);
                }
            }
            if (last_boarder > first_left) return "boarded out of queue order at floor " + std::to_string(fl);
        }
        if (up != was_up_) {
            ++stats_.lamp_turns;
            const int top = f_.ImgElv->Top();
            const int h = f_.ImgElv->Height();
            const bool at_end = top == f_.FloorTop()[0] - h || top == f_.FloorTop()[5] - h;
            // A loaded car never turns back with riders aboard.
            if (continuing_rider && !at_end) return "the lamps turned with riders aboard";
        }
        if (f_.ElvCount == kCarCapacity && was_count_ < kCarCapacity) ++stats_.full_car_events;
        if (f_.BackdropNo != was_backdrop_) ++stats_.picture_changes;
        return std::nullopt;
    }

    void Remember() {
        for (int fl = 0; fl < kFloors; ++fl) {
            for (int s = 1; s <= kSlotsPerFloor; ++s) {
                was_in_use_[fl][s] = f_.Passenger[fl][s].InUse;
                was_riding_[fl][s] = f_.Passenger[fl][s].Riding;
                was_queue_pos_[fl][s] = f_.Passenger[fl][s].QueuePos;
            }
        }
        was_up_ = f_.BtnElvUp->Enabled();
        was_count_ = f_.ElvCount;
        was_caption_ = f_.LblKyakuCount->Caption();
        was_backdrop_ = f_.BackdropNo;
    }

    SceneFixture& fx_;
    TElevatorScrForm& f_;
    bool pictures_complete_;
    std::vector<Control*> riding_;
    std::vector<Rect> offsets_;
    int car_left_ = 0;
    long long events_ = 0;
    long long arrival_clock_ = 0;
    std::array<std::array<long long, kSlotsPerFloor + 1>, kFloors> arrival_{};
    std::array<std::array<long long, kSlotsPerFloor + 1>, kFloors> waiting_since_{};
    std::array<std::array<bool, kSlotsPerFloor + 1>, kFloors> was_in_use_{};
    std::array<std::array<bool, kSlotsPerFloor + 1>, kFloors> was_riding_{};
    std::array<std::array<int, kSlotsPerFloor + 1>, kFloors> was_queue_pos_{};
    bool was_up_ = false;
    int was_count_ = 0;
    std::string was_caption_;
    int was_backdrop_ = 0;
    RunStats stats_;
};

#ifndef ZELVATO_SCENE_RUN_MINUTES
#define ZELVATO_SCENE_RUN_MINUTES 240
#endif

// Minutes of scene time per run: four hours unless the build says otherwise
// (where every event costs more, under the sanitizers and Wine, it runs less),
// or the environment asks for more (the soak label asks for a day).
int RunMinutes() {
    if (const char* value = std::getenv("ZELVATO_SCENE_RUN_MINUTES")) {
        const int minutes = std::atoi(value);
        if (minutes > 0) return minutes;
    }
    return ZELVATO_SCENE_RUN_MINUTES;
}

struct RunRow {
    const char* name;
    Screen screen;
    std::uint32_t seed;
    bool half;  // runs half as long as the others
    testing::DataSet data;
    std::vector<int> damaged_backdrops;

    int Minutes() const { return half ? std::max(1, RunMinutes() / 2) : RunMinutes(); }
    bool Complete() const { return data.missing_backdrops.empty() && data.missing_figures.empty() && damaged_backdrops.empty(); }
};

// Runs the scene for the row's time and checks after every timer event.
void RunAndCheck(const RunRow& row, RunStats& stats, std::vector<Failure>& failures) {
    SceneFixture fx(row.screen, row.seed, row.data, false);
    for (int n : row.damaged_backdrops) fx.WriteBackdrop(n, {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F'});
    fx.Show();
    InvariantChecker checker(fx, row.Complete());
    TElevatorScrForm& f = fx.Form();
    TimerScheduler& timers = fx.Timers();
    std::optional<std::string> broken = checker.Check();
    ASSERT_FALSE(broken) << *broken << "\n" << TraceLine(f, 0, 'R');

    const Millis end = Millis{row.Minutes()} * 60 * 1000;
    long long elevator_events = 0;
    long long scene_events = 0;
    timers.AfterEvent = [&](const TTimer& timer) {
        const bool elevator = &timer == f.ElvTimer.get();
        (elevator ? elevator_events : scene_events) += 1;
        if (broken) return;
        broken = checker.Check();
        if (broken) {
            std::ostringstream where;
            where << *broken << "\n" << TraceLine(f, timers.Now(), elevator ? 'E' : 'S');
            broken = where.str();
        }
    };
    while (!broken) {
        const auto next = timers.NextDue();
        if (!next || *next > end) break;
        timers.RunDue(*next);
    }
    timers.AfterEvent = nullptr;
    ASSERT_FALSE(broken) << *broken;
    // Every event came, at its 100 ms and 3000 ms beat.
    EXPECT_EQ(elevator_events, end / 100);
    EXPECT_EQ(scene_events, end / 3000);
    stats = checker.Stats();
    failures = fx.Failures();
}

void PrintTo(const RunRow& row, std::ostream* os) { *os << row.name; }

class LongRun : public ::testing::TestWithParam<RunRow> {};

TEST_P(LongRun, EveryRuleHoldsAfterEveryEvent) {
    const RunRow& row = GetParam();
    RunStats stats;
    std::vector<Failure> failures;
    RunAndCheck(row, stats, failures);
    if (HasFatalFailure()) return;
    // The run did exercise the scene: people came, rode and got off, the car
    // filled up and turned, and the photograph changed every minute.
    const int minutes = row.Minutes();
    EXPECT_GT(stats.arrivals, 10 * minutes);
    EXPECT_GT(stats.alightings, 10 * minutes);
    EXPECT_GT(stats.full_car_events, 0);
    EXPECT_GT(stats.lamp_turns, minutes);
    if (row.data.missing_backdrops.empty() && row.damaged_backdrops.empty()) {
        EXPECT_EQ(stats.picture_changes, minutes);
    } else {
        EXPECT_GT(stats.picture_changes, minutes / 2);
    }
    // Nobody waits for ever: the car comes within ten minutes (6,000 ticks
    // and 200 scene events), where these runs see two at most.
    EXPECT_LT(stats.max_wait_events, 6200);
    EXPECT_EQ(failures.empty(), row.Complete());
    for (const Failure& f : failures) {
        // A file that cannot be read is named by the text; a photograph that
        // cannot be decoded beside it.
        const bool unreadable = f.text.rfind("ファイル ", 0) == 0 && f.file.empty();
        const bool undecodable = f.text.rfind("JPEG エラー #", 0) == 0 && f.file.find("tenbo") != std::string::npos;
        EXPECT_TRUE(unreadable || undecodable) << FailureLine(f);
    }
    RecordProperty("minutes", std::to_string(minutes));
    RecordProperty("arrivals", std::to_string(stats.arrivals));
    RecordProperty("alightings", std::to_string(stats.alightings));
    RecordProperty("full_car_events", std::to_string(stats.full_car_events));
    RecordProperty("lamp_turns", std::to_string(stats.lamp_turns));
    RecordProperty("max_wait_events", std::to_string(stats.max_wait_events));
}

// Six runs of four hours: a day in all, over the step sizes 5 to 8 and floor
// spacings that are and are not multiples of the step.
INSTANTIATE_TEST_SUITE_P(
    Runs, LongRun,
    ::testing::Values(RunRow{"Screen1024x768", Screen{1024, 768, 96}, 1, false, {}, {}},
                      RunRow{"Screen800x600", Screen{800, 600, 96}, 2, false, {}, {}},
                      RunRow{"Screen1920x1080", Screen{1920, 1080, 96}, 3, false, {}, {}},
                      RunRow{"Screen1280x1024", Screen{1280, 1024, 96}, 4, false, {}, {}},
                      RunRow{"Screen1920x1200", Screen{1920, 1200, 96}, 5, false, {}, {}},
                      RunRow{"Screen1280x960At120Dpi", Screen{1280, 960, 120}, 6, false, {}, {}},
                      // Narrower than the building: laid out at 66 and 17 dpi.
                      RunRow{"Portrait1080x1920", Screen{1080, 1920, 96}, 8, true, {}, {}},
                      RunRow{"Tile160x1080", Screen{160, 1080, 96}, 9, true, {}, {}},
                      // Broken data: one sprite picture missing, two photographs
                      // damaged or gone.
                      RunRow{"BrokenPictures", Screen{1024, 768, 96}, 7, true, {{4}, {3}}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvato
