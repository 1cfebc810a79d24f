#include "formats/catalogue.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string unpaddedName(const CatalogueEntry& entry) { return std::string(trimRight(entry.name)); }

namespace {

// The row number of "#N", 0 when `text` is not of that form.
std::size_t rowNumber(std::string_view text) {
    if (text.size() < 2 || text[0] != '#') return 0;
    std::size_t n = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data() + 1, end, n);
    return (error == std::errc{} && at == end) ? n : 0;
}

bool namesEntry(const CatalogueEntry& entry, std::string_view wanted) {
    const std::string_view name = trimRight(entry.name);
    if (trimRight(wanted) == name) return true;
    const char suffix[] = {'.', entry.type};
    if (wanted.size() < 2 || wanted.substr(wanted.size() - 2) != std::string_view(suffix, 2)) return false;
    return trimRight(wanted.substr(0, wanted.size() - 2)) == name;
}

std::string number(unsigned value) { return std::to_string(value); }

// Where the file starts: a program's autostart line, a code file's address.
std::string startCell(const CatalogueEntry& e) {
    // Line 0 is an autostart like any other: the program runs from its start.
    if (e.isBasic) return e.startLine != 0 ? number(e.startLine) : e.program.startsAtLineZero ? "0" : "";
    return e.codeStart ? number(*e.codeStart) : "";
}

// One row's cells: "#N", name, type, program, size, start, remarks.
std::vector<std::string> rowCells(const CatalogueEntry& e, std::size_t index) {
    std::string remarks = e.deleted ? "deleted" : "";
    // A BASIC whose characters are not the Spectrum's is named: its
    // listing reads nothing like a Spectrum program.
    if (e.isBasic && !e.program.dialect->spectrumCharacters)
        remarks += (remarks.empty() ? "" : "; ") + std::string(e.program.dialect->name) + " BASIC";
    if (!e.note.empty()) remarks += (remarks.empty() ? "" : "; ") + e.note;
    return {"#" + std::to_string(index + 1),
            e.name,
            std::string(1, e.type),
            e.isBasic ? number(e.programSize) : "",
            number(e.totalSize),
            startCell(e),
            remarks};
}

// Left-aligned text columns, numbers right-aligned; no trailing blanks.
// With `members`, the second column is the archive's file; with
// `recorded`, the one before the remarks the blocks' states.
std::string alignRows(const std::vector<std::vector<std::string>>& rows, bool members, bool recorded) {
    constexpr bool kRightOf[] = {false, false, false, true, true, true, false};
    std::vector<bool> right(std::begin(kRightOf), std::end(kRightOf));
    if (recorded) right.insert(right.end() - 1, false);
    if (members) right.insert(right.begin() + 1, false);
    std::vector<std::size_t> width(right.size(), 0);
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string pad(width[c] - row[c].size(), ' ');
            line += c == 0 ? "" : "  ";
            line += right[c] ? pad + row[c] : row[c] + pad;
        }
        text += std::string(trimRight(line)) + '\n';
    }
    return text;
}

}  // namespace

std::string blockStates(const std::vector<RecordedBlock>& blocks) {
    std::string text;
    const bool takes = std::any_of(blocks.begin(), blocks.end(), [](const RecordedBlock& b) { return b.take != 1; });
    for (const RecordedBlock& b : blocks) {
        if (!text.empty()) text += "; ";
        text += std::to_string(b.number);
        if (b.damage == "lost") {
            text += ": lost";
            continue;
        }
        char at[32];
        std::snprintf(at, sizeof at, " at %.1f s: ", b.atSeconds);
        text += at + (b.whole() ? std::string("whole") : "damaged: " + b.damage);
        if (!b.timings.empty()) text += " (turbo: " + b.timings + ")";
        if (takes) text += " (take " + std::to_string(b.take) + ")";
    }
    return text;
}

const Program* Catalogue::program(std::size_t index) const {
    if (index >= entries.size() || !entries[index].isBasic) return nullptr;
    return &entries[index].program;
}


std::string formatCatalogue(const Catalogue& catalogue) {
    std::string text = catalogue.format;
    if (!catalogue.label.empty()) text += " \"" + catalogue.label + "\"";
    const std::size_t count = catalogue.entries.size();
    text += ", " + std::to_string(count) + (count == 1 ? " file\n" : " files\n");
    std::vector<std::vector<std::string>> rows = {{"#", "Name", "Type", "Program", "Size", "Start", ""}};
    for (std::size_t i = 0; i < count; ++i) rows.push_back(rowCells(catalogue.entries[i], i));
    // A tape read from its signal: where each file's blocks are and how
    // they were read.
    const bool recorded = std::any_of(catalogue.entries.begin(), catalogue.entries.end(),
                                      [](const CatalogueEntry& e) { return !e.recorded.empty(); });
    if (recorded) {
        rows[0].insert(rows[0].end() - 1, "Blocks");
        for (std::size_t i = 0; i < count; ++i)
            rows[i + 1].insert(rows[i + 1].end() - 1, blockStates(catalogue.entries[i].recorded));
    }
    // The files of an archive that held several, each row named by its file.
    const bool members = std::any_of(catalogue.entries.begin(), catalogue.entries.end(),
                                      [](const CatalogueEntry& e) { return !e.member.empty(); });
    if (members) {
        rows[0].insert(rows[0].begin() + 1, "File");
        for (std::size_t i = 0; i < count; ++i) rows[i + 1].insert(rows[i + 1].begin() + 1, catalogue.entries[i].member);
    }
    if (count > 0) text += alignRows(rows, members, recorded);
    for (const std::string& warning : catalogue.warnings) text += "warning: " + warning + '\n';
    return text;
}

std::vector<std::size_t> selectEntries(const Catalogue& catalogue, std::string_view program) {
    std::vector<std::size_t> found;
    if (const std::size_t row = rowNumber(program); row != 0) {
        if (row <= catalogue.entries.size()) found.push_back(row - 1);
        return found;
    }
    if (program.empty()) return found;
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i)
        if (namesEntry(catalogue.entries[i], program)) found.push_back(i);
    return found;
}
