// A shown scene form on a real data folder, for the simulation tests: tiny
// picture files written to a temporary folder, the real FormShow, and helpers
// that put the car and the passengers into a chosen state the way the scene's
// own steps would leave them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "screensaver/data_set.h"
#include "screensaver/scene_run.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/recording.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_fonts.h"
#include "toolkit/paths.h"
#include "toolkit/std_file_reader.h"

namespace zelvato::testing {

// Each data picture gets its own width, so the picture a control holds tells
// which file it came from.
inline int BackdropWidth(int n) { return 16 + n; }
inline int FigureWidth(int m) { return 4 + m; }

// An uncompressed 24-bit bottom-up bitmap of one colour.
inline Bytes TinyBmp(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    BmpFile file;
    file.width = width;
    file.height = height;
    file.pixels = StoreRows(Pixmap(width, height, MakePixel(r, g, b)), 24, false, {}, {});
    return WriteBmp(file);
}

// A baseline JPEG of one colour, encoded by libjpeg.
inline Bytes TinyJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    JpegOptions options;
    options.quality = 90;
    return EncodeJpeg(Pixmap(width, height, MakePixel(r, g, b)), options);
}

// Which data pictures to leave out of the folder.
struct DataSet {
    std::set<int> missing_backdrops;
    std::set<int> missing_figures;
};

class SceneFixture {
public:
    // show: run FormShow at once; otherwise a test calls Show() itself.
    SceneFixture(Screen screen, std::uint32_t seed, const DataSet& data = {}, bool show = true)
        : folder_("zelvato-sim"),
          program_dir_(folder_.Path() / "Zelvato"),
          data_dir_(program_dir_ / "ZelvatoData"),
          seed_(seed) {
        std::filesystem::create_directories(data_dir_);
        for (int n = 0; n < kBackdropCount; ++n) {
            if (!data.missing_backdrops.count(n)) RestoreBackdrop(n);
        }
        for (int m = 0; m < kFigureCount; ++m) {
            if (!data.missing_figures.count(m)) RestoreFigure(m);
        }
        run_ = std::make_unique<SceneRun>(HostServices{fonts_, files_, errors_, desktop_}, screen,
                                          Utf8(data_dir_) + "/");
        if (show) Show();
    }

    void Show() { run_->Show(seed_); }

    SceneRun& Run() { return *run_; }
    TElevatorScrForm& Form() { return run_->Form(); }
    const TElevatorScrForm& Form() const { return run_->Form(); }
    TimerScheduler& Timers() { return run_->Timers(); }
    RandomGenerator& Random() { return run_->Random(); }
    std::vector<std::string>& Errors() { return errors_.messages; }
    const std::vector<Failure>& Failures() const { return errors_.failures; }

    // The data picture files, as the scene names them.
    std::string BackdropPath(int n) const { return Utf8(data_dir_ / ("tenbo" + std::to_string(n) + ".jpg")); }
    std::string FigurePath(int m) const { return Utf8(data_dir_ / ("Hito" + std::to_string(m) + ".bmp")); }

    void RemoveBackdrop(int n) { std::filesystem::remove(data_dir_ / ("tenbo" + std::to_string(n) + ".jpg")); }
    void RemoveFigure(int m) { std::filesystem::remove(data_dir_ / ("Hito" + std::to_string(m) + ".bmp")); }
    void RestoreBackdrop(int n) {
        WriteFile(data_dir_ / ("tenbo" + std::to_string(n) + ".jpg"),
                  TinyJpeg(BackdropWidth(n), 8, static_cast<std::uint8_t>(40 * n), 90, 200));
    }
    void RestoreFigure(int m) {
        WriteFile(data_dir_ / ("Hito" + std::to_string(m) + ".bmp"),
                  TinyBmp(FigureWidth(m), 6, 255, static_cast<std::uint8_t>(50 * m), 0));
    }
    void WriteBackdrop(int n, const Bytes& bytes) {
        WriteFile(data_dir_ / ("tenbo" + std::to_string(n) + ".jpg"), bytes);
    }
    void WriteFigure(int m, const Bytes& bytes) {
        WriteFile(data_dir_ / ("Hito" + std::to_string(m) + ".bmp"), bytes);
    }

