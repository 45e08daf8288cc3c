#include "foundation/strings/MessageFormatter.h"

#include "foundation/strings/CSString.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

struct Formatted {
    bool ok;
    std::u16string text;
};

Formatted format(const char16_t* text, std::initializer_list<MessageArgument> arguments, size_t size = 512)
{
    std::vector<char16_t> output(size + 1, u'#'); // one guard place past the room
    bool ok = FormatMessageText(output.data(), size, text, MessageArguments(arguments.begin(), arguments.size()));
    EXPECT_EQ(output[size], u'#') << "wrote past the room";
    return {ok, std::u16string(output.data())};
}

TEST(MessageFormatterTest, InsertsArgumentsByNumber)
{
    struct Case {
        const char16_t* format;
        std::vector<MessageArgument> arguments;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"%2s before %1s", {u"one", u"two"}, u"two before one"},
        {u"%1d", {70000}, u"4464"},
        {u"%1d", {0x8000}, u"-32768"},
        {u"%1d", {-1}, u"-1"},
        {u"%1l", {70000}, u"70000"},
        {u"%1l", {INT32_MIN}, u"-2147483648"},
        {u"%1l", {0xFFFFFFFFu}, u"-1"},
        {u"%1c", {0x10041}, u"A"},
        {u"[%1c]", {u'\u00e9'}, u"[\u00e9]"},
        {u"100%% done", {}, u"100% done"},
        {u"%%%1d%%", {5}, u"%5%"},
        {u"no placeholders", {u"ignored"}, u"no placeholders"},
        {u"%3l-%1s-%2c", {u"a", u'b', 3}, u"3-a-b"},
        {u"%1s|%2s|%3s|%4s|%5s|%6s|%7s|%8s|%9s|%10s",
         {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"},
         u"1|2|3|4|5|6|7|8|9|10"},
        {u"%01s", {u"x"}, u"x"},
        {u"", {}, u""},
    };
    for (const Case& c : cases) {
        std::vector<char16_t> output(512);
        ASSERT_TRUE(FormatMessageText(output.data(), output.size(), c.format, c.arguments)) << CString(c.format).ToUtf8();
        EXPECT_EQ(std::u16string(output.data()), c.expected);
    }
}

TEST(MessageFormatterTest, BadFormatsAndArgumentsFail)
{
    struct Case {
        const char* name;
        const char16_t* format;
        std::vector<MessageArgument> arguments;
    };
    const Case cases[] = {
        {"one number used twice", u"%1s and %1s", {u"a", u"b"}},
        {"a number is skipped", u"%2s", {u"a", u"b"}},
        {"number 11", u"%11s", {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11"}},
        {"number 0", u"%0s", {u"a"}},
        {"no number", u"% s", {u"a"}},
        {"percent at the end", u"50%", {}},
        {"number without letter", u"%1", {u"a"}},
        {"unknown letter", u"%1x", {7}},
        {"text for a number", u"%1d", {u"7"}},
        {"number for a text", u"%1s", {7}},
        {"text for a character", u"%1c", {u"c"}},
        {"missing argument", u"%1s %2s", {u"a"}},
        {"eleven placeholders", u"%1s%2s%3s%4s%5s%6s%7s%8s%9s%10s%1s",
         {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10"}},
        {"no format", nullptr, {}},
    };
    for (const Case& c : cases) {
        char16_t output[32] = {u'x', u'y', 0};
        EXPECT_FALSE(FormatMessageText(output, 32, c.format, c.arguments)) << c.name;
        EXPECT_EQ(output[0], 0) << c.name << ": the output is still terminated";
    }
    EXPECT_FALSE(FormatMessageText(nullptr, 32, u"a", {}));
    char16_t untouched = u'x';
    EXPECT_FALSE(FormatMessageText(&untouched, 0, u"a", {}));
    EXPECT_EQ(untouched, u'x');
}

TEST(MessageFormatterTest, LongTextIsCutWithAnEllipsis)
{
    std::u16string text(600, u'a');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(u'a' + i % 26);
    Formatted result = format(u"%1s", {text.c_str()});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.text, text.substr(0, 508) + u"...");
}

TEST(MessageFormatterTest, RoomRulesNearTheEndOfTheBuffer)
{
    struct Case {
        size_t size;
        const char16_t* format;
        std::vector<MessageArgument> arguments;
        const char16_t* expected;
    };
    const Case cases[] = {
        {8, u"%1s", {u"abcdefg"}, u"abcdefg"},      // shorter than the room: whole
        {8, u"%1s", {u"abcdefgh"}, u"abcd..."},     // as long as the room: cut
        {5, u"%1s", {u"abcdefgh"}, u"a..."},        // the least room for a cut text
        {4, u"%1s", {u"abcd"}, u""},                // too little room: nothing
        {4, u"%1s", {u"abc"}, u"abc"},
        {8, u"abc%1s", {u"de"}, u"abcde"},
        {8, u"abc%1s", {u"defgh"}, u"abcd..."},
        {8, u"abcd%1s", {u"efgh"}, u"abcd"},        // room 4 after the literals
        {8, u"abcd%1sxyz", {u"efg"}, u"abcdefg"},   // literals stop at the last place
        {4, u"abcdef", {}, u"abc"},
        {3, u"ab%1c", {u'c'}, u"ab"},
        {4, u"ab%1c", {u'c'}, u"abc"},
        {4, u"ab%%", {}, u"ab%"},
        {3, u"ab%%", {}, u"ab"},
        {6, u"ab%1l", {12345}, u"ab"},              // numbers go in like texts
        {6, u"%1l", {123456}, u"12..."},
        {7, u"%1l", {123456}, u"123456"},
        {1, u"abc%1s", {u"x"}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size);
        std::vector<char16_t> output(c.size + 1, u'#');
        ASSERT_TRUE(FormatMessageText(output.data(), c.size, c.format, c.arguments));
        EXPECT_EQ(std::u16string(output.data()), c.expected);
        EXPECT_EQ(output[c.size], u'#');
    }
}

class LoadFormattedMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = AfxGetInstanceHandle();
        AfxSetInstanceHandle(ModuleInstanceHandle());
    }
    void TearDown() override { AfxSetInstanceHandle(m_previous); }

    HINSTANCE m_previous = nullptr;
};

TEST_F(LoadFormattedMessageTest, FormatsStringResources)
{
    std::unique_ptr<char16_t[]> text = LoadFormattedMessage(4445, {u"a.rpt"});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text.get()), u"Details: a.rpt");

    text = LoadFormattedMessage(14411, {u"GetFont", u"3"});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text.get()), u"Internal error - GetFont 3.");

    text = LoadFormattedMessage(14531);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text.get()), u"File not found.");
}

TEST_F(LoadFormattedMessageTest, MissingStringsAndBadArgumentsGiveNull)
{
    EXPECT_EQ(LoadFormattedMessage(3, {u"a"}), nullptr);
    EXPECT_EQ(LoadFormattedMessage(14411, {u"GetFont"}), nullptr);
    EXPECT_EQ(LoadFormattedMessage(4445, {7}), nullptr);
}

TEST_F(LoadFormattedMessageTest, FormatResourceOfTheEngineString)
{
    CSString text;
    EXPECT_TRUE(text.formatResource(4445, {u"a.rpt"}));
    EXPECT_EQ(text, u"Details: a.rpt");
    EXPECT_FALSE(text.formatResource(3, {u"a.rpt"}));
    EXPECT_TRUE(text.IsEmpty());
    text = u"stale";
    EXPECT_FALSE(text.formatResource(14411, {u"only one"}));
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
