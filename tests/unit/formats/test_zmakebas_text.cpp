// zmakebas text read back as a program: kelmot's own text to the very
// bytes it was made of, plain text as the Spectrum tokenises typed lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_helpers.h"
#include "export/zmakebas.h"
#include "formats/detect.h"
#include "formats/zmakebas_text.h"
#include "viewer_harness.h"

using namespace harness;

namespace {

std::vector<u8> joined(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::span<const u8> bytesOf(const std::string& text) {
    return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

std::optional<TextProgram> readBack(const std::string& text) {
    std::string error;
    auto read = readZmakebasText(bytesOf(text), error);
    EXPECT_TRUE(read) << error << "\n" << text;
    return read;
}

// Each text is refused with its message.
void expectRefused(std::span<const std::pair<const char*, const char*>> cases) {
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(readZmakebasText(bytesOf(text), error)) << text;
        EXPECT_EQ(error, message);
    }
}

const std::vector<u8> kPrint1 = basicLine(10, {0xF5, '1', 0x0E, 0, 0, 1, 0, 0, 0x0D});

struct OddCase {
    const char* name;
    std::vector<u8> basic;
    std::vector<u8> variables;
    const char* note;  // a note the text must carry; empty for none
};

const OddCase kOddCases[] = {
    {"plain", joined({kPrint1, basicLine(20, {0xEC, '1', '0', 0x0E, 0, 0, 10, 0, 0, 0x0D})}), {}, ""},
    {"hidden number", basicLine(30, {0xF5, '0', 0x0E, 0, 0, 0xA7, 0x61, 0, 0x0D}), {}, "#% number 1 0000A76100\n"},
    {"rounded otherwise", basicLine(30, {0xF5, '.', '5', 0x0E, 0x80, 0, 0, 0, 0, 0x0D}), {}, "#% number 1 8000000000\n"},
    {"number without digits", basicLine(10, {0xF5, 'x', '+', 0x0E, 0, 0, 5, 0, 0, 0x0D}), {}, "#% raw "},
    {"no ENTER", basicLine(10, {0xF5, '"', 'a', '"'}), {}, "#% raw "},
    {"bytes after ENTER", basicLine(10, {0xF5, '"', 'a', '"', 0x0D, 'z', '1', 0x0D}), {}, ""},
    {"length past the end", {0, 10, 9, 0, 0xEA, 'a', 'b'}, {}, "#% raw 000A0900EA6162\n"},
    {"length of 65535", joined({{0, 10, 0xFF, 0xFF, 0xEA, 'a', 0x0D}, kPrint1}), {}, "#% raw "},
    {"bytes after the last line", joined({kPrint1, {0x00, 0x0A}}), {}, "#% after 000A\n"},
    {"line above 9999", basicLine(10000, {0xE2, 0x0D}), {}, "#% line 10000\n"},
    {"lines out of order", joined({basicLine(20, {0xE2, 0x0D}), basicLine(10, {0xE2, 0x0D})}), {}, "#% line 10\n"},
    {"no number left", joined({basicLine(9999, {0xE2, 0x0D}), basicLine(9999, {0xE6, 0x0D})}), {}, "#% line 9999\n"},
    {"variables", kPrint1, {0x61, 0, 0, 1, 0, 0, 0x80}, "#% variables 61000001000080\n"},
    {"long variables", kPrint1, std::vector<u8>(100, 0x41), "#% variables 4141"},
};

TEST(ZmakebasText, OwnTextComesBackByteForByte) {
    for (const OddCase& c : kOddCases) {
        SCOPED_TRACE(c.name);
        Program program;
        program.basic = c.basic;
        program.variables = c.variables;
        program.startLine = 10;
        const std::string text = zmakebasProgram(program, "odd").text;
        if (*c.note != '\0')
            EXPECT_NE(text.find(c.note), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("#%"), std::string::npos) << text;
        const auto back = readBack(text);
        if (!back) continue;
        EXPECT_EQ(back->program.basic, c.basic) << text;
        EXPECT_EQ(back->program.variables, c.variables);
        EXPECT_EQ(back->program.startLine, 10);
        EXPECT_EQ(back->name, "odd");
    }
}

// A snapshot's variables hold their end marker, which SAVE leaves out: the
// text holds them as saved, and reads back to the same saved bytes.
TEST(ZmakebasText, SnapshotVariablesComeBackAsSaved) {
    Program program;
    program.basic = kPrint1;
    program.variables = {0x61, 0, 0, 1, 0, 0, 0x80};
    program.variablesSavedWithoutMarker = false;
    const std::string text = zmakebasProgram(program, "snap").text;
    EXPECT_NE(text.find("#% variables 610000010000\n"), std::string::npos) << text;
    const auto back = readBack(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(savedBytes(back->program), savedBytes(program));
}

// zmakebas passes over the notes: the text makes the same tape with them
// as without.
TEST(ZmakebasText, NotesAreCommentsToZmakebas) {
    Program program;
    program.basic = joined({basicLine(30, {0xF5, '0', 0x0E, 0, 0, 0xA7, 0x61, 0, 0x0D}), {0, 10, 9, 0, 0xEA, 'a', 'b'}});
    program.variables = std::vector<u8>(70, 0x41);
    const std::string text = zmakebasProgram(program, "notes").text;
    std::string withoutNotes;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at) + 1;
        if (text.compare(at, 2, "#%") != 0) withoutNotes += text.substr(at, end - at);
        at = end;
    }
    ASSERT_NE(withoutNotes, text);
    const auto make = [](const std::string& name, const std::string& source) {
        const std::string path = containers::writeFile(name + ".bas", std::vector<u8>(source.begin(), source.end()));
        containers::needTool("zmakebas");
        containers::run("zmakebas -r -o '" + containers::tempPath(name + ".raw") + "' '" + path + "'");
        return containers::readFile(containers::tempPath(name + ".raw"));
    };
    EXPECT_EQ(make("with-notes", text), make("without-notes", withoutNotes));
}

TEST(ZmakebasText, PlainTextIsTypedAsOnTheSpectrum) {
    const auto back = readBack("# a program\n\n10 print .5 :goto 10\n20 REM done\\\n here\n");
    ASSERT_TRUE(back);
    const std::vector<u8> expected = joined({basicLine(10, {0xF5, '.', '5', 0x0E, 0x7F, 0x7F, 0xFF, 0xFF, 0xFF, ':', 0xEC,
                                                            '1', '0', 0x0E, 0, 0, 10, 0, 0, 0x0D}),
                                             basicLine(20, {0xEA, 'd', 'o', 'n', 'e', ' ', 'h', 'e', 'r', 'e', 0x0D})});
    EXPECT_EQ(back->program.basic, expected);
    EXPECT_EQ(back->program.startLine, 0);
    EXPECT_FALSE(back->program.startsAtLineZero);
}

TEST(ZmakebasText, IsRecognisedByItsContent) {
    EXPECT_TRUE(looksLikeZmakebasText(bytesOf("10 PRINT 1\n")));
    EXPECT_TRUE(looksLikeZmakebasText(bytesOf("# zmakebas -o x.tap this.bas\r\n10 STOP\r\n")));
    EXPECT_FALSE(looksLikeZmakebasText(bytesOf("# only a comment\n")));
    EXPECT_FALSE(looksLikeZmakebasText(bytesOf("Dear diary,\n10 things\n")));
    EXPECT_FALSE(looksLikeZmakebasText(bytesOf("   10 PRINT 1\r\n   20 STOP\r\n"))) << "a listing";
    EXPECT_FALSE(looksLikeZmakebasText(bytesOf("10 PRINT \"\xA3\"\n")));
    const std::string text = "# zmakebas -a 10 -n \"TXT\" -o TXT.tap this.bas\n10 PRINT 1\n";
    const OpenResult opened = openContainerBytes(bytesOf(text), "prog.bas", "prog.bas");
    ASSERT_TRUE(opened.catalogue) << opened.error;
    EXPECT_EQ(opened.catalogue->format, "zmakebas text");
    ASSERT_EQ(opened.catalogue->entries.size(), 1u);
    EXPECT_EQ(opened.catalogue->entries[0].program.basic, kPrint1);
    EXPECT_EQ(opened.catalogue->entries[0].program.startLine, 10);
    EXPECT_EQ(opened.catalogue->entries[0].name, "TXT");
    // Without -n the program is named after its file, as a tape's header
    // and the title row need a name.
    const OpenResult unnamed = openContainerBytes(bytesOf("10 PRINT 1\n"), "dir/prog.bas", "dir/prog.bas");
    ASSERT_TRUE(unnamed.catalogue) << unnamed.error;
    EXPECT_EQ(unnamed.catalogue->entries[0].name, "prog.bas");
    EXPECT_EQ(unnamed.catalogue->entries[0].program.title.rfind("TEXT: prog.bas ", 0), 0u)
        << unnamed.catalogue->entries[0].program.title;
}

TEST(ZmakebasText, BrokenNotesAreRefusedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"10 STOP\n#% raw 0G\n20 STOP\n", "line 2 of the text: a broken note"},
        {"10 STOP\n#% number 1 00\n20 STOP\n", "line 2 of the text: a broken note"},
        {"10 STOP\n#% line 20\n", "line 2 of the text: a note stands after the last line"},
    };
    expectRefused(cases);
    const OpenResult opened = openContainerBytes(bytesOf("10 STOP\n#% raw 0G\n20 STOP\n"), "bad.bas", "bad.bas");
    EXPECT_EQ(opened.error, "bad.bas: line 2 of the text: a broken note");
}

