/*
 * Creates an empty folder under the system's temporary directory, named after the process and the
 * running test, and swaps GGameDir over to it. The destructor puts the old value back and deletes
 * the folder, while the helpers build paths and files below it.
 */
#pragma once
// A throw-away game folder for tests that read and write data files: GGameDir
// points at it for the test's lifetime.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "data/game_state.h"

class TempGameDir {
public:
    TempGameDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Outside a running test there is no test info, so a fixed name is used. Parameterized
        // names contain slashes, which would otherwise split the name into nested folders.
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "tallorn_test";
        for (char& c : name)
            if (c == '/') c = '_';
        root_ = std::filesystem::temp_directory_path() / ("tallorn_" + std::to_string(::getpid()) + "_" + name);
        // A run that ended early may have left a folder of this name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        savedDir_ = GGameDir;
        GGameDir = root_.string();
    }
    ~TempGameDir() {
        GGameDir = savedDir_;
        // With an error code a failed delete is ignored; an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would restore GGameDir and delete the folder a second time.
    TempGameDir(const TempGameDir&) = delete;
    TempGameDir& operator=(const TempGameDir&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Path below the folder, creating its parent folders.
    std::string Path(const std::string& relative) const {
        const std::filesystem::path p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        return p.string();
    }
    void WriteText(const std::string& relative, const std::string& text) const {
        std::ofstream out(Path(relative), std::ios::binary);
        out << text;
    }

private:
    std::filesystem::path root_;
    std::string savedDir_;
};
