// Gives every test process a temporary directory of its own, so tests that
// CTest runs in parallel never write the same file. testing::TempDir()
// returns it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class UniqueTempDir : public testing::Environment {
public:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kelmot-test-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) return;
        dir_ = tmpl;
        setenv("TEST_TMPDIR", dir_.c_str(), 1);
    }

    void TearDown() override {
        if (dir_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

private:
    std::string dir_;
};

[[maybe_unused]] testing::Environment* const kTempDir = testing::AddGlobalTestEnvironment(new UniqueTempDir);

}  // namespace
