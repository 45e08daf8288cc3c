/*
 * Checks the framework's string helpers, largely with tables of cases: filling %1 and %2 in a
 * text, taking such texts from the string table, splitting at a separator, and cutting names from
 * paths.
 */
#include "platform/mfc/core/AfxStrings.h"

#include "tests/platform/mfc/documents/DocumentTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(AfxStringsTest, FormatInsertsTheArgumentsAndKeepsOtherPercents)
{
    struct Case {
        const char16_t* format;
        const char16_t* first;
        const char16_t* second;
        const char16_t* expected;
    };
    // Inserted text is not scanned again, so inserting u"%2" for %1 yields u"%2" and not the
    // second argument. A null argument inserts nothing, while %3 and a lone % stay as they are.
    const Case cases[] = {
        {u"Save changes to %1?", u"a.rpt", nullptr, u"Save changes to a.rpt?"},
        {u"%1 and %1", u"x", nullptr, u"x and x"},
        {u"%2 before %1", u"one", u"two", u"two before one"},
        {u"100% sure, %3 stays", u"a", u"b", u"100% sure, %3 stays"},
        {u"ends with %", u"a", nullptr, u"ends with %"},
        {u"missing %2", u"a", nullptr, u"missing "},
        {u"%1", u"%2", u"no second pass", u"%2"},
        {nullptr, u"a", nullptr, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxFormatText(c.format, c.first, c.second), CString(c.expected)) << CString(c.expected).ToUtf8();
}

TEST(AfxStringsTest, FormatStringTakesTheTextFromTheStringTable)
{
    ScopedFrameworkStrings strings;
    CString text(u"old");
    AfxFormatString1(text, 61714, u"sales.rpt");
    EXPECT_EQ(text, CString(u"Save changes to sales.rpt?"));
    AfxFormatString2(text, 4385, u"/a.rpt", u"/tmp/b.rpt");
    EXPECT_EQ(text, CString(u"The document could not be saved in /a.rpts. It has been saved in /tmp/b.rpts."));
    // No text belongs to this id, and the result is then empty instead of keeping the previous
    // text.
    AfxFormatString1(text, 3, u"none");
    EXPECT_TRUE(text.IsEmpty());
}

TEST(AfxStringsTest, ExtractSubStringSplitsAtTheSeparator)
{
    struct Case {
        const char16_t* text;
        int index;
        char16_t separator;
        BOOL found;
        const char16_t* expected;
    };
    // Each separator starts another part, even an empty one: u"trailing\n" has parts 0 and 1. An
    // empty text still has part 0, while a null text has none.
    const Case cases[] = {
        {u"a\nbb\nccc", 0, u'\n', TRUE, u"a"},
        {u"a\nbb\nccc", 1, u'\n', TRUE, u"bb"},
        {u"a\nbb\nccc", 2, u'\n', TRUE, u"ccc"},
        {u"a\nbb\nccc", 3, u'\n', FALSE, u""},
        {u"\n\nthird", 1, u'\n', TRUE, u""},
        {u"trailing\n", 1, u'\n', TRUE, u""},
        {u"x|y", 1, u'|', TRUE, u"y"},
        {u"", 0, u'\n', TRUE, u""},
        {u"", 1, u'\n', FALSE, u""},
        {u"a", -1, u'\n', FALSE, u""},
        {nullptr, 0, u'\n', FALSE, u""},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a part that is not found clears the output.
        CString part(u"left over");
        EXPECT_EQ(AfxExtractSubString(part, c.text, c.index, c.separator), c.found) << c.index;
        EXPECT_EQ(part, CString(c.expected)) << c.index;
    }
}

TEST(AfxStringsTest, FileNamesAndTitlesOfPaths)
{
    struct Case {
        const char16_t* path;
        const char16_t* name;
        const char16_t* title;
    };
    // Names are cut after the last slash or backslash, titles after a colon too, so u"C:q1.rpt"
    // stays whole as a name and gives u"q1.rpt" as a title. The extension is kept in both.
    const Case cases[] = {
        {u"/home/ann/q1.rpt", u"q1.rpt", u"q1.rpt"},
        {u"C:\\data\\q1.rpt", u"q1.rpt", u"q1.rpt"},
        {u"C:q1.rpt", u"C:q1.rpt", u"q1.rpt"},
        {u"q1.rpt", u"q1.rpt", u"q1.rpt"},
        {u"/folder/", u"", u""},
        {nullptr, u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AfxGetFileName(c.path), CString(c.name));
        EXPECT_EQ(AfxGetFileTitle(c.path), CString(c.title));
    }
    EXPECT_TRUE(AfxComparePath(u"/a/b.rpt", u"/a/b.rpt"));
    EXPECT_FALSE(AfxComparePath(u"/a/b.rpt", u"/a/B.rpt"));
    EXPECT_FALSE(AfxComparePath(u"/a/./b.rpt", u"/a/b.rpt")); // not normalised
    EXPECT_TRUE(AfxComparePath(nullptr, u""));
}

} // namespace
