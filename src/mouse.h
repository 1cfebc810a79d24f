// Pointer layer. The terminal offers no pointer service to this viewer, so
// every operation does nothing and the state words stay 0; the command loop
// and the dialogs are still written against this contract.
#pragma once

extern unsigned CoordX;
extern unsigned CoordY;
extern unsigned Button;

void InitMouse();
void SetMouseSpace(int minx, int miny, int maxx, int maxy);
void ShowMouse();
void HideMouse();
void GetMousePosition();
int GetMouseButton();
