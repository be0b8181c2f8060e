/*
 * Wraps std::array so that a lookup passes through one private Slot function, which tests the
 * index and turns it into a zero-based offset. The storage lies inside the object and starts
 * value-initialised, so numbers begin at zero. Fill and the begin/end pair work on the whole
 * storage and need no test.
 */
#pragma once
// Arrays with declared, possibly non-zero-based bounds. Every index is tested;
// one outside the range raises RangeError instead of touching memory.
#include <array>
#include <cstddef>

#include "platform/error.h"

namespace plat {

template <class T, long Lo, long Hi>
class CheckedArray {
    static_assert(Hi >= Lo);

public:
    static constexpr long kLow = Lo;
    static constexpr long kHigh = Hi;
    static constexpr std::size_t kSize = static_cast<std::size_t>(Hi - Lo + 1);

    T& operator[](long i) { return items_[Slot(i)]; }
    const T& operator[](long i) const { return items_[Slot(i)]; }

    static constexpr bool InRange(long i) { return i >= Lo && i <= Hi; }
    void Fill(const T& value) { items_.fill(value); }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + kSize; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + kSize; }

private:
    static std::size_t Slot(long i) {
        if (i < Lo || i > Hi) ThrowRangeError(i, Lo, Hi);
        // With Lo = -2 and Hi = 3, index -2 gives slot 0 and index 3 gives slot 5, the last of
        // kSize = 6.
        return static_cast<std::size_t>(i - Lo);
    }
    std::array<T, kSize> items_{};
};

// Two-dimensional form, indexed (x, y) as the map is: a[x, y] is a(x, y).
template <class T, long XLo, long XHi, long YLo, long YHi>
class CheckedArray2D {
public:
    static constexpr long kWidth = XHi - XLo + 1;
    static constexpr long kHeight = YHi - YLo + 1;

    T& operator()(long x, long y) { return items_[Slot(x, y)]; }
    const T& operator()(long x, long y) const { return items_[Slot(x, y)]; }

    static constexpr bool InRange(long x, long y) {
        return x >= XLo && x <= XHi && y >= YLo && y <= YHi;
    }
    void Fill(const T& value) { items_.fill(value); }

private:
    static std::size_t Slot(long x, long y) {
        // Each axis is tested by itself, because an x past the end of its row would otherwise land
        // on a cell of the next row.
        if (x < XLo || x > XHi) ThrowRangeError(x, XLo, XHi);
        if (y < YLo || y > YHi) ThrowRangeError(y, YLo, YHi);
        // Cells of one y lie side by side. With x 1..4 and y 1..3, kWidth is 4 and (2, 3) gives 2
        // * 4 + 1 = 9.
        return static_cast<std::size_t>((y - YLo) * kWidth + (x - XLo));
    }
    std::array<T, static_cast<std::size_t>(kWidth * kHeight)> items_{};
};

}  // namespace plat
