#include "getkey.h"

#include "console/conio.h"

int getKey() {
    int key = conio::getch();
    if (key != 0) return key;
    return 256 + conio::getch();
}
