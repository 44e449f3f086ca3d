// The Linux program's portable rules: its command line, where it finds the
// pictures, what a window of a given height shows, and the density read
// from the desktop's resources.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/x11/screen_density.h"
#include "screensaver/stderr_reporter.h"
#include "screensaver/linux/data_folder.h"
#include "screensaver/linux/options.h"

namespace zelvato::program {
namespace {

struct Accepted {
    std::vector<std::string> args;
    DrawMode mode;
    std::optional<WindowSize> size = std::nullopt;
    unsigned long window_id = 0;
    std::optional<std::string> data = std::nullopt;
    std::optional<std::uint32_t> seed = std::nullopt;
    bool help = false;
    bool version = false;
    bool fps = false;
    std::optional<std::string> visual = std::nullopt;
};

TEST(ProgramOptions, AcceptedCommandLines) {
    const Accepted cases[] = {
        {{}, DrawMode::Window},
        {{"--window"}, DrawMode::Window},
        {{"-window", "800x600"}, DrawMode::Window, WindowSize{800, 600}},
        {{"--window=640x480"}, DrawMode::Window, WindowSize{640, 480}},
        // A size is taken only when the next argument is one.
        {{"--window", "--seed", "4"}, DrawMode::Window, std::nullopt, 0, std::nullopt, 4},
        {{"--root"}, DrawMode::Root},
        {{"-root"}, DrawMode::Root},
        {{"--fullscreen"}, DrawMode::FullScreen},
        {{"--background"}, DrawMode::Background},
        {{"--wayland", "-background"}, DrawMode::Background},
        {{"--x11", "--root", "--x11"}, DrawMode::Root},
        {{"-fullscreen", "-seed", "0"}, DrawMode::FullScreen, std::nullopt, 0, std::nullopt, 0},
        {{"--window-id", "12345"}, DrawMode::WindowId, std::nullopt, 12345},
        {{"-window-id", "0x1c00007"}, DrawMode::WindowId, std::nullopt, 0x1c00007},
        {{"--window-id=0X1A"}, DrawMode::WindowId, std::nullopt, 0x1a},
        {{"--data", "/srv/pictures"}, DrawMode::Window, std::nullopt, 0, "/srv/pictures"},
        {{"--data=写真/"}, DrawMode::Window, std::nullopt, 0, "写真/"},
        {{"--seed", "4294967295", "--root"}, DrawMode::Root, std::nullopt, 0, std::nullopt, 4294967295u},
        // The same mode twice is no conflict.
        {{"-root", "--root"}, DrawMode::Root},
        {{"--help"}, DrawMode::Window, std::nullopt, 0, std::nullopt, std::nullopt, true},
        {{"-h"}, DrawMode::Window, std::nullopt, 0, std::nullopt, std::nullopt, true},
        {{"--version"}, DrawMode::Window, std::nullopt, 0, std::nullopt, std::nullopt, false, true},
        {{"--window", "16384x1"}, DrawMode::Window, WindowSize{16384, 1}},
        // --window-id wins over --root in either order: the settings dialog
        // previews "zelvato --root" with "--window-id 0x..." added.
        {{"--root", "--window-id", "0x400CF5"}, DrawMode::WindowId, std::nullopt, 0x400CF5},
        {{"-window-id", "7", "-root"}, DrawMode::WindowId, std::nullopt, 7},
        {{"-root", "-window-id", "7", "--root"}, DrawMode::WindowId, std::nullopt, 7},
        // What every XScreenSaver display mode takes.
        {{"-root", "-fps"}, DrawMode::Root, std::nullopt, 0, std::nullopt, std::nullopt, false, false, true},
        {{"--fps"}, DrawMode::Window, std::nullopt, 0, std::nullopt, std::nullopt, false, false, true},
        {{"-fps", "-no-fps"}, DrawMode::Window},
        {{"--no-fps", "--fps"}, DrawMode::Window, std::nullopt, 0, std::nullopt, std::nullopt, false, false, true},
        {{"-root", "-install"}, DrawMode::Root},
        {{"-noinstall", "--install"}, DrawMode::Window},
        {{"-mono", "--root"}, DrawMode::Root},
        {{"--mono"}, DrawMode::Window},
        {{"-visual", "TrueColor"}, DrawMode::Window, std::nullopt, 0, std::nullopt, std::nullopt, false, false, false,
         "TrueColor"},
        {{"--visual=default", "-root"}, DrawMode::Root, std::nullopt, 0, std::nullopt, std::nullopt, false, false,
         false, "default"},
        // Parsed alike; what the program does with it is VisualWarning's.
        {{"-visual", "PseudoColor"}, DrawMode::Window, std::nullopt, 0, std::nullopt, std::nullopt, false, false,
         false, "PseudoColor"},
    };
    for (const Accepted& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const Options o = ParseOptions(c.args);
        EXPECT_EQ(o.mode, c.mode);
        EXPECT_EQ(o.window_size, c.size);
        EXPECT_EQ(o.window_id, c.window_id);
        EXPECT_EQ(o.data_dir, c.data);
        EXPECT_EQ(o.seed, c.seed);
        EXPECT_EQ(o.help, c.help);
        EXPECT_EQ(o.version, c.version);
        EXPECT_EQ(o.show_frame_rate, c.fps);
        EXPECT_EQ(o.visual, c.visual);
    }
}

// --idle is the full-screen scene, shown when the user has been idle.
TEST(ProgramOptions, IdleTakesSecondsAndShowsTheFullScreenScene) {
    struct Case {
        std::vector<std::string> args;
        int seconds;
        bool verbose;
    };
    const Case cases[] = {
        {{"--idle", "300"}, 300, false},
        {{"--idle=1", "--verbose"}, 1, true},
        {{"-idle", "86400", "--seed", "3"}, 86400, false},
        {{"--fullscreen", "--idle", "2"}, 2, false},
        {{"--idle", "2", "--wayland", "-verbose"}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        const Options o = ParseOptions(c.args);
        EXPECT_EQ(o.mode, DrawMode::FullScreen);
        EXPECT_EQ(o.idle_seconds, c.seconds);
        EXPECT_EQ(o.verbose, c.verbose);
    }
    EXPECT_FALSE(ParseOptions({"--fullscreen"}).idle_seconds);
}

TEST(ProgramOptions, RefusedCommandLinesNameTheArgument) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'; usage: zelvato ["},
        {{"/s"}, "unknown option '/s'; usage: "},
        {{"extra"}, "unknown option 'extra'; usage: "},
        {{"--root", "--fullscreen"}, "--root and --fullscreen cannot be combined"},
        {{"--window-id", "7", "--fullscreen"}, "--window-id and --fullscreen cannot be combined"},
        {{"-window", "-window-id", "7"}, "-window and -window-id cannot be combined"},
        {{"--fullscreen", "-root"}, "--fullscreen and -root cannot be combined"},
        {{"--window-id"}, "--window-id needs a value"},
        {{"--window-id", "0"}, "--window-id needs a window id (decimal or 0x hexadecimal), not '0'"},
        {{"--window-id", "0x"}, "--window-id needs a window id"},
        {{"--window-id", "-5"}, "--window-id needs a window id"},
        {{"--window-id", "12ab"}, "--window-id needs a window id"},
        {{"--window-id", "0x100000000"}, "--window-id needs a window id"},
        {{"--window-id", "0x20000000"}, "--window-id needs a window id"},
        {{"--window=big"}, "--window needs a size WIDTHxHEIGHT, not 'big'"},
        {{"--window=0x600"}, "--window needs a size"},
        // The argument after --window is its size unless it is an option.
        {{"--window", "0x0"}, "--window needs a size WIDTHxHEIGHT, not '0x0' (each side 1 to 16384)"},
        {{"-window", "800"}, "-window needs a size"},
        {{"--window", "16385x600"}, "--window needs a size"},
        {{"--window", "800x600", "600x800"}, "unknown option '600x800'"},
        {{"-fps=1"}, "unknown option '-fps=1'"},
        {{"--fps=1"}, "--fps takes no value"},
        {{"--no-fps=1"}, "--no-fps takes no value"},
        {{"--install=1"}, "--install takes no value"},
        {{"--mono=yes"}, "--mono takes no value"},
        {{"-visual"}, "-visual needs a value"},
        {{"-nofps"}, "unknown option '-nofps'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed needs a number from 0 to 4294967295, not '-1'"},
        {{"--seed", "4294967296"}, "--seed needs a number"},
        {{"--seed", "1e3"}, "--seed needs a number"},
        {{"--data"}, "--data needs a value"},
        {{"--data="}, "--data needs a folder"},
        {{"--root=1"}, "--root takes no value"},
        {{"--background", "--fullscreen"}, "--background and --fullscreen cannot be combined"},
        {{"--x11", "--wayland"}, "--x11 and --wayland cannot be combined"},
        {{"--wayland", "--root"}, "--wayland and --root cannot be combined (--root is XScreenSaver's, on X11)"},
        {{"-window-id", "7", "--wayland"}, "--wayland and -window-id cannot be combined"},
        {{"--wayland=1"}, "--wayland takes no value"},
        {{"--h"}, "unknown option '--h'"},
        {{"--idle"}, "--idle needs a value"},
        {{"--idle", "0"}, "--idle needs a number of seconds from 1 to 86400, not '0'"},
        {{"--idle", "-5"}, "--idle needs a number of seconds from 1 to 86400, not '-5'"},
        {{"--idle", "86401"}, "--idle needs a number of seconds"},
        {{"--idle", "99999999999999999999"}, "--idle needs a number of seconds"},
        {{"--idle", "five"}, "--idle needs a number of seconds"},
        {{"--idle=2s"}, "--idle needs a number of seconds"},
        {{"--idle", "5", "--root"}, "--idle and --root cannot be combined"},
        {{"--window-id", "7", "--idle", "5"}, "--window-id and --idle cannot be combined"},
        {{"--window", "--idle", "5"}, "--window and --idle cannot be combined"},
        {{"--idle", "5", "--background"}, "--idle and --background cannot be combined"},
        {{"--verbose=1"}, "--verbose takes no value"},
        // Control characters are shown, so the message stays one line.
        {{"Xft.dpi:\t120\n"}, "unknown option 'Xft.dpi:\\x09120\\x0a'; usage: "},
        {{"--seed", "1\n2"}, "--seed needs a number from 0 to 4294967295, not '1\\x0a2'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        try {
            ParseOptions(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.substr(0, c.message.size()), c.message) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << "one line";
        }
    }
}

TEST(ProgramOptions, WindowIdsByOneRule) {
    // --window-id and XSCREENSAVER_WINDOW alike.
    const struct {
        const char* text;
        std::optional<unsigned long> id;
    } cases[] = {
        {"1", 1},           {"0x1A", 0x1a},          {"0X1a", 0x1a},      {"4197621", 4197621},
        {"0x400CF5", 0x400CF5}, {"536870911", 0x1FFFFFFF}, {"0x1FFFFFFF", 0x1FFFFFFF},
        {"-1", std::nullopt}, {"-0x5", std::nullopt}, {"0x-5", std::nullopt}, {"+5", std::nullopt},
        {"0", std::nullopt}, {"0x0", std::nullopt},  {"0x", std::nullopt}, {"", std::nullopt},
        {" 5", std::nullopt}, {"5 ", std::nullopt},  {"0x20000000", std::nullopt},
        {"4294967295", std::nullopt}, {"18446744073709551617", std::nullopt}, {"12ab", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseWindowId(c.text), c.id) << c.text;
}

TEST(ProgramOptions, VisualsOtherThanTrueColorAreToldOnce) {
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> warning;
    } cases[] = {
        {{}, std::nullopt},
        {{"-visual", "default"}, std::nullopt},
        {{"-visual", "DEFAULT"}, std::nullopt},
        {{"-visual", "TrueColor"}, std::nullopt},
        {{"-visual", "truecolor"}, std::nullopt},
        {{"-visual", "PseudoColor"},
         "-visual PseudoColor is not supported: drawing on the window's own visual (TrueColor or DirectColor)"},
        {{"-visual", "best"}, "-visual best is not supported: drawing on the window's own visual (TrueColor or "
                              "DirectColor)"},
        {{"-visual", "0x21\n"}, "-visual 0x21\\x0a is not supported: drawing on the window's own visual "
                                 "(TrueColor or DirectColor)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "-" : c.args.back());
        EXPECT_EQ(VisualWarning(ParseOptions(c.args)), c.warning);
    }
}

TEST(ProgramDataFolder, PlacesInOrder) {
    const struct {
        std::optional<std::string> data;
        std::string program_dir;
        std::set<std::string> existing;
        std::string found;
    } cases[] = {
        // --data is the folder of the pictures itself, taken even when missing.
        {"/srv/pics", "/usr/bin/", {"/usr/share/zelvato/ZelvatoData/"}, "/srv/pics/"},
        {"rel//", "/usr/bin/", {}, "rel/"},
        // Installed: <prefix>/bin/zelvato and <prefix>/libexec/xscreensaver/zelvato.
        {std::nullopt, "/usr/bin/", {"/usr/share/zelvato/ZelvatoData/"}, "/usr/share/zelvato/ZelvatoData/"},
        {std::nullopt, "/usr/libexec/xscreensaver/", {"/usr/share/zelvato/ZelvatoData/"},
         "/usr/share/zelvato/ZelvatoData/"},
        // A relocated install finds its own data, not the system's.
        {std::nullopt,
         "/opt/z/libexec/xscreensaver/",
         {"/usr/share/zelvato/ZelvatoData/", "/opt/z/share/zelvato/ZelvatoData/"},
         "/opt/z/share/zelvato/ZelvatoData/"},
        // ../share before ../../share.
        {std::nullopt, "/a/b/", {"/a/share/zelvato/ZelvatoData/", "/share/zelvato/ZelvatoData/"},
         "/a/share/zelvato/ZelvatoData/"},
        // A build folder, laid out as an install: the link beside the program's folder.
        {std::nullopt, "/src/build/linux/screensaver/linux/", {"/src/build/linux/screensaver/share/zelvato/ZelvatoData/"},
         "/src/build/linux/screensaver/share/zelvato/ZelvatoData/"},
        // A copy of the program elsewhere never reads the source tree it was built from.
        {std::nullopt, "/home/u/bin/", {"/src/data/ZelvatoData/"}, "/home/u/share/zelvato/ZelvatoData/"},
        // Nowhere: the installed place, so the messages name where they belong.
        {std::nullopt, "/usr/bin/", {}, "/usr/share/zelvato/ZelvatoData/"},
        {std::nullopt, "./", {}, "../share/zelvato/ZelvatoData/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program_dir + " " + c.data.value_or("-"));
        const auto is_folder = [&](const std::string& p) { return c.existing.count(p) > 0; };
        EXPECT_EQ(ResolveDataFolder(c.data, c.program_dir, is_folder), c.found);
    }
}

TEST(ProgramDataFolder, CandidatesWithoutOption) {
    EXPECT_EQ(DataFolderCandidates(std::nullopt, "/usr/libexec/xscreensaver/"),
              (std::vector<std::string>{"/usr/libexec/share/zelvato/ZelvatoData/", "/usr/share/zelvato/ZelvatoData/"}));
}

// Which display system a run tries first, and whether it falls back: the
// session's variables, the mode and --x11/--wayland.
TEST(ProgramOptions, BackendChoice) {
    using B = Backend;
    const struct {
        std::vector<std::string> args;
        bool wayland_session;
        std::vector<Backend> tried;
    } cases[] = {
        {{}, true, {B::Wayland, B::X11}},
        {{}, false, {B::X11}},
        {{"--fullscreen"}, true, {B::Wayland, B::X11}},
        {{"--background"}, true, {B::Wayland, B::X11}},
        {{"--window", "800x600"}, false, {B::X11}},
        // XScreenSaver's modes are X11's alone, in any session.
        {{"--root"}, true, {B::X11}},
        {{"--window-id", "0x400CF5"}, true, {B::X11}},
        // Forced: that one only, fallback none.
        {{"--x11", "--fullscreen"}, true, {B::X11}},
        {{"--wayland", "--fullscreen"}, false, {B::Wayland}},
        {{"--wayland"}, true, {B::Wayland}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line + (c.wayland_session ? "(Wayland session)" : "(no Wayland session)"));
        EXPECT_EQ(BackendsToTry(ParseOptions(c.args), c.wayland_session), c.tried);
    }
}

TEST(ProgramOptions, WaylandSessionIsEitherVariableSetAndNotEmpty) {
    EXPECT_TRUE(IsWaylandSession("wayland-1", nullptr));
    EXPECT_TRUE(IsWaylandSession(nullptr, "5"));
    EXPECT_TRUE(IsWaylandSession("", "5"));
    EXPECT_FALSE(IsWaylandSession(nullptr, nullptr));
    EXPECT_FALSE(IsWaylandSession("", ""));
}

TEST(X11Density, FromXftDpi) {
    const struct {
        const char* resources;
        int dpi;
    } cases[] = {
        {"", 96},
        {"Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", 120},
        {"Xft.dpi: 144", 144},
        {"Xft.dpi:\t96.6\n", 97},
        {"Xft.dpi:\t192\r\n", 192},
        {"*.dpi:\t200\nXcursor.size: 24\n", 96},
        {"Xft.dpi:\tlarge\n", 96},
        {"Xft.dpi:\t0\n", 96},
        {"Xft.dpi:\t10000\n", 96},
        {"Xft.dpi:\t120\nXft.dpi:\t144\n", 144},  // the last entry wins, as in xrdb
    };
    for (const auto& c : cases) EXPECT_EQ(x11::DpiFromResources(c.resources), c.dpi) << c.resources;
}

TEST(ProgramReporter, OneLineEachPrefixedNamingTheFileTheTextDoesNot) {
    std::ostringstream out;
    StderrReporter reporter("zelvato", out);
    reporter.ReportError({"ファイル /x/tenbo3.jpg は開けません", ""});
    reporter.ReportError({"ビットマップイメージが不正です", "/x/Hito1.bmp"});
    reporter.ReportError({"JPEG エラー #42", "/写真/tenbo0.jpg"});
    EXPECT_EQ(out.str(),
              "zelvato: ファイル /x/tenbo3.jpg は開けません.\n"
              "zelvato: /x/Hito1.bmp: ビットマップイメージが不正です.\n"
              "zelvato: /写真/tenbo0.jpg: JPEG エラー #42.\n");
}

}  // namespace
}  // namespace zelvato::program
