// The page's program: what its script (page.js) calls. The script owns the
// page (canvas, full screen, visibility, input events, the timer that wakes
// it); these functions own the scene. One Page holds the services every run
// shares; each run is a PageScene, laid out for the canvas.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "hosts/freetype/freetype_fonts.h"
#include "hosts/web/page_clock.h"
#include "hosts/web/page_line.h"
#include "screensaver/data_set.h"
#include "screensaver/web/page_scene.h"
#include "toolkit/paths.h"
#include "toolkit/std_file_reader.h"

namespace zelvato::web {

// Where the build packages the page's files (screensaver/web/CMakeLists.txt).
constexpr const char* kFontFile = ZELVATO_PAGE_FONT;
constexpr const char* kDataParent = "/";

struct Page {
    FreeTypeFonts fonts{kFontFile};
    StdFileReader files;
    PageLineReporter errors;
    NullDesktop desktop;  // the page's own style hides the cursor in full screen
    HostServices services{fonts, files, errors, desktop};
    PageClock clock;
    // A new layout is a new run; a failure is told on the page once.
    ToldFailures told;
};

}  // namespace zelvato::web

using namespace zelvato;
using web::Page;

extern "C" {

// The page's services, or null after telling on the page why there are none.
EMSCRIPTEN_KEEPALIVE Page* zelvato_page_new() {
    try {
        return new Page();
    } catch (const std::exception& e) {
        web::ShowPageLine(e.what());
        return nullptr;
    }
}

// A run laid out for a canvas of width x height pixels at pixels_per_inch;
// seed below 0 takes one from the clock.
EMSCRIPTEN_KEEPALIVE web::PageScene* zelvato_run_new(Page* page, int width, int height, int pixels_per_inch,
                                                     double seed) {
    const std::optional<std::uint32_t> chosen =
        seed < 0 ? std::nullopt : std::optional<std::uint32_t>(static_cast<std::uint32_t>(seed));
    const SceneSetup setup{page->services, page->clock, DataFolderIn(web::kDataParent), &page->told, pixels_per_inch,
                           chosen};
    return new web::PageScene(width, height, setup);
}

EMSCRIPTEN_KEEPALIVE void zelvato_run_delete(web::PageScene* run) { delete run; }

// Runs what is due and puts the changes; returns the milliseconds until the
// next timer event, or -1 when none will come (the run has ended).
EMSCRIPTEN_KEEPALIVE double zelvato_run_update(web::PageScene* run) {
    const auto next = run->Update();
    return next ? static_cast<double>(*next) : -1.0;
}

EMSCRIPTEN_KEEPALIVE void zelvato_run_watch_input(web::PageScene* run) { run->WatchInput(); }
EMSCRIPTEN_KEEPALIVE int zelvato_run_ended(web::PageScene* run) { return run->Ended() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void zelvato_run_key(web::PageScene* run) { run->KeyDown(); }
EMSCRIPTEN_KEEPALIVE void zelvato_run_press(web::PageScene* run, int x, int y) { run->ButtonDown(x, y); }
EMSCRIPTEN_KEEPALIVE void zelvato_run_move(web::PageScene* run, int x, int y) { run->PointerAt(x, y); }

}  // extern "C"
