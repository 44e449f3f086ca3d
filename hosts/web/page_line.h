// Where a program in a page tells the user what failed (a picture that cannot
// be opened or decoded): one line of text on the page, the failure's line
// (FailureLine) with its full stop, as the native programs write it. The
// page's script shows it (Module.showLine); the run goes on.
#pragma once

#include <emscripten/emscripten.h>

#include <string>

#include "toolkit/host.h"

namespace zelvato::web {

EM_JS(void, ShowPageLine, (const char* utf8), { Module.showLine(UTF8ToString(utf8)); });

class PageLineReporter final : public ErrorReporter {
public:
    void ReportError(const Failure& failure) override { ShowPageLine((FailureLine(failure) + ".").c_str()); }
};

}  // namespace zelvato::web
