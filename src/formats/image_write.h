// What writing a program back into a disk image in place of its file
// gives (formats/trdos_write.h, formats/plus3_write.h): the whole new
// image, or why not.
#pragma once

#include <string>
#include <vector>

#include "types.h"

struct ImageWriteResult {
    // The whole new image when `error` is empty.
    std::vector<u8> image;
    std::string error;
};
