#include "listing.h"

SList list;
ISList lineList;
ISList lineList2;
unsigned cur = 0;
