// Every kind of file kelmot opens is a row of one table: the name shown,
// the extensions that say what a file is where its content cannot, and
// what the rest of the program decides by: whether a program is written
// back into it and how, whether the file is the program itself (named by
// the file alone), whether a Next saves its programs in it. Nothing
// compares the name shown; a new kind of file is a new row.
#pragma once

#include <span>
#include <string_view>

#include "formats/input_kind.h"

// How a program is written back into a file of the kind.
enum class WriteBack { None, TrdImage, Plus3Disk };

struct InputFormat {
    InputKind kind;
    std::string_view name;
    // The extensions (lower case, blank-separated) a file of the kind goes
    // by; a file so named is a Spectrum file, however damaged.
    std::string_view extensions;
    WriteBack writeBack = WriteBack::None;
    // A file of one program, which messages name by the file alone.
    bool onePerFile = false;
    // A Next saves its programs in files of the kind, so their keywords may
    // be NextBASIC's.
    bool mayHoldNext = false;
};

std::span<const InputFormat> inputFormats();
const InputFormat& inputFormat(InputKind kind);
