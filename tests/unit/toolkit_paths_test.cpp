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
    EXPECT_EQ(BackdropFile(root, 3), "C:\\ZelvatoData\\tenbo3.jpg");
    EXPECT_EQ(FigureFile(root, 4), "C:\\ZelvatoData\\Hito4.bmp");
    EXPECT_EQ(BackdropFile("C:\\WINDOWS\\", 0), "C:\\WINDOWS\\ZelvatoData\\tenbo0.jpg");
    EXPECT_EQ(FigureFile("/usr/share/zelvato/", 0, kNativeSeparator), "/usr/share/zelvato/ZelvatoData/Hito0.bmp");
    EXPECT_EQ(BackdropFile("./", 5, kNativeSeparator), "./ZelvatoData/tenbo5.jpg");
}

TEST(DataFiles, NameElevenPictures) {
    std::vector<std::string> names;
    for (int i = 0; i < kBackdropCount; ++i) names.push_back(BackdropFile("", i));
    for (int i = 0; i < kFigureCount; ++i) names.push_back(FigureFile("", i));
    EXPECT_EQ(names, (std::vector<std::string>{
                         "ZelvatoData\\tenbo0.jpg", "ZelvatoData\\tenbo1.jpg", "ZelvatoData\\tenbo2.jpg",
                         "ZelvatoData\\tenbo3.jpg", "ZelvatoData\\tenbo4.jpg", "ZelvatoData\\tenbo5.jpg",
                         "ZelvatoData\\Hito0.bmp", "ZelvatoData\\Hito1.bmp", "ZelvatoData\\Hito2.bmp",
                         "ZelvatoData\\Hito3.bmp", "ZelvatoData\\Hito4.bmp"}));
}

}  // namespace
}  // namespace zelvato
