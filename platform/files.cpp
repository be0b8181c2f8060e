#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/binary_io.h"

namespace plat {

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("Cannot open file \"" + path + "\". " + std::strerror(errno));
    auto tooLarge = [&] {
        return FileTooLargeError("File \"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes");
    };
    // A regular file tells its size before a byte is read; a device or a pipe
    // may never end, so the reading stops one byte past the limit.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        throw tooLarge();
    // Read in blocks: the screens read their pictures at every paint.
    std::vector<std::uint8_t> bytes;
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        bytes.insert(bytes.end(), block, block + in.gcount());
        if (bytes.size() > maxBytes) throw tooLarge();
        if (!in) break;
    }
    if (in.bad()) throw FileError("Read error on file \"" + path + "\"");
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Written beside the target, flushed to the disk and only then renamed over
    // it, so a failed write never leaves the player's file half-written.
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError("Cannot create file \"" + path + "\". " + std::strerror(errno));
    auto fail = [&](const std::string& what, int err) {
        std::remove(temp.c_str());
        return FileError(what + " file \"" + path + "\". " + std::strerror(err));
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            throw fail("Write error on", err);
        }
        done += static_cast<std::size_t>(n);
    }
    // A disk that is full or gone may report it only here.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        throw fail("Write error on", err);
    }
    if (::close(fd) != 0) throw fail("Write error on", errno);
    if (std::rename(temp.c_str(), path.c_str()) != 0) throw fail("Cannot write", errno);
}

}  // namespace plat
