// Loading a picture file: read it whole, pick the decoder by its extension,
// decode it completely. A caller replaces its picture only with the result,
// so a failed load leaves whatever it showed before.
#pragma once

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

}  // namespace zelvato
