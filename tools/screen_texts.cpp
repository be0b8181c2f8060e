/*
 * Turns UTF-8 source texts into the column-based, single-byte text files of the game. The Read
 * functions trim lines, skip blank ones and '#' remarks, check the content and throw GameError at
 * the first error. The Format functions repeat none of those checks and only lay out columns, so
 * they should be given what the readers return. Names and rank titles pass through ToLatin1 before
 * they are measured, so their limits count output bytes, not UTF-8 bytes. The level layout needs
 * no second step: its reader returns finished text.
 */
#include "tools/screen_texts.h"

#include <cstdio>
#include <set>
#include <sstream>

#include "platform/binary_io.h"
#include "platform/error.h"
#include "platform/text_fields.h"

namespace tools::txt {

namespace {

std::string ReadText(const std::string& path) {
    auto bytes = plat::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> Lines(const std::string& text) { return plat::TextLines(text); }
using plat::Trim;

// Cuts as well as fills, so a column has exactly n bytes and what follows it cannot shift.
std::string Pad(const std::string& s, std::size_t n) { return s.size() >= n ? s.substr(0, n) : s + std::string(n - s.size(), ' '); }

// Right-aligned in four columns: 23 becomes two spaces and "23". A wider number is not cut and
// would push the rest of the line along.
std::string Field(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", v);
    return buf;
}

}  // namespace

const std::vector<int>& RequiredNameClasses() {
    static const std::vector<int> classes = {2,  3,  6,  10, 13, 16, 20, 23, 26, 30, 40, 43, 46,
                                             50, 53, 56, 63, 66, 70, 73, 76, 80, 83, 86, 93};
    return classes;
}

std::string ToLatin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // A two-byte sequence carries 5 + 6 bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9. Results
            // from 0x100 up do not fit in one byte and become '?'.
            unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            out += cp < 0x100 ? static_cast<char>(cp) : '?';
            ++i;
        } else {
            // characters beyond Latin-1 have no place in the game's files
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
            // One mark per character, not per byte: the three bytes E2 82 AC leave a single '?',
            // which keeps the length checks meaningful.
            out += '?';
        }
    }
    return out;
}

std::vector<NameBlock> ReadNameSource(const std::string& path) {
    std::vector<NameBlock> blocks;
    std::set<int> seen;
    int lineNo = 0;
    for (const std::string& raw : Lines(ReadText(path))) {
        // Counted before the skips below, so the number in an error message matches the source
        // file.
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // "= 23 Title" opens a block: the number is the class, the rest of the line its title.
        // Names that follow belong to it until the next '='.
        if (line[0] == '=') {
            NameBlock b;
            std::istringstream in(line.substr(1));
            if (!(in >> b.nameClass)) throw plat::GameError(path + ":" + std::to_string(lineNo) + ": class number expected");
            std::getline(in, b.title);
            b.title = Trim(b.title);
            if (!seen.insert(b.nameClass).second)
                throw plat::GameError(path + ": class " + std::to_string(b.nameClass) + " given twice");
            blocks.push_back(b);
            continue;
        }
        if (blocks.empty()) throw plat::GameError(path + ":" + std::to_string(lineNo) + ": name before the first class");
        std::string name = ToLatin1(line);
        if (name.size() > 15) throw plat::GameError(path + ":" + std::to_string(lineNo) + ": name longer than 15: " + line);
        blocks.back().names.push_back(name);
    }
    // Sizes are checked only after the whole file is read, as a block has no end mark of its own.
    for (const NameBlock& b : blocks) {
        std::size_t n = b.names.size();
        if (n != 10 && n != 15 && n != 20)
            throw plat::GameError(path + ": class " + std::to_string(b.nameClass) + " has " + std::to_string(n) +
                                  " names (10, 15 or 20)");
    }
    return blocks;
}

std::string FormatNameFile(const std::vector<NameBlock>& blocks) {
    std::string out;
    for (const NameBlock& b : blocks) {
        out += Field(b.nameClass) + " " + b.title + "\n";
        for (int line = 0; line < 4; ++line) {
            // lines 3 and 4 count only when their field repeats the class
            bool counts = line < 2 || static_cast<int>(b.names.size()) >= 5 * (line + 1);
            // For class 23 with 15 names the four lines start with 0, 0, 23 and 0: the third needs
            // 15 names, the fourth 20. Lines without names are still written, so a block is always
            // five lines long.
            out += Field(counts && line >= 2 ? b.nameClass : 0);
            for (int k = 0; k < 5; ++k) {
                std::size_t i = static_cast<std::size_t>(line * 5 + k);
                // Names have at most 15 bytes, so a width of 16 leaves a space between neighbours.
                out += Pad(i < b.names.size() ? b.names[i] : std::string(), 16);
            }
            out += "\n";
        }
    }
    return out;
}

std::vector<std::string> ReadRankSource(const std::string& path) {
    std::vector<std::string> titles;
    for (const std::string& raw : Lines(ReadText(path))) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::string t = ToLatin1(line);
        if (t.size() > 23) throw plat::GameError(path + ": rank title longer than 23: " + line);
        titles.push_back(t);
    }
    if (titles.size() != 28) throw plat::GameError(path + ": 28 rank titles expected, found " + std::to_string(titles.size()));
    return titles;
}

std::string FormatRankFile(const std::vector<std::string>& titles) {
    std::string out;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        char num[24];
        // Two digits and six spaces put each title at the ninth column, for rank 1 as for rank 28.
        std::snprintf(num, sizeof num, "%2zu", i + 1);
        out += std::string(num) + "      " + titles[i] + "\n";
    }
    return out;
}

std::string ReadLevelSource(const std::string& path) {
    std::string out;
    int lineNo = 0;
    for (const std::string& raw : Lines(ReadText(path))) {
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        int v[4];
        // Stops after four numbers; anything further on the line is ignored. The output is rebuilt
        // with single spaces, whatever the source used.
        for (int& x : v)
            if (!(in >> x)) throw plat::GameError(path + ":" + std::to_string(lineNo) + ": four numbers expected");
        out += std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + " " + std::to_string(v[3]) + "\n";
    }
    return out;
}

std::string DisplayModeScript() {
    return "#!/bin/sh\n"
           "# The game runs in a scaled window of its own, so the desktop's display\n"
           "# mode never has to change. Called as: tallorn.bat /w800 /h600 /b16\n"
           "echo \"display mode $*: ok\"\n"
           "exit 0\n";
}

}  // namespace tools::txt
