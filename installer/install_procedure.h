// The installer's copy procedure: the screen saver and its pictures from the
// distribution folder into the Windows directory. Portable: it reaches the
// system only through InstallSystem, so its every step can be checked against
// a temporary folder.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "screensaver/data_set.h"

namespace zelvato::installer {

// What the procedure needs of the operating system. Paths are Windows paths
// in UTF-8.
class InstallSystem {
public:
    virtual ~InstallSystem() = default;
    // The Windows directory as the system reports it (no trailing backslash,
    // except at a drive's root); empty when the system cannot say.
    virtual std::string WindowsDirectory() = 0;
    // True when the path's attributes can be read and mark a folder.
    virtual bool IsDirectory(const std::string& path) = 0;
    // True when the path's attributes can be read and mark no folder: a file
    // that a program can open under that name.
    virtual bool IsFile(const std::string& path) = 0;
    // Creates one folder whose parent exists.
    virtual bool MakeDirectory(const std::string& path) = 0;
    // Copies a whole file (content and attributes). With fail_if_exists an
    // existing target is left as it is and the copy fails.
    virtual bool CopyWholeFile(const std::string& from, const std::string& to, bool fail_if_exists) = 0;
    // Asks the shell to open a document with its default action.
    virtual void OpenWithShell(const std::string& path) = 0;
};

// The plain, modal message dialog: returns once the user has dismissed it.
class MessageDialog {
public:
    virtual ~MessageDialog() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

// Lines of the messages are separated by CR alone.
inline constexpr std::string_view kInstalledMessage =
    "Zelvatoをインストールしました。\r"
    "「コントロールパネル」－「画面」－「スクリーンセーバー」で\r"
    "「Zelvato」 を設定してください。";
inline constexpr std::string_view kFailedMessage = "Zelvatoのインストールに失敗しました。";

// Every path the procedure touches, each built by plain concatenation from the
// Windows directory exactly as reported and from the installer's own folder
// (which ends in its one backslash).
struct InstallPaths {
    std::string target_data_folder;
    std::array<std::string, kBackdropCount> backdrop_source;
    std::array<std::string, kBackdropCount> backdrop_target;
    std::array<std::string, kFigureCount> figure_source;
    std::array<std::string, kFigureCount> figure_target;
    std::string saver_source;
    std::string saver_target;
    std::string readme;
};
InstallPaths MakeInstallPaths(std::string_view source_dir, std::string_view win_dir);

// Creates a folder together with any missing parents. Returns whether the
// folder exists afterwards as far as the creations reported.
bool ForceDirectories(InstallSystem& system, std::string_view dir);

enum class InstallOutcome { Installed, Failed };

// The whole procedure up to, not including, closing the installer's window:
// the pictures are copied without overwriting, then the screen saver with
// overwriting. The installation has succeeded when the screen saver was
// copied and every picture is in the target data folder afterwards, copied
// now or kept from before; the outcome is reported in one message. After
// success the readme is opened from the distribution folder.
InstallOutcome RunInstall(std::string_view source_dir, InstallSystem& system, MessageDialog& dialog);

}  // namespace zelvato::installer
