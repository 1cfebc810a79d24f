// Our model of zmakebas's numbers against zmakebas itself, run at test
// time: every literal below goes through Debian's zmakebas on a line of its
// own, and the five bytes it writes must be the ones we say it makes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "container_helpers.h"
#include "export/zmakebas_numbers.h"

namespace {

// The distinct literals of 126 real programs (HoBeta files, TR-DOS disks,
// tapes, +3 and NextBASIC files), as --format=zmakebas writes them.
const char* const kRealLiterals[] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19",
    "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38",
    "40", "42", "44", "45", "46", "48", "49", "50", "51", "52", "53", "54", "55", "56", "57", "58", "59", "60", "62",
    "64", "65", "66", "67", "68", "70", "72", "74", "75", "76", "78", "80", "81", "82", "84", "85", "86", "87", "88",
    "91", "96", "97", "98", "100", "103", "104", "106", "109", "110", "111", "112", "113", "114", "115", "116",
    "120", "121", "123", "124", "127", "128", "130", "131", "132", "133", "134", "135", "137", "140", "142", "143",
    "144", "145", "146", "148", "150", "152", "153", "158", "160", "161", "162", "163", "164", "165", "168", "170",
    "175", "176", "185", "188", "189", "192", "193", "195", "200", "201", "205", "210", "211", "212", "215", "220",
    "225", "226", "229", "230", "231", "232", "233", "235", "236", "238", "244", "250", "252", "255", "256", "260",
    "298", "300", "310", "320", "325", "340", "350", "375", "380", "400", "500", "510", "512", "520", "600", "700",
    "744", "768", "850", "920", "930", "940", "950", "999", "1000", "1005", "1010", "1020", "1054", "1058", "1062",
    "1065", "1132", "1234", "1280", "1300", "1500", "1536", "1600", "2000", "2006", "2010", "2014", "2017", "2020",
    "2130", "2500", "2771", "2990", "3000", "3005", "3010", "3051", "3060", "3300", "4000", "4005", "4010", "4080",
    "4300", "4310", "4601", "4801", "5000", "5039", "5101", "5401", "5434", "6000", "6010", "6020", "6170", "6200",
    "6912", "7000", "7010", "7020", "7025", "7030", "7050", "7100", "7130", "7180", "7200", "7300", "7310", "7600",
    "7605", "7900", "7930", "8000", "8055", "8500", "8550", "8600", "8700", "8900", "8920", "9000", "9030", "9040",
    "9100", "9150", "9200", "9210", "9250", "9270", "9275", "9300", "9390", "9400", "9531", "9600", "9700", "9710",
    "9920", "9930", "9940", "9942", "9950", "9960", "9970", "9980", "9996", "9999", "10000", "10751", "15616",
    "15619", "16384", "20871", "20888", "22649", "22651", "23000", "23296", "23297", "23306", "23329", "23361",
    "23362", "23560", "23606", "23607", "23609", "23613", "23614", "23617", "23624", "23635", "23636", "23653",
    "23654", "23658", "23675", "23676", "23681", "23688", "23692", "23693", "23730", "23731", "23739", "23740",
    "23872", "23931", "24325", "24499", "24575", "24576", "24761", "24999", "25091", "25208", "25343", "25344",
    "25346", "25347", "25348", "25349", "25999", "26500", "26623", "26624", "28671", "28672", "29632", "29999",
    "30000", "31999", "32000", "32255", "32256", "32560", "32570", "32580", "32765", "32767", "32768", "32770",
    "32771", "32772", "32788", "32789", "32806", "36912", "40959", "40960", "42525", "42700", "42860", "42999",
    "43000", "43824", "44100", "45000", "46128", "46406", "46912", "47250", "47634", "48825", "49151", "49152",
    "50400", "51975", "53051", "53300", "54784", "55800", "57147", "57327", "58419", "59033", "59081", "59806",
    "59901", "59992", "60038", "60045", "60049", "60348", "60860", "60924", "60925", "60926", "60927", "61440",
    "61441", "62216", "62221", "62235", "62237", "62464", "62465", "62470", "62471", "62472", "64000", "64330",
    "64333", "64599", "64623", "64624", "64955", "65535", ".5", ".07", ".22", ".25", "0.1", "0.4", "0.5", "3.9",
    "5E4", ".003", ".005", "0.02", "0.12", "0.15", "0.20", "0.97", "0.99", "1.05", "6.57", "1996.", "BIN 00000000",
    "BIN 00000001", "BIN 00000010", "BIN 00001100", "BIN 00010010", "BIN 00011000", "BIN 00011001", "BIN 00100000",
    "BIN 00100010", "BIN 00100100", "BIN 00110000", "BIN 00110111", "BIN 00111000", "BIN 00111100", "BIN 00111110",
    "BIN 01000110", "BIN 01001000", "BIN 01001010", "BIN 01001100", "BIN 01001110", "BIN 01001111", "BIN 01010000",
    "BIN 01010010", "BIN 01010100", "BIN 01011000", "BIN 01100010", "BIN 01100100", "BIN 01101100", "BIN 01101110",
    "BIN 01110000", "BIN 01110110", "BIN 01110111", "BIN 01111000", "BIN 01111010", "BIN 01111100", "BIN 01111110",
    "BIN 10000000", "BIN 10010000", "BIN 10010010", "BIN 10011000", "BIN 10011100",};

