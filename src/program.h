// The loaded BASIC program: the bytes that follow the HoBeta header.
#pragma once

#include <vector>

#include "types.h"

// Program bytes as stored in the file; basicSize of them.
extern std::vector<u8> fileBuf;
extern int basicSize;
