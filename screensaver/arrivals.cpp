// Passenger arrivals: every Timer1 event a random batch comes to a random
// floor, queues beside its call buttons and lights the calls of its direction.
#include <algorithm>

#include "screensaver/scene_form.h"
#include "toolkit/paths.h"

namespace zelvato {

void TElevatorScrForm::ArrivePassengers() {
    if (Boarding) return;
    RandomGenerator& random = services_->random;
    const int f = random.Random(kFloors);
    const int n = random.Random(BackdropNo + 6);
    FloorCount[f] = 0;
    for (int s = 1; s <= kSlotsPerFloor; ++s) FloorCount[f] += Passenger[f][s].InUse ? 1 : 0;
    if (n == 0 || FloorCount[f] >= kSlotsPerFloor) return;
    // The floor receives min(n, free slots) passengers in its lowest free
    // slots; a sprite that fails to load ends the batch.
    const int target = std::min(FloorCount[f] + n, kSlotsPerFloor);
    for (int s = 1; s <= kSlotsPerFloor && FloorCount[f] < target; ++s) {
        if (!Passenger[f][s].InUse && !AddPassenger(f, s)) return;
    }
}

bool TElevatorScrForm::AddPassenger(int f, int s) {
    TPassenger& p = Passenger[f][s];
    if (p.InUse) return true;
    // The sprite's picture is loaded before the slot is taken, so a failed
    // load leaves the slot free and the counts and queue as they were.
    const int digit = services_->random.Random(4);
    TImage& sprite = *ImgPassenger[f][s];
    if (!LoadDataPicture(sprite, DataFile(false, digit))) return false;

    p.InUse = true;
    p.Riding = false;
    p.BoardRank = 0;
    ++WaitCount[f];
    ++FloorCount[f];
    sprite.SetBounds(BtnUpCall[0]->Left() + BtnUpCall[0]->Width() + ImgHito->Width() * (WaitCount[f] - 1),
                     floor_top_[f] - ImgHito->Height(), sprite.Width(), sprite.Height());
    p.QueuePos = WaitCount[f];
    sprite.SetVisible(true);
    do {
        p.DestFloor = services_->random.Random(kFloors);
    } while (p.DestFloor == f);
    if (f < p.DestFloor) {
        BtnUpCall[f]->SetEnabled(true);
    } else {
        BtnDownCall[f]->SetEnabled(true);
    }
    return true;
}

}  // namespace zelvato