// What real programs hold too seldom: exponents, the ends of both forms,
// rounding on the 33rd bit, tiny values, hexadecimal.
const char* const kMoreLiterals[] = {
    ".7", "0.25", ".1", "1.5", "1e5", "1E5", "65536", "65535.4", "65535.5", "65535.9999999999", "1E38", "1.7e38",
    "1.7014118e38", "2.9e-39", "3e-39", "6e-39", "1e-38", "12e-1", "1.5e+3", "1.5E-3", "3.999999999999999999999",
    "0.0", "00", "007", "1.", "1e0", "0.1e1", "5E-5", ".000001", "123456789", "4294967295", "4294967296", "1e10",
    "2147483648.5", "7e-1", "1.0000000001", "0.9999999998835846781730651855", "0.99999999994", "3.14159265358979",
    "0x10", "0x1F", "0x1p4", "BIN 101", "BIN 0", "BIN 1111111111111111", "BIN 11111111111111111", "BIN 0x1F",};

constexpr u8 kMarker = 0x0E;
constexpr std::size_t kHead = 4;  // line number and length

struct Written {
    std::string digits;  // the characters before the marker, behind PRINT (and BIN)
    std::vector<u8> bytes;
};

// zmakebas's lines of "N PRINT literal", one per literal, in order.
std::vector<Written> zmakebasWrites(const std::vector<std::string>& literals) {
    std::string text;
    for (std::size_t i = 0; i < literals.size(); ++i) text += std::to_string(i + 1) + " PRINT " + literals[i] + "\n";
    const std::vector<u8> program = containers::zmakebasProgram("literals", text);
    std::vector<Written> written;
    for (std::size_t at = 0; at + kHead <= program.size();) {
        const std::size_t length = program[at + 2] | program[at + 3] << 8;
        const auto body = std::span(program).subspan(at + kHead, length);
        std::size_t marker = 0;
        while (marker < body.size() && body[marker] != kMarker) ++marker;
        Written line;
        for (std::size_t i = 1; i < marker; ++i)
            line.digits += body[i] == 0xC4 ? std::string("BIN ") : std::string(1, static_cast<char>(body[i]));
        if (marker + 6 < body.size()) line.bytes.assign(body.begin() + marker + 1, body.begin() + marker + 6);
        written.push_back(std::move(line));
        at += kHead + length;
    }
    return written;
}

// What we say zmakebas makes of `literal`, read whole.
std::vector<u8> ourBytes(const std::string& literal) {
    const bool bin = literal.starts_with("BIN ");
    const auto read = bin ? zmb::readBinNumber(literal.substr(4)) : zmb::readNumber(literal);
    if (!read || read->length != literal.size() - (bin ? 4 : 0)) return {};
    const auto bytes = zmb::numberBytes(read->value);
    return bytes ? std::vector<u8>(bytes->begin(), bytes->end()) : std::vector<u8>{};
}

TEST(ZmakebasNumbersAgainstZmakebas, SameBytesForEveryLiteral) {
    std::vector<std::string> literals(std::begin(kRealLiterals), std::end(kRealLiterals));
    literals.insert(literals.end(), std::begin(kMoreLiterals), std::end(kMoreLiterals));
    const std::vector<Written> written = zmakebasWrites(literals);
    ASSERT_EQ(written.size(), literals.size());
    for (std::size_t i = 0; i < literals.size(); ++i) {
        SCOPED_TRACE(literals[i]);
        EXPECT_EQ(written[i].digits, literals[i]);  // read as one number
        EXPECT_EQ(ourBytes(literals[i]), written[i].bytes);
    }
}

// Out of its range zmakebas stops and writes nothing, with status 1; we
// say it makes no bytes. (An infinite value it halves for ever, so none is
// tried here.)
TEST(ZmakebasNumbersAgainstZmakebas, RefusesWhatWeSayItRefuses) {
    containers::needTool("zmakebas");
    for (const std::string literal : {"1.8e38", "1e39", "1e-39", "1e-40"}) {
        SCOPED_TRACE(literal);
        EXPECT_TRUE(ourBytes(literal).empty());
        const std::string line = "10 PRINT " + literal + "\n";
        const std::string source = containers::writeFile("refused.bas", std::vector<u8>(line.begin(), line.end()));
        const std::string command = "zmakebas -r -o /dev/null '" + source + "' 2>/dev/null";
        EXPECT_EQ(containers::exitStatus(command), 1);
    }
}

}  // namespace
