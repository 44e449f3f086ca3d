#include "screensaver/lab/layout_report.h"

#include <sstream>

namespace zelvato {

std::string LayoutReport(const TElevatorScrForm& form) {
    std::ostringstream out;
    out << "ScaleY " << form.Scale().ScaleY << '\n';
    out << "ScaleDpi " << form.Scale().ScaleDpi << '\n';
    out << "ElvStep " << form.ElvStep() << '\n';
    out << "FloorTop";
    for (int top : form.FloorTop()) out << ' ' << top;
    out << '\n';
    for (const auto& c : form.Controls()) {
        out << c->Name() << ' ' << c->Left() << ' ' << c->Top() << ' ' << c->Width() << ' ' << c->Height() << ' '
            << (c->Visible() ? 1 : 0) << ' ' << (c->Enabled() ? 1 : 0) << '\n';
    }
    return out.str();
}

}  // namespace zelvato
