#pragma once
// Errors that abandon the current event handler. The event boundary (the message
// loop, or the caller in headless code) catches GameError and shows its text.
#include <stdexcept>
#include <string>

namespace plat {

class GameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file could not be opened, read or written, or its content is not what the reader expects.
class FileError : public GameError {
public:
    using GameError::GameError;
};

// A file longer than its reader takes; nothing past the limit was read.
class FileTooLargeError : public FileError {
public:
    using FileError::FileError;
};

// An index outside an array's declared bounds.
class RangeError : public GameError {
public:
    using GameError::GameError;
};

[[noreturn]] void ThrowRangeError(long index, long lo, long hi);

}  // namespace plat
