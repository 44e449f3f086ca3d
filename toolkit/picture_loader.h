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
//       also when the content does not match the extension.
// Every call reads the file anew.
PicturePtr LoadPictureFile(const FileReader& reader, const std::string& utf8_path);

}  // namespace zelvato
