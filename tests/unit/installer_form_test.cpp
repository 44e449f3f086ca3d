// Form1: its design, its scaling for the screen's density, and what its
// handlers do with the window, the file system and the message dialog.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "installer/installer_form.h"

namespace zelvato::installer {
namespace {

// Everything the form does, in one log: captions set, windows closed, file
// operations (each answered as scripted) and messages.
struct Recorder final : FormWindow, InstallSystem, MessageDialog {
    std::vector<std::string> log;
    std::string windows_dir = "C:\\WINDOWS";
    bool saver_copy_succeeds = true;
    // A picture whose copy fails because the distribution lacks it.
    std::string missing_picture;
    std::set<std::string> files;

    void SetControlCaption(std::string_view control, const std::string& caption) override {
        log.push_back("caption " + std::string(control) + " " + caption);
    }
    void Close() override { log.push_back("close"); }
    std::string WindowsDirectory() override {
        log.push_back("windows-directory");
        return windows_dir;
    }
    bool IsDirectory(const std::string& path) override {
        log.push_back("is-directory " + path);
        return path == windows_dir;
    }
    bool MakeDirectory(const std::string& path) override {
        log.push_back("make-directory " + path);
        return true;
    }
    bool IsFile(const std::string& path) override {
        log.push_back("is-file " + path);
        return files.count(path) != 0;
    }
    bool CopyWholeFile(const std::string& from, const std::string& to, bool fail_if_exists) override {
        log.push_back("copy " + from);
        const bool picture_missing = !missing_picture.empty() && from.ends_with(missing_picture);
        const bool copied = fail_if_exists ? !picture_missing : saver_copy_succeeds;
        if (copied) files.insert(to);
        return copied;
    }
    void OpenWithShell(const std::string& path) override { log.push_back("open " + path); }
    void ShowMessage(const std::string& text) override { log.push_back("message " + text); }

    std::vector<std::string> Filtered(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> out;
        for (const std::string& line : log) {
            for (const std::string& p : prefixes) {
                if (line.rfind(p, 0) == 0) {
                    out.push_back(line);
                    break;
                }
            }
        }
        return out;
    }
};

TEST(Form1, CreateSetsTheSourceFolderAndTheThreeLineLabel) {
    const struct {
        const char* program;
        const char* source_dir;
    } cases[] = {
        {"D:\\Zelvato\\ZelvatoSetUp.exe", "D:\\Zelvato\\"},
        {"E:\\ZelvatoSetUp.exe", "E:\\"},  // a drive's root: one backslash
        {"C:\\Users\\表\\Downloads\\Zelvato-1.0.0\\ZelvatoSetUp.exe", "C:\\Users\\表\\Downloads\\Zelvato-1.0.0\\"},
        {"\\\\server\\share\\ZelvatoSetUp.exe", "\\\\server\\share\\"},
    };
    for (const auto& c : cases) {
        Recorder r;
        TForm1 form(r, r, r);
        form.FormCreate(c.program);
        EXPECT_EQ(form.SourceDir(), c.source_dir) << c.program;
        EXPECT_EQ(r.log, std::vector<std::string>{
                             "caption Label1 Zelvatoの\rインストールを開始します。\r「インストール」ボタンを押してください。"});
    }
}

TEST(Form1, CancelClosesWithoutTouchingTheFileSystem) {
    Recorder r;
    TForm1 form(r, r, r);
    form.FormCreate("D:\\Zelvato\\ZelvatoSetUp.exe");
    r.log.clear();
    form.ButtonCancelClick();
    EXPECT_EQ(r.log, std::vector<std::string>{"close"});
}

TEST(Form1, InstallReportsOnceThenClosesTheWindow) {
    const struct {
        bool saver_copy_succeeds;
        const char* missing_picture;
        std::vector<std::string> ending;
    } cases[] = {
        {true, "",
         {"copy D:\\Zelvato\\Zelvato.scr",
          "message Zelvatoをインストールしました。\r「コントロールパネル」－「画面」－「スクリーンセーバー」で\r"
          "「Zelvato」 を設定してください。",
          "open D:\\Zelvato\\ReadMe.txt", "close"}},
        {false, "", {"copy D:\\Zelvato\\Zelvato.scr", "message Zelvatoのインストールに失敗しました。", "close"}},
        {true, "Hito2.bmp",
         {"copy D:\\Zelvato\\Zelvato.scr", "message Zelvatoのインストールに失敗しました。", "close"}},
    };
    for (const auto& c : cases) {
        Recorder r;
        r.saver_copy_succeeds = c.saver_copy_succeeds;
        r.missing_picture = c.missing_picture;
        TForm1 form(r, r, r);
        form.FormCreate("D:\\Zelvato\\ZelvatoSetUp.exe");
        r.log.clear();
        form.ButtonInstClick();
        ASSERT_FALSE(r.log.empty());
        EXPECT_EQ(r.log.front(), "windows-directory");
        const std::vector<std::string> tail = r.Filtered({"copy D:\\Zelvato\\Zelvato.scr", "message", "open", "close"});
        EXPECT_EQ(tail, c.ending);
        // Nothing happens after the window has been closed.
        EXPECT_EQ(r.log.back(), "close");
    }
}

TEST(Form1, DesignAt96PixelsPerInch) {
    const FormDesign& d = Form1Design();
    EXPECT_EQ(d.name, "Form1");
    EXPECT_EQ(d.class_name, "TForm1");
    EXPECT_EQ(d.caption, "Zelvatoのインストール");
    EXPECT_EQ(d.client_width, 319);
    EXPECT_EQ(d.client_height, 122);
    EXPECT_EQ(d.color, MakePixel(0, 0, 255));
    EXPECT_EQ(d.font, (TFont{"ＭＳ Ｐゴシック", -12, false, MakePixel(0, 0, 255), 128}));

    const struct {
        const char* name;
        InstallerControlKind kind;
        int left, top, width, height;
        TFont font;
        const char* caption;
        int tab_order;
    } expected[] = {
        {"Label1", InstallerControlKind::Label, 8, 8, 0, 0, {"ＭＳ Ｐゴシック", -16, false, MakePixel(255, 255, 255), 128}, "", -1},
        {"ButtonInst", InstallerControlKind::PushButton, 48, 72, 81, 33, {"ＭＳ Ｐゴシック", -13, true, MakePixel(0, 128, 0), 128}, "インストール", 0},
        {"ButtonCancel", InstallerControlKind::PushButton, 160, 72, 81, 33, {"ＭＳ Ｐゴシック", -13, true, MakePixel(0, 128, 0), 128}, "キャンセル", 1},
    };
    ASSERT_EQ(d.controls.size(), std::size(expected));
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ControlDesign& c = d.controls[i];
        const auto& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(c.name, e.name);
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.left, e.left);
        EXPECT_EQ(c.top, e.top);
        EXPECT_EQ(c.width, e.width);
        EXPECT_EQ(c.height, e.height);
        EXPECT_EQ(c.font, e.font);
        EXPECT_EQ(c.caption, e.caption);
        EXPECT_EQ(c.tab_order, e.tab_order);
    }
}

