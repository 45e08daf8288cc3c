// How lumora shows text from a database, a report or the engine: every
// character that would drive the terminal, reorder the line or break it is
// escaped, all other text is shown as it is, and the shown text of a path
// reads back into the names it was made of.
#include "tools/lumora/host/TerminalText.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace {

using namespace std::string_literals;

struct ShownCase {
    const char* name;
    std::string text;
    std::string kept;
    std::string doubled;
};

const ShownCase shownCases[] = {
    {"ESC of a title sequence", "t\x1B]2;owned\x07", "t\\e]2;owned\\a", "t\\e]2;owned\\a"},
    {"ESC of a screen clear", "v\x1B[2J", "v\\e[2J", "v\\e[2J"},
    {"BEL", "\a", "\\a", "\\a"},
    {"NUL", "a\0b"s, "a\\x00b", "a\\x00b"},
    {"backspace, vertical tab, form feed", "\b\v\f", "\\b\\v\\f", "\\b\\v\\f"},
    {"tab", "a\tb", "a\\tb", "a\\tb"},
    {"line ends", "a\r\nb", "a\\r\\nb", "a\\r\\nb"},
    {"other C0 controls", "\x01\x05\x1F", "\\x01\\x05\\x1F", "\\x01\\x05\\x1F"},
    {"DEL", "\x7F", "\\x7F", "\\x7F"},
    {"C1 next line U+0085", "a\u0085b", "a\\u0085b", "a\\u0085b"},
    {"C1 control sequence introducer U+009B", "\u009B2J", "\\u009B2J", "\\u009B2J"},
    {"right-to-left override U+202E", "c\u202Ed", "c\\u202Ed", "c\\u202Ed"},
    {"every embedding and override", "\u202A\u202B\u202C\u202D", "\\u202A\\u202B\\u202C\\u202D",
        "\\u202A\\u202B\\u202C\\u202D"},
    {"left-to-right isolate U+2066 and the other isolates", "\u2066\u2067\u2068\u2069",
        "\\u2066\\u2067\\u2068\\u2069", "\\u2066\\u2067\\u2068\\u2069"},
    {"direction marks", "\u200E\u200F\u061C", "\\u200E\\u200F\\u061C", "\\u200E\\u200F\\u061C"},
    {"a byte that starts nothing", "name\xFF", "name\\xFF", "name\\xFF"},
    {"a cut-off sequence", "\xC3", "\\xC3", "\\xC3"},
    {"a stray continuation byte", "a\x80z", "a\\x80z", "a\\x80z"},
    {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF", "\\xC0\\xAF"},
    {"an encoded surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},
    {"a C1 control written overlong", "\xC1\x9B", "\\xC1\\x9B", "\\xC1\\x9B"},
    {"plain ASCII", "orders.customer_id -> x", "orders.customer_id -> x", "orders.customer_id -> x"},
    {"a backslash", "C:\\data\\x41", "C:\\data\\x41", "C:\\\\data\\\\x41"},
    {"German", "Größe", "Größe", "Größe"},
    {"Arabic letters", "\u0645\u0628\u064A\u0639\u0627\u062A", "\u0645\u0628\u064A\u0639\u0627\u062A",
        "\u0645\u0628\u064A\u0639\u0627\u062A"},
    {"Hebrew and Latin mixed", "\u05E9\u05DC\u05D5\u05DD abc", "\u05E9\u05DC\u05D5\u05DD abc",
        "\u05E9\u05DC\u05D5\u05DD abc"},
    {"just past the C1 controls", "\u00A0\u00E9", "\u00A0\u00E9", "\u00A0\u00E9"},
    {"beside the bidi formatting characters", "\u2029\u202F\u2065\u206A", "\u2029\u202F\u2065\u206A",
        "\u2029\u202F\u2065\u206A"},
    {"outside the basic plane", "\U0001F600\U00010348", "\U0001F600\U00010348", "\U0001F600\U00010348"},
    {"empty", "", "", ""},
};

void PrintTo(const ShownCase& shown, std::ostream* out)
{
    *out << shown.name;
}

class TerminalSafeTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(TerminalSafeTest, ShowsTheTextWithItsActingCharactersEscaped)
{
    const ShownCase& shown = GetParam();
    EXPECT_EQ(TerminalSafe(shown.text), shown.kept);
    EXPECT_EQ(TerminalSafe(shown.text, Backslash::Doubled), shown.doubled);
    std::string appended = "before ";
    AppendTerminalSafe(appended, shown.text, Backslash::Doubled);
    EXPECT_EQ(appended, "before " + shown.doubled);
}

// What the standard output would get, written without allocating.
TEST_P(TerminalSafeTest, WritesTheSameTextToAFile)
{
    const ShownCase& shown = GetParam();
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    WriteTerminalSafe(file, shown.text);
    std::rewind(file);
    std::string written;
    char buffer[256];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        written.append(buffer, got);
    std::fclose(file);
    EXPECT_EQ(written, shown.kept);
}

// A path spelled as the listing shows it names what was listed.
TEST_P(TerminalSafeTest, TheDoubledFormReadsBack)
{
    const ShownCase& shown = GetParam();
    EXPECT_EQ(UndoTerminalEscapes(TerminalSafe(shown.text, Backslash::Doubled)), shown.text);
}

INSTANTIATE_TEST_SUITE_P(Texts, TerminalSafeTest, ::testing::ValuesIn(shownCases));

TEST(TerminalTextTest, UTF16TextIsShownAsItsUTF8)
{
    EXPECT_EQ(TerminalSafe(std::u16string_view(u"t\x1B]2;x\a\u202E\u00E4\U0001F600")), "t\\e]2;x\\a\\u202E\u00E4\U0001F600");
    EXPECT_EQ(TerminalSafe(std::u16string_view(u"\\\x05Summary"), Backslash::Doubled), "\\\\\\x05Summary");
    // A lone surrogate is no character: it shows as the replacement.
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    EXPECT_EQ(TerminalSafe(std::u16string_view(lone, 3)), "a\uFFFDb");
}

TEST(TerminalTextTest, AMessageStaysOneLineWithItsLayoutAsSpaces)
{
    EXPECT_EQ(TerminalSafeMessage("modified:\n    File:\t/r.rpt\r\nSave?"), "modified:     File: /r.rpt  Save?");
    EXPECT_EQ(TerminalSafeMessage("table \"t\x1B]2;x\a\u202E\""), "table \"t\\e]2;x\\a\\u202E\"");
}

// Other backslashes stay as typed, so a path written without escapes, or
// with the listing's older \xHH spelling of every control, still names its
// stream.
TEST(TerminalTextTest, TextThatIsNoEscapeReadsAsItIs)
{
    struct Case {
        const char* shown;
        std::string text;
    };
    const Case cases[] = {
        {"\\x1BSummary", "\x1BSummary"},
        {"\\x09", "\t"},
        {"\\x4", "\\x4"},
        {"\\xZZ", "\\xZZ"},
        {"\\u20", "\\u20"},
        {"\\uD800", "\\uD800"},
        {"\\u00e4", "\u00E4"},
        {"\\q", "\\q"},
        {"end\\", "end\\"},
        {"\\", "\\"},
        {"Gr\\u00FC\\u00DFe", "Grüße"},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(UndoTerminalEscapes(entry.shown), entry.text) << entry.shown;
}

} // namespace
