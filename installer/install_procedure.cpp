#include "installer/install_procedure.h"

namespace zelvato::installer {

namespace {

std::string Concat(std::string_view a, std::string_view b) {
    std::string path(a);
    path += b;
    return path;
}

// The screen saver loads these pictures by name while it runs and shows an
// error box for each one it cannot load, so an installation counts only when
// all eleven are there as files.
bool AllPicturesInstalled(InstallSystem& system, const InstallPaths& paths) {
    for (const std::string& target : paths.backdrop_target) {
        if (!system.IsFile(target)) return false;
    }
    for (const std::string& target : paths.figure_target) {
        if (!system.IsFile(target)) return false;
    }
    return true;
}

}  // namespace

InstallPaths MakeInstallPaths(std::string_view source_dir, std::string_view win_dir) {
    // The Windows directory is taken exactly as reported and every piece after
    // it begins with its own backslash; the installer's folder already ends in
    // one. Nothing is normalised, so the paths are the ones the system gets.
    InstallPaths p;
    p.target_data_folder = Concat(Concat(win_dir, "\\"), kDataFolderName);
    const std::string source_data = DataFolderIn(source_dir);
    const std::string target_data = Concat(p.target_data_folder, "\\");
    for (int i = 0; i < kBackdropCount; ++i) {
        p.backdrop_source[i] = DataPictureFile(source_data, DataPicture::Backdrop, i);
        p.backdrop_target[i] = DataPictureFile(target_data, DataPicture::Backdrop, i);
    }
    for (int i = 0; i < kFigureCount; ++i) {
        p.figure_source[i] = DataPictureFile(source_data, DataPicture::Figure, i);
        p.figure_target[i] = DataPictureFile(target_data, DataPicture::Figure, i);
    }
    p.saver_source = Concat(source_dir, "Zelvato.scr");
    p.saver_target = Concat(win_dir, "\\Zelvato.scr");
    p.readme = Concat(source_dir, "ReadMe.txt");
    return p;
}

bool ForceDirectories(InstallSystem& system, std::string_view dir) {
    while (!dir.empty() && dir.back() == '\\') dir.remove_suffix(1);
    // "C:" or shorter names a drive (or nothing): it is there or cannot be made.
    if (dir.size() < 3) return true;
    const std::string path(dir);
    if (system.IsDirectory(path)) return true;
    const std::size_t last = dir.find_last_of("\\:");
    if (last == std::string_view::npos) return system.MakeDirectory(path);
    const std::string_view parent = dir.substr(0, last + 1);
    // "C:\" and "\\" stand for roots, whose parents are themselves.
    if (parent.size() == dir.size()) return true;
    if (!ForceDirectories(system, parent)) return false;
    return system.MakeDirectory(path);
}

InstallOutcome RunInstall(std::string_view source_dir, InstallSystem& system, MessageDialog& dialog) {
    const std::string win_dir = system.WindowsDirectory();
    const InstallPaths paths = MakeInstallPaths(source_dir, win_dir);

    // A folder that cannot be made (no rights, a file of that name in the way)
    // is not reported here: the picture copies into it then fail, and the
    // check after the copies tells the user.
    if (!system.IsDirectory(paths.target_data_folder)) {
        (void)ForceDirectories(system, paths.target_data_folder);
    }

    // Pictures are never overwritten, so a user's own pictures under these
    // names survive a reinstallation. A copy's own result says little (it also
    // fails when the picture is there already), so what counts is checked
    // once all copies are done.
    for (int i = 0; i < kBackdropCount; ++i) {
        (void)system.CopyWholeFile(paths.backdrop_source[i], paths.backdrop_target[i], true);
    }
    for (int i = 0; i < kFigureCount; ++i) {
        (void)system.CopyWholeFile(paths.figure_source[i], paths.figure_target[i], true);
    }

    // The screen saver always replaces an earlier one: that is the update.
    // Every copy is tried whatever failed before it; only then is the result
    // judged.
    const bool saver_copied = system.CopyWholeFile(paths.saver_source, paths.saver_target, false);
    if (saver_copied && AllPicturesInstalled(system, paths)) {
        dialog.ShowMessage(std::string(kInstalledMessage));
        system.OpenWithShell(paths.readme);
        return InstallOutcome::Installed;
    }
    dialog.ShowMessage(std::string(kFailedMessage));
    return InstallOutcome::Failed;
}

}  // namespace zelvato::installer
