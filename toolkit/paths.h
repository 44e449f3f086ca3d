// Where the data folder is and what its picture files are called. The names are
// built by plain concatenation so that every reader of a data picture produces
// byte-for-byte the same path.
#pragma once

#include <string>
#include <string_view>

namespace zelvato {

inline constexpr char kWindowsSeparator = '\\';
inline constexpr char kNativeSeparator = '/';

inline constexpr int kBackdropCount = 6;  // tenbo0.jpg .. tenbo5.jpg
inline constexpr int kFigureCount = 5;    // Hito0.bmp .. Hito4.bmp

// The folder of a Windows program path, ending in exactly one backslash:
// C:\WINDOWS\Zelvato.scr gives C:\WINDOWS\ and C:\Zelvato.scr gives C:\.
// The path is UTF-8, where no byte of a multi-byte character equals '\', so
// the separators found are always real ones.
std::string DataDirFromProgramPath(std::string_view windows_path);

// The folder of a POSIX program path, ending in exactly one '/'. A bare file
// name gives "./".
std::string NativeDataDir(std::string_view posix_path);

// The separator a folder path ends in; a Windows backslash for an empty one.
inline char SeparatorOf(std::string_view dir) {
    return !dir.empty() && dir.back() == kNativeSeparator ? kNativeSeparator : kWindowsSeparator;
}

// A POSIX folder path ending in exactly one '/', as a data folder is passed
// to the scene: "data", "data/" and "data//" all give "data/".
std::string NativeFolder(std::string_view dir);

// The data folder ZelvatoData inside `dir` (which ends in its separator),
// ending in that separator too: C:\WINDOWS\ gives C:\WINDOWS\ZelvatoData\.
std::string DataFolderIn(std::string_view dir);

enum class DataPicture { Backdrop, Figure };

// data_folder + prefix + index + extension, where the prefix and extension
// are "tenbo" ".jpg" for backdrops and "Hito" ".bmp" for figures.
// data_folder must already end in its separator.
std::string DataPictureFile(std::string_view data_folder, DataPicture kind, int index);

}  // namespace zelvato
