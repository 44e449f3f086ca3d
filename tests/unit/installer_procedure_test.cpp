// The install procedure against a temporary folder that stands in for the
// drives: the Windows directory and the distribution folder are real folders,
// and the copies are real copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "installer/install_procedure.h"
#include "tests/support/temp_folder.h"

namespace zelvato::installer {
namespace {

namespace fs = std::filesystem;

// Windows paths on a folder: "C:\WINDOWS\x" is <root>/C/WINDOWS/x. Runs of
// backslashes count as one, as they do for the Win32 file functions. Every
// call is logged, so the tests can check the order and the exact paths.
class TempWindowsFileSystem final : public InstallSystem {
public:
    TempWindowsFileSystem(fs::path root, std::string windows_dir, std::vector<std::string>& log)
        : root_(std::move(root)), windows_dir_(std::move(windows_dir)), log_(log) {}

    std::optional<fs::path> Map(const std::string& windows_path) const {
        if (windows_path.size() < 2 || windows_path[1] != ':' || !std::isalpha(static_cast<unsigned char>(windows_path[0])))
            return std::nullopt;
        fs::path host = root_ / std::string(1, static_cast<char>(std::toupper(windows_path[0])));
        std::string part;
        auto flush = [&] {
            if (!part.empty()) host /= fs::path(std::u8string(part.begin(), part.end()));
            part.clear();
        };
        for (std::size_t i = 2; i < windows_path.size(); ++i) {
            const char c = windows_path[i];
            if (c == '\\') {
                flush();
            } else if (c == '/' || c == ':') {
                return std::nullopt;  // not a name this stand-in understands
            } else {
                part += c;
            }
        }
        flush();
        return host;
    }

