// Libraries opened on first need: a missing library or symbol is told, not
// a crash, and a present one gives working functions.
#include <gtest/gtest.h>

#include <zlib.h>

#include "formats/decompress.h"
#include "formats/lazy_library.h"
#include "formats/libspectrum_handle.h"

TEST(LazyLibrary, MissingLibraryOrSymbolIsToldAndPresentOnesWork) {
    LazyLibrary missing("libkelmot-no-such-library.so.1");
    void (*nothing)() = nullptr;
    EXPECT_FALSE(missing.bind(nothing, "anything"));
    EXPECT_EQ(nothing, nullptr);
    EXPECT_NE(missing.error().find("libkelmot-no-such-library.so.1"), std::string::npos) << missing.error();

    LazyLibrary zlib("libz.so.1");
    decltype(&zlibVersion) version = nullptr;
    EXPECT_FALSE(zlib.bind(version, "kelmotNoSuchFunction"));
    EXPECT_EQ(zlib.error(), "kelmotNoSuchFunction is missing from libz.so.1");
    ASSERT_TRUE(zlib.bind(version, "zlibVersion"));
    EXPECT_STREQ(version(), zlibVersion());
}

TEST(LazyLibrary, TheContainerLibrariesLoadUnderTheirSonames) {
    EXPECT_NE(useLibspectrum(), nullptr) << kLibspectrumSoname;
    EXPECT_TRUE(zipReaderLoads()) << kZipSoname;
}
