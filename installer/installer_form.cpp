#include "installer/installer_form.h"

#include "toolkit/paths.h"
#include "toolkit/rounding.h"

namespace zelvato::installer {

namespace {

constexpr std::string_view kGothic = "ＭＳ Ｐゴシック";
constexpr Pixel kCaptionGreen = MakePixel(0, 128, 0);

TFont Gothic(int pixels, Pixel color, bool bold = false) {
    TFont font;
    font.name = std::string(kGothic);
    font.height = -pixels;
    font.bold = bold;
    font.color = color;
    font.charset = kShiftJisCharset;
    return font;
}

FormDesign MakeForm1Design() {
    FormDesign d;
    d.name = "Form1";
    d.class_name = "TForm1";
    d.caption = "Zelvatoのインストール";
    d.client_width = 319;
    d.client_height = 122;
    d.color = colors::Blue;
    d.font = Gothic(12, colors::Blue);
    const TFont button_font = Gothic(13, kCaptionGreen, true);
    d.controls = {
        {"Label1", InstallerControlKind::Label, 8, 8, 0, 0, Gothic(16, colors::White), "", -1},
        {"ButtonInst", InstallerControlKind::PushButton, 48, 72, 81, 33, button_font, "インストール", 0},
        {"ButtonCancel", InstallerControlKind::PushButton, 160, 72, 81, 33, button_font, "キャンセル", 1},
    };
    return d;
}

}  // namespace

const FormDesign& Form1Design() {
    static const FormDesign design = MakeForm1Design();
    return design;
}

FormDesign ScaledForDensity(const FormDesign& design, int pixels_per_inch) {
    FormDesign d = design;
    if (pixels_per_inch == kDesignPixelsPerInch || pixels_per_inch <= 0) return d;
    auto scale = [&](int v) { return zelvato::MulDiv(v, pixels_per_inch, kDesignPixelsPerInch); };
    d.client_width = scale(d.client_width);
    d.client_height = scale(d.client_height);
    d.font.height = scale(d.font.height);
    for (ControlDesign& c : d.controls) {
        c.left = scale(c.left);
        c.top = scale(c.top);
        c.width = scale(c.width);
        c.height = scale(c.height);
        c.font.height = scale(c.font.height);
    }
    return d;
}

std::string ApplicationTitle(std::string_view program_path) {
    const std::size_t slash = program_path.find_last_of("\\:/");
    std::string_view name = slash == std::string_view::npos ? program_path : program_path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

void TForm1::FormCreate(std::string_view program_path) {
    source_dir_ = DataDirFromProgramPath(program_path);
    window_.SetControlCaption("Label1", std::string(kLabel1Caption));
}

void TForm1::ButtonInstClick() {
    // Whatever the outcome, there is no second attempt from this window.
    (void)RunInstall(source_dir_, system_, dialog_);
    window_.Close();
}

void TForm1::ButtonCancelClick() { window_.Close(); }

}  // namespace zelvato::installer
