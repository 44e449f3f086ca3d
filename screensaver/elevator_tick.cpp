// The elevator tick: eight phases run in order every 100 ms. The lit state of
// every call, lamp and notice lives in the controls' Enabled flag and is read
// back from there.
#include <string>

#include "screensaver/scene_form.h"

namespace zelvato {

namespace {

bool Lit(const Control* c) { return c->Enabled(); }
void SetLit(Control* c, bool lit) { c->SetEnabled(lit); }

}  // namespace

void TElevatorScrForm::ElvTimerTimer() {
    MoveCar();
    LocateCar();
    CheckLevel();
    StopAtShaftEnds();
    if (!ElvAtFloor) return;
    if (Lit(LblElvFloor[ElvFloor])) LetRidersOff();
    if (ElvCount == 0 && ElvFloor >= 1 && ElvFloor <= 4) TurnEmptyCar();
    if (ElvCount < kCarCapacity && !BoardPassengers()) return;
    DwellAndDepart();
}

void TElevatorScrForm::MoveCar() {
    const int d = ElvDir * elv_step_;
    if (d == 0) return;
    ImgElv->SetTop(ImgElv->Top() + d);
    for (TLabel* lamp : LblElvFloor) lamp->SetTop(lamp->Top() + d);
    for (Control* c : {static_cast<Control*>(BtnElvUp), static_cast<Control*>(BtnElvDown),
                       static_cast<Control*>(LblKyakuCount), static_cast<Control*>(LblElvManin)}) {
        c->SetTop(c->Top() + d);
    }
}

void TElevatorScrForm::LocateCar() {
    const int top = ImgElv->Top();
    const int h = ImgElv->Height();
    for (int i = 0; i <= 4; ++i) {
        if (floor_top_[i + 1] - h < top && top <= floor_top_[i] - h) ElvFloor = i;
    }
    if (top >= floor_top_[0] - h) ElvFloor = 0;
    if (top <= floor_top_[5] - h) ElvFloor = 5;
}

void TElevatorScrForm::CheckLevel() {
    const int level = floor_top_[ElvFloor] - ImgElv->Height();
    const int top = ImgElv->Top();
    ElvAtFloor = top > level - elv_step_ && top < level + elv_step_;
    if (ElvAtFloor) {
        ImgElv->SetTop(level);
        PlaceElvIndicators();
    }
}

void TElevatorScrForm::StopAtShaftEnds() {
    const int h = ImgElv->Height();
    if (ImgElv->Top() == floor_top_[0] - h) {
        ElvDir = 0;
        SetLamps(true);
    }
    if (ImgElv->Top() == floor_top_[5] - h) {
        ElvDir = 0;
        SetLamps(false);
    }
}

void TElevatorScrForm::LetRidersOff() {
    ElvDir = 0;
    SetLit(LblElvFloor[ElvFloor], false);
    for (int f = 0; f < kFloors; ++f) {
        for (int s = 1; s <= kSlotsPerFloor; ++s) {
            TPassenger& p = Passenger[f][s];
            if (!p.Riding || p.DestFloor != ElvFloor) continue;
            --ElvCount;
            if (ElvCount < kCarCapacity) SetFullNotices(false);
            ShowLoad();
            p.Riding = false;
            p.DestFloor = -1;
            p.InUse = false;
        }
    }
}

void TElevatorScrForm::TurnEmptyCar() {
    const int f = ElvFloor;
    if (Lit(BtnElvUp) && !Lit(BtnUpCall[f]) && Lit(BtnDownCall[f]) && !HasCallAbove(f + 1, 5)) {
        ElvDir = 0;
        SetLamps(false);
    }
    if (Lit(BtnElvDown) && Lit(BtnUpCall[f]) && !Lit(BtnDownCall[f]) && !HasCallBelow(0, f - 1)) {
        ElvDir = 0;
        SetLamps(true);
    }
}

bool TElevatorScrForm::GoesCarsWay(const TPassenger& p) const {
    return (Lit(BtnElvUp) && p.DestFloor > ElvFloor) || (Lit(BtnElvDown) && p.DestFloor < ElvFloor);
}

TBitBtn* TElevatorScrForm::HallCallOfCarsWay() const {
    // The up lamp is always lit at floor 0 and the down lamp at floor 5, so
    // the missing buttons are never asked for.
    return Lit(BtnElvUp) ? BtnUpCall[ElvFloor] : BtnDownCall[ElvFloor];
}

bool TElevatorScrForm::BoardPassengers() {
    const int f = ElvFloor;
    auto& floor = Passenger[f];
    int chosen = 0;
    for (int s = 1; s <= kSlotsPerFloor; ++s) {
        TPassenger& p = floor[s];
        if (p.Riding || !p.InUse || !GoesCarsWay(p)) continue;
        Boarding = true;
        ElvDir = 0;
        ++chosen;
        p.BoardRank = 1;
        for (int t = 1; t <= kSlotsPerFloor; ++t) {
            const TPassenger& q = floor[t];
            if (t != s && q.DestFloor >= 0 && !q.Riding && q.QueuePos < p.QueuePos && GoesCarsWay(q)) ++p.BoardRank;
        }
    }
    for (int rank = 1; rank <= chosen; ++rank) {
        int s = 1;
        while (s <= kSlotsPerFloor && floor[s].BoardRank != rank) ++s;
        if (s > kSlotsPerFloor) continue;  // ranks are 1..chosen, each once
        TPassenger& p = floor[s];
        TBitBtn* hall_call = HallCallOfCarsWay();
        SetLit(hall_call, false);
        p.Riding = true;
        --WaitCount[f];
        ImgPassenger[f][s]->SetVisible(false);
        for (int t = 1; t <= kSlotsPerFloor; ++t) {
            TPassenger& q = floor[t];
            if (t != s && p.QueuePos < q.QueuePos) {
                --q.QueuePos;
                TImage* sprite = ImgPassenger[f][t];
                sprite->SetLeft(sprite->Left() - sprite->Width());
            }
            if (q.BoardRank >= 1 && !q.Riding) SetLit(hall_call, true);
        }
        p.QueuePos = 0;
        p.BoardRank = 0;
        if (TakeRider(p.DestFloor)) {
            for (int t = 1; t <= kSlotsPerFloor; ++t) {
                TPassenger& q = floor[t];
                if (q.BoardRank >= 1 && q.InUse && !q.Riding) q.BoardRank = 0;
            }
            Boarding = false;
            return false;
        }
    }
    Boarding = false;
    return true;
}

bool TElevatorScrForm::TakeRider(int dest) {
    ++ElvCount;
    ShowLoad();
    SetLit(LblElvFloor[dest], true);
    const bool full = ElvCount == kCarCapacity;
    SetFullNotices(full);
    return full;
}

void TElevatorScrForm::DwellAndDepart() {
    ++IdleTicks;
    if (IdleTicks <= kDwellTicks) return;
    if (ElvCount > 0) {
        Depart();
        return;
    }
    const int f = ElvFloor;
    if (f == 0) {
        if (HasCallAbove(1, 5)) Depart();
    } else if (f == 5) {
        if (HasCallBelow(0, 4)) Depart();
    } else if (HasCallBelow(0, f - 1)) {
        if (!HasCallAbove(f + 1, 5) && Lit(BtnElvUp)) SetLamps(false);
        Depart();
    } else if (HasCallAbove(f + 1, 5)) {
        if (Lit(BtnElvDown)) SetLamps(true);
        Depart();
    }
}

void TElevatorScrForm::Depart() {
    if (Lit(BtnElvUp)) ElvDir = -1;
    if (Lit(BtnElvDown)) ElvDir = 1;
    IdleTicks = 0;
}

bool TElevatorScrForm::HasHallCall(int lo, int hi) const {
    for (int f = lo; f <= hi; ++f) {
        if (f < 5 && Lit(BtnUpCall[f])) return true;
        if (f > 0 && Lit(BtnDownCall[f])) return true;
    }
    return false;
}

void TElevatorScrForm::SetFullNotices(bool full) {
    for (TLabel* notice : LblFloorFull) SetLit(notice, full);
    LblElvManin->SetCaption(full ? "満員" : "");
}

void TElevatorScrForm::ShowLoad() { LblKyakuCount->SetCaption(std::to_string(ElvCount) + "人"); }

void TElevatorScrForm::SetLamps(bool up) {
    SetLit(BtnElvUp, up);
    SetLit(BtnElvDown, !up);
}

}  // namespace zelvato
