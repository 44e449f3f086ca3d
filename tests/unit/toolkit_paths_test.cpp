// The data folder from the program's path, and the names of the data pictures.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/paths.h"

namespace zelvato {
namespace {

TEST(DataDir, FromWindowsProgramPaths) {
    const struct {
        const char* program;
        const char* dir;
    } cases[] = {
        {"C:\\WINDOWS\\Zelvato.scr", "C:\\WINDOWS\\"},
        {"C:\\Zelvato.scr", "C:\\"},  // the drive's root keeps its one backslash
        {"C:\\Program Files\\Zelvato\\Zelvato.scr", "C:\\Program Files\\Zelvato\\"},
        {"\\\\server\\share\\Zelvato.scr", "\\\\server\\share\\"},
        {"C:Zelvato.scr", "C:\\"},
        {"Zelvato.scr", "\\"},
        {"", "\\"},
        {"C:\\saver\\\\Zelvato.scr", "C:\\saver\\\\"},  // a doubled backslash is kept as found
        // Each of these characters ends in the byte 0x5C in Shift-JIS; in
        // UTF-8 none of their bytes is a backslash.
        {"C:\\表\\Zelvato.scr", "C:\\表\\"},
        {"D:\\ソフト\\能力\\Zelvato.scr", "D:\\ソフト\\能力\\"},
        {"E:\\表ソ能\\Zelvato.scr", "E:\\表ソ能\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataDirFromProgramPath(c.program), c.dir) << c.program;
}

TEST(DataDir, FromNativeProgramPaths) {
    const struct {
        const char* program;
        const char* dir;
    } cases[] = {
        {"/usr/lib/xscreensaver/zelvato", "/usr/lib/xscreensaver/"},
        {"/zelvato", "/"},
        {"//zelvato", "/"},
        {"/opt/zelvato//bin//zelvato", "/opt/zelvato//bin/"},
        {"build/zelvato", "build/"},
        {"zelvato", "./"},
        {"/home/表ソ能/zelvato", "/home/表ソ能/"},
    };
    for (const auto& c : cases) EXPECT_EQ(NativeDataDir(c.program), c.dir) << c.program;
}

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

TEST(DataFiles, FoldersEndInTheirOwnSeparator) {
    const struct {
        const char* dir;
        const char* native_folder;
        char separator;
    } cases[] = {
        {"data", "data/", kWindowsSeparator},  // not yet a folder path: no '/' at its end
        {"data/", "data/", kNativeSeparator},
        {"data//", "data/", kNativeSeparator},
        {"/", "/", kNativeSeparator},
        {"", "/", kWindowsSeparator},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NativeFolder(c.dir), c.native_folder) << c.dir;
        EXPECT_EQ(SeparatorOf(c.dir), c.separator) << c.dir;
    }
}

}  // namespace
}  // namespace zelvato
