// Folder paths as the programs find them: the folder of a program, Windows
// (backslashes, UTF-8) or POSIX, and the separator a folder path ends in.
#pragma once

#include <string>
#include <string_view>

namespace zelvato {

inline constexpr char kWindowsSeparator = '\\';
inline constexpr char kNativeSeparator = '/';

// The folder of a Windows program path, ending in exactly one backslash:
// C:\WINDOWS\Zelvato.scr gives C:\WINDOWS\ and C:\Zelvato.scr gives C:\.
// The path is UTF-8, where no byte of a multi-byte character equals '\', so
// the separators found are always real ones.
std::string DataDirFromProgramPath(std::string_view windows_path);

// The folder of a POSIX program path, ending in exactly one '/'. A bare file
// name gives "./".
std::string NativeProgramFolder(std::string_view posix_path);

// The separator a folder path ends in; a Windows backslash for an empty one.
inline char SeparatorOf(std::string_view dir) {
    return !dir.empty() && dir.back() == kNativeSeparator ? kNativeSeparator : kWindowsSeparator;
}

// A POSIX folder path ending in exactly one '/', as a data folder is passed
// to the scene: "data", "data/" and "data//" all give "data/".
std::string NativeFolder(std::string_view dir);

}  // namespace zelvato
