/*
 * Checks the low-level services the rest of the program stands on: seeded random numbers,
 * rounding, bounds-checked arrays, fixed-size strings, binary and text input, path lookup and the
 * clock. Most tests build a small value in memory and compare the result with hand-worked numbers.
 * The random tests share the global seed, so they set it before drawing. Tests that touch the disk
 * run on a fixture that gives them a fresh folder and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/binary_io.h"
#include "platform/checked_array.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "platform/short_string.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

TEST(Random, FollowsTheGeneratorFromAKnownSeed) {
    plat::RandSeed = 0;
    EXPECT_EQ(plat::Random(100), 0u);  // seed becomes 1
    EXPECT_EQ(plat::RandSeed, 1u);
    // A draw first steps the seed to seed * 134775813 + 1, then returns the high 32 bits of range
    // * seed. Here the seed goes from 1 to 134775814, and 100 * 134775814 = 13477581400, which
    // holds 2^32 three times, so the draw is 3.
    EXPECT_EQ(plat::Random(100), static_cast<std::uint32_t>((100ull * 134775814u) >> 32));
    // The sequence wraps modulo 2^32.
    plat::RandSeed = 0xFFFFFFFFu;
    plat::Random(10);
    EXPECT_EQ(plat::RandSeed, static_cast<std::uint32_t>(0xFFFFFFFFull * 134775813ull + 1));
}

TEST(Random, ZeroRangeStillAdvancesAndRealIsInUnitInterval) {
    plat::RandSeed = 1;
    // A range of 0 can only give 0, yet it uses up one step of the sequence, so later draws depend
    // on such calls too.
    EXPECT_EQ(plat::Random(0), 0u);
    EXPECT_EQ(plat::RandSeed, 134775814u);
    plat::RandSeed = 7;
    const double r = plat::RandomReal();
    // The expected value reads the seed after the call, since the result is that seed divided by
    // 2^32. The largest seed is 2^32 - 1, which keeps the result below 1.
    EXPECT_DOUBLE_EQ(r, static_cast<double>(plat::RandSeed) / 4294967296.0);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}

TEST(Random, RandomizeSeedsFromTheTimeOfDay) {
    // 13 hours are 46800000 ms, so the time of day is 46801234 ms. The step of 0 keeps the clock
    // still when it is read.
    plat::TestClock clock(3600000 * 13 + 1234, 0);
    plat::SetClock(&clock);
    plat::Randomize();
    EXPECT_EQ(plat::RandSeed, 3600000u * 13 + 1234);
    // The clock is a local of this test, so its pointer must be withdrawn before the test returns.
    plat::SetClock(nullptr);
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        std::int64_t num, den, expected;
    } cases[] = {
        {75 * 14, 100, 10}, {105, 10, 10}, {115, 10, 12}, {125, 10, 12}, {126, 10, 13},
        {-15, 10, -2},      {-25, 10, -2}, {-26, 10, -3}, {7, 2, 4},     {0, 3, 0},
        {10, -4, -2},       {1, 3, 0},     {2, 3, 1},
    };
    // 1050/100 is 10.5 and goes down to 10, while 115/10 is 11.5 and goes up to 12. The sign does
    // not matter: -25/10 and 10/-4 are both -2.5 and give -2.
    for (const Case& c : cases) EXPECT_EQ(plat::RoundDiv(c.num, c.den), c.expected) << c.num << "/" << c.den;
    EXPECT_EQ(plat::RoundReal(2.5), 2);
    EXPECT_EQ(plat::RoundReal(3.5), 4);
    EXPECT_EQ(plat::RoundReal(-0.5), 0);
    EXPECT_EQ(plat::RoundReal(1.2), 1);
}

TEST(CheckedArray, RejectsIndexesOutsideTheDeclaredBounds) {
    plat::CheckedArray<int, 60001, 60400> units;
    units[60001] = 1;
    units[60400] = 2;
    EXPECT_EQ(units[60001], 1);
    // Both declared bounds are valid indexes, so the first failures lie one step outside, at 60000
    // and 60401.
    EXPECT_THROW(units[60000], plat::RangeError);
    EXPECT_THROW(units[60401], plat::RangeError);
    plat::CheckedArray2D<int, 1, 100, 1, 100> map;
    map(100, 100) = 5;
    EXPECT_EQ(map(100, 100), 5);
    EXPECT_THROW(map(0, 1), plat::RangeError);
    // Each index is checked on its own. Checking only a row-by-row offset would let (1, 101)
    // through as the cell (2, 1).
    EXPECT_THROW(map(1, 101), plat::RangeError);
}

TEST(ShortString, KeepsStaleBytesPastTheLengthThroughARoundTrip) {
    plat::ShortString<15> s("LONG SHIP NAME");
    s = "ABC";
    EXPECT_EQ(s.Str(), "ABC");
    EXPECT_EQ(s.chars[3], 'G');  // left from the earlier value
    plat::ByteWriter w;
    w.Str(s);
    // One length byte and all 15 characters are written, however short the text is.
    ASSERT_EQ(w.Size(), 16u);
    plat::ShortString<15> back;
    plat::ByteReader r(w.Bytes());
    r.Str(back);
    EXPECT_EQ(back.Str(), "ABC");
    // Compares the whole character arrays, so the bytes past the length must survive as well.
    EXPECT_EQ(back.chars, s.chars);
    plat::ShortString<3> cut("ABCDEF");
    EXPECT_EQ(cut.Str(), "ABC");
}

TEST(BinaryIo, LittleEndianFieldsAndShortReads) {
    plat::ByteWriter w;
    w.U8(1);
    w.U16(0x1234);
    w.U32(0xA1B2C3D4u);
    w.F32(1.6f);
    const std::vector<std::uint8_t> expected = {1, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1};
    // Only the 7 integer bytes are compared; the float's 4 bytes are checked by reading them back
    // below.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), w.Bytes().begin()));
    plat::ByteReader r(w.Bytes());
    EXPECT_EQ(r.U8(), 1);
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.U32(), 0xA1B2C3D4u);
    EXPECT_FLOAT_EQ(r.F32(), 1.6f);
    // All 11 bytes have been used up, so even a one-byte read must throw.
    EXPECT_THROW(r.U8(), plat::FileError);
}

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes running side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("tallorn-core-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const fs::path& rel, const std::string& text) {
        // The stream's state is not checked, so without the parent folder the write would fail
        // silently.
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << text;
    }
    fs::path dir_;
};

using TextReaderTest = TempDir;

TEST_F(TextReaderTest, ReadsNumbersAcrossBlanksAndLineEnds) {
    plat::TextReader r("  12\t-3\r\n\n 45 ", "t");
    EXPECT_EQ(r.ReadInt(), 12);
    EXPECT_EQ(r.ReadInt(), -3);
    EXPECT_EQ(r.ReadInt(), 45);
    EXPECT_EQ(r.ReadInt(), 0);  // end of file reads 0
    EXPECT_TRUE(r.Eof());
}

TEST_F(TextReaderTest, ANonNumberIsAnError) {
    plat::TextReader r("7 x9", "t");
    EXPECT_EQ(r.ReadInt(), 7);
    EXPECT_THROW(r.ReadInt(), plat::FileError);
    plat::TextReader big("99999999999", "t");
    EXPECT_THROW(big.ReadInt(), plat::FileError);
}

// A number is one sign at most, then decimal digits, filling its whole token,
// within the 32-bit range.
TEST_F(TextReaderTest, WhatCountsAsANumber) {
    struct Ok {
        const char* token;
        long value;
    };
    for (const Ok& c : {Ok{"0", 0}, Ok{"7", 7}, Ok{"-3", -3}, Ok{"+5", 5}, Ok{"-0", 0}, Ok{"007", 7},
                        Ok{"2147483647", 2147483647L}, Ok{"-2147483648", -2147483647L - 1}}) {
        // The 9 after the token shows that reading stops at the token's end and leaves the next
        // number intact.
        plat::TextReader r(std::string(" ") + c.token + " 9", "t");
        EXPECT_EQ(r.ReadInt(), c.value) << c.token;
        EXPECT_EQ(r.ReadInt(), 9) << c.token;
    }
    for (const char* bad : {"x9", "12abc", "1.5", "1e3", "0x10", "+", "-", "+-5", "-+5", "--5", "++5", "2147483648",
                            "-2147483649", "99999999999999999999", "12\x1A", "\xB9"}) {
        // The leading 1 must still read well, which pins the error on the bad token. An
        // end-of-file mark joined to digits, as in "12\x1A", spoils the token.
        plat::TextReader r(std::string("1 ") + bad + " 9", "t");
        EXPECT_EQ(r.ReadInt(), 1) << bad;
        EXPECT_THROW(r.ReadInt(), plat::FileError) << bad;
    }
    // A zero byte inside a token does not end the number.
    plat::TextReader nul(std::string("12\0x 9", 6), "t");
    // The explicit length of 6 keeps the zero byte and what follows it; without it the text would
    // stop at "12".
    EXPECT_THROW(nul.ReadInt(), plat::FileError);
    // Form feeds, vertical tabs and the end-of-file mark separate numbers too.
    plat::TextReader r("4\f5\v6 \x1A", "t");
    EXPECT_EQ(r.ReadInt(), 4);
    EXPECT_EQ(r.ReadInt(), 5);
    EXPECT_EQ(r.ReadInt(), 6);
    EXPECT_EQ(r.ReadInt(), 0);
}

TEST_F(TextReaderTest, StringsRunToTheLineEndAndReadLnSkipsIt) {
    plat::TextReader r("3 Bismarck class\r\nnext line\nlast", "t");
    EXPECT_EQ(r.ReadInt(), 3);
    // ReadInt stops right behind the 3, so the blank counts as the first of the 8 characters. The
    // ReadLn that follows drops "k class" and the line end.
    EXPECT_EQ(r.ReadString(8), " Bismarc");
    r.ReadLn();
    EXPECT_EQ(r.ReadString(), "next line");
    // ReadString stops before the line end without taking it, so ReadLn is needed to reach the
    // next line.
    EXPECT_TRUE(r.Eoln());
    r.ReadLn();
    EXPECT_EQ(r.ReadString(), "last");
    r.ReadLn();
    EXPECT_TRUE(r.Eof());
    EXPECT_EQ(r.ReadString(), "");
}

TEST_F(TextReaderTest, MissingFileIsAFileError) {
    EXPECT_THROW(plat::TextReader((dir_ / "none.txt").string()), plat::FileError);
}

using PathTest = TempDir;

TEST_F(PathTest, ResolvesEachComponentWithoutRegardToCase) {
    Write("BAZE/ZEM/F40_OST.TXT", "1");
    Write("BMP/MR_OBJpc.BMP", "1");
    const std::string base = dir_.string();
    EXPECT_EQ(plat::GamePath(base, "/baze/zem/f40_ost.txt"), base + "/BAZE/ZEM/F40_OST.TXT");
    EXPECT_EQ(plat::GamePath(base, "\\BMP\\MR_OBJPC.BMP"), base + "/BMP/MR_OBJpc.BMP");
    // Both kinds of slash separate components, and a doubled one counts once.
    EXPECT_EQ(plat::GamePath(base, "\\Baze\\\\Zem/F40_OST.TXT"), base + "/BAZE/ZEM/F40_OST.TXT");
}

TEST_F(PathTest, KeepsMissingComponentsAsWrittenAndPrefersAnExactMatch) {
    Write("SAVE/Game.sav", "1");
    // The two names differ only in case, so this test needs a case-sensitive file system.
    Write("SAVE/game.sav", "2");
    const std::string base = dir_.string();
    // The folder is matched and the missing name is kept, which gives a usable path for a file yet
    // to be created.
    EXPECT_EQ(plat::GamePath(base, "\\SAVE\\new.sav"), base + "/SAVE/new.sav");
    EXPECT_EQ(plat::GamePath(base, "\\save\\game.sav"), base + "/SAVE/game.sav");
    EXPECT_EQ(plat::GamePath(base, "/NOPE/X.TXT"), base + "/NOPE/X.TXT");
    // Spelled as on the disk, a path comes back as it is, a folder's last separator too.
    EXPECT_EQ(plat::GamePath(base, "\\SAVE\\Game.sav"), base + "/SAVE/Game.sav");
    EXPECT_EQ(plat::GamePath(base, "\\SAVE\\"), base + "/SAVE/");
    EXPECT_EQ(plat::GamePath(base, "\\save\\"), base + "/SAVE/");
}

TEST_F(PathTest, WritesReplaceWholeFilesOrLeaveThemAlone) {
    const std::string path = (dir_ / "SK1.OBJ").string();
    plat::WriteFileBytes(path, {1, 2, 3});
    EXPECT_EQ(plat::ReadFileBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
    // A missing parent folder is an error; the writer does not create it.
    EXPECT_THROW(plat::WriteFileBytes((dir_ / "missing" / "x").string(), {1}), plat::FileError);
    EXPECT_FALSE(fs::exists(dir_ / "SK1.OBJ.tmp"));
}

TEST(Clock, TestClockMovesOnlyWhenReadOrSlept) {
    plat::TestClock c(1000, 2);
    // A read moves the clock by its step of 2 and then gives the time, 1002. Now() looks without
    // moving it: 1002 + 500 = 1502.
    EXPECT_EQ(c.MonotonicMs(), 1002u);
    c.SleepMs(500);
    EXPECT_EQ(c.Now(), 1502u);
    EXPECT_EQ(c.Slept(), 500u);
}
