#include "screensaver/lab/trace_report.h"

#include <sstream>

namespace zelvato {

namespace {

char Flag(const Control* c) { return c->Enabled() ? '1' : '0'; }

std::string SlotToken(const TPassenger& p, const TImage& sprite) {
    const bool cleared = p.DestFloor == -1 && !p.Riding && p.QueuePos == 0 && p.BoardRank == 0;
    if (!p.InUse && cleared && !sprite.Visible()) return ".";
    const bool valid_dest = p.DestFloor >= 0 && p.DestFloor < kFloors;
    if (p.InUse && !p.Riding && valid_dest && p.QueuePos >= 1 && sprite.Visible()) {
        return "w" + std::to_string(p.DestFloor) + ":" + std::to_string(p.QueuePos) + ":" +
               std::to_string(sprite.Left());
    }
    if (p.InUse && p.Riding && valid_dest && p.QueuePos == 0 && !sprite.Visible()) {
        return "r" + std::to_string(p.DestFloor);
    }
    return "?";
}

}  // namespace

std::string TraceLine(const TElevatorScrForm& f, long long t, char kind) {
    std::ostringstream out;
    out << t << ' ' << kind << " car=" << f.ImgElv->Top() << " floor=" << f.ElvFloor << " dir=" << f.ElvDir
        << " count=" << f.ElvCount << " idle=" << f.IdleTicks << " level=" << (f.ElvAtFloor ? 1 : 0) << " lamp=";
    const bool up = f.BtnElvUp->Enabled();
    const bool down = f.BtnElvDown->Enabled();
    out << (up && down ? "UD" : up ? "U" : down ? "D" : "-");
    out << " dest=";
    for (const TLabel* lamp : f.LblElvFloor) out << Flag(lamp);
    int lit_notices = 0;
    for (const TLabel* notice : f.LblFloorFull) lit_notices += notice->Enabled() ? 1 : 0;
    out << " full=" << (lit_notices == kFloors ? "1" : lit_notices == 0 ? "0" : "x");
    out << " up=";
    for (int fl = 0; fl <= 4; ++fl) out << Flag(f.BtnUpCall[fl]);
    out << " down=";
    for (int fl = 1; fl <= 5; ++fl) out << Flag(f.BtnDownCall[fl]);
    out << " wait=";
    for (int fl = 0; fl < kFloors; ++fl) out << (fl ? "," : "") << f.WaitCount[fl];
    out << " backdrop=" << f.BackdropNo << " scene=" << f.SceneTicks << " caption=" << f.LblKyakuCount->Caption()
        << " manin=" << (f.LblElvManin->Caption().empty() ? "-" : f.LblElvManin->Caption()) << " slots=";
    for (int fl = 0; fl < kFloors; ++fl) {
        if (fl) out << '|';
        for (int s = 1; s <= kSlotsPerFloor; ++s) {
            if (s > 1) out << ',';
            out << SlotToken(f.Passenger[fl][s], *f.ImgPassenger[fl][s]);
        }
    }
    return out.str();
}

}  // namespace zelvato
