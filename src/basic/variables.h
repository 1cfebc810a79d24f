// The variables area the Spectrum keeps behind the program (and saves with
// it), one text line per variable.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "types.h"

// What differs between the variables areas of the BASICs: how a character
// of a name or a string reads as printable ASCII (the Spectrum's own set
// or the ZX81's), the letter the low five bits of an item's first byte
// name, and whether a FOR variable keeps the statement it loops back to
// beside the line (the ZX81 keeps only the line).
struct VariableForm {
    void (*appendCharacter)(std::string& text, u8 c);
    void (*appendLetter)(std::string& text, u8 lowBits);
    bool forKeepsStatement;
};
extern const VariableForm kSpectrumVariables;
extern const VariableForm kZx81Variables;

// One line per variable in the order stored, up to the end marker 0x80:
//   a = 12.5                                   one-letter number
//   score = 10                                 longer name
//   a(10) = 1, 4, 9, ...                       number array: dimensions and
//                                              the first values, cut to 70
//                                              characters with ", ..."
//   b$(5,8)                                    character array
//   n$ = "Dizzy"                               string
//   i = 3 TO 10 STEP 1, loops to line 50:2     FOR control variable
// Numbers as PRINT shows them; characters outside 32..126 (in names and
// strings) as their code in brackets, "[13]". Every line is printable ASCII.
// A ZX81's area (`form` kZx81Variables) reads alike, its names in capitals
// as the ZX81 lists them, its FOR variables without a statement.
// The walk ends at the end marker 0x80; with `savedWithoutMarker` (a saved
// file: SAVE leaves the marker out) also where the area ends exactly. A
// walk that breaks gives a last line "[damaged variables area at byte N:
// WHY]": N the offset of the item, WHY which variable runs past the end of
// the area, whose sizes do not add up, or which byte starts no kind of
// variable; or N the area's size when it ends without the marker. An empty
// area gives no lines; bytes behind the end marker are not looked at.
std::vector<std::string> describeVariables(std::span<const u8> area, bool savedWithoutMarker = false,
                                           const VariableForm& form = kSpectrumVariables);

// What the last of `lines` (from describeVariables) says is damaged,
// without the brackets ("damaged variables area at byte 6: ..."); empty
// when the area is whole.
std::string variablesDamage(const std::vector<std::string>& lines);

// The lines that follow a listing when its variables are shown: a
// separator, then describeVariables; none for an empty area.
std::vector<std::string> variablesSection(std::span<const u8> area, bool savedWithoutMarker = false,
                                          const VariableForm& form = kSpectrumVariables);