// zmakebas's labels mode: the lines numbered as zmakebas numbers them,
// each "@name" outside REMs made its line's number; a label alone on its
// line names the next one. The numbered text is compared with what the
// same text with numbers reads as.
TEST(ZmakebasText, LabelsModeNumbersTheLines) {
    struct Case {
        const char* labelled;
        const char* numbered;
    };
    const Case cases[] = {
        {"goto @foo\nprint \"not seen\"\n@foo:\n  print \"at @foo now\"\n@bar: goto @bar: rem @foo: x\n",
         "10 goto 14\n12 print \"not seen\"\n14 print \"at 14 now\"\n16 goto 16: rem @foo: x\n"},
        {"# zmakebas -l -s 100 -i 5 -a @go\n# a comment\n@go: print 1\n\nprint @go\n",
         "# zmakebas -s 100 -i 5 -a 100\n100 print 1\n105 print 100\n"},
        {"@loop: print \"x\";\\\n@loop\n", "10 print \"x\";10\n"},
    };
    for (const Case& c : cases) {
        const auto labelled = readBack(c.labelled);
        const auto numbered = readBack(c.numbered);
        ASSERT_TRUE(labelled && numbered) << c.labelled;
        EXPECT_EQ(labelled->program.basic, numbered->program.basic) << c.labelled;
        EXPECT_EQ(labelled->program.startLine, numbered->program.startLine) << c.labelled;
        EXPECT_TRUE(looksLikeZmakebasText(bytesOf(c.labelled))) << c.labelled;
    }
    EXPECT_FALSE(looksLikeZmakebasText(bytesOf("print 1\ngoto 10\n"))) << "no label: any text would pass";
    EXPECT_FALSE(looksLikeZmakebasText(bytesOf("@a: print 1\n10 print 2\n"))) << "numbered lines";

    const std::pair<const char*, const char*> refused[] = {
        {"@a: print 1\ngoto @b\n", "line 2 of the text: no label @b"},
        {"@a: print 1\ngoto @b\rc\n", "line 2 of the text: no label @b"},  // a CR ends a name, as it ends no message
        {"@a: print 1\n@a: print 2\n", "line 2 of the text: label @a named twice"},
        {"# zmakebas -l -a @x\n@a: stop\n", "line 1 of the text: no label @x"},
        {"# zmakebas -l -s 9998\n@a: stop\nstop\n", "line 3 of the text: line numbers pass 9999"},
    };
    expectRefused(refused);
}

}  // namespace
