// Screen geometry, fixed once at start-up.
#pragma once

// Console width in cells (at least 80); the decoder wraps display lines at it.
extern int winCols;
// Number of listing rows: console height minus the title row and the key bar.
extern int winRows;
