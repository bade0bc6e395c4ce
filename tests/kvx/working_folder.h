// working_folder.h - a test fixture that runs its body in a fresh folder as
// the working directory, where the module looks for kvx.dat; the folder is
// removed afterwards and the working directory put back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace kvx_test {

class working_folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        // A folder that no other run shares: made by this call under a name
        // that did not exist.
        std::error_code             ec;
        const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        ASSERT_FALSE(ec) << ec.message();
        std::mt19937 pick(std::random_device{}());
        for (int attempt = 0; folder_.empty() && attempt < 100; ++attempt) {
            const std::filesystem::path candidate = base / ("kvx_test_" + std::to_string(pick()));
            if (std::filesystem::create_directory(candidate, ec)) folder_ = candidate;
            ASSERT_FALSE(ec) << ec.message();
        }
        ASSERT_FALSE(folder_.empty()) << "no fresh folder in " << base.string();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path previous_, folder_;
};

} // namespace kvx_test
