#include "app/index_mode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/exit_status.h"
#include "app/input_files.h"
#include "base/shown.h"
#include "formats/read_capped.h"
#include "index/answers.h"
#include "index/build.h"
#include "index/dat_match.h"
#include "index/merge.h"
#include "index/schema.h"

namespace app {

namespace {

using archive::Database;
using archive::Question;

// The files at or below `path`; what cannot be read is told and noted.
archive::Root walk(const std::string& path, TextOut& err, bool& failed) {
    archive::Root root{path, {}, {}};
    forEachInputFile({path}, true, [&](const InputFile& f) {
        struct stat info {};
        if (f.error.empty() && ::fstatat(f.dirFd, f.name.c_str(), &info, 0) == 0) {
            root.files.push_back({f.path, {info.st_size, info.st_mtim.tv_sec * 1'000'000'000 + info.st_mtim.tv_nsec}});
            return 0;
        }
        err << "kelmot: " << (f.error.empty() ? shownPath(f.path) + ": " + std::strerror(errno) : f.error) << '\n';
        root.unreadable.push_back(f.path);
        failed = true;
        return 0;
    });
    return root;
}

int build(Database& db, const Options& options, const ProcessIo& io) {
    bool failed = false;
    std::vector<archive::Root> roots;
    for (const std::string& path : options.paths) roots.push_back(walk(path, io.err, failed));
    const archive::BuildReport report =
        archive::buildIndex(db, roots, {.messages = io.err, .progress = ::isatty(STDERR_FILENO) == 1, .threads = 0});
    if (report.signal != 0) {
        io.err << "kelmot: stopped; " << shownPath(db.path()) << " is as it was before\n";
        return 128 + report.signal;
    }
    return failed || report.failed ? kExitUsage : kExitOk;
}

std::optional<Question> questionOf(const Options& options) {
    if (options.copies) return Question::Copies;
    if (options.identical) return Question::Identical;
    if (options.versions) return Question::Versions;
    return std::nullopt;
}

int answer(Database& db, Question question, const Options& options, const ProcessIo& io) {
    const std::vector<archive::Group> groups = archive::askIndex(db, question);
    const std::string text = options.json ? archive::answerJson(groups, question) : archive::answerText(groups, question);
    if (const int status = writeOrReport(text, io); status != kExitOk) return kExitUsage;
    return groups.empty() ? kExitFailure : kExitOk;
}

// The DAT files named: --dat's, then (with --dat) the arguments.
int nameFromDats(Database& db, const Options& options, const ProcessIo& io) {
    std::vector<std::string> files = options.dats;
    files.insert(files.end(), options.paths.begin(), options.paths.end());
    std::vector<archive::DatRom> roms;
    for (const std::string& file : files) {
        const CappedRead read = readCapped(file.c_str(), std::size_t{1} << 30);
        std::string error = read.ok ? "" : "can't read it";
        const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
        std::vector<archive::DatRom> more = read.ok ? archive::readDat(text, error) : std::vector<archive::DatRom>{};
        if (!error.empty()) {
            io.err << "kelmot: " << shownPath(file) << ": " << error << '\n';
            return kExitUsage;
        }
        roms.insert(roms.end(), more.begin(), more.end());
    }
    archive::Transaction transaction(db);
    const std::vector<archive::NamedContainer> named = archive::nameContainers(db, roms);
    transaction.commit();
    const std::string text = options.json ? archive::namedJson(named) : archive::namedText(named);
    if (const int status = writeOrReport(text, io); status != kExitOk) return kExitUsage;
    const bool found = std::any_of(named.begin(), named.end(), [](const auto& c) { return !c.names.empty(); });
    return found ? kExitOk : kExitFailure;
}

std::string refusal(const Options& options) {
    if (!options.index) return "kelmot: --copies, --identical, --versions, --dat, --merge and --json go with --index=DB";
    const int questions = (options.copies ? 1 : 0) + (options.identical ? 1 : 0) + (options.versions ? 1 : 0) +
                          (options.dats.empty() ? 0 : 1);
    if (questions > 1) return "kelmot: --copies, --identical, --versions and --dat are asked one at a time";
    if (questions == 0 && options.paths.empty() && options.merges.empty())
        return "kelmot: --index=DB needs directories to index, --merge or a question; see 'kelmot --help'";
    return {};
}

int runOn(Database& db, const Options& options, const ProcessIo& io) {
    int status = kExitOk;
    if (options.dats.empty() && !options.paths.empty()) status = build(db, options, io);
    if (status != kExitOk && status != kExitUsage) return status;
    for (const std::string& other : options.merges) archive::mergeIndex(db, other);
    if (!options.dats.empty()) return nameFromDats(db, options, io);
    if (const std::optional<Question> question = questionOf(options)) {
        const int answered = answer(db, *question, options, io);
        return status == kExitOk ? answered : status;
    }
    return status;
}

}  // namespace

bool asksIndex(const Options& options) {
    return options.index || options.copies || options.identical || options.versions || !options.dats.empty() ||
           !options.merges.empty() || options.json;
}

int runIndexMode(const Options& options, const ProcessIo& io) {
    if (const std::string refused = refusal(options); !refused.empty()) {
        io.err << refused << '\n';
        return kExitUsage;
    }
    // Only a question alone reads without writing.
    const bool writes = !options.paths.empty() || !options.merges.empty() || !options.dats.empty();
    try {
        Database db(*options.index, writes ? Database::Mode::Write : Database::Mode::Read);
        if (writes) archive::prepareSchema(db);
        else archive::checkSchema(db);
        return runOn(db, options, io);
    } catch (const archive::DatabaseError& e) {
        io.err << "kelmot: " << shownPath(*options.index) << ": " << shownText(e.what()) << '\n';
        return kExitUsage;
    }
}

}  // namespace app
