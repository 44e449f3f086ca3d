// The data set's folder and file names, as the scene, the installer and the
// packaging build them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screensaver/data_set.h"
#include "toolkit/paths.h"

namespace zelvato {
namespace {

TEST(DataFiles, AreBuiltByPlainConcatenation) {
    const std::string root = DataDirFromProgramPath("C:\\Zelvato.scr");
    const struct {
        std::string dir;
        DataPicture kind;
        int index;
        const char* file;
    } cases[] = {
        // The eleven names, in the data folder of an empty folder.
        {"", DataPicture::Backdrop, 0, "ZelvatoData\\tenbo0.jpg"},
        {"", DataPicture::Backdrop, 1, "ZelvatoData\\tenbo1.jpg"},
        {"", DataPicture::Backdrop, 2, "ZelvatoData\\tenbo2.jpg"},
        {"", DataPicture::Backdrop, 3, "ZelvatoData\\tenbo3.jpg"},
        {"", DataPicture::Backdrop, 4, "ZelvatoData\\tenbo4.jpg"},
        {"", DataPicture::Backdrop, 5, "ZelvatoData\\tenbo5.jpg"},
        {"", DataPicture::Figure, 0, "ZelvatoData\\Hito0.bmp"},
        {"", DataPicture::Figure, 1, "ZelvatoData\\Hito1.bmp"},
        {"", DataPicture::Figure, 2, "ZelvatoData\\Hito2.bmp"},
        {"", DataPicture::Figure, 3, "ZelvatoData\\Hito3.bmp"},
        {"", DataPicture::Figure, 4, "ZelvatoData\\Hito4.bmp"},
        // A drive's root keeps one backslash; native folders use '/'.
        {root, DataPicture::Backdrop, 3, "C:\\ZelvatoData\\tenbo3.jpg"},
        {root, DataPicture::Figure, 4, "C:\\ZelvatoData\\Hito4.bmp"},
        {"C:\\WINDOWS\\", DataPicture::Backdrop, 0, "C:\\WINDOWS\\ZelvatoData\\tenbo0.jpg"},
        {"/usr/share/zelvato/", DataPicture::Figure, 0, "/usr/share/zelvato/ZelvatoData/Hito0.bmp"},
        {"./", DataPicture::Backdrop, 5, "./ZelvatoData/tenbo5.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataPictureFile(DataFolderIn(c.dir), c.kind, c.index), c.file) << c.dir << " " << c.index;
    }
    // A data folder of any name, as a host may name one.
    EXPECT_EQ(DataPictureFile("/home/u/写真/", DataPicture::Backdrop, 2), "/home/u/写真/tenbo2.jpg");
}

TEST(DataFiles, TheElevenNamesBackdropsFirst) {
    const std::vector<std::string> expected = {"tenbo0.jpg", "tenbo1.jpg", "tenbo2.jpg", "tenbo3.jpg",
                                               "tenbo4.jpg", "tenbo5.jpg", "Hito0.bmp",  "Hito1.bmp",
                                               "Hito2.bmp",  "Hito3.bmp",  "Hito4.bmp"};
    EXPECT_EQ(DataPictureNames(), expected);
}

}  // namespace
}  // namespace zelvato
