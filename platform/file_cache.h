#pragma once
// Values made from files (decoded pictures, parsed text), kept between uses and
// made again as soon as the file's path, size or modification time differs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <system_error>
#include <utility>

namespace plat {

// Makes every FileCache read its files again on their next use.
void ForgetCachedFiles();
// Counts the calls of ForgetCachedFiles.
std::uint64_t CachedFilesEpoch();

template <class T>
class FileCache {
public:
    // Keeps the values of at most `capacity` files, dropping the least recently used.
    explicit FileCache(std::size_t capacity) : capacity_(capacity ? capacity : 1) {}

    // The value of the file at `path`, made by make(path) unless the kept one
    // is of the same path, size and modification time. A file whose size or
    // time cannot be read is made again on every call; whatever make throws
    // passes through and keeps nothing. The reference stays valid until the
    // file's value is made again or dropped.
    template <class Make>
    const T& Get(const std::string& path, Make&& make) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        std::filesystem::file_time_type stamp{};
        if (!ec) stamp = std::filesystem::last_write_time(path, ec);
        const std::uint64_t epoch = CachedFilesEpoch();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->path != path) continue;
            if (!ec && it->known && it->size == size && it->stamp == stamp && it->epoch == epoch) {
                entries_.splice(entries_.begin(), entries_, it);
                return it->value;
            }
            entries_.erase(it);
            break;
        }
        Entry fresh{path, size, stamp, !ec, epoch, make(path)};
        if (entries_.size() >= capacity_) entries_.pop_back();
        entries_.push_front(std::move(fresh));
        return entries_.front().value;
    }

    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::string path;
        std::uintmax_t size;
        std::filesystem::file_time_type stamp;
        bool known;  // size and time were read
        std::uint64_t epoch;
        T value;
    };
    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
};

}  // namespace plat
