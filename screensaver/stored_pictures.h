// The pictures stored in the forms, decoded from the program's own bytes.
#pragma once

#include <string_view>

#include "toolkit/picture.h"

namespace zelvato {

// Decodes the stored file of that name ("ImgHaikei.jpg"); null when the
// program holds no such file.
PicturePtr StoredPicture(std::string_view file_name);

}  // namespace zelvato