TEST(Form1, ScaledForTheScreensDensityWithMulDivRounding) {
    const struct {
        int ppi;
        int client_width, client_height;
        int inst_left, inst_top, button_width, button_height, cancel_left;
        int label_left, label_font, button_font;
    } cases[] = {
        {96, 319, 122, 48, 72, 81, 33, 160, 8, -16, -13},
        {120, 399, 153, 60, 90, 101, 41, 200, 10, -20, -16},
        {144, 479, 183, 72, 108, 122, 50, 240, 12, -24, -20},
        {192, 638, 244, 96, 144, 162, 66, 320, 16, -32, -26},
        {72, 239, 92, 36, 54, 61, 25, 120, 6, -12, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ppi);
        const FormDesign d = ScaledForDensity(Form1Design(), c.ppi);
        EXPECT_EQ(d.client_width, c.client_width);
        EXPECT_EQ(d.client_height, c.client_height);
        EXPECT_EQ(d.controls[0].left, c.label_left);
        EXPECT_EQ(d.controls[0].top, c.label_left);
        EXPECT_EQ(d.controls[0].font.height, c.label_font);
        EXPECT_EQ(d.controls[1].left, c.inst_left);
        EXPECT_EQ(d.controls[1].top, c.inst_top);
        EXPECT_EQ(d.controls[1].width, c.button_width);
        EXPECT_EQ(d.controls[1].height, c.button_height);
        EXPECT_EQ(d.controls[1].font.height, c.button_font);
        EXPECT_EQ(d.controls[2].left, c.cancel_left);
        EXPECT_EQ(d.controls[2].font.height, c.button_font);
        // Only sizes change: names, captions, colours and the tab order stay.
        EXPECT_EQ(d.controls[2].caption, "キャンセル");
        EXPECT_EQ(d.controls[2].font.color, MakePixel(0, 128, 0));
        EXPECT_EQ(d.controls[2].tab_order, 1);
    }
}

TEST(ApplicationTitle, IsTheProgramsFileNameWithoutItsExtension) {
    const struct {
        const char* program;
        const char* title;
    } cases[] = {
        {"D:\\Zelvato\\ZelvatoSetUp.exe", "ZelvatoSetUp"},
        {"C:\\ZelvatoSetUp.EXE", "ZelvatoSetUp"},
        {"C:\\a.b\\setup", "setup"},
        {"C:\\dl\\ZelvatoSetUp (1).exe", "ZelvatoSetUp (1)"},
        {"C:\\表\\インストーラ.exe", "インストーラ"},
        {"C:ZelvatoSetUp.exe", "ZelvatoSetUp"},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.program), c.title) << c.program;
}

}  // namespace
}  // namespace zelvato::installer
