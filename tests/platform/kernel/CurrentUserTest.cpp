/*
 * Compares CurrentUserName with what the command id -un prints, less its newline. If the command
 * gives nothing, the test fails before it compares the names.
 */
#include "platform/kernel/CurrentUser.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

TEST(CurrentUserTest, TheNameIsTheLoginNameOfTheProcesssUser)
{
    std::string expected;
    if (FILE* pipe = popen("id -un", "r")) {
        std::array<char, 256> buffer{};
        if (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
            expected = buffer.data();
        pclose(pipe);
    }
    while (!expected.empty() && expected.back() == '\n')
        expected.pop_back();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ToUtf8(CurrentUserName()), expected);
}
