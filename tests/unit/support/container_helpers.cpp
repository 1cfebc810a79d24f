#include "container_helpers.h"

#include <bzlib.h>
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

namespace containers {

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

int exitStatus(const std::string& command) {
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "";
    while (true) {
        const std::size_t colon = dirs.find(':');
        const std::string dir(dirs.substr(0, colon));
        if (access(((dir.empty() ? "." : dir) + "/" + tool).c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        dirs.remove_prefix(colon + 1);
    }
}

void recordSkip(const std::string& why) { GTEST_SKIP() << why; }

}  // namespace

void needTool(const std::string& tool) {
    if (onPath(tool)) return;
    const std::string why = tool + " is not installed";
    recordSkip(why);
    // Google Test takes this exception as the end of a test whose result
    // is already recorded: here, skipped.
    using testing::TestPartResult;
    throw testing::AssertionException(TestPartResult(TestPartResult::kSkip, __FILE__, __LINE__, why.c_str()));
}

std::string tempPath(const std::string& name) { return (std::filesystem::path(testing::TempDir()) / name).string(); }

std::vector<u8> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string writeFile(const std::string& name, const std::vector<u8>& bytes) {
    const std::string path = tempPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

namespace {

Fixtures makeFixtures() {
    needTool("zmakebas");
    Fixtures f;
    f.dir = tempPath("container-fixtures");
    std::filesystem::create_directories(f.dir);
    const std::string src = KELMOT_SOURCE_DIR "/tests/fixtures/";
    run("cd '" + f.dir + "' && zmakebas -r -o menu.raw '" + src + "containers/menu.bas'" +
        " && zmakebas -a 10 -n menu -o menu.tap '" + src + "containers/menu.bas'" +
        " && cp '" + src + "listing.bin' listing.raw" +
        " && '" KELMOT_MKHOBETA "' -n menu -a 10 menu.raw menu.hobeta");
    std::vector<u8> code(300);
    for (std::size_t i = 0; i < code.size(); ++i) code[i] = static_cast<u8>(i * 7);
    std::ofstream(f.path("code.bin"), std::ios::binary).write(reinterpret_cast<const char*>(code.data()), 300);
    f.menu = readFile(f.path("menu.raw"));
    f.listing = readFile(f.path("listing.raw"));
    return f;
}

}  // namespace

const Fixtures& fixtures() {
    static const Fixtures made = makeFixtures();
    return made;
}

std::vector<u8> zmakebasProgram(const std::string& name, const std::string& basic) {
    needTool("zmakebas");
    const std::string text = writeFile(name + ".bas", std::vector<u8>(basic.begin(), basic.end()));
    const std::string raw = tempPath(name + ".raw");
    run("zmakebas -r -o '" + raw + "' '" + text + "'");
    return readFile(raw);
}

std::string makeImage(const std::string& kind, const std::string& out, const std::string& args) {
    const std::string path = tempPath(out);
    run("cd '" + fixtures().dir + "' && '" KELMOT_MKIMAGE "' " + kind + " '" + path + "' " + args);
    return path;
}

std::vector<u8> tapBlock(u8 flag, const std::vector<u8>& payload) {
    const std::size_t length = payload.size() + 2;
    std::vector<u8> block = {static_cast<u8>(length & 0xFF), static_cast<u8>(length >> 8), flag};
    block.insert(block.end(), payload.begin(), payload.end());
    u8 sum = flag;
    for (const u8 b : payload) sum ^= b;
    block.push_back(sum);
    return block;
}

std::vector<u8> tapeHeader(u8 type, const std::string& name, unsigned length, unsigned param1, unsigned param2) {
    std::vector<u8> h = {type};
    for (std::size_t i = 0; i < 10; ++i) h.push_back(i < name.size() ? static_cast<u8>(name[i]) : ' ');
    for (const unsigned v : {length, param1, param2}) {
        h.push_back(static_cast<u8>(v & 0xFF));
        h.push_back(static_cast<u8>((v >> 8) & 0xFF));
    }
    return h;
}

std::vector<u8> concat(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

namespace {

// zlib's deflate of `bytes`, wrapped as `windowBits` says (15 + 16: gzip;
// -15: none, as in a zip archive).
std::vector<u8> deflatedOf(const std::vector<u8>& bytes, int windowBits) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<u8> out(deflateBound(&z, bytes.size()));
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

std::vector<u8> gzipOf(const std::vector<u8>& bytes) { return deflatedOf(bytes, 15 + 16); }

std::vector<u8> rawDeflateOf(const std::vector<u8>& bytes) { return deflatedOf(bytes, -15); }

std::vector<u8> bzip2Of(const std::vector<u8>& bytes) {
    std::vector<u8> out(bytes.size() + bytes.size() / 100 + 600);
    unsigned size = static_cast<unsigned>(out.size());
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &size,
                                       const_cast<char*>(reinterpret_cast<const char*>(bytes.data())),
                                       static_cast<unsigned>(bytes.size()), 1, 0, 0),
              BZ_OK);
    out.resize(size);
    return out;
}

std::vector<u8> zipOf(const std::vector<std::pair<std::string, std::vector<u8>>>& members) {
    const std::string path = tempPath("made.zip");
    std::filesystem::remove(path);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& [name, bytes] : members) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    EXPECT_EQ(zip_close(archive), 0);
    return readFile(path);
}

bool printableText(const std::string& text) {
    for (const char c : text)
        if (c != '\n' && (c < 32 || c > 126)) return false;
    return true;
}

void expectSafeTexts(const Catalogue& catalogue) {
    EXPECT_TRUE(printableText(formatCatalogue(catalogue))) << formatCatalogue(catalogue);
    EXPECT_TRUE(printableText(catalogue.label));
    for (const std::string& warning : catalogue.warnings) EXPECT_TRUE(printableText(warning)) << warning;
    for (const CatalogueEntry& e : catalogue.entries) {
        EXPECT_TRUE(printableText(e.name + e.type + e.note)) << e.name << " " << e.note;
        for (const char c : e.program.title) EXPECT_TRUE(c != 7 && c != 8 && c != 10 && c != 13) << e.program.title;
    }
}

}  // namespace containers
