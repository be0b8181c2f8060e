/*
 * The whole text is held in memory and pos_ moves forward through it, with line_ kept for error
 * messages. ReadInt stops right after its token and ReadString before the line end, so a caller
 * moves to the next line with ReadLn; without it a second ReadString returns an empty string.
 */
#include "platform/text_file.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "platform/binary_io.h"
#include "platform/error.h"
#include "platform/text_fields.h"

namespace plat {

TextReader::TextReader(const std::string& path) : name_(path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    text_.assign(bytes.begin(), bytes.end());
}

TextReader::TextReader(std::string text, std::string name) : text_(std::move(text)), name_(std::move(name)) {}

bool TextReader::Eoln() const {
    return Eof() || text_[pos_] == '\n' || text_[pos_] == '\r';
}

long TextReader::ReadInt() {
    while (!Eof()) {
        const char c = text_[pos_];
        if (c == '\n') ++line_;
        // A file with only these characters left reads as 0, not as an error.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0x1A) {
            ++pos_;
            continue;
        }
        break;
    }
    if (Eof()) return 0;
    const std::size_t start = pos_;
    while (!Eof() && !std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    const std::string_view token = std::string_view(text_).substr(start, pos_ - start);
    const std::optional<long> value = ParseInt(token);
    if (!value) {
        throw FileError("Invalid numeric input \"" + std::string(token.substr(0, 20)) + "\" in " + name_ + " line " +
                        std::to_string(line_));
    }
    return *value;
}

std::string TextReader::ReadString(std::size_t maxLength) {
    const std::size_t start = pos_;
    while (!Eoln()) ++pos_;
    std::string s = text_.substr(start, pos_ - start);
    // The cut comes after pos_ has passed the whole text: with a limit of 3, "abcdef" gives "abc"
    // and the rest is dropped.
    if (s.size() > maxLength) s.resize(maxLength);
    return s;
}

void TextReader::ReadLn() {
    while (!Eoln()) ++pos_;
    if (Eof()) return;
    if (text_[pos_] == '\r') {
        ++pos_;
        // "\r\n" counts as one line end, and so does a lone "\r".
        if (!Eof() && text_[pos_] == '\n') ++pos_;
    } else {
        ++pos_;
    }
    ++line_;
}

}  // namespace plat
