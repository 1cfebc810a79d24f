#include "program.h"

std::vector<u8> fileBuf;
int basicSize = 0;
