// Form1, the installer's one window: its layout as designed at 96 pixels per
// inch, its texts, and its handlers. The window itself is made by the program
// from this description; the form only asks it to show a caption or to close.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "installer/install_procedure.h"
#include "toolkit/font.h"

namespace zelvato::installer {

enum class InstallerControlKind { Label, PushButton };

struct ControlDesign {
    std::string_view name;
    InstallerControlKind kind;
    int left = 0;
    int top = 0;
    // A label is sized to its text, so its design size is 0 x 0.
    int width = 0;
    int height = 0;
    TFont font;
    std::string_view caption;
    // Position in the tab order, or -1 for a control that takes no focus.
    int tab_order = -1;
};

struct FormDesign {
    std::string_view name;
    std::string_view class_name;
    std::string_view caption;
    int client_width = 0;
    int client_height = 0;
    Pixel color = 0;
    TFont font;
    std::vector<ControlDesign> controls;  // creation order
};

inline constexpr int kDesignPixelsPerInch = 96;

// Form1 as designed.
const FormDesign& Form1Design();

// The design scaled for a screen of the given density, as forms are scaled
// when they are loaded: every position, size and font height multiplied by
// ppi / 96 with MulDiv's rounding.
FormDesign ScaledForDensity(const FormDesign& design, int pixels_per_inch);

inline constexpr std::string_view kLabel1Caption =
    "Zelvatoの\r"
    "インストールを開始します。\r"
    "「インストール」ボタンを押してください。";

// The title the platform gives the program's message boxes when the program
// sets none of its own: its file name without the extension.
std::string ApplicationTitle(std::string_view program_path);

// The window the form lives in, as the form sees it.
class FormWindow {
public:
    virtual ~FormWindow() = default;
    virtual void SetControlCaption(std::string_view control, const std::string& caption) = 0;
    // Closing the main window ends the program.
    virtual void Close() = 0;
};

class TForm1 {
public:
    TForm1(FormWindow& window, InstallSystem& system, MessageDialog& dialog)
        : window_(window), system_(system), dialog_(dialog) {}

    // The window has been created; program_path is the running executable's
    // full Windows path.
    void FormCreate(std::string_view program_path);
    void ButtonInstClick();
    void ButtonCancelClick();

    const std::string& SourceDir() const { return source_dir_; }

private:
    FormWindow& window_;
    InstallSystem& system_;
    MessageDialog& dialog_;
    std::string source_dir_;
};

}  // namespace zelvato::installer
