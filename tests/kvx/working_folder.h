// working_folder.h - a test fixture that runs its body in a fresh folder as
// the working directory, where the module looks for kvx.dat; the folder is
// removed afterwards and the working directory put back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace kvx_test {

class working_folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        char pattern[] = "/tmp/kvx_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::current_path(folder_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path previous_, folder_;
};

} // namespace kvx_test
