// The screen saver's data set: the folder ZelvatoData and the eleven picture
// files in it. The scene reads them, the installer copies them, the tests
// write stand-ins for them and the packaging checks for them; all take the
// names from here (cmake/DataSet.cmake reads the constants below).
//
// Names are built by plain concatenation so that every reader of a data
// picture produces byte-for-byte the same path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvato {

inline constexpr std::string_view kDataFolderName = "ZelvatoData";
inline constexpr int kBackdropCount = 6;  // tenbo0.jpg .. tenbo5.jpg
inline constexpr std::string_view kBackdropPrefix = "tenbo";
inline constexpr std::string_view kBackdropExtension = ".jpg";
inline constexpr int kFigureCount = 5;  // Hito0.bmp .. Hito4.bmp
inline constexpr std::string_view kFigurePrefix = "Hito";
inline constexpr std::string_view kFigureExtension = ".bmp";

// The data folder ZelvatoData inside `dir` (which ends in its separator),
// ending in that separator too: C:\WINDOWS\ gives C:\WINDOWS\ZelvatoData\.
std::string DataFolderIn(std::string_view dir);

enum class DataPicture { Backdrop, Figure };

// data_folder + prefix + index + extension: "tenbo" ".jpg" for backdrops,
// "Hito" ".bmp" for figures. data_folder must already end in its separator.
std::string DataPictureFile(std::string_view data_folder, DataPicture kind, int index);

// The eleven file names, backdrops first: tenbo0.jpg .. Hito4.bmp.
std::vector<std::string> DataPictureNames();

}  // namespace zelvato
