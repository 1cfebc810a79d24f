#include "mouse.h"

unsigned CoordX = 0;
unsigned CoordY = 0;
unsigned Button = 0;

void InitMouse() {}
void SetMouseSpace(int, int, int, int) {}
void ShowMouse() {}
void HideMouse() {}
void GetMousePosition() {}
int GetMouseButton() { return static_cast<int>(Button); }
