#include "app/options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

#include "base/shown.h"

namespace app {

namespace {

enum class Value { None, Required, Optional };

// One option: its names, its value, its help line and what it sets.
// `apply` gets the value (nullptr when none was given) and returns the
// message for a value it cannot use, or an empty string.
struct Row {
    const char* name;
    char letter;  // short form, 0 for none
    Value value;
    const char* valueName;
    const char* help;  // lines after the first start with '\n'
    std::string (*apply)(Options& options, const char* value);
    // Help and value names made from a table (the output formats, the
    // dialects), where `help` or `valueName` is none.
    std::string (*helpOf)() = nullptr;
    std::string (*valueNameOf)() = nullptr;
};

// The widest help line made from a table: beside the option column it
// stays within 80 columns.
constexpr std::size_t kHelpWidth = 46;

// `text` broken at blanks into lines of at most kHelpWidth characters.
std::string wrappedHelp(const std::string& text) {
    std::string out;
    std::size_t lineStart = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t word = text.find(' ', from);
        if (word == std::string::npos) word = text.size();
        const std::size_t lineLength = out.size() - lineStart;
        if (lineLength > 0 && lineLength + 1 + (word - from) > kHelpWidth) {
            out += '\n';
            lineStart = out.size();
        } else if (lineLength > 0) {
            out += ' ';
        }
        out += text.substr(from, word - from);
        from = word + 1;
    }
    return out;
}

std::string quoted(std::string_view text) { return "'" + shownText(text) + "'"; }

std::string setColor(Options& o, const char* value) {
    static constexpr std::pair<const char*, ColorMode> kWhen[] = {
        {"auto", ColorMode::Auto}, {"always", ColorMode::Always}, {"never", ColorMode::Never}};
    if (value == nullptr) value = "always";
    for (const auto& [word, mode] : kWhen)
        if (std::strcmp(value, word) == 0) {
            o.color = mode;
            return {};
        }
    return "kelmot: --color must be auto, always or never, not " + quoted(value);
}

constexpr int kNarrowestScreen = 80;

std::string setWidth(Options& o, const char* value) {
    const char* end = value + std::strlen(value);
    int n = 0;
    const auto [stop, problem] = std::from_chars(value, end, n);
    const bool digits = *value != '\0' && *value != '-' && *value != '+' && stop == end;
    // All digits but past what an int holds: the number is fine, its size is not.
    if (digits && problem == std::errc::result_out_of_range)
        return "kelmot: --width must be from 80 to " + std::to_string(std::numeric_limits<int>::max()) + ", not " +
               quoted(value);
    if (!digits || problem != std::errc{} || n < kNarrowestScreen)
        return "kelmot: --width must be a whole number of 80 or more, not " + quoted(value);
    o.width = n;
    return {};
}

// The words of --show and --hide and the switches they name; a word's
// index here is its index in Options::switches.
struct SwitchWord {
    std::string_view word;
    bool DisplayFlags::*field;
};
constexpr SwitchWord kSwitchWords[] = {
    {"numbers", &DisplayFlags::numbers}, {"codes", &DisplayFlags::codes}, {"comments", &DisplayFlags::comments}};
static_assert(std::size(kSwitchWords) == std::tuple_size_v<decltype(Options::switches)>);

std::string setSwitches(Options& o, const char* list, const char* option, bool on) {
    std::string_view rest = list;
    for (;;) {
        const std::size_t comma = rest.find(',');
        const std::string_view word = rest.substr(0, comma);
        const auto* known = std::find_if(std::begin(kSwitchWords), std::end(kSwitchWords),
                                         [word](const SwitchWord& s) { return s.word == word; });
        if (known == std::end(kSwitchWords))
            return std::string("kelmot: ") + option + " takes numbers, codes or comments (comma-separated), not " +
                   quoted(word);
        o.switches[static_cast<std::size_t>(known - std::begin(kSwitchWords))] = on;
        if (comma == std::string_view::npos) return {};
        rest.remove_prefix(comma + 1);
    }
}

std::string setCharset(Options& o, const char* value) {
    const std::string_view set = value;
    if (set != "spectrum" && set != "codepage")
        return "kelmot: --charset takes spectrum or codepage, not " + quoted(set);
    o.spectrumChars = set == "spectrum";
    return {};
}

std::string setFormat(Options& o, const char* value) {
    const OutputFormat* format = findOutputFormat(value);
    if (format == nullptr) return "kelmot: --format takes " + outputFormatNames() + ", not " + quoted(value);
    o.format = PrintFormat(*format);
    return {};
}

std::string setScale(Options& o, const char* value) {
    constexpr int kLargest = 16;
    const char* end = value + std::strlen(value);
    int n = 0;
    const auto [stop, problem] = std::from_chars(value, end, n);
    if (*value == '\0' || *value == '+' || problem != std::errc{} || stop != end || n < 1 || n > kLargest)
        return "kelmot: --scale must be a whole number from 1 to 16, not " + quoted(value);
    o.scale = n;
    return {};
}

std::string setWavBits(Options& o, const char* value) {
    const std::string_view bits = value;
    if (bits != "8" && bits != "16") return "kelmot: --wav-bits takes 8 or 16, not " + quoted(bits);
    o.wavBits = bits == "8" ? 8 : 16;
    return {};
}

std::string setRenumber(Options& o, const char* value) {
    const std::optional<RenumberSteps> steps = value == nullptr ? RenumberSteps{} : parseRenumberSteps(value);
    if (!steps)
        return "kelmot: --renumber takes START or START,STEP (START 0 to 9999, STEP 1 to 9999), not " + quoted(value);
    o.renumber = steps;
    return {};
}

std::string setBasic(Options& o, const char* value) {
    const std::string_view basic = value;
    const std::optional<DialectId> id = dialectIdNamed(basic);
    if (!id || !findDialect(*id)) return "kelmot: --basic takes " + dialectOptions(", ", " or ") + ", not " + quoted(basic);
    o.basic = id;
    return {};
}

std::string setSave(Options& o, const char* value) {
    if (*value == '\0') return "kelmot: --save needs a file name";
    o.save = value;
    return {};
}

std::string setProg(Options& o, const char* value) {
    constexpr unsigned kRamStart = 16384;
    constexpr unsigned kLastAddress = 65535;
    const char* end = value + std::strlen(value);
    unsigned n = 0;
    const auto [stop, problem] = std::from_chars(value, end, n);
    if (*value == '\0' || problem != std::errc{} || stop != end || n < kRamStart || n > kLastAddress)
        return "kelmot: --prog must be an address from 16384 to 65535, not " + quoted(value);
    o.prog = n;
    return {};
}

constexpr Row kRows[] = {
    {"print", 'p', Value::None, nullptr,
     "write the listing to standard output as UTF-8 text\n(what happens anyway when it is not a terminal)",
     [](Options& o, const char*) { o.print = true; return std::string(); }},
    {"format", 0, Value::Required, "FORMAT", nullptr, setFormat, outputFormatsHelp},
    {"scale", 0, Value::Required, "N", "--format=png: each Spectrum pixel as N x N pixels\n(1 to 16)", setScale},
    {"border", 0, Value::None, nullptr,
     "--format=png: the picture in a white border 32\npixels wide",
     [](Options& o, const char*) { o.border = true; return std::string(); }},
    {"wav-bits", 0, Value::Required, "N",
     "--format=wav: 16 bits a sample (the default), or 8\nfor players that take no more", setWavBits},
    {"save", 's', Value::Required, "FILE",
     "save the listing to FILE as F2 does (code page 437,\nCR LF), without opening the view", setSave},
    {"color", 0, Value::Optional, "WHEN",
     "colour printed lines: auto (on a terminal, unless\nNO_COLOR is set), always or never; alone: always",
     setColor},
    {"width", 0, Value::Required, "N",
     "wrap printed and saved lines as a screen N columns\nwide does (N >= 80); by default --print does not\n"
     "wrap and --save wraps at 80",
     setWidth},
    {"show", 0, Value::Required, "LIST",
     "show the items in LIST (comma-separated): numbers\n(hidden values of numbers), codes (control codes),\n"
     "comments; overrides the configuration block",
     [](Options& o, const char* list) { return setSwitches(o, list, "--show", true); }},
    {"hide", 0, Value::Required, "LIST", "hide the items in LIST (words as for --show)",
     [](Options& o, const char* list) { return setSwitches(o, list, "--hide", false); }},
    {"list", 'l', Value::None, nullptr,
     "print the catalogue of a disk image, tape or snapshot\n(number, name, type, sizes, start line) and exit",
     [](Options& o, const char*) { o.list = true; return std::string(); }},
    {"force", 0, Value::None, nullptr,
     "open a HoBeta file whose header checksum was computed\nanother way, when the rest of the header fits",
     [](Options& o, const char*) { o.force = true; return std::string(); }},
    {"audit", 0, Value::None, nullptr,
     "print every number whose digits differ from the value\nstored with it: LINE:STATEMENT, digits, value",
     [](Options& o, const char*) { o.audit = true; return std::string(); }},
    {"xref", 0, Value::None, nullptr,
     "print the line-number references (GO TO, GO SUB, RUN,\nRESTORE, LIST, LLIST, SAVE LINE): 'LINE: FROM:ST ...'\n"
     "for lines that exist, 'LINE? FROM:ST ... -> lands on N'\nor '-> ends the program' for lines that do not,\n"
     "'? FROM:ST KEYWORD' for computed targets",
     [](Options& o, const char*) { o.xref = true; return std::string(); }},
    {"vars", 0, Value::None, nullptr, "append the variables saved with the program to --print",
     [](Options& o, const char*) { o.vars = true; return std::string(); }},
    {"charset", 0, Value::Required, "SET",
     "spectrum: print the pound and copyright signs, block\ngraphics and UDGs as the Spectrum draws them",
     setCharset},
    {"prog", 0, Value::Required, "ADDR",
     "the program's start address (PROG) for the line\naddresses, USR targets and disassembly; by default\n"
     "23867 for TR-DOS files, 23755 for tapes, a snapshot's own",
     setProg},
    {"addresses", 0, Value::None, nullptr, "print each line's memory address before its number",
     [](Options& o, const char*) { o.addresses = true; return std::string(); }},
    {"disassemble", 0, Value::None, nullptr,
     "after the listing, disassemble every REM that holds\nmachine code, the bytes after the program and the\nCODE files it loads",
     [](Options& o, const char*) { o.disassemble = true; return std::string(); }},
    {"find", 0, Value::Required, "TEXT",
     "print each BASIC line holding TEXT (any case) in every\nprogram of every FILE, deleted ones too, as\n"
     "'FILE[:PROGRAM]:LINE: text'; status 0 when a line\nmatched, 1 when none did, 2 on an error",
     [](Options& o, const char* text) { o.find = text; return std::string(); }},
    {"regex", 'E', Value::None, nullptr, "--find takes TEXT as an extended regular expression",
     [](Options& o, const char*) { o.regex = true; return std::string(); }},
    {"count", 0, Value::None, nullptr, "--find prints 'FILE[:PROGRAM]:N', the matching lines\nof each program",
     [](Options& o, const char*) { o.count = true; return std::string(); }},
    {"recursive", 'r', Value::None, nullptr,
     "read the files in the directories named and below\nthem, passing over what is no Spectrum file",
     [](Options& o, const char*) { o.recursive = true; return std::string(); }},
    {"takes", 0, Value::None, nullptr,
     "every FILE is a take of one tape (recordings): a block\ndamaged in one and whole in another is taken whole;\n"
     "a last argument that is no file is the PROGRAM",
     [](Options& o, const char*) { o.takes = true; return std::string(); }},
    {"basic", 0, Value::Required, nullptr,
     "list in this BASIC: the 48K's (bytes 163 and 164 the\ngraphics T and U), the 128K's (SPECTRUM and PLAY),\n"
     "NextBASIC or the ZX81's; by default next for programs\nwith a keyword only the Next has, 128 for programs\n"
     "from a +3 (+3DOS files and disks) and 128K snapshots\ntaken in 128 BASIC, else 48",
     setBasic, nullptr, [] { return dialectOptions("|", "|"); }},
    {"diff", 0, Value::None, nullptr,
     "compare two programs, each a FILE [PROGRAM], line by\nline by line number: their listings as diff -u\n"
     "shows them; status 0 same, 1 different, 2 trouble",
     [](Options& o, const char*) { o.diff = true; return std::string(); }},
    {"renumber", 0, Value::Optional, "START[,STEP]",
     "renumber the program (10,10 by default) before it is\nprinted, saved or shown: lines, the targets of GO TO,\n"
     "GO SUB, RUN, RESTORE, LIST, LLIST, SAVE LINE (digits,\nhidden numbers, VAL \"n\") and the autostart line",
     setRenumber},
    {"in-place", 0, Value::None, nullptr,
     "write the program (renumbered with --renumber) back\ninto FILE, a TR-DOS .trd or +3 .dsk image, in place\n"
     "of its own file, every other byte kept (nothing\nchanged: nothing written); FILE is replaced\n"
     "atomically and the old one kept as FILE~, later\nones as FILE.~1~, FILE.~2~, ...",
     [](Options& o, const char*) { o.inPlace = true; return std::string(); }},
    {"index", 0, Value::Required, "DB",
     "the archive index: with directories (or files),\nrecord in the SQLite database DB every container,\n"
     "file and BASIC program under them (again: only\nwhat changed); with a question, answer it from DB",
     [](Options& o, const char* db) { o.index = db; return std::string(); }},
    {"copies", 0, Value::None, nullptr,
     "--index: the programs found in more than one place,\nin groups: 'PATH<tab>#N<tab>NAME'",
     [](Options& o, const char*) { o.copies = true; return std::string(); }},
    {"identical", 0, Value::None, nullptr,
     "--index: the containers with the same bytes, in\ngroups: 'PATH' ('PATH<tab>MEMBER' in an archive)",
     [](Options& o, const char*) { o.identical = true; return std::string(); }},
    {"versions", 0, Value::None, nullptr,
     "--index: the programs that are versions of one\nanother (70% of the smaller's lines shared), in\n"
     "groups: 'PATH<tab>#N<tab>NAME<tab>SHARE%'",
     [](Options& o, const char*) { o.versions = true; return std::string(); }},
    {"dat", 0, Value::Required, "FILE",
     "--index: name each container from TOSEC DAT files\n(FILE and the arguments): 'PATH<tab>NAME' or\n"
     "'PATH<tab>not in the DAT'; the names are kept in DB",
     [](Options& o, const char* dat) { o.dats.emplace_back(dat); return std::string(); }},
    {"merge", 0, Value::Required, "OTHER",
     "--index: add the rows of the index OTHER to DB, its\npaths as stored (a file both hold: OTHER's)",
     [](Options& o, const char* other) { o.merges.emplace_back(other); return std::string(); }},
    {"json", 0, Value::None, nullptr, "--index: answer as JSON",
     [](Options& o, const char*) { o.json = true; return std::string(); }},
    {"help", 'h', Value::None, nullptr, "show this help and exit",
     [](Options& o, const char*) { o.help = true; return std::string(); }},
    {"version", 0, Value::None, nullptr, "show the version and exit",
     [](Options& o, const char*) { o.version = true; return std::string(); }},
};

// getopt_long codes: a row's letter when it has one, otherwise this plus
// its index (above any character).
constexpr int kLongOnly = 256;
// What getopt_long returns for a positional argument in "return in order"
// mode.
constexpr int kPositional = 1;

int codeOf(std::size_t index) {
    return kRows[index].letter != 0 ? kRows[index].letter : kLongOnly + static_cast<int>(index);
}

const Row* rowFor(int code) {
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (codeOf(i) == code) return &kRows[i];
    return nullptr;
}

std::vector<option> longOptions() {
    static constexpr int kHasArg[] = {no_argument, required_argument, optional_argument};
    std::vector<option> table;
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        table.push_back({kRows[i].name, kHasArg[static_cast<int>(kRows[i].value)], nullptr, codeOf(i)});
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

// "-": positional arguments come back in order, so options may follow FILE
// whatever POSIXLY_CORRECT says; ":": a missing value is told from an
// unknown option.
std::string shortOptions() {
    std::string letters = "-:";
    for (const Row& row : kRows) {
        if (row.letter == 0) continue;
        letters += row.letter;
        if (row.value == Value::Required) letters += ':';
        if (row.value == Value::Optional) letters += "::";
    }
    return letters;
}

// Abbreviations that named one option before a later one shared them, and
// still do: --force's before --format came, --print's before --prog,
// --audit's before --addresses, --in-place's before --index, --version's
// before --versions.
constexpr std::pair<std::string_view, const char*> kKeptAbbreviations[] = {
    {"--f", "force"}, {"--fo", "force"}, {"--for", "force"}, {"--p", "print"}, {"--pr", "print"}, {"--a", "audit"},
    {"--i", "in-place"}, {"--in", "in-place"}, {"--ve", "version"}, {"--ver", "version"}, {"--vers", "version"},
    {"--versi", "version"}, {"--versio", "version"}};

const Row* keptAbbreviation(std::string_view arg) {
    for (const auto& [abbreviation, name] : kKeptAbbreviations)
        if (arg == abbreviation)
            for (const Row& row : kRows)
                if (std::string_view(row.name) == name) return &row;
    return nullptr;
}

std::string seeHelp(const std::string& what) { return "kelmot: " + what + "; see 'kelmot --help'"; }

// An argument starting with "--" that names no option, or more than one.
std::string unknownLongOption(std::string_view arg) {
    const std::string_view name = arg.substr(2, arg.find('=') - 2);
    std::string candidates;
    for (const Row& row : kRows)
        if (std::string_view(row.name).starts_with(name)) candidates += std::string(candidates.empty() ? "" : ", ") + "--" + row.name;
    if (!name.empty() && candidates.find(',') != std::string::npos)
        return seeHelp("ambiguous option " + quoted(arg.substr(0, arg.find('='))) + " (" + candidates + ")");
    return seeHelp("unknown option " + quoted(arg.substr(0, arg.find('='))));
}

// The message for what getopt_long refused: `code` is '?' or ':', `arg`
// the argument it was reading.
std::string refusal(int code, int optionCode, std::string_view arg) {
    const Row* row = rowFor(optionCode);
    if (code == ':' && row != nullptr) return seeHelp(std::string("option '--") + row->name + "' needs a value");
    if (row != nullptr && arg.starts_with("--"))
        return seeHelp(std::string("option '--") + row->name + "' takes no value");
    if (optionCode != 0) return seeHelp("unknown option " + quoted(std::string{'-', static_cast<char>(optionCode)}));
    return unknownLongOption(arg);
}

void positional(Options& o, const char* arg) {
    o.paths.emplace_back(arg);
    if (!o.file)
        o.file = arg;
    else if (!o.program)
        o.program = arg;
}

}  // namespace

DisplayFlags Options::appliedTo(DisplayFlags flags) const {
    for (std::size_t i = 0; i < switches.size(); ++i)
        if (switches[i]) flags.*kSwitchWords[i].field = *switches[i];
    if (spectrumChars) flags.spectrumChars = true;
    return flags;
}

ParseResult parseOptions(int argc, const char* const* argv) {
    // getopt_long wants writable arguments; it gets copies.
    std::vector<std::string> copies(argv, argv + argc);
    std::vector<char*> args;
    for (std::string& arg : copies) args.push_back(arg.data());
    args.push_back(nullptr);
    const std::vector<option> longs = longOptions();
    const std::string shorts = shortOptions();

    ParseResult result;
    optind = 0;  // glibc: start afresh, reading the option string again
    opterr = 0;
    for (int code; (code = getopt_long(argc, args.data(), shorts.c_str(), longs.data(), nullptr)) != -1;) {
        if (code == kPositional) {
            positional(result.options, optarg);
            continue;
        }
        if (code == '?' && optopt == 0)
            if (const Row* kept = keptAbbreviation(args[optind - 1])) {
                result.error = kept->apply(result.options, nullptr);
                if (!result.ok()) return result;
                continue;
            }
        if (code == '?' || code == ':') {
            result.error = refusal(code, optopt, args[optind - 1]);
            return result;
        }
        result.error = rowFor(code)->apply(result.options, optarg);
        if (!result.ok()) return result;
    }
    // Whatever follows "--".
    for (int i = optind; i < argc; ++i) positional(result.options, args[static_cast<std::size_t>(i)]);
    return result;
}

std::string optionsHelp() {
    std::vector<std::string> heads;
    std::size_t widest = 0;
    for (const Row& row : kRows) {
        std::string head = row.letter != 0 ? std::string("  -") + row.letter + ", " : "      ";
        head += std::string("--") + row.name;
        const std::string value = row.valueNameOf != nullptr ? row.valueNameOf() : row.valueName != nullptr ? row.valueName : "";
        if (row.value == Value::Required) head += "=" + value;
        if (row.value == Value::Optional) head += "[=" + value + "]";
        widest = std::max(widest, head.size());
        heads.push_back(std::move(head));
    }
    std::string text;
    for (std::size_t i = 0; i < heads.size(); ++i) {
        text += heads[i] + std::string(widest + 2 - heads[i].size(), ' ');
        const std::string help = kRows[i].helpOf != nullptr ? wrappedHelp(kRows[i].helpOf()) : kRows[i].help;
        for (const char c : help) text += c == '\n' ? "\n" + std::string(widest + 2, ' ') : std::string(1, c);
        text += '\n';
    }
    return text;
}

std::vector<std::string> longOptionNames() {
    std::vector<std::string> names;
    for (const Row& row : kRows) names.emplace_back(row.name);
    return names;
}

}  // namespace app
