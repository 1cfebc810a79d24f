#include "analysis/listing_model.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "analysis/code_areas.h"
#include "analysis/target_places.h"
#include "basic/audit.h"
#include "config/palette.h"

// Where the viewer's marks go, by where the decoder meets the end of what
// they mark (a number's marker, a string's closing quote), and how many
// characters before it they take.
struct ListingModel::MarkSites {
    std::map<std::size_t, std::size_t> lies;
    std::map<std::size_t, std::size_t> usr;
};

namespace {

// The digits as the listing shows them (after BIN, only the 0s and 1s).
std::size_t shownDigits(const AuditEntry& entry) {
    const std::string_view bin = "BIN ";
    std::string_view digits = entry.digits;
    if (digits.starts_with(bin)) digits.remove_prefix(bin.size());
    return digits.size();
}

// The USR calls of `calls` that go into the program: the number's marker
// (USR n) or the closing quote (USR VAL "n"), and the digits, or the string
// with its quotes.
std::map<std::size_t, std::size_t> usrIntoProgram(const Program& program, std::span<const UsrCall> calls) {
    std::map<std::size_t, std::size_t> marks;
    const std::span<const u8> basic = program.basic;
    for (const UsrCall& call : calls) {
        if (!blockAt(program, call.target)) continue;
        if (call.marker != 0) {
            marks[call.marker] = call.digits;
            continue;
        }
        std::size_t open = call.at + 1;
        while (open < basic.size() && basic[open] != '"') ++open;
        marks[open + 1 + call.digits] = call.digits + 2;
    }
    return marks;
}

}  // namespace

void ListingModel::build(const Program& program, const DisplayFlags& flags, Aids aids) {
    aids.places = aids.places || aids.marks;
    lying.clear();
    Decoder decoder(program.basic, *program.dialect, flags, decoded);
    std::optional<ReferenceCollector> collector;
    if (aids.places && !collected_) {
        collector.emplace(program.basic, decoder.dialect());
        usr = usrCalls(program.basic, decoder.dialect());
    }
    MarkSites marks;
    if (aids.marks && flags.audit)
        for (const AuditEntry& entry : auditProgram(program.basic, *program.dialect))
            marks.lies[entry.marker] = shownDigits(entry);
    // While addresses are shown, so are the USR calls into the program.
    if (aids.marks && flags.addressesFrom) marks.usr = usrIntoProgram(program, usr);
    markDuring(decoder, marks);
    spots.clear();
    usrSpots.clear();
    if (aids.places) placeDuring(decoder, program.basic, collector);
    decoder.decodeBasic();
    if (collector) {
        xref = collector->finish(decoded);
        collected_ = true;
    }
    if (aids.marks && program.stop) markStop(program.stop->line);
    code = Disassembly{};
    usrRows.clear();
    if (aids.code) findCode(program);
}

void ListingModel::forget() {
    xref = CrossReferences{};
    usr.clear();
    collected_ = false;
}

void ListingModel::markDuring(Decoder& decoder, const MarkSites& sites) {
    if (sites.lies.empty() && sites.usr.empty()) return;
    decoder.onStringEnd([this, &sites](std::size_t closingQuote) {
        if (const auto call = sites.usr.find(closingQuote); call != sites.usr.end())
            decoded.recolourLast(std::min(call->second, decoded.lineTextSize()), kHighlightMarker);
    });
    decoder.onNumber([this, &sites](const NumberSite& site) {
        if (const auto call = sites.usr.find(site.marker); call != sites.usr.end())
            decoded.recolourLast(std::min(call->second, decoded.lineTextSize()), kHighlightMarker);
        const auto it = sites.lies.find(site.marker);
        if (it == sites.lies.end()) return;
        decoded.recolourLast(it->second, kHighlightMarker);
        lying.push_back({site.lineIndex, decoded.lineTextSize() - std::min(it->second, decoded.lineTextSize())});
    });
}

// The references and the keywords the decoder reads come in program order,
// so one cursor walks both. While collecting, the reference a keyword makes
// is added just before the cursor reaches it.
void ListingModel::placeDuring(Decoder& decoder, std::span<const u8> program,
                               std::optional<ReferenceCollector>& collector) {
    const Dialect& d = decoder.dialect();
    spots.assign(xref.references.size(), Match{});
    usrSpots.assign(usr.size(), Match{});
    decoder.onKeyword([this, program, &d, &collector, next = std::size_t{0}, nextUsr = std::size_t{0}](
                          const KeywordSite& site) mutable {
        while (nextUsr < usr.size() && usr[nextUsr].at < site.at) ++nextUsr;
        if (nextUsr < usr.size() && usr[nextUsr].at == site.at)
            usrSpots[nextUsr] = usrSpot(program, d, decoded.lineTextSize(), site, usr[nextUsr]);
        if (collector) {
            collector->keyword(site);
            spots.resize(collector->references().size());
        }
        const std::vector<Reference>& refs = collector ? collector->references() : xref.references;
        while (next < refs.size() && keywordOffset(program, refs[next]) < site.at) ++next;
        if (next >= refs.size() || keywordOffset(program, refs[next]) != site.at) return;
        spots[next] = targetSpot(program, d, decoded.lineTextSize(), site, refs[next]);
        ++next;
    });
}

void ListingModel::markStop(u16 line) {
    const std::vector<DecodedProgram::Line>& lines = decoded.lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].basicLine == line) {
            decoded.recolourFirst(i, kHighlightMarker);
            return;
        }
}

void ListingModel::findCode(const Program& program) {
    code = disassemble(program);
    usrRows.assign(usr.size(), std::nullopt);
    for (std::size_t i = 0; i < usr.size(); ++i) {
        if (usr[i].target > 0xFFFF) continue;
        if (const std::optional<std::size_t> area = listedAreaAt(program, code.areas, usr[i].target, usr[i].at))
            usrRows[i] = code.rowAt(*area, usr[i].target);
    }
}
