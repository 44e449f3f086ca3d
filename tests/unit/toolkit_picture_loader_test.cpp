// Loading picture files from a real folder: choice of decoder, the texts of
// every failure, and fresh reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"
#include "toolkit/jpeg_decoder.h"
#include "toolkit/picture_loader.h"
#include "toolkit/std_file_reader.h"

namespace zelvato {
namespace {

using testing::Bytes;
namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

fs::path FromUtf8(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// A load stepped to its end with one budget: its picture or its error and
// the file the error names, and how many steps it took.
struct Stepped {
    PicturePtr picture;
    std::string error = "(loaded)";
    std::string file = "(loaded)";
    int steps = 0;
};

Stepped LoadInSteps(const FileReader& reader, const std::string& path, std::size_t pixels, DecodeBox box = {}) {
    Stepped result;
    PictureLoad load(reader, path, box);
    EXPECT_EQ(load.Path(), path);
    EXPECT_FALSE(load.Done());
    do {
        ++result.steps;
    } while (!load.Step(pixels));
    EXPECT_TRUE(load.Done());
    try {
        result.picture = load.Take();
    } catch (const PictureError& e) {
        result.error = e.what();
        result.file = e.File();
    }
    return result;
}

// A folder of its own under the system's temporary folder, removed afterwards.
class PictureFolder : public ::testing::Test {
protected:
    std::string Write(const std::string& utf8_name, const Bytes& bytes) const {
        const fs::path path = dir_ / FromUtf8(utf8_name);
        testing::WriteFile(path, bytes);
        return Utf8(path);
    }
    std::string PathOf(const std::string& utf8_name) const { return Utf8(dir_ / FromUtf8(utf8_name)); }

    std::string ErrorOf(const std::string& path, const FileReader& reader) const {
        try {
            LoadPictureFile(reader, path);
        } catch (const PictureError& e) {
            return e.what();
        }
        return "(loaded)";
    }
    std::string ErrorOf(const std::string& path) const { return ErrorOf(path, reader_); }
    // The file an error names beside its text.
    std::string FileOf(const std::string& path) const {
        try {
            LoadPictureFile(reader_, path);
        } catch (const PictureError& e) {
            return e.File();
        }
        return "(loaded)";
    }

    testing::TempFolder folder_{"zelvato-loader"};
    fs::path dir_ = folder_.Path();
    StdFileReader reader_;
};

Bytes Bmp(Pixel colour) {
    testing::BmpFile bmp;
    bmp.width = 2;
    bmp.height = 2;
    Pixmap image(2, 2, colour);
    bmp.pixels = testing::StoreRows(image, 24, false, {}, {});
    return testing::WriteBmp(bmp);
}

Bytes Jpeg() { return testing::EncodeJpeg(testing::ColourBlocks(16, 8), {}); }

std::string CannotOpen(const std::string& path) { return "ファイル " + path + " は開けません"; }
std::string JpegError(int code) { return "JPEG エラー #" + std::to_string(code); }
const std::string kBitmapError = "ビットマップイメージが不正です";

TEST_F(PictureFolder, ChoosesTheDecoderByTheExtensionInAnyCase) {
    const struct {
        const char* name;
        PictureFormat format;
    } cases[] = {
        {"a.jpg", PictureFormat::Jpeg},     {"b.JPG", PictureFormat::Jpeg},   {"c.jpeg", PictureFormat::Jpeg},
        {"d.JpEg", PictureFormat::Jpeg},    {"e.bmp", PictureFormat::Bitmap}, {"f.BMP", PictureFormat::Bitmap},
        {"g.x.Bmp", PictureFormat::Bitmap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.format == PictureFormat::Jpeg ? Jpeg() : Bmp(0x123456));
        const PicturePtr picture = LoadPictureFile(reader_, path);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->format, c.format);
        EXPECT_FALSE(picture->pixels.Empty());
    }
}

TEST_F(PictureFolder, ReportsEachFailureWithItsTextAndTheFileItDoesNotName) {
    fs::create_directories(dir_ / "folder.bmp");
    const Bytes bmp = Bmp(0);
    const Bytes jpeg = Jpeg();
    const struct {
        const char* name;
        std::string path;
        std::string error;
        bool decoder = false;  // a decoder's text, which names no file
    } cases[] = {
        {"missing", PathOf("tenbo9.jpg"), CannotOpen(PathOf("tenbo9.jpg"))},
        {"a directory", PathOf("folder.bmp"), CannotOpen(PathOf("folder.bmp"))},
        {"missing folder", PathOf("nowhere/Hito0.bmp"), CannotOpen(PathOf("nowhere/Hito0.bmp"))},
        {"empty bitmap", Write("empty.bmp", {}), kBitmapError, true},
        {"empty JPEG", Write("empty.jpg", {}), JpegError(JERR_INPUT_EMPTY), true},
        {"bitmap named .jpg", Write("bitmap.jpg", bmp), JpegError(JERR_NO_SOI), true},
        {"JPEG named .bmp", Write("photo.bmp", jpeg), kBitmapError, true},
        {"truncated bitmap", Write("cut.bmp", Bytes(bmp.begin(), bmp.begin() + 30)), kBitmapError, true},
        {"truncated JPEG", Write("cut.jpg", Bytes(jpeg.begin(), jpeg.end() - 10)), JpegError(JWRN_JPEG_EOF), true},
        // No decoder here reads other kinds, so they cannot be opened.
        {"other extension", Write("picture.png", bmp), CannotOpen(PathOf("picture.png"))},
        {"no extension", Write("picture", bmp), CannotOpen(PathOf("picture"))},
        {"dot only in the folder", Write("dir.jpg/picture", jpeg), CannotOpen(PathOf("dir.jpg/picture"))},
        {"extension with a trailing space", Write("picture.bmp ", bmp), CannotOpen(PathOf("picture.bmp "))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.path), c.error) << c.name;
        // A text that names the file is not given it a second time.
        EXPECT_EQ(FileOf(c.path), c.decoder ? c.path : "") << c.name;
        // A load a step at a time ends the same.
        for (const std::size_t pixels : {std::size_t{1}, std::size_t{5000}}) {
            const Stepped stepped = LoadInSteps(reader_, c.path, pixels);
            EXPECT_EQ(stepped.error, c.error) << c.name << ", budget " << pixels;
            EXPECT_EQ(stepped.file, c.decoder ? c.path : "") << c.name << ", budget " << pixels;
        }
    }
}

TEST_F(PictureFolder, ReadsTheFileAnewOnEveryLoad) {
    const std::string path = Write("Hito1.bmp", Bmp(0x112233));
    EXPECT_EQ(LoadPictureFile(reader_, path)->pixels.At(0, 0), 0x112233u);
    Write("Hito1.bmp", Bmp(0x445566));
    EXPECT_EQ(LoadPictureFile(reader_, path)->pixels.At(0, 0), 0x445566u);
    fs::remove(FromUtf8(path));
    EXPECT_EQ(ErrorOf(path), CannotOpen(path));
}

TEST_F(PictureFolder, OpensUnicodePaths) {
    // Folder names whose Shift-JIS forms end in the byte of a backslash.
    const std::string path = Write("表ソ能/ZelvatoData/tenbo3.jpg", Jpeg());
    EXPECT_EQ(LoadPictureFile(reader_, path)->pixels.width, 16);
    const std::string missing = PathOf("表ソ能/ZelvatoData/tenbo4.jpg");
    EXPECT_EQ(ErrorOf(missing), CannotOpen(missing));
}

TEST_F(PictureFolder, TreatsAFileAboveTheSizeLimitAsUnopenable) {
    const Bytes bmp = Bmp(0);
    const std::string path = Write("big.bmp", bmp);
    EXPECT_EQ(ErrorOf(path, StdFileReader(bmp.size() - 1)), CannotOpen(path));
    EXPECT_EQ(ErrorOf(path, StdFileReader(bmp.size())), "(loaded)");
}

TEST_F(PictureFolder, DecodesJpegFilesForTheBoxAndBitmapsAtFullSize) {
    const std::string jpeg = Write("tenbo0.jpg", testing::EncodeJpeg(testing::ColourBlocks(1000, 800), {}));
    const std::string bmp = Write("Hito0.bmp", Bmp(0x123456));
    const struct {
        const char* name;
        std::string path;
        DecodeBox box;
        int width, height;
    } cases[] = {
        {"JPEG, no box", jpeg, {}, 1000, 800},
        {"JPEG into 250 x 100", jpeg, {250, 100}, 250, 200},
        {"JPEG into 251 x 100", jpeg, {251, 100}, 375, 300},
        {"JPEG into a larger box", jpeg, {1920, 1080}, 1000, 800},
        {"bitmap, no box", bmp, {}, 2, 2},
        {"bitmap into a smaller box", bmp, {1, 1}, 2, 2},
        {"bitmap into a larger box", bmp, {1920, 1080}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PicturePtr picture = LoadPictureFile(reader_, c.path, c.box);
        EXPECT_EQ(picture->pixels.width, c.width);
        EXPECT_EQ(picture->pixels.height, c.height);
    }
}

TEST_F(PictureFolder, KeepsTheBitmapLimitWhateverTheBox) {
    // A bitmap header announcing 9000 x 9000 pixels: over the limit, refused
    // before its missing pixels are looked for, with a box or without.
    testing::BmpFile file;
    file.width = 9000;
    file.height = 9000;
    file.image_size = 0;
    const std::string path = Write("Hito1.bmp", testing::WriteBmp(file));
    EXPECT_EQ(ErrorOf(path), kBitmapError);
    try {
        LoadPictureFile(reader_, path, {64, 64});
        ADD_FAILURE() << "loaded";
    } catch (const PictureError& e) {
        EXPECT_EQ(std::string(e.what()), kBitmapError);
    }
}

TEST_F(PictureFolder, LoadsAPhotographOfAQuarterGigapixelIntoAScreen) {
    // 16000 x 16000 is four times the pixels the decoder hands out. Into a
    // 1920 x 1080 screen it decodes at 1/8: 2000 x 2000.
    constexpr int kSide = 16000;
    const Bytes file = testing::EncodeJpeg(
        kSide, kSide, [](int y, std::span<Pixel> row) { testing::ColourBlocksRow(kSide, kSide, y, row); }, {});
    const std::string path = Write("tenbo5.jpg", file);
    const PicturePtr picture = LoadPictureFile(reader_, path, {1920, 1080});
    ASSERT_EQ(picture->pixels.width, 2000);
    ASSERT_EQ(picture->pixels.height, 2000);
    const Pixmap want = testing::ColourBlocks(2, 2);
    for (const auto& [x, y] : {std::pair{500, 500}, {1500, 500}, {500, 1500}, {1500, 1500}}) {
        const Pixel got = picture->pixels.At(x, y);
        const Pixel block = want.At(x / 1000, y / 1000);
        EXPECT_NEAR(RedOf(got), RedOf(block), 6) << x << "," << y;
        EXPECT_NEAR(GreenOf(got), GreenOf(block), 6) << x << "," << y;
        EXPECT_NEAR(BlueOf(got), BlueOf(block), 6) << x << "," << y;
    }
    // At full size it is too big, as it always was.
    EXPECT_EQ(ErrorOf(path), JpegError(JERR_IMAGE_TOO_BIG));
}

TEST_F(PictureFolder, LoadsABitmapInOneStep) {
    const std::string path = Write("Hito2.bmp", Bmp(0x123456));
    PictureLoad load(reader_, path);
    EXPECT_TRUE(load.Step(1));
    EXPECT_TRUE(load.Done());
    const PicturePtr picture = load.Take();
    EXPECT_EQ(picture->format, PictureFormat::Bitmap);
    EXPECT_TRUE(picture->pixels.pixels == LoadPictureFile(reader_, path)->pixels.pixels);
}

// The photographs the product ships, two of them progressive.
TEST(PictureLoader, LoadsTheShippedPhotographsInStepsToExactlyTheirPictures) {
    const char* source = std::getenv("ZELVATO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const StdFileReader reader;
    int progressive = 0;
    for (int n = 0; n <= 5; ++n) {
        const std::string path = std::string(source) + "/data/ZelvatoData/tenbo" + std::to_string(n) + ".jpg";
        const std::optional<Bytes> file = reader.ReadAll(path);
        ASSERT_TRUE(file) << path;
        // Progressive: its frame header is SOF2.
        bool is_progressive = false;
        for (std::size_t i = 0; i + 1 < file->size() && !is_progressive; ++i)
            is_progressive = (*file)[i] == 0xFF && (*file)[i + 1] == 0xC2;
        progressive += is_progressive ? 1 : 0;
        for (const DecodeBox box : {DecodeBox{}, DecodeBox{960, 540}}) {
            const PicturePtr whole = LoadPictureFile(reader, path, box);
            for (const std::size_t pixels : {std::size_t{1}, std::size_t{5000}, std::size_t{1} << 20}) {
                SCOPED_TRACE(path + ", box " + std::to_string(box.width) + ", budget " + std::to_string(pixels));
                const Stepped stepped = LoadInSteps(reader, path, pixels, box);
                ASSERT_NE(stepped.picture, nullptr) << stepped.error;
                EXPECT_EQ(stepped.picture->format, PictureFormat::Jpeg);
                EXPECT_EQ(stepped.picture->pixels.width, whole->pixels.width);
                EXPECT_EQ(stepped.picture->pixels.height, whole->pixels.height);
                EXPECT_TRUE(stepped.picture->pixels.pixels == whole->pixels.pixels);
                const int bands = testing::Bands(whole->pixels, pixels);
                EXPECT_GT(stepped.steps, 1);
                EXPECT_GE(stepped.steps, bands);
                // Each is larger than a slice even at the largest budget:
                // a progressive one's scans take steps of their own.
                ASSERT_GT(file->size(), JpegDecoding::InputSlice(pixels));
                if (is_progressive) {
                    EXPECT_GT(stepped.steps, bands);
                }
            }
        }
    }
    EXPECT_EQ(progressive, 2);
}

// Records the paths it is asked for and serves fixed bytes.
class FakeReader final : public FileReader {
public:
    explicit FakeReader(Bytes bytes) : bytes_(std::move(bytes)) {}
    std::optional<Bytes> ReadAll(const std::string& utf8_path) const override {
        asked_.push_back(utf8_path);
        return bytes_;
    }
    mutable std::vector<std::string> asked_;

private:
    Bytes bytes_;
};

TEST(PictureLoader, AsksTheReaderForTheExactPathOncePerLoadAndNeverForOtherKinds) {
    const FakeReader reader(Bmp(0xABCDEF));
    const std::string path = "C:\\ZelvatoData\\Hito0.bmp";
    EXPECT_EQ(LoadPictureFile(reader, path)->pixels.At(1, 1), 0xABCDEFu);
    EXPECT_EQ(LoadPictureFile(reader, path)->pixels.At(1, 1), 0xABCDEFu);
    EXPECT_THROW(LoadPictureFile(reader, "C:\\ZelvatoData\\Hito0.gif"), PictureError);
    EXPECT_EQ(reader.asked_, (std::vector<std::string>{path, path}));
}

TEST(PictureLoader, ReadsTheFileAtTheFirstStepOnly) {
    const FakeReader reader(testing::EncodeJpeg(testing::PhotoLike(64, 48).Whole(), {}));
    const std::string path = "C:\\ZelvatoData\\tenbo0.jpg";
    PictureLoad load(reader, path);
    EXPECT_TRUE(reader.asked_.empty());
    EXPECT_FALSE(load.Step(1));
    EXPECT_FALSE(load.Step(1));
    EXPECT_EQ(reader.asked_, std::vector<std::string>{path});
    // Take finishes the rest.
    EXPECT_TRUE(load.Take()->pixels.pixels == LoadPictureFile(reader, path)->pixels.pixels);
    EXPECT_EQ(reader.asked_, (std::vector<std::string>{path, path}));
}

}  // namespace
}  // namespace zelvato
