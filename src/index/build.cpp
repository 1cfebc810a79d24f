/*
 * Compares the files found with the rows the index holds, then removes, replaces and adds rows
 * until the two agree, all in one transaction. The plan is made before anything is scanned; gone
 * rows are removed first, then a pool of threads scans files while the calling thread alone writes
 * them. Derived data is rebuilt last, and only when a row changed.
 */
#include "index/build.h"

#include <sched.h>

#include <algorithm>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "index/interrupt.h"
#include "index/progress.h"
#include "index/scan_pool.h"
#include "index/schema.h"
#include "index/store.h"
#include "index/versions.h"

namespace archive {

namespace {

constexpr unsigned kMostThreads = 8;

// As many as the processors the run may use (taskset, a container's
// share), not all the machine has: more threads than those only take
// turns.
unsigned threadsFor(unsigned asked) {
    // A count that was asked for is taken as it is, even above kMostThreads.
    if (asked != 0) return asked;
    cpu_set_t usable;
    CPU_ZERO(&usable);
    // The call can fail, for instance when the machine has more processors than cpu_set_t holds.
    // The fallback may itself answer 0, which the clamp raises to 1.
    const int count = ::sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 0;
    const unsigned processors = count > 0 ? static_cast<unsigned>(count) : std::thread::hardware_concurrency();
    return std::clamp(processors, 1u, kMostThreads);
}

bool under(const std::string& path, const std::string& dir) {
    // The slash keeps /a/bc from counting as under /a/b; a directory such as / already ends in one
    // and gets no second.
    const std::string prefix = dir.ends_with('/') ? dir : dir + '/';
    return path == dir || path.starts_with(prefix);
}

// What a run must do: the files to read (a row to replace for those the
// index held), and the rows of files gone.
struct Plan {
    std::vector<std::string> toRead;
    std::unordered_map<std::string, std::int64_t> replaces;
    std::vector<std::int64_t> gone;
    std::size_t unchanged = 0;
};

Plan planFor(Database& db, const std::vector<Root>& roots) {
    Plan plan;
    std::unordered_set<std::string> found;
    for (const Root& root : roots) {
        const auto known = knownUnder(db, root.path);
        for (const FoundFile& f : root.files) {
            // Roots may overlap; a file found under two of them is planned and counted once.
            if (!found.insert(f.path).second) continue;
            const auto k = known.find(f.path);
            if (k != known.end() && k->second.stamp == f.stamp) {
                ++plan.unchanged;
                continue;
            }
            plan.toRead.push_back(f.path);
            if (k != known.end()) plan.replaces[f.path] = k->second.id;
        }
        for (const auto& row : known) {
            const std::string& path = row.first;
            // A file in a directory that could not be read was not found, but may well still be
            // there, so its row is kept.
            const bool kept = std::any_of(root.unreadable.begin(), root.unreadable.end(),
                                          [&](const std::string& dir) { return under(path, dir); });
            if (!kept && !found.contains(path)) plan.gone.push_back(row.second.id);
        }
    }
    // Overlapping roots can each report the same row as gone. Without this it would be removed
    // twice and counted twice in the report.
    std::sort(plan.gone.begin(), plan.gone.end());
    plan.gone.erase(std::unique(plan.gone.begin(), plan.gone.end()), plan.gone.end());
    return plan;
}

// Reads and writes the files of the plan, in their order; stops at a signal.
void readAll(const Plan& plan, IndexWriter& writer, const BuildSettings& settings, BuildReport& report) {
    Progress progress(settings.messages, settings.progress);
    ScanPool pool(plan.toRead, threadsFor(settings.threads));
    if (!plan.toRead.empty()) progress.update(0, plan.toRead.size(), plan.toRead.front());
    while (std::optional<ScannedFile> file = pool.next()) {
        // A file already scanned when the signal is noticed is dropped unwritten.
        if (interruptSignal() != 0) break;
        // The old row goes before the new one is added, so the index does not hold the file twice.
        if (const auto old = plan.replaces.find(file->path); old != plan.replaces.end()) writer.remove(old->second);
        writer.add(*file);
        // Complaints go to the same stream as the progress display, which is therefore ended
        // first.
        if (!file->complaints.empty()) progress.finish();
        for (const std::string& complaint : file->complaints) settings.messages << complaint << '\n';
        report.failed = report.failed || file->failed;
        ++report.read;
        progress.update(report.read, plan.toRead.size(), file->path);
    }
    progress.finish();
    report.signal = interruptSignal();
}

}  // namespace

BuildReport buildIndex(Database& db, const std::vector<Root>& roots, const BuildSettings& settings) {
    // Declared before the transaction and so destroyed after it: the guard is still in place while
    // a rollback runs.
    const InterruptGuard guard;
    Transaction transaction(db);
    prepareSchema(db);
    const Plan plan = planFor(db, roots);
    BuildReport report;
    report.unchanged = plan.unchanged;
    IndexWriter writer(db);
    for (const std::int64_t id : plan.gone) writer.remove(id);
    report.removed = plan.gone.size();
    readAll(plan, writer, settings, report);
    if (report.signal != 0) return report;  // the transaction rolls back
    // A run that changed nothing skips this work, as the versions recorded earlier still hold.
    if (report.read > 0 || report.removed > 0) {
        writer.dropUnheldPrograms();
        rebuildVersions(db);
    }
    transaction.commit();
    return report;
}

}  // namespace archive
