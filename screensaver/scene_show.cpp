// Showing the scene: the start state of the simulation, the backdrop
// photograph and rooftop figure, and their change every twentieth Timer1 event.
#include "screensaver/data_set.h"
#include "screensaver/scene_form.h"
#include "toolkit/paths.h"
#include "toolkit/picture_loader.h"

namespace zelvato {

void TElevatorScrForm::FormShow(SceneServices& services, std::uint32_t clock_seed) {
    services_ = &services;
    services.desktop.HideTaskbarWindow();
    services.desktop.ShowCursor(false);
    DataFolder = services.data_folder;
    services.desktop.InputMethodOff();
    services.random.Seed(clock_seed);
    ResetScene();
    BackdropNo = services.random.Random(kBackdropCount);
    // A failed load is reported and the show goes on: the figure is still
    // loaded and Timer1 still started, so the scene never stalls half-shown.
    LoadDataPicture(*ImgBillding, DataFile(true, BackdropNo));
    LoadDataPicture(*ImgOkujo, DataFile(false, services.random.Random(kFigureCount)));
    Timer1->SetInterval(3000);
    Timer1->SetEnabled(true);
    ElvTimer->SetEnabled(true);
}

void TElevatorScrForm::Timer1Timer() {
    ++SceneTicks;
    if (SceneTicks == kPictureCycle) ChangePictures();
    ArrivePassengers();
    if (prepare_ahead_ && SceneTicks == kPictureCycle - 1) PrepareNextBackdrop();
}

namespace {

// The photograph that follows `shown`, as the change draws it.
int NextBackdrop(RandomGenerator& random, int shown) {
    int next = shown;
    while (next == shown) next = random.Random(kBackdropCount);
    return next;
}

// A stretched picture is drawn at its control's size, so a photograph far
// larger than the screen is decoded only as large as that needs.
DecodeBox BoxFor(const TImage& image) {
    return image.Stretch() ? DecodeBox{image.Width(), image.Height()} : DecodeBox{};
}

}  // namespace

void TElevatorScrForm::PrepareNextBackdrop() {
    // A copy of the generator: the change itself draws from the real one.
    RandomGenerator ahead = services_->random;
    next_backdrop_ = std::make_unique<PictureLoad>(services_->files, DataFile(true, NextBackdrop(ahead, BackdropNo)),
                                                   BoxFor(*ImgBillding));
}

bool TElevatorScrForm::PrepareStep(std::size_t pixels) {
    if (!Preparing()) return false;
    return !next_backdrop_->Step(pixels);
}

void TElevatorScrForm::ChangePictures() {
    const int next = NextBackdrop(services_->random, BackdropNo);
    // BackdropNo names the photograph on screen: it moves on only when the new
    // one has loaded.
    if (LoadDataPicture(*ImgBillding, DataFile(true, next), next_backdrop_.get())) BackdropNo = next;
    next_backdrop_.reset();
    LoadDataPicture(*ImgOkujo, DataFile(false, services_->random.Random(kFigureCount)));
    SceneTicks = 0;
}

void TElevatorScrForm::ResetScene() {
    for (int f = 0; f < kFloors; ++f) {
        for (int s = 1; s <= kSlotsPerFloor; ++s) {
            Passenger[f][s] = TPassenger{};
            ImgPassenger[f][s]->SetVisible(false);
        }
        LblElvFloor[f]->SetEnabled(false);
        WaitCount[f] = 0;
    }
    for (int f = 0; f <= 4; ++f) BtnUpCall[f]->SetEnabled(false);
    for (int f = 1; f <= 5; ++f) BtnDownCall[f]->SetEnabled(false);
    ElvFloor = services_->random.Random(kFloors);
    ElvDir = 0;
    ElvCount = 0;
    IdleTicks = 0;
    for (TLabel* notice : LblFloorFull) notice->SetEnabled(false);
    ImgElv->SetTop(floor_top_[ElvFloor] - ImgElv->Height());
    ElvAtFloor = true;
    SetLamps(ElvFloor != 5);
    PlaceElvIndicators();
    LblKyakuCount->SetCaption("0人");
    LblElvManin->SetCaption("");
    Boarding = false;
}

bool TElevatorScrForm::LoadDataPicture(TImage& image, const std::string& path, PictureLoad* prepared) {
    try {
        const bool ready = prepared != nullptr && prepared->Path() == path;
        image.SetPicture(ready ? prepared->Take() : LoadPictureFile(services_->files, path, BoxFor(image)));
        return true;
    } catch (const PictureError& e) {
        if (services_->told.FirstFailure(path)) services_->errors.ReportError({e.what(), e.File()});
        return false;
    }
}

std::string TElevatorScrForm::DataFile(bool backdrop, int index) const {
    return DataPictureFile(DataFolder, backdrop ? DataPicture::Backdrop : DataPicture::Figure, index);
}

}  // namespace zelvato
