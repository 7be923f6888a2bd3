/*
 * Turns a line-based version description into the bytes of a binary resource, in two independent
 * steps. Parsing cuts the text into lines and words, fills a VersionDescription and stops at the
 * first bad statement. Building appends nested blocks to one byte vector: opening a block writes
 * its header with a length of zero, children are appended behind it, and closing it fills in the
 * length. A parent must therefore be closed after its last child and before its next sibling is
 * opened. Both steps report bad input by throwing DescriptionError.
 */
#include "resources/versiongen.h"

#include <charconv>
#include <optional>

namespace resources {

namespace {

constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t kFixedInfoStructVersion = 0x00010000;
constexpr std::uint32_t kFileFlagsMask = 0x3F;
constexpr std::uint32_t kFileTypeApplication = 1;
// Values for a block's type field. Blocks that only group children have no value and are written
// as text.
constexpr std::uint16_t kBinaryValue = 0;
constexpr std::uint16_t kTextValue = 1;

// Carriage return counts as blank, so a description with CRLF line ends reads the same as one with
// LF.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits off the first word of s; s keeps the rest, without leading blanks.
std::string_view takeWord(std::string_view& s) {
    s = trim(s);
    std::size_t end = 0;
    while (end < s.size() && !isBlank(s[end])) {
        ++end;
    }
    const std::string_view word = s.substr(0, end);
    s = trim(s.substr(end));
    return word;
}

// A whole word as a 16-bit number, decimal or with a "0x" prefix hexadecimal.
std::optional<std::uint16_t> parseU16(std::string_view word) {
    int base = 10;
    // A bare "0x" is too short to lose its prefix; it is then read as decimal, stops at the "x"
    // and is refused.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    std::uint16_t value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // The whole word must be used up: "12ab" stops early and "70000" is out of range, so both give
    // nullopt.
    if (word.empty() || ec != std::errc{} || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// Needs exactly four parts. The last part takes everything that remains, so in "1.2.3.4.5" it is
// "4.5" and fails the digit check, while "1.2.3" runs out of dots.
std::optional<FourPartVersion> parseVersion(std::string_view word) {
    FourPartVersion version{};
    for (std::size_t i = 0; i < version.size(); ++i) {
        const std::size_t dot = i + 1 < version.size() ? word.find('.') : word.size();
        if (dot == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view part = word.substr(0, dot);
        // Plain decimal only: "0x1" is not a version part.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        const auto value = parseU16(part);
        if (!value) {
            return std::nullopt;
        }
        version[i] = *value;
        word.remove_prefix(dot == word.size() ? dot : dot + 1);
    }
    return version;
}

// Callers rely on this not returning: they go on to dereference the optionals they have just
// checked.
[[noreturn]] void fail(std::size_t line, std::string_view what) {
    throw DescriptionError("version description, line " + std::to_string(line) + ": " +
                           std::string(what));
}

void put16(std::vector<std::byte>& out, std::uint16_t v) {
    out.push_back(static_cast<std::byte>(v & 0xFF));
    out.push_back(static_cast<std::byte>(v >> 8));
}

void put32(std::vector<std::byte>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Pads relative to the start of the vector, so the vector must hold the resource from its first
// byte. A size of 18 grows to 20; a multiple of 4 stays as it is.
void pad4(std::vector<std::byte>& out) {
    while (out.size() % 4 != 0) {
        out.push_back(std::byte{0});
    }
}

// Refuses a size that would lose its high bits in a 16-bit length field.
std::uint16_t checked16(std::size_t n) {
    if (n > 0xFFFF) {
        throw DescriptionError("version resource larger than " +
                               std::to_string(kMaxVersionResourceSize) + " bytes");
    }
    return static_cast<std::uint16_t>(n);
}

// A zero byte marks the end of a key or text value, so one inside would cut the text short for a
// reader.
void checkText(std::string_view s) {
    if (s.find('\0') != std::string_view::npos) {
        throw DescriptionError("version resource text holds a zero byte");
    }
}

// Writes a block's header, key and value; its children follow, and
// closeBlock() then fills in the block's length.
std::size_t openBlock(std::vector<std::byte>& out, std::string_view key, std::uint16_t type,
                      const std::vector<std::byte>& value) {
    checkText(key);
    // Padding goes in before the start is taken, so it counts towards the parent's length and not
    // this block's.
    pad4(out);
    const std::size_t start = out.size();
    // Holds the place of the length, which is unknown until the children are written.
    put16(out, 0);
    put16(out, checked16(value.size()));
    put16(out, type);
    for (const char c : key) {
        out.push_back(static_cast<std::byte>(c));
    }
    out.push_back(std::byte{0});
    pad4(out);
    out.insert(out.end(), value.begin(), value.end());
    return start;
}

// Takes the offset from openBlock, not a pointer, because the vector may have reallocated since. A
// "Translation" block has 6 header bytes and 12 key bytes, padded to 20, then 4 value bytes:
// length 24.
void closeBlock(std::vector<std::byte>& out, std::size_t start) {
    const std::uint16_t length = checked16(out.size() - start);
    out[start] = static_cast<std::byte>(length & 0xFF);
    out[start + 1] = static_cast<std::byte>(length >> 8);
}

std::vector<std::byte> textValue(std::string_view text) {
    checkText(text);
    std::vector<std::byte> value;
    for (const char c : text) {
        value.push_back(static_cast<std::byte>(c));
    }
    value.push_back(std::byte{0});
    return value;
}

std::vector<std::byte> fixedFileInfo(const VersionDescription& d) {
    const auto high = [](const FourPartVersion& v) { return std::uint32_t{v[0]} << 16 | v[1]; };
    const auto low = [](const FourPartVersion& v) { return std::uint32_t{v[2]} << 16 | v[3]; };
    std::vector<std::byte> info;
    for (const std::uint32_t word :
         {kFixedInfoSignature, kFixedInfoStructVersion, high(d.fileVersion), low(d.fileVersion),
          high(d.productVersion), low(d.productVersion), kFileFlagsMask, std::uint32_t{0},
          std::uint32_t{0}, kFileTypeApplication, std::uint32_t{0}, std::uint32_t{0},
          std::uint32_t{0}}) {
        put32(info, word);
    }
    return info;
}

} // namespace

VersionDescription ParseVersionDescription(std::string_view text) {
    VersionDescription d;
    bool haveFile = false;
    bool haveProduct = false;
    bool haveTranslation = false;
    bool haveTable = false;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        ++lineNo;

        line = trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string_view keyword = takeWord(line);
        // Marks a statement as seen, or fails if it already was.
        const auto once = [&](bool& seen) {
            if (seen) {
                fail(lineNo, "second " + std::string(keyword));
            }
            seen = true;
        };
        if (keyword == "file-version" || keyword == "product-version") {
            const bool file = keyword == "file-version";
            once(file ? haveFile : haveProduct);
            const auto version = parseVersion(takeWord(line));
            // takeWord has removed the version from the line, so anything left is surplus text.
            if (!version || !line.empty()) {
                fail(lineNo, "a version is four numbers 0 to 65535 joined by dots");
            }
            (file ? d.fileVersion : d.productVersion) = *version;
        } else if (keyword == "translation") {
            once(haveTranslation);
            const auto language = parseU16(takeWord(line));
            const auto codePage = parseU16(takeWord(line));
            if (!language || !codePage || !line.empty()) {
                fail(lineNo, "a translation is a language and a code page, 0 to 0xFFFF");
            }
            d.language = *language;
            d.codePage = *codePage;
        } else if (keyword == "string-table") {
            once(haveTable);
            d.tableKey = std::string(takeWord(line));
            if (d.tableKey.empty() || !line.empty()) {
                fail(lineNo, "a string table needs one key");
            }
        } else if (keyword == "string") {
            // Only the first "=" separates, so a value may itself contain "=".
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos) {
                fail(lineNo, "a string is written: string <name> = <value>");
            }
            const std::string name(trim(line.substr(0, equals)));
            if (name.empty() || name.find_first_of(" \t") != std::string::npos) {
                fail(lineNo, "a string's name is one word");
            }
            for (const auto& entry : d.strings) {
                if (entry.first == name) {
                    fail(lineNo, "second string " + name);
                }
            }
            d.strings.emplace_back(name, std::string(trim(line.substr(equals + 1))));
        } else {
            fail(lineNo, "unknown statement " + std::string(keyword));
        }
    }
    if (!haveFile || !haveProduct || !haveTranslation || !haveTable) {
        fail(lineNo, "file-version, product-version, translation and string-table are required");
    }
    return d;
}

std::vector<std::byte> BuildVersionResource(const VersionDescription& d) {
    std::vector<std::byte> out;
    const std::size_t root = openBlock(out, "VS_VERSION_INFO", kBinaryValue, fixedFileInfo(d));
    {
        const std::size_t stringInfo = openBlock(out, "StringFileInfo", kTextValue, {});
        const std::size_t table = openBlock(out, d.tableKey, kTextValue, {});
        for (const auto& [name, value] : d.strings) {
            // A string has no children, so its block is closed as soon as it is opened.
            closeBlock(out, openBlock(out, name, kTextValue, textValue(value)));
        }
        closeBlock(out, table);
        closeBlock(out, stringInfo);
    }
    {
        const std::size_t varInfo = openBlock(out, "VarFileInfo", kTextValue, {});
        std::vector<std::byte> translation;
        put16(translation, d.language);
        put16(translation, d.codePage);
        closeBlock(out, openBlock(out, "Translation", kBinaryValue, translation));
        closeBlock(out, varInfo);
    }
    // The root starts at offset 0, so this length is the size of the whole resource and its check
    // limits the total.
    closeBlock(out, root);
    return out;
}

} // namespace resources