    // The number of the data picture a control shows, -1 for none of them.
    static int PictureNumber(const TImage& image, int (*width_of)(int), int count) {
        if (!image.Picture()) return -1;
        for (int i = 0; i < count; ++i) {
            if (image.Picture()->pixels.width == width_of(i)) return i;
        }
        return -1;
    }
    int BackdropShown() const { return PictureNumber(*Form().ImgBillding, BackdropWidth, kBackdropCount); }
    int FigureShown() const { return PictureNumber(*Form().ImgOkujo, FigureWidth, kFigureCount); }

    // The car's Top when it stands level with floor f.
    int Level(int f) const { return Form().FloorTop()[f] - Form().ImgElv->Height(); }

    // Puts the car level with a floor, its lamps and labels on it, as a car
    // that came to stand there.
    void PlaceCar(int floor, bool up_lamp, int dir = 0, int idle_ticks = 0) {
        TElevatorScrForm& f = Form();
        f.ImgElv->SetTop(Level(floor));
        f.PlaceElvIndicators();
        f.ElvFloor = floor;
        f.ElvDir = dir;
        f.ElvAtFloor = true;
        f.IdleTicks = idle_ticks;
        f.BtnElvUp->SetEnabled(up_lamp);
        f.BtnElvDown->SetEnabled(!up_lamp);
    }

    // Puts the car one step short of floor f, moving toward it with the lamp
    // of that way lit, so that the next tick brings it level there.
    void ApproachCar(int floor, bool up) {
        TElevatorScrForm& f = Form();
        const int step = f.ElvStep();
        f.ImgElv->SetTop(up ? Level(floor) + step : Level(floor) - step);
        f.PlaceElvIndicators();
        // Below a floor line the car counts as at the floor under it; above
        // one, as heading for it.
        f.ElvFloor = up ? floor - 1 : floor;
        f.ElvDir = up ? -1 : 1;
        f.ElvAtFloor = false;
        f.BtnElvUp->SetEnabled(up);
        f.BtnElvDown->SetEnabled(!up);
    }

    // The lowest free slot of a floor (0 when none).
    int FreeSlot(int floor) const {
        for (int s = 1; s <= kSlotsPerFloor; ++s) {
            if (!Form().Passenger[floor][s].InUse) return s;
        }
        return 0;
    }

    // A seed from which AddPassenger on `floor` draws destination `dest`:
    // one picture digit, then destinations until one differs from the floor.
    static std::uint32_t SeedForDestination(int floor, int dest) {
        for (std::uint32_t seed = 0;; ++seed) {
            RandomGenerator g(seed);
            g.Random(4);
            int d = 0;
            do {
                d = g.Random(kFloors);
            } while (d == floor);
            if (d == dest) return seed;
        }
    }

    // A new waiting passenger bound for `dest`, added by the scene's own
    // AddPassenger (slot 0: the lowest free one). The generator is left as it
    // was. Returns the slot.
    int AddWaiting(int floor, int dest, int slot = 0) {
        if (slot == 0) slot = FreeSlot(floor);
        RandomGenerator& random = Random();
        const std::uint32_t saved = random.RandSeed;
        random.Seed(SeedForDestination(floor, dest));
        const bool added = Form().AddPassenger(floor, slot);
        random.Seed(saved);
        EXPECT_TRUE(added);
        EXPECT_EQ(Form().Passenger[floor][slot].DestFloor, dest);
        return slot;
    }

    // A passenger already in the car, who arrived on `origin` and is bound for
    // `dest`, counted in by the scene as boarding counts a rider. Returns the
    // slot.
    int AddRider(int origin, int dest, int slot = 0) {
        TElevatorScrForm& f = Form();
        if (slot == 0) slot = FreeSlot(origin);
        TPassenger& p = f.Passenger[origin][slot];
        p.InUse = true;
        p.Riding = true;
        p.DestFloor = dest;
        p.QueuePos = 0;
        p.BoardRank = 0;
        f.TakeRider(dest);
        return slot;
    }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) Form().ElvTimerTimer();
    }

    // The Left of queue place `pos` on every floor.
    int QueueLeft(int pos) const {
        return Form().BtnUpCall[0]->Left() + Form().BtnUpCall[0]->Width() + Form().ImgHito->Width() * (pos - 1);
    }

private:
    TempFolder folder_;
    std::filesystem::path program_dir_;
    std::filesystem::path data_dir_;
    std::uint32_t seed_;
    FixedMetricFonts fonts_;
    StdFileReader files_;
    RecordingReporter errors_;
    NullDesktop desktop_;
    std::unique_ptr<SceneRun> run_;
};

}  // namespace zelvato::testing
