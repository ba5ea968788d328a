#pragma once

// A fresh folder for each test, removed afterwards, with files written into it byte for byte.

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace kavren::test {

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* unit = ::testing::UnitTest::GetInstance();
        dir_ = std::filesystem::temp_directory_path() /
               ("kavren-" + std::string(unit->current_test_info()->test_suite_name()) + "-" +
                std::to_string(unit->random_seed()) + "-" + unit->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // The path of the file written.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    std::filesystem::path dir_;
};

}  // namespace kavren::test
