// The one-line entry field shared by the go-to-line and save dialogs.
#pragma once

#include <string>

#include "console/mouse.h"
#include "ui/dialog.h"
#include "types.h"

struct EntryField {
    int column, row;    // window position of the first field cell
    int cells;          // width of the empty field drawn before editing
    int maxLength;      // characters kept at most
    int firstCode, lastCode;  // key codes that are stored
    bool redrawOnExtended;    // whether function and cursor keys still redraw
    u8 attr;            // attribute of the field and of the echoed text
};

// Draws the empty field in its attribute, shows the pointer and the cursor, and
// edits until Enter (the text is kept) or Esc / the right pointer button
// (the text is dropped). Backspace drops the last character. A resize draws
// `frame` again on the new screen, the field with what was typed. Expects
// the pointer hidden on entry; leaves the cursor hidden. Returns the bytes
// typed.
std::string editField(const EntryField& field, DialogFrame& frame, Mouse& mouse);
