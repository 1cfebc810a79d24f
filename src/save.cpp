#include "save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "console/conio.h"
#include "console/cp437.h"
#include "field.h"
#include "listing.h"
#include "mouse.h"
#include "palette.h"
#include "win.h"

namespace {

constexpr int kWidth = 70;
constexpr int kHeight = 7;
constexpr int kSeparatorRow = 5;

constexpr int kErrorWidth = 60;
constexpr int kErrorHeight = 6;
constexpr int kErrorSeparatorRow = 5;
// Text runs from window column 3 to the column before the right margin.
constexpr std::size_t kErrorTextWidth = kErrorWidth - 3;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string errorText(int err) { return std::strerror(err != 0 ? err : EIO); }

// Cuts `text` to `width` cells, keeping its end (the file name part of a
// path tells more than the leading directories).
std::string fitted(const std::string& text, std::size_t width) {
    if (text.size() <= width) return text;
    return "..." + text.substr(text.size() - (width - 3));
}

// System messages may come localised in a multi-byte encoding; anything but
// printable ASCII would show as stray code page 437 characters.
std::string printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    return text;
}

// Tells the user that `shownName` (the name as typed) could not be written,
// waits for one key and puts the screen back.
void reportSaveError(const std::string& shownName, const std::string& reason) {
    HideMouse();
    conio::text_info textInfo;
    conio::gettextinfo(&textInfo);
    const int X = textInfo.screenwidth / 2 - kErrorWidth / 2;
    const int Y = textInfo.screenheight / 2 - kErrorHeight / 2;

    SavedCells saved =
        setWin(X, Y, kErrorWidth, kErrorHeight, kErrorSeparatorRow, colors[10], " Error ");
    putAt(3, 2, "Can't save the listing to");
    putAt(3, 3, fitted(shownName, kErrorTextWidth).c_str());
    putAt(3, 4, fitted(printable(reason), kErrorTextWidth).c_str());
    static constexpr char kPrompt[] = "Press any key";
    putAt((kErrorWidth + 1 - static_cast<int>(sizeof kPrompt - 1)) / 2, 6, kPrompt);
    ShowMouse();

    waitKeyOrPress();

    closeWin(std::move(saved), X, Y, kErrorWidth, kErrorHeight, textInfo);
}

}  // namespace

bool exportListing(const std::string& path, std::string& error) {
    // Binary mode: the line ends are exactly CR LF on every platform.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = errorText(errno);
        return false;
    }
    std::string text;
    for (unsigned i = 0; i < list.size(); ++i) {
        text.clear();
        for (const u8* p = list[i]; *p != 0; ++p)
            if (*p >= 32) text.push_back(static_cast<char>(*p));
        text += "\r\n";
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
            error = errorText(errno);
            return false;
        }
    }
    errno = 0;
    if (std::fflush(file.get()) != 0) {
        error = errorText(errno);
        return false;
    }
    errno = 0;
    if (std::fclose(file.release()) != 0) {
        error = errorText(errno);
        return false;
    }
    return true;
}

void save() {
    HideMouse();
    conio::text_info textInfo;
    conio::gettextinfo(&textInfo);
    const int X = textInfo.screenwidth / 2 - 35;
    const int Y = textInfo.screenheight / 2 - 3;

    SavedCells saved = setWin(X, Y, kWidth, kHeight, kSeparatorRow, colors[10], " Save file ");
    putAt(3, 3, "Save file as:");
    putAt(3, 4, "[");
    putAt(69, 4, "]");
    putAt(3, 6, "Warning !");
    putAt(5, 7, "If file already exist, it will be overwritten without prompt");

    const std::string inputBuf = editField({.column = 4, .row = 4, .cells = 65, .maxLength = 64,
                                            .firstCode = 32, .lastCode = 255,
                                            .redrawOnExtended = true, .attr = colors[11]});

    closeWin(std::move(saved), X, Y, kWidth, kHeight, textInfo);
    if (inputBuf.empty()) return;

    // The field holds code page 437 bytes; the file gets the name the user
    // saw, in the encoding the file system expects.
    std::string error;
    if (!exportListing(cp437::toUtf8(inputBuf), error)) reportSaveError(inputBuf, error);
}
