#include "basic/tokens.h"

const Token tokenTable[noTokens] = {
    {"RND ", 0},      {"INKEY$", 0},    {"PI", 0},         {"FN ", 0},
    {"POINT ", 0},    {"SCREEN$", 0},   {"ATTR ", 0},      {"AT ", 0},
    {"TAB", 0},       {"VAL$ ", 0},     {" CODE ", 0},     {"VAL ", 0},
    {"LEN ", 0},      {"SIN ", 0},      {"COS ", 0},       {"TAN ", 0},
    {"ASN ", 0},      {"ACS ", 0},      {"ATN ", 0},       {"LN ", 0},
    {"EXP ", 0},      {"INT ", 0},      {"SQR ", 0},       {"SGN ", 0},
    {"ABS ", 0},      {"PEEK ", 0},     {"IN ", 0},        {"USR ", 0},
    {"STR$ ", 0},     {"CHR$ ", 0},     {"NOT ", 0},       {"BIN ", 0},
    {" OR ", 0},      {" AND ", 0},     {"<=", 0},         {">=", 0},
    {"<>", 0},        {"LINE ", 0},     {" THEN ", 0},     {" TO ", 0},
    {" STEP ", 0},    {"DEF FN ", 1},   {"CAT", 1},        {"FORMAT ", 1},
    {"MOVE ", 1},     {"ERASE ", 1},    {"OPEN# ", 1},     {"CLOSE# ", 1},
    {"MERGE ", 1},    {"VERIFY ", 1},   {"BEEP ", 1},      {"CIRCLE ", 1},
    {"INK ", 2},      {"PAPER ", 2},    {"FLASH ", 2},     {"BRIGHT ", 2},
    {"INVERSE ", 2},  {"OVER ", 2},     {"OUT ", 1},       {"LPRINT ", 1},
    {"LLIST ", 1},    {"STOP", 1},      {"READ ", 1},      {"DATA ", 1},
    {"RESTORE ", 1},  {"NEW", 1},       {"BORDER ", 1},    {"CONTINUE", 1},
    {"DIM ", 1},      {"REM ", 1},      {"FOR ", 1},       {"GO TO ", 1},
    {"GO SUB ", 1},   {"INPUT ", 1},    {"LOAD ", 1},      {"LIST ", 1},
    {"LET ", 1},      {"PAUSE ", 1},    {"NEXT ", 1},      {"POKE ", 1},
    {"PRINT ", 1},    {"PLOT ", 1},     {"RUN ", 1},       {"SAVE ", 1},
    {"RANDOMIZE ", 1}, {"IF ", 1},      {"CLS", 1},        {"DRAW ", 1},
    {"CLEAR ", 1},    {"RETURN", 1},    {"COPY ", 1},
};

const Token tokens128[2] = {{"SPECTRUM ", 1}, {"PLAY ", 1}};

const char CtrlCharTable1[2][4] = {"AT", "TAB"};
const char CtrlCharTable2[6][8] = {"INK", "PAPER", "FLASH", "BRIGHT", "INVERSE", "OVER"};


int isTRDOSCommand(u8 byte) {
    switch (byte) {
        case '*': case '4': case '8':
        case 190:                                                   // PEEK
        case 207: case 208: case 209: case 210:                     // CAT FORMAT MOVE ERASE
        case 211: case 212: case 213: case 214:                     // OPEN# CLOSE# MERGE VERIFY
        case 230: case 236: case 239: case 240: case 244:           // NEW GO TO LOAD LIST POKE
        case 247: case 248: case 254: case 255:                     // RUN SAVE RETURN COPY
            return 1;
        default: return 0;
    }
}
