#pragma once
// Little-endian field-by-field record encoding. Records are never copied raw
// from memory: each reader and writer names its fields in file order.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/short_string.h"

namespace plat {

class ByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v & 0xFF));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    template <int N>
    void Str(const ShortString<N>& s) {
        U8(s.length);
        for (char c : s.chars) U8(static_cast<std::uint8_t>(c));
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size, std::string what = "record")
        : data_(data), size_(size), what_(std::move(what)) {}
    explicit ByteReader(const std::vector<std::uint8_t>& v, std::string what = "record")
        : ByteReader(v.data(), v.size(), std::move(what)) {}

    std::uint8_t U8() {
        Need(1);
        return data_[pos_++];
    }
    std::uint16_t U16() {
        std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32() {
        std::uint32_t lo = U16();
        return lo | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() {
        std::uint32_t u = U32();
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    void Skip(std::size_t n) {
        Need(n);
        pos_ += n;
    }
    template <int N>
    void Str(ShortString<N>& s) {
        s.length = U8();
        for (char& c : s.chars) c = static_cast<char>(U8());
    }
    std::size_t Pos() const { return pos_; }
    std::size_t Remaining() const { return size_ - pos_; }

private:
    void Need(std::size_t n) const {
        if (size_ - pos_ < n) throw FileError("Read beyond end of " + what_);
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::string what_;
};

// Whole-file helpers; both raise FileError on failure. A file of more than
// `maxBytes` is refused without reading it whole (FileTooLargeError).
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t maxBytes = SIZE_MAX);
// Replaces the file only once the new content is on the disk.
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace plat
