// Shared by the container tests: fixtures made from BASIC text at test time
// (zmakebas, mkhobeta, mkimage), tape blocks and compressed files built in
// memory, and a check that a text holds no control characters.
#pragma once

#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "types.h"

namespace containers {

// Runs a shell command; fails the test when it does not succeed.
void run(const std::string& command);
// Runs a shell command: the status it exits with, -1 when killed by a signal.
int exitStatus(const std::string& command);

// Ends the running test, skipped, unless `tool` is on the PATH. It may be
// called from a helper at any depth (GTEST_SKIP would return from the
// helper only): the test goes no further.
void needTool(const std::string& tool);

// A file in the test's temporary directory.
std::string tempPath(const std::string& name);
std::vector<u8> readFile(const std::string& path);
std::string writeFile(const std::string& name, const std::vector<u8>& bytes);

// The fixtures, made once per test process in its temporary directory
// (a test that asks for them without zmakebas is skipped):
//   menu.raw / listing.raw   the two programs' tokenised bytes
//   menu.tap                 zmakebas's tape of menu (name "menu", LINE 10)
//   menu.hobeta              mkhobeta's HoBeta file of menu (LINE 10)
//   code.bin                 300 bytes of code
struct Fixtures {
    std::vector<u8> menu, listing;
    std::string dir;
    std::string path(const std::string& name) const { return dir + "/" + name; }
};
const Fixtures& fixtures();

// The tokenised bytes zmakebas makes of `basic` (BASIC text, one numbered
// line per text line); `name` names its files in the temporary directory.
// Without zmakebas the test is skipped.
std::vector<u8> zmakebasProgram(const std::string& name, const std::string& basic);

// mkimage KIND OUT ARGS, where ARGS name fixture files relative to the
// fixture directory; returns OUT's path.
std::string makeImage(const std::string& kind, const std::string& out, const std::string& args);

// A .tap block: length, flag, payload, XOR checksum.
std::vector<u8> tapBlock(u8 flag, const std::vector<u8>& payload);
// The 17 bytes of a tape header.
std::vector<u8> tapeHeader(u8 type, const std::string& name, unsigned length, unsigned param1, unsigned param2);
std::vector<u8> concat(std::initializer_list<std::vector<u8>> parts);

std::vector<u8> gzipOf(const std::vector<u8>& bytes);
// The bytes' deflate stream alone, as a zip archive holds it.
std::vector<u8> rawDeflateOf(const std::vector<u8>& bytes);
std::vector<u8> bzip2Of(const std::vector<u8>& bytes);
// A zip archive of the named members, stored compressed.
std::vector<u8> zipOf(const std::vector<std::pair<std::string, std::vector<u8>>>& members);

// True when every byte of `text` is printable ASCII or a line end.
bool printableText(const std::string& text);

// Every text a catalogue gives for showing: names, notes, label, warnings,
// the list, titles.
void expectSafeTexts(const Catalogue& catalogue);

}  // namespace containers
