/*
 * Scans a text from one '<' to the next '>' and collects a record for each rom tag, under the name
 * of the game or machine tag last seen. There is no element tree and closing tags are not looked
 * at; the current game name is the only context carried from tag to tag. Attribute values are
 * unescaped, and sums are lowered so that they can be compared as plain strings.
 */
#include "index/dat_file.h"

#include <cctype>
#include <charconv>

namespace archive {

namespace {

// XML's five entities and character references.
std::string unescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        bool done = false;
        for (const auto& [name, c] : kNamed)
            if (text.substr(i).starts_with(name)) {
                out += c;
                // The loop's own step passes the semicolon. What was written is not scanned again,
                // so &amp;lt; becomes &lt; and not a bare '<'.
                i += name.size() - 1;
                done = true;
                break;
            }
        const std::size_t semi = text.find(';', i);
        if (!done && text.substr(i).starts_with("&#") && semi != std::string_view::npos) {
            // Example: &#xE9; is read in base 16 as 233, which takes the two-byte form C3 A9.
            const bool hex = text.substr(i + 2, 1) == "x";
            unsigned code = 0;
            std::from_chars(text.data() + i + (hex ? 3 : 2), text.data() + semi, code, hex ? 16 : 10);
            // As UTF-8.
            if (code < 0x80) out += static_cast<char>(code);
            else if (code < 0x800) out += {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 63))};
            else out += {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 63)), static_cast<char>(0x80 | (code & 63))};
            i = semi;
            done = true;
        }
        // An ampersand that begins no known reference is kept as text, so "A & B" comes through
        // unchanged.
        if (!done) out += '&';
    }
    return out;
}

// The value of attribute `name` in the tag `tag` (its text from '<' to '>').
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    // Tries each place where the name occurs, since it can also be the tail of a longer name or a
    // word in a value. A real attribute has white space before it and an equals sign behind it.
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t eq = at + name.size();
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
        if (!starts || eq >= tag.size() || tag[eq] != '=') continue;
        std::size_t open = eq + 1;
        while (open < tag.size() && std::isspace(static_cast<unsigned char>(tag[open]))) ++open;
        if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) return std::nullopt;
        // The value ends at the same kind of quote that opened it, so "Rock 'n' Roll" keeps its
        // apostrophes.
        const std::size_t close = tag.find(tag[open], open + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return unescaped(tag.substr(open + 1, close - open - 1));
    }
    return std::nullopt;
}

std::string lowered(std::optional<std::string> hex) {
    std::string out = hex.value_or("");
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The whole text must be a number that fits T: "12KB", an empty text or a CRC of nine significant
// hex digits gives none, not a partial value.
template <class T>
std::optional<T> number(const std::optional<std::string>& text, int base) {
    T value{};
    if (!text || text->empty()) return std::nullopt;
    const auto [end, problem] = std::from_chars(text->data(), text->data() + text->size(), value, base);
    if (problem != std::errc{} || end != text->data() + text->size()) return std::nullopt;
    return value;
}

DatRom romOf(std::string_view tag, const std::string& game) {
    return DatRom{.game = game,
                  .size = number<std::int64_t>(attribute(tag, "size"), 10),
                  .crc32 = number<std::uint32_t>(attribute(tag, "crc"), 16),
                  .md5 = lowered(attribute(tag, "md5")),
                  .sha1 = lowered(attribute(tag, "sha1"))};
}

// The character behind the name must end it, or <romset> would pass for rom. A closing tag never
// matches, as its name is preceded by a slash.
bool isTag(std::string_view tag, std::string_view name) {
    return tag.substr(1).starts_with(name) && tag.size() > name.size() + 1 &&
           (std::isspace(static_cast<unsigned char>(tag[name.size() + 1])) || tag[name.size() + 1] == '>' ||
            tag[name.size() + 1] == '/');
}

}  // namespace

std::vector<DatRom> readDat(std::string_view text, std::string& error) {
    std::vector<DatRom> roms;
    std::string game;
    bool datafile = false, games = false;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::size_t end = text.find('>', at);
        // A text cut off inside a tag keeps the roms read up to there.
        if (end == std::string_view::npos) break;
        const std::string_view tag = text.substr(at, end - at + 1);
        if (isTag(tag, "datafile")) datafile = true;
        if (isTag(tag, "game") || isTag(tag, "machine")) {
            // A game without a name clears the previous one, so its roms are skipped instead of
            // being filed under the wrong game.
            game = attribute(tag, "name").value_or("");
            games = true;
        } else if (isTag(tag, "rom") && !game.empty()) {
            roms.push_back(romOf(tag, game));
        }
        at = end;
    }
    // A datafile without games is no error; it gives an empty list.
    if (!datafile && !games) error = "not a DAT file (no <datafile> and no <game>)";
    return roms;
}

}  // namespace archive
