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
}

void TElevatorScrForm::ChangePictures() {
    int next = BackdropNo;
    while (next == BackdropNo) next = services_->random.Random(kBackdropCount);
    // BackdropNo names the photograph on screen: it moves on only when the new
    // one has loaded.
    if (LoadDataPicture(*ImgBillding, DataFile(true, next))) BackdropNo = next;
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

bool TElevatorScrForm::LoadDataPicture(TImage& image, const std::string& path) {
    // A stretched picture is drawn at its control's size, so a photograph far
    // larger than the screen is decoded only as large as that needs.
    const DecodeBox box = image.Stretch() ? DecodeBox{image.Width(), image.Height()} : DecodeBox{};
    try {
        image.SetPicture(LoadPictureFile(services_->files, path, box));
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
