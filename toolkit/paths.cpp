#include "toolkit/paths.h"

namespace zelvato {

std::string DataDirFromProgramPath(std::string_view windows_path) {
    const std::size_t last = windows_path.find_last_of("\\:");
    std::string dir(last == std::string_view::npos ? std::string_view{}
                                                   : windows_path.substr(0, last + 1));
    // The backslash after a drive ("C:\") or doubled one stays: without it the
    // drive's root would become the drive's current folder.
    if (!dir.empty() && dir.back() == '\\') {
        const bool keep = dir.size() >= 2 && (dir[dir.size() - 2] == '\\' || dir[dir.size() - 2] == ':');
        if (!keep) dir.pop_back();
    }
    if (dir.empty() || dir.back() != '\\') dir.push_back('\\');
    return dir;
}

std::string NativeProgramFolder(std::string_view posix_path) {
    const std::size_t last = posix_path.find_last_of('/');
    if (last == std::string_view::npos) return "./";
    std::string_view dir = posix_path.substr(0, last + 1);
    while (dir.size() > 1 && dir[dir.size() - 2] == '/') dir.remove_suffix(1);
    return std::string(dir);
}

std::string NativeFolder(std::string_view dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
    std::string folder(dir);
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

}  // namespace zelvato
