#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "data/unit_creation.h"
#include "platform/file_cache.h"
#include "setup_fixture.h"

namespace fs = std::filesystem;
using setup_test::SetupFixture;

namespace {

class FileCacheTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("file_cache_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
};

// The cached value is the file's text, with a count of the reads.
struct Reader {
    int reads = 0;
    std::string operator()(const std::string& path) {
        ++reads;
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("missing " + path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

}  // namespace

TEST_F(FileCacheTest, ReadsAgainWhenSizeOrTimeChangesAndNeverKeepsAFailure) {
    plat::FileCache<std::string> cache(2);
    Reader read;
    auto get = [&](const std::string& p) { return cache.Get(p, [&](const std::string& q) { return read(q); }); };
    const std::string a = Write("a.txt", "one");
    EXPECT_EQ(get(a), "one");
    EXPECT_EQ(get(a), "one");
    EXPECT_EQ(read.reads, 1);

    // Same size, later time.
    const auto stamp = fs::last_write_time(a);
    Write("a.txt", "two");
    fs::last_write_time(a, stamp + std::chrono::seconds(3));
    EXPECT_EQ(get(a), "two");
    EXPECT_EQ(read.reads, 2);
    // Other size, the same time as before.
    Write("a.txt", "three");
    fs::last_write_time(a, stamp + std::chrono::seconds(3));
    EXPECT_EQ(get(a), "three");
    EXPECT_EQ(read.reads, 3);

    // A missing file throws every time and leaves nothing behind.
    fs::remove(a);
    EXPECT_THROW(get(a), std::runtime_error);
    EXPECT_THROW(get(a), std::runtime_error);
    EXPECT_EQ(cache.Size(), 0u);
    Write("a.txt", "back");
    EXPECT_EQ(get(a), "back");

    // Two files fit; a third drops the least recently used.
    const std::string b = Write("b.txt", "bee");
    const std::string c = Write("c.txt", "sea");
    EXPECT_EQ(get(b), "bee");
    EXPECT_EQ(get(a), "back");  // a is now the most recent
    const int before = read.reads;
    EXPECT_EQ(get(c), "sea");   // drops b
    EXPECT_EQ(get(a), "back");
    EXPECT_EQ(read.reads, before + 1);
    EXPECT_EQ(get(b), "bee");
    EXPECT_EQ(read.reads, before + 2);

    // Forgetting makes every cache read again.
    plat::ForgetCachedFiles();
    EXPECT_EQ(get(b), "bee");
    EXPECT_EQ(read.reads, before + 3);
}

// A ship-name file rewritten with names of the same length is read again
// for the next name, as long as its time moved.
TEST_F(SetupFixture, ShipNamesFollowARewrittenNameFile) {
    InitMapLayers();
    const fs::path file = dir / "BAZE" / "IME" / "F30_NUSA.TXT";
    setup_test::WriteText(file, setup_test::NameBlock(40, 10, "A"));
    const auto stamp = fs::last_write_time(file);
    GUnits[60001].Alive = 1;
    GUnits[60001].TIP = 40;
    GenerateUnitName(60001);
    EXPECT_EQ(GUnits[60001].IME.Str().substr(0, 3), "A40");
    setup_test::WriteText(file, setup_test::NameBlock(40, 10, "B"));
    fs::last_write_time(file, stamp + std::chrono::seconds(2));
    GenerateUnitName(60001);
    EXPECT_EQ(GUnits[60001].IME.Str().substr(0, 3), "B40");
}
