// The folder of a program from its path, and the separators folder paths end in.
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
    for (const auto& c : cases) EXPECT_EQ(NativeProgramFolder(c.program), c.dir) << c.program;
}

TEST(DataDir, FoldersEndInTheirOwnSeparator) {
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
