#include "screensaver/data_set.h"

#include "toolkit/paths.h"

namespace zelvato {

std::string DataFolderIn(std::string_view dir) {
    std::string folder(dir);
    folder += kDataFolderName;
    folder += SeparatorOf(dir);
    return folder;
}

std::string DataPictureFile(std::string_view data_folder, DataPicture kind, int index) {
    const bool backdrop = kind == DataPicture::Backdrop;
    std::string path(data_folder);
    path += backdrop ? kBackdropPrefix : kFigurePrefix;
    path += std::to_string(index);
    path += backdrop ? kBackdropExtension : kFigureExtension;
    return path;
}

std::vector<std::string> DataPictureNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kBackdropCount; ++i) names.push_back(DataPictureFile("", DataPicture::Backdrop, i));
    for (int i = 0; i < kFigureCount; ++i) names.push_back(DataPictureFile("", DataPicture::Figure, i));
    return names;
}

}  // namespace zelvato
