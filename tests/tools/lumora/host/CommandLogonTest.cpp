// The credentials' text read as pairs, refused without quoting it, and the
// password prompt naming the logon.
#include "platform/base/Utf.h"
#include "tools/lumora/host/CommandLogon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs tables of literal inputs through ParseLogonText and PasswordPrompt and compares whole
// results. Parsed pairs are flattened into one string such as "<UID|reader><PWD|x>", so a wrong
// order, a missing or extra pair, or a space left untrimmed fails the same comparison. Each
// parsing row starts with fresh output variables, so no row can pass on what an earlier one left.
std::string joinedPairs(const LogonPairs& pairs)
{
    std::string text;
    for (const auto& [name, value] : pairs)
        text += "<" + ToUtf8(name) + "|" + ToUtf8(value) + ">";
    return text;
}

TEST(CommandLogonTest, CredentialsAreReadAsConnectionTextPairs)
{
    // Braces let a value hold ; and =, and a doubled } inside them stands for one: {a}}b}; gives
    // a}b, and the closing ; adds no empty pair. Empty text, or a lone line end, succeeds with no
    // pairs.
    const struct {
        const char* text;
        const char* pairs;
    } cases[] = {
        {"UID=reader;PWD=secret", "<UID|reader><PWD|secret>"},
        {"PWD=secret\n", "<PWD|secret>"},
        {"PWD=secret\r\n", "<PWD|secret>"},
        {"PWD={se;cr=et}", "<PWD|se;cr=et>"},
        {"PWD={a}}b};", "<PWD|a}b>"},
        {" UID = reader ; PWD=x", "<UID|reader><PWD|x>"},
        {"", ""},
        {"\n", ""},
    };
    for (const auto& [text, pairs] : cases) {
        LogonPairs read;
        std::string problem;
        EXPECT_TRUE(ParseLogonText(text, read, problem)) << text << ": " << problem;
        EXPECT_EQ(joinedPairs(read), pairs) << text;
    }
}

TEST(CommandLogonTest, TextThatIsNoCredentialsIsRefusedWithoutShowingIt)
{
    // Each row carries hunter2 as the secret, in a different position. A refused key is named as
    // the text spells it, hence Driver.
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"hunter2", "the credentials are no NAME=VALUE;... pairs"},
        {"PWD={hunter2", "the credentials are no NAME=VALUE;... pairs"},
        {"=hunter2", "the credentials are no NAME=VALUE;... pairs"},
        {"PWD=hunter2;FILEDSN=/tmp/x.dsn", "the credentials name the key FILEDSN, which would have the driver "
                                           "manager load a library or use a file"},
        {"PWD=hunter2;SAVEFILE=x", "the credentials name the key SAVEFILE, which would have the driver manager "
                                   "load a library or use a file"},
        {"PWD=hunter2;Driver=/usr/lib/x.so", "the credentials name the key Driver, which would have the driver "
                                             "manager load a library or use a file"},
    };
    for (const auto& [text, expected] : cases) {
        LogonPairs read;
        std::string problem;
        EXPECT_FALSE(ParseLogonText(text, read, problem)) << text;
        EXPECT_EQ(problem, expected) << text;
        // Still catches a leak if an expected message above is edited to quote the secret.
        EXPECT_EQ(problem.find("hunter2"), std::string::npos) << text;
        // PWD comes before the refused key in the last three rows, yet that pair must not be
        // handed back either.
        EXPECT_TRUE(read.empty()) << text;
    }
}

TEST(CommandLogonTest, ThePromptNamesTheUserAndTheDatabaseItKnows)
{
    // An empty user or place drops its own words. Control characters come out as visible escapes,
    // so a newline in a name cannot split the prompt.
    const struct {
        const char* user;
        const char* where;
        const char* prompt;
    } cases[] = {
        {"reader", "sales", "Password for reader at sales: "},
        {"reader", "", "Password for reader: "},
        {"", "sales", "Password at sales: "},
        {"", "", "Password: "},
        {"re\x1b[2Jader", "sa\nles", "Password for re\\e[2Jader at sa\\nles: "},
    };
    for (const auto& [user, where, prompt] : cases)
        EXPECT_EQ(PasswordPrompt(user, where), prompt);
}

} // namespace