    std::string WindowsDirectory() override {
        log_.push_back("windows-directory");
        return windows_dir_;
    }
    bool IsDirectory(const std::string& path) override {
        log_.push_back("is-directory " + path);
        const auto host = Map(path);
        return host && fs::is_directory(*host);
    }
    bool IsFile(const std::string& path) override {
        log_.push_back("is-file " + path);
        const auto host = Map(path);
        return host && fs::is_regular_file(*host);
    }
    bool MakeDirectory(const std::string& path) override {
        log_.push_back("make-directory " + path);
        const auto host = Map(path);
        if (!host || !fs::is_directory(host->parent_path()) || fs::exists(*host)) return false;
        std::error_code ec;
        return fs::create_directory(*host, ec);
    }
    bool CopyWholeFile(const std::string& from, const std::string& to, bool fail_if_exists) override {
        log_.push_back("copy " + from + " -> " + to + (fail_if_exists ? " keep" : " replace"));
        const auto src = Map(from);
        const auto dst = Map(to);
        if (!src || !dst || !fs::is_regular_file(*src) || !fs::is_directory(dst->parent_path())) return false;
        if (fs::exists(*dst) && (fail_if_exists || !fs::is_regular_file(*dst))) return false;
        // Replaced by removing first: the Windows build's copy_file takes any
        // two files for the same one (no inode numbers) and will not overwrite.
        std::error_code ec;
        fs::remove(*dst, ec);
        fs::copy_file(*src, *dst, ec);
        return !ec;
    }
    void OpenWithShell(const std::string& path) override { log_.push_back("open " + path); }

private:
    fs::path root_;
    std::string windows_dir_;
    std::vector<std::string>& log_;
};

class LoggedDialog final : public MessageDialog {
public:
    explicit LoggedDialog(std::vector<std::string>& log) : log_(log) {}
    void ShowMessage(const std::string& text) override { log_.push_back("message " + text); }

private:
    std::vector<std::string>& log_;
};

const std::vector<std::string>& PictureNames() {
    static const std::vector<std::string> names = {
        "tenbo0.jpg", "tenbo1.jpg", "tenbo2.jpg", "tenbo3.jpg", "tenbo4.jpg", "tenbo5.jpg",
        "Hito0.bmp",  "Hito1.bmp",  "Hito2.bmp",  "Hito3.bmp",  "Hito4.bmp"};
    return names;
}

std::vector<std::string> PicturesBut(const std::string& left_out) {
    std::vector<std::string> names;
    for (const std::string& name : PictureNames()) {
        if (name != left_out) names.push_back(name);
    }
    return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// One temporary folder per test, removed afterwards.
class InstallProcedure : public ::testing::Test {
protected:
    fs::path Host(const std::string& windows_path) {
        TempWindowsFileSystem mapper(root_, "", log_);
        return *mapper.Map(windows_path);
    }
    void Write(const std::string& windows_path, const std::string& content) {
        const fs::path p = Host(windows_path);
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    std::optional<std::string> Read(const std::string& windows_path) {
        const fs::path p = Host(windows_path);
        if (!fs::is_regular_file(p)) return std::nullopt;
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void MakeDir(const std::string& windows_path) { fs::create_directories(Host(windows_path)); }

    // A distribution folder (its path ends in a backslash) whose files say
    // what they are and which release they come from; its data folder holds
    // the pictures named, and is left out when there are none.
    void WriteDistribution(const std::string& dir, const std::string& release, bool with_saver = true,
                           const std::vector<std::string>& pictures = PictureNames()) {
        MakeDir(dir);
        Write(dir + "ZelvatoSetUp.exe", "installer");
        Write(dir + "ReadMe.txt", "readme " + release);
        if (with_saver) Write(dir + "Zelvato.scr", "saver " + release);
        for (const std::string& name : pictures) Write(dir + "ZelvatoData\\" + name, name + " " + release);
    }

    InstallOutcome Install(const std::string& source_dir, const std::string& windows_dir) {
        TempWindowsFileSystem system(root_, windows_dir, log_);
        LoggedDialog dialog(log_);
        return RunInstall(source_dir, system, dialog);
    }

    std::vector<std::string> Logged(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : log_) {
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }

    zelvato::testing::TempFolder folder_{"zelvato-installer"};
    fs::path root_ = folder_.Path();
    std::vector<std::string> log_;
};

const std::string kInstalled = "message " + std::string(kInstalledMessage);
const std::string kFailed = "message " + std::string(kFailedMessage);

TEST_F(InstallProcedure, FreshInstallFollowsTheStepsInOrder) {
    WriteDistribution("D:\\Zelvato\\", "new");
    MakeDir("C:\\WINDOWS");

    EXPECT_EQ(Install("D:\\Zelvato\\", "C:\\WINDOWS"), InstallOutcome::Installed);

    const std::vector<std::string> expected = {
        "windows-directory",
        "is-directory C:\\WINDOWS\\ZelvatoData",
        "is-directory C:\\WINDOWS\\ZelvatoData",
        "is-directory C:\\WINDOWS",
        "make-directory C:\\WINDOWS\\ZelvatoData",
        "copy D:\\Zelvato\\ZelvatoData\\tenbo0.jpg -> C:\\WINDOWS\\ZelvatoData\\tenbo0.jpg keep",
        "copy D:\\Zelvato\\ZelvatoData\\tenbo1.jpg -> C:\\WINDOWS\\ZelvatoData\\tenbo1.jpg keep",
        "copy D:\\Zelvato\\ZelvatoData\\tenbo2.jpg -> C:\\WINDOWS\\ZelvatoData\\tenbo2.jpg keep",
        "copy D:\\Zelvato\\ZelvatoData\\tenbo3.jpg -> C:\\WINDOWS\\ZelvatoData\\tenbo3.jpg keep",
        "copy D:\\Zelvato\\ZelvatoData\\tenbo4.jpg -> C:\\WINDOWS\\ZelvatoData\\tenbo4.jpg keep",
        "copy D:\\Zelvato\\ZelvatoData\\tenbo5.jpg -> C:\\WINDOWS\\ZelvatoData\\tenbo5.jpg keep",
        "copy D:\\Zelvato\\ZelvatoData\\Hito0.bmp -> C:\\WINDOWS\\ZelvatoData\\Hito0.bmp keep",
        "copy D:\\Zelvato\\ZelvatoData\\Hito1.bmp -> C:\\WINDOWS\\ZelvatoData\\Hito1.bmp keep",
        "copy D:\\Zelvato\\ZelvatoData\\Hito2.bmp -> C:\\WINDOWS\\ZelvatoData\\Hito2.bmp keep",
        "copy D:\\Zelvato\\ZelvatoData\\Hito3.bmp -> C:\\WINDOWS\\ZelvatoData\\Hito3.bmp keep",
        "copy D:\\Zelvato\\ZelvatoData\\Hito4.bmp -> C:\\WINDOWS\\ZelvatoData\\Hito4.bmp keep",
        "copy D:\\Zelvato\\Zelvato.scr -> C:\\WINDOWS\\Zelvato.scr replace",
        "is-file C:\\WINDOWS\\ZelvatoData\\tenbo0.jpg",
        "is-file C:\\WINDOWS\\ZelvatoData\\tenbo1.jpg",
        "is-file C:\\WINDOWS\\ZelvatoData\\tenbo2.jpg",
        "is-file C:\\WINDOWS\\ZelvatoData\\tenbo3.jpg",
        "is-file C:\\WINDOWS\\ZelvatoData\\tenbo4.jpg",
        "is-file C:\\WINDOWS\\ZelvatoData\\tenbo5.jpg",
        "is-file C:\\WINDOWS\\ZelvatoData\\Hito0.bmp",
        "is-file C:\\WINDOWS\\ZelvatoData\\Hito1.bmp",
        "is-file C:\\WINDOWS\\ZelvatoData\\Hito2.bmp",
        "is-file C:\\WINDOWS\\ZelvatoData\\Hito3.bmp",
        "is-file C:\\WINDOWS\\ZelvatoData\\Hito4.bmp",
        kInstalled,
        "open D:\\Zelvato\\ReadMe.txt",
    };
    EXPECT_EQ(log_, expected);

    EXPECT_EQ(Read("C:\\WINDOWS\\Zelvato.scr"), "saver new");
    for (const std::string& name : PictureNames()) {
        EXPECT_EQ(Read("C:\\WINDOWS\\ZelvatoData\\" + name), name + " new") << name;
    }
    // Nothing else lands in the Windows directory: not the readme, not the installer.
    std::set<std::string> installed;
    for (const auto& entry : fs::recursive_directory_iterator(Host("C:\\WINDOWS"))) {
        installed.insert(fs::relative(entry.path(), Host("C:\\WINDOWS")).generic_string());
    }
    std::set<std::string> expected_files = {"Zelvato.scr", "ZelvatoData"};
    for (const std::string& name : PictureNames()) expected_files.insert("ZelvatoData/" + name);
    EXPECT_EQ(installed, expected_files);
}

// What an installation finds in the Windows directory before it starts, and
// what it must leave there.
struct OverCase {
    const char* name;
    bool saver_there;
    std::vector<std::string> pictures_there;
};

TEST_F(InstallProcedure, InstallingAgainReplacesTheSaverAndKeepsEveryPictureThere) {
    const std::vector<std::string> all = PictureNames();
    const OverCase cases[] = {
        {"complete earlier installation", true, all},
        {"earlier saver, pictures partly there", true, {"tenbo0.jpg", "tenbo5.jpg", "Hito4.bmp"}},
        {"pictures there, no saver", false, all},
        {"empty data folder", true, {}},
    };
    for (const OverCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_);
        log_.clear();
        WriteDistribution("D:\\Zelvato\\", "new");
        MakeDir("C:\\WINDOWS\\ZelvatoData");
        if (c.saver_there) Write("C:\\WINDOWS\\Zelvato.scr", "saver old");
        for (const std::string& name : c.pictures_there) Write("C:\\WINDOWS\\ZelvatoData\\" + name, name + " old");

        EXPECT_EQ(Install("D:\\Zelvato\\", "C:\\WINDOWS"), InstallOutcome::Installed);

        EXPECT_EQ(Read("C:\\WINDOWS\\Zelvato.scr"), "saver new");
        for (const std::string& name : all) {
            const bool was_there =
                std::find(c.pictures_there.begin(), c.pictures_there.end(), name) != c.pictures_there.end();
            EXPECT_EQ(Read("C:\\WINDOWS\\ZelvatoData\\" + name), name + (was_there ? " old" : " new")) << name;
        }
        EXPECT_TRUE(Logged("make-directory").empty());
        EXPECT_EQ(Logged("message"), std::vector<std::string>{kInstalled});
        EXPECT_EQ(Logged("open"), std::vector<std::string>{"open D:\\Zelvato\\ReadMe.txt"});
    }
}

// Distributions with a piece missing, and Windows directories where the data
// folder or a picture cannot be put: success is reported only when the screen
// saver was copied and all eleven pictures are in the target data folder
// afterwards, copied now or kept from before.
struct DamagedCase {
    const char* name;
    bool with_saver;
    std::vector<std::string> in_distribution;  // pictures the distribution holds
    std::vector<std::string> already_there;    // pictures in the target data folder before
    const char* in_the_way;                    // a file or folder at a target, or nullptr
    bool in_the_way_is_folder;
    InstallOutcome outcome;
};

TEST_F(InstallProcedure, ReportsSuccessOnlyWhenTheSaverAndEveryPictureAreInstalled) {
    const std::vector<std::string> all = PictureNames();
    const DamagedCase cases[] = {
        {"no data folder in the distribution", true, {}, {}, nullptr, false, InstallOutcome::Failed},
        {"no data folder in the distribution, every picture there already", true, {}, all, nullptr, false,
         InstallOutcome::Installed},
        {"no screen saver in the distribution", false, all, {}, nullptr, false, InstallOutcome::Failed},
        {"neither", false, {}, {}, nullptr, false, InstallOutcome::Failed},
        {"a file where the data folder goes", true, all, {}, "C:\\WINDOWS\\ZelvatoData", false,
         InstallOutcome::Failed},
        {"one picture missing from the distribution", true, PicturesBut("tenbo3.jpg"), {}, nullptr, false,
         InstallOutcome::Failed},
        {"one picture missing from the distribution, the user's own there", true, PicturesBut("tenbo3.jpg"),
         {"tenbo3.jpg"}, nullptr, false, InstallOutcome::Installed},
        {"the last figure missing from the distribution", true, PicturesBut("Hito4.bmp"), {"Hito0.bmp"}, nullptr,
         false, InstallOutcome::Failed},
        {"a folder under a picture's name in the target", true, all, {"tenbo0.jpg"},
         "C:\\WINDOWS\\ZelvatoData\\Hito2.bmp", true, InstallOutcome::Failed},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_);
        log_.clear();
        WriteDistribution("E:\\dist\\", "new", c.with_saver, c.in_distribution);
        MakeDir("C:\\WINDOWS");
        for (const std::string& name : c.already_there) Write("C:\\WINDOWS\\ZelvatoData\\" + name, name + " old");
        if (c.in_the_way != nullptr) {
            if (c.in_the_way_is_folder) {
                MakeDir(c.in_the_way);
            } else {
                Write(c.in_the_way, "not a folder");
            }
        }
        const bool data_folder_there = !c.already_there.empty() || c.in_the_way_is_folder;

        EXPECT_EQ(Install("E:\\dist\\", "C:\\WINDOWS"), c.outcome);

        // The screen saver is copied whenever the distribution has it, whatever
        // became of the pictures.
        EXPECT_EQ(Read("C:\\WINDOWS\\Zelvato.scr"),
                  c.with_saver ? std::optional<std::string>("saver new") : std::nullopt);
        // Every step runs whatever failed before it: the folder is attempted
        // when it is not there, and all eleven pictures and the saver are
        // tried, in that order.
        EXPECT_EQ(Logged("make-directory"),
                  data_folder_there ? std::vector<std::string>{}
                                    : std::vector<std::string>{"make-directory C:\\WINDOWS\\ZelvatoData"});
        EXPECT_EQ(Logged("copy").size(), 12u);
        if (c.in_the_way != nullptr && !c.in_the_way_is_folder) {
            EXPECT_EQ(Read(c.in_the_way), "not a folder");
        } else {
            EXPECT_TRUE(fs::is_directory(Host("C:\\WINDOWS\\ZelvatoData")));
            for (const std::string& name : all) {
                const std::string target = "C:\\WINDOWS\\ZelvatoData\\" + name;
                if (c.in_the_way != nullptr && target == c.in_the_way) {
                    EXPECT_TRUE(fs::is_directory(Host(target))) << name;
                    continue;
                }
                // A picture there before is kept, never overwritten.
                const std::optional<std::string> expected =
                    Holds(c.already_there, name)     ? std::optional<std::string>(name + " old")
                    : Holds(c.in_distribution, name) ? std::optional<std::string>(name + " new")
                                                     : std::nullopt;
                EXPECT_EQ(Read(target), expected) << name;
            }
        }
        const bool installed = c.outcome == InstallOutcome::Installed;
        EXPECT_EQ(Logged("message"), std::vector<std::string>{installed ? kInstalled : kFailed});
        // The readme is opened only after a successful installation, and only
        // once its message has been dismissed.
        if (installed) {
            ASSERT_GE(log_.size(), 2u);
            EXPECT_EQ(log_[log_.size() - 2], kInstalled);
            EXPECT_EQ(log_.back(), "open E:\\dist\\ReadMe.txt");
        } else {
            EXPECT_TRUE(Logged("open").empty());
            EXPECT_EQ(log_.back(), kFailed);
        }
    }
}

TEST_F(InstallProcedure, MissingParentsOfTheDataFolderAreCreatedOutermostFirst) {
    WriteDistribution("D:\\z\\", "new");
    MakeDir("C:\\");  // the drive exists, the Windows directory does not

    EXPECT_EQ(Install("D:\\z\\", "C:\\Windows\\Zelvato Test"), InstallOutcome::Installed);

    EXPECT_EQ(Logged("make-directory"), (std::vector<std::string>{
                                            "make-directory C:\\Windows",
                                            "make-directory C:\\Windows\\Zelvato Test",
                                            "make-directory C:\\Windows\\Zelvato Test\\ZelvatoData",
                                        }));
    EXPECT_EQ(Read("C:\\Windows\\Zelvato Test\\ZelvatoData\\Hito4.bmp"), "Hito4.bmp new");
    EXPECT_EQ(Read("C:\\Windows\\Zelvato Test\\Zelvato.scr"), "saver new");
}

TEST_F(InstallProcedure, ReadmeIsOpenedFromTheDistributionNotTheWindowsDirectory) {
    WriteDistribution("D:\\配布\\ゼルバト\\", "new");
    Write("C:\\WINDOWS\\ReadMe.txt", "someone else's readme");

    EXPECT_EQ(Install("D:\\配布\\ゼルバト\\", "C:\\WINDOWS"), InstallOutcome::Installed);

    EXPECT_EQ(Logged("open"), std::vector<std::string>{"open D:\\配布\\ゼルバト\\ReadMe.txt"});
    EXPECT_EQ(Read("C:\\WINDOWS\\ReadMe.txt"), "someone else's readme");
    EXPECT_EQ(Read("C:\\WINDOWS\\ZelvatoData\\tenbo3.jpg"), "tenbo3.jpg new");
}

TEST_F(InstallProcedure, DistributionAtADriveRoot) {
    WriteDistribution("F:\\", "root");
    MakeDir("C:\\WINDOWS");

    EXPECT_EQ(Install("F:\\", "C:\\WINDOWS"), InstallOutcome::Installed);

    EXPECT_EQ(Logged("copy").front(), "copy F:\\ZelvatoData\\tenbo0.jpg -> C:\\WINDOWS\\ZelvatoData\\tenbo0.jpg keep");
    EXPECT_EQ(Logged("copy").back(), "copy F:\\Zelvato.scr -> C:\\WINDOWS\\Zelvato.scr replace");
    EXPECT_EQ(Logged("open"), std::vector<std::string>{"open F:\\ReadMe.txt"});
    EXPECT_EQ(Read("C:\\WINDOWS\\Zelvato.scr"), "saver root");
}

TEST(InstallPaths, AreBuiltByPlainConcatenation) {
    const struct {
        const char* source_dir;
        const char* win_dir;
        const char* data_folder;
        const char* backdrop3_source;
        const char* backdrop3_target;
        const char* figure4_source;
        const char* figure4_target;
        const char* saver_source;
        const char* saver_target;
        const char* readme;
    } cases[] = {
        {"D:\\Zelvato\\", "C:\\WINDOWS", "C:\\WINDOWS\\ZelvatoData", "D:\\Zelvato\\ZelvatoData\\tenbo3.jpg",
         "C:\\WINDOWS\\ZelvatoData\\tenbo3.jpg", "D:\\Zelvato\\ZelvatoData\\Hito4.bmp",
         "C:\\WINDOWS\\ZelvatoData\\Hito4.bmp", "D:\\Zelvato\\Zelvato.scr", "C:\\WINDOWS\\Zelvato.scr",
         "D:\\Zelvato\\ReadMe.txt"},
        // A drive's root keeps its one backslash.
        {"A:\\", "C:\\WINNT", "C:\\WINNT\\ZelvatoData", "A:\\ZelvatoData\\tenbo3.jpg",
         "C:\\WINNT\\ZelvatoData\\tenbo3.jpg", "A:\\ZelvatoData\\Hito4.bmp", "C:\\WINNT\\ZelvatoData\\Hito4.bmp",
         "A:\\Zelvato.scr", "C:\\WINNT\\Zelvato.scr", "A:\\ReadMe.txt"},
        // The Windows directory is used exactly as reported, even ending in a
        // backslash: the system reads the doubled one as one.
        {"\\\\server\\share\\", "C:\\", "C:\\\\ZelvatoData", "\\\\server\\share\\ZelvatoData\\tenbo3.jpg",
         "C:\\\\ZelvatoData\\tenbo3.jpg", "\\\\server\\share\\ZelvatoData\\Hito4.bmp",
         "C:\\\\ZelvatoData\\Hito4.bmp", "\\\\server\\share\\Zelvato.scr", "C:\\\\Zelvato.scr",
         "\\\\server\\share\\ReadMe.txt"},
        // Nothing reported: every target hangs off the current drive's root.
        {"C:\\表\\", "", "\\ZelvatoData", "C:\\表\\ZelvatoData\\tenbo3.jpg", "\\ZelvatoData\\tenbo3.jpg",
         "C:\\表\\ZelvatoData\\Hito4.bmp", "\\ZelvatoData\\Hito4.bmp", "C:\\表\\Zelvato.scr", "\\Zelvato.scr",
         "C:\\表\\ReadMe.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source_dir);
        const InstallPaths p = MakeInstallPaths(c.source_dir, c.win_dir);
        EXPECT_EQ(p.target_data_folder, c.data_folder);
        EXPECT_EQ(p.backdrop_source[3], c.backdrop3_source);
        EXPECT_EQ(p.backdrop_target[3], c.backdrop3_target);
        EXPECT_EQ(p.figure_source[4], c.figure4_source);
        EXPECT_EQ(p.figure_target[4], c.figure4_target);
        EXPECT_EQ(p.saver_source, c.saver_source);
        EXPECT_EQ(p.saver_target, c.saver_target);
        EXPECT_EQ(p.readme, c.readme);
    }
    const InstallPaths p = MakeInstallPaths("S\\", "W");
    EXPECT_EQ(p.backdrop_source[0], "S\\ZelvatoData\\tenbo0.jpg");
    EXPECT_EQ(p.backdrop_target[5], "W\\ZelvatoData\\tenbo5.jpg");
    EXPECT_EQ(p.figure_source[0], "S\\ZelvatoData\\Hito0.bmp");
    EXPECT_EQ(p.figure_target[0], "W\\ZelvatoData\\Hito0.bmp");
}

// ForceDirectories over a set of folders that exist: which folders it makes,
// in which order, and what it reports.
class FolderSet final : public InstallSystem {
public:
    FolderSet(std::set<std::string> existing, std::set<std::string> refused)
        : existing_(std::move(existing)), refused_(std::move(refused)) {}
    std::string WindowsDirectory() override { return {}; }
    bool IsDirectory(const std::string& path) override { return existing_.count(path) != 0; }
    bool IsFile(const std::string&) override { return false; }
    bool MakeDirectory(const std::string& path) override {
        made.push_back(path);
        if (refused_.count(path) != 0) return false;
        existing_.insert(path);
        return true;
    }
    bool CopyWholeFile(const std::string&, const std::string&, bool) override { return false; }
    void OpenWithShell(const std::string&) override {}
    std::vector<std::string> made;

private:
    std::set<std::string> existing_;
    std::set<std::string> refused_;
};

TEST(ForceDirectories, MakesMissingFoldersOutermostFirst) {
    const struct {
        const char* name;
        std::set<std::string> existing;
        std::set<std::string> refused;
        const char* dir;
        std::vector<std::string> made;
        bool result;
    } cases[] = {
        {"there already", {"C:\\WINDOWS\\ZelvatoData"}, {}, "C:\\WINDOWS\\ZelvatoData", {}, true},
        {"one level", {"C:\\WINDOWS"}, {}, "C:\\WINDOWS\\ZelvatoData", {"C:\\WINDOWS\\ZelvatoData"}, true},
        {"from the drive",
         {},
         {},
         "C:\\a\\b\\c",
         {"C:\\a", "C:\\a\\b", "C:\\a\\b\\c"},
         true},
        {"trailing backslash", {"C:\\a"}, {}, "C:\\a\\b\\", {"C:\\a\\b"}, true},
        {"a drive's root", {}, {}, "C:\\", {}, true},
        {"refused parent stops", {}, {"C:\\a"}, "C:\\a\\b", {"C:\\a"}, false},
        {"refused last", {"C:\\a"}, {"C:\\a\\b"}, "C:\\a\\b", {"C:\\a\\b"}, false},
        {"no drive", {}, {}, "\\ZelvatoData", {"\\ZelvatoData"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FolderSet folders(c.existing, c.refused);
        EXPECT_EQ(ForceDirectories(folders, c.dir), c.result);
        EXPECT_EQ(folders.made, c.made);
    }
}

}  // namespace
}  // namespace zelvato::installer
