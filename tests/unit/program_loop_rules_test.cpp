// The rules both display backends' loops follow: how long they sleep, what
// wakes them, what a key does by the run's input rule, and when a surface
// that keeps changing size gets its new scene.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>

#include "hosts/posix/monotonic_clock.h"
#include "screensaver/linux/loop_rules.h"

namespace zelvato::program {
namespace {

TEST(LoopWake, SleepsUntilTheEarliestDeadlineForAMinuteAtMost) {
    Wake none;
    EXPECT_EQ(none.TimeoutFrom(1000), -1) << "no deadline: sleep until something comes";
    const struct {
        std::array<std::optional<std::int64_t>, 3> deadlines;
        std::int64_t now;
        int timeout;
    } cases[] = {
        {{5100, std::nullopt, 5300}, 5000, 100},
        {{std::nullopt, 7000, 6500}, 5000, 1500},
        {{4000, 9000, std::nullopt}, 5000, 0},  // late: at once, never negative
        {{500'000, std::nullopt, std::nullopt}, 5000, 60'000},
    };
    for (const auto& c : cases) {
        Wake wake;
        for (const auto& d : c.deadlines) wake.At(d);
        EXPECT_EQ(wake.TimeoutFrom(c.now), c.timeout);
    }
}

TEST(LoopKeys, WhatAKeyDoesByTheRunsInputRule) {
    constexpr std::uint32_t q = 0x71, Q = 0x51, escape = 0xff1b, a = 0x61, space = 0x20;
    const struct {
        InputRule rule;
        std::uint32_t keysym;
        KeyAction action;
    } cases[] = {
        {InputRule::QuitKeys, q, KeyAction::End},          {InputRule::QuitKeys, Q, KeyAction::End},
        {InputRule::QuitKeys, escape, KeyAction::End},     {InputRule::QuitKeys, a, KeyAction::Ignore},
        {InputRule::ScreenSaver, a, KeyAction::ToScenes},  {InputRule::ScreenSaver, q, KeyAction::ToScenes},
        {InputRule::ScreenSaver, space, KeyAction::ToScenes}, {InputRule::Nothing, q, KeyAction::Ignore},
        {InputRule::Nothing, escape, KeyAction::Ignore},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyActionFor(c.rule, c.keysym), c.action)
            << "rule " << static_cast<int>(c.rule) << " key 0x" << std::hex << c.keysym;
    }
}

TEST(LoopSettle, ASizeStreamRebuildsOnceAfterTheQuiet) {
    Settle settle;
    EXPECT_FALSE(settle.Deadline());
    EXPECT_FALSE(settle.Due(1'000'000));
    // A drag: a new size every 16 ms for a second.
    int rebuilt = 0;
    std::int64_t now = 0;
    for (; now < 1000; now += 16) {
        if (settle.Due(now)) ++rebuilt;
        settle.Changed(now);
    }
    EXPECT_EQ(rebuilt, 0) << "rebuilt while the sizes still came";
    const std::int64_t last = now - 16;
    EXPECT_EQ(settle.Deadline(), last + Settle::kQuietMs);
    EXPECT_FALSE(settle.Due(last + Settle::kQuietMs - 1));
    EXPECT_TRUE(settle.Due(last + Settle::kQuietMs));
    EXPECT_FALSE(settle.Due(last + Settle::kQuietMs + 1)) << "due twice for one change";
    settle.Changed(5000);
    settle.Cancel();
    EXPECT_FALSE(settle.Due(10'000));
}

TEST(LoopWait, WokenByTheConnectionByAnEndingSignalOrTheDeadline) {
    posix::SignalWatch signals({SIGTERM});
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    Woken woken = WaitFor(pipe_fds[0], POLLIN, signals, 10);
    EXPECT_EQ(woken.connection, 0);
    EXPECT_FALSE(woken.end_signal);
    EXPECT_EQ(woken.error, 0);

    ASSERT_EQ(write(pipe_fds[1], "x", 1), 1);
    woken = WaitFor(pipe_fds[0], POLLIN, signals, 1000);
    EXPECT_NE(woken.connection & POLLIN, 0);
    EXPECT_FALSE(woken.end_signal);
    char byte;
    ASSERT_EQ(read(pipe_fds[0], &byte, 1), 1);

    // A full connection is written to once it drains: POLLOUT is asked for.
    woken = WaitFor(pipe_fds[1], POLLOUT, signals, 1000);
    EXPECT_NE(woken.connection & POLLOUT, 0);

    ASSERT_EQ(raise(SIGTERM), 0);  // blocked by the watch: pending, not delivered
    woken = WaitFor(pipe_fds[0], POLLIN, signals, 1000);
    EXPECT_TRUE(woken.end_signal);
    woken = WaitFor(pipe_fds[0], POLLIN, signals, 10);
    EXPECT_FALSE(woken.end_signal) << "the signal was not taken";

    woken = WaitFor(-1, POLLIN, signals, 0);  // poll ignores a negative descriptor
    EXPECT_EQ(woken.error, 0);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
}

// What a watch adds to a wait: its descriptors wake it, its deadline
// shortens it, each of its sources processes after every wake, and a signal
// that ends the run is noted in it.
class PipeSource final : public posix::Pollable {
public:
    explicit PipeSource(int fd) : fd_(fd) {}
    int Fd() const override { return fd_; }
    short Events() const override { return POLLIN; }
    std::optional<std::int64_t> Deadline() const override { return deadline; }
    void Process() override {
        ++processed;
        char byte;
        while (read(fd_, &byte, 1) == 1) ++bytes;
    }
    std::optional<std::int64_t> deadline;
    int processed = 0;
    int bytes = 0;

private:
    int fd_;
};

TEST(LoopWait, AWatchsSourcesWakeTheWaitAndProcessWhatCame) {
    posix::SignalWatch signals({SIGTERM});
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    PipeSource source(fds[0]);
    RunWatch watch{{&source}, [&] { return source.bytes >= 2; }};

    // Its descriptor wakes a wait that would have slept for a minute.
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    Woken woken = WaitFor(-1, 0, signals, 60'000, &watch);
    EXPECT_EQ(woken.error, 0);
    EXPECT_EQ(source.processed, 1);
    EXPECT_EQ(source.bytes, 1);
    EXPECT_FALSE(watch.Ended());

    // Its deadline, already past, makes the wait return at once.
    source.deadline = posix::MonotonicMillis() - 5;
    WaitFor(-1, 0, signals, 60'000, &watch);
    EXPECT_EQ(source.processed, 2);
    source.deadline.reset();

    ASSERT_EQ(write(fds[1], "y", 1), 1);
    WaitFor(-1, 0, signals, 60'000, &watch);
    EXPECT_TRUE(watch.Ended()) << "the watch's own test ends the run";

    ASSERT_EQ(raise(SIGTERM), 0);
    woken = WaitFor(-1, 0, signals, 60'000, &watch);
    EXPECT_TRUE(woken.end_signal);
    EXPECT_TRUE(watch.signalled);
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace zelvato::program
