#pragma once
// Text files read the way the game's data files were written to be read:
// numbers separated by blanks and line ends, strings that run to the end of a line.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class TextReader {
public:
    // Opens the file; FileError when it cannot be read.
    explicit TextReader(const std::string& path);
    // Reads from text already in memory (tests, fuzzing); `name` is used in errors.
    TextReader(std::string text, std::string name);

    // Skips blanks, tabs and line ends, then reads one whole-number token.
    // At the end of the file it reads 0; a token that is not a number raises FileError.
    long ReadInt();
    // Reads up to the end of the current line (not past it), cut to `maxLength` characters.
    std::string ReadString(std::size_t maxLength = 255);
    // Skips the rest of the current line and its line end.
    void ReadLn();
    bool Eof() const { return pos_ >= text_.size(); }
    // True at a line end or at the end of the file.
    bool Eoln() const;
    const std::string& Name() const { return name_; }
    int Line() const { return line_; }

private:
    std::string text_;
    std::string name_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace plat
