// Key reader: one code per key press, never 0.
#pragma once

// A character key as its code (1..255), a function or cursor key as
// 256 plus its scan code (F1 = 315, Up = 328, ...).
int getKey();
