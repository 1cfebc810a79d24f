// Runs the whole viewer in-process on the scripted driver: a HoBeta file
// made from program bytes, a configuration block, a key script; returns the
// exit status, the messages and every frame presented (the screen as it
// stood before each key was read).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/driver.h"
#include "types.h"

namespace harness {

struct Frame {
    int width = 0, height = 0;
    std::vector<conio::Cell> cells;
    int cursorX = 0, cursorY = 0;  // 0-based
    bool cursorVisible = false;

    conio::Cell at(int x, int y) const { return cells[(y - 1) * width + (x - 1)]; }  // 1-based
    std::string row(int y) const;  // characters of row y, 1-based
    // Whether any row holds `text`.
    bool shows(const std::string& text) const;
};

struct ViewerRun {
    int status = -1;
    // Standard output (messages and everything written raw: listing, help)
    // and standard error.
    std::string out, err;
    std::vector<Frame> frames;  // frames[k]: the screen before key k was read
};

// A palette with a different attribute for every role, and switches off.
inline constexpr std::array<u8, 15> kTestConfig = {0,    0,    0,    0x17, 0x1E, 0x13, 0x1A, 0x1B,
                                                   0x1D, 0x07, 0x30, 0x4F, 0x70, 0x3F, 0x2F};

// One BASIC line: number (high byte first), length, body.
std::vector<u8> basicLine(unsigned number, const std::vector<u8>& body);
// A body "PRINT <text>" followed by ENTER.
std::vector<u8> printLine(unsigned number, const std::string& text);
// A program of `count` lines numbered 10, 20, ... each printing its index.
std::vector<u8> numberedProgram(int count);

// The bytes of a HoBeta file holding `program`.
std::vector<u8> hobetaFile(const std::vector<u8>& program, const char* name = "test",
                           int autostart = -1);

// A HoBeta file whose program is followed by its variables.
std::vector<u8> hobetaWithVariables(const std::vector<u8>& program, const std::vector<u8>& vars);

// Writes `bytes` to a fresh file in the test's temporary directory.
std::string writeTemp(const std::string& name, const std::vector<u8>& bytes);

ViewerRun runViewer(const std::vector<u8>& file, std::vector<int> keys, int width = 80, int height = 25,
              const std::array<u8, 15>& config = kTestConfig);

// The same with any input events (pointer, resizes) in the script.
ViewerRun runViewerEvents(const std::vector<u8>& file, const std::vector<conio::Event>& events, int width = 80,
                          int height = 25);

// How the process around kelmotMain looks.
struct Process {
    bool outIsTerminal = true;
    bool noColor = false;
    // errno that every raw write to standard output fails with; 0: none.
    int writeError = 0;
    // Input events read after the keys.
    std::vector<conio::Event> events = {};
};

// Runs kelmotMain with exactly these arguments (argv[0] included).
ViewerRun runWithArgs(std::vector<std::string> args, std::vector<int> keys, int width = 80,
                int height = 25, const Process& process = {});

// The path of a configuration block file with kTestConfig.
std::string testConfigPath();

}  // namespace harness
