// Loading a picture file: read it whole, pick the decoder by its extension,
// decode it completely. A caller replaces its picture only with the result,
// so a failed load leaves whatever it showed before.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "toolkit/file_reader.h"
#include "toolkit/picture.h"

namespace zelvato {

// ".jpg" and ".jpeg" select the JPEG decoder, ".bmp" the bitmap decoder, in
// any case. Throws PictureError with the text to report:
//   "ファイル <utf8_path> は開けません" when the file cannot be read, and also
//       for any other extension, which no decoder here can open;
//   "JPEG エラー #<n>" or "ビットマップイメージが不正です" from the decoder,
//       also when the content does not match the extension, with
//       `utf8_path` as the error's File().
// Every call reads the file anew. A JPEG picture comes at the smallest size
// libjpeg can scale it to that still covers `box` (see DecodeJpeg), so a
// picture drawn stretched over a box costs what the box needs rather than
// what the file holds; a bitmap always comes at its full size. No box means
// the full size.
PicturePtr LoadPictureFile(const FileReader& reader, const std::string& utf8_path, DecodeBox box = {});

// The same load done a step at a time, for a host whose every turn must be
// short (the page): each Step does a bounded part of the work and returns,
// and the result is exactly LoadPictureFile's, the same picture or the same
// PictureError. The file is read at the first Step; a JPEG file is then
// decoded a part at a time (its input a slice at a time while libjpeg reads
// a progressive file's scans, its output a band of whole rows at a time), a
// bitmap at once. `reader` must outlive the load.
class PictureLoad {
public:
    PictureLoad(const FileReader& reader, std::string utf8_path, DecodeBox box = {});
    ~PictureLoad();
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;

    const std::string& Path() const { return path_; }
    // Does the next part of the work, about `pixels` of output (whole rows,
    // at least one) or as much of the file's input; true once the load is
    // done, its picture or its failure ready.
    bool Step(std::size_t pixels);
    bool Done() const;
    // Finishes what is left, then gives the picture, or throws the
    // PictureError the load ends with. Once.
    PicturePtr Take();

private:
    struct Work;
    std::string path_;
    std::unique_ptr<Work> work_;
};

}  // namespace zelvato
