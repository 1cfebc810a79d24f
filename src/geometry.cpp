#include "geometry.h"

int winCols = 80;
int winRows = 23;
