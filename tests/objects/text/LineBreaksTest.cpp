/*
 * Checks the two ways LineBreaks treats breaks: clean() turns them into spaces in place, and
 * split() cuts a text into pieces at them. In both, a carriage return and a line feed side by
 * side, in either order, count as one break, while two of the same kind count as two.
 */
#include "objects/text/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CleanCase {
    const char* name;
    std::u16string in;
    std::u16string out;
};

// A single break character at the very end is dropped rather than replaced, so "\n" becomes empty,
// but a final pair still leaves one space.
const CleanCase cleanCases[] = {
    {"no break", u"abc", u"abc"},
    {"carriage return and line feed", u"a\r\nb", u"a b"},
    {"line feed and carriage return", u"a\n\rb", u"a b"},
    {"two line feeds", u"a\n\nb", u"a  b"},
    {"a final carriage return goes", u"ab\r", u"ab"},
    {"a final pair leaves one space", u"ab\r\n", u"ab "},
    {"a lone break", u"\n", u""},
    {"breaks everywhere", u"\ra\rb\n", u" a b"},
};

TEST(LineBreaksTest, CleaningLeavesNoBreakInAnElement)
{
    for (const CleanCase& c : cleanCases) {
        CString value(c.in);
        LineBreaks::clean(value);
        EXPECT_EQ(value.str(), c.out) << c.name;
    }
}

struct SplitCase {
    const char* name;
    std::u16string in;
    bool ignoreFinalBreak;
    std::vector<std::u16string> pieces;
};

// The result is never empty: an empty text gives one empty piece. With ignoreFinalBreak false, the
// closing "\r" adds an empty piece after "c".
const SplitCase splitCases[] = {
    {"the four paragraphs", u"a\r\nb\n\nc\r", true, {u"a", u"b", u"", u"c"}},
    {"a final break kept", u"a\r\nb\n\nc\r", false, {u"a", u"b", u"", u"c", u""}},
    {"an empty text", u"", true, {u""}},
    {"a break first", u"\nx", true, {u"", u"x"}},
    {"line feed then carriage return is one", u"x\n\ry", true, {u"x", u"y"}},
    {"two carriage returns are two", u"x\r\ry", true, {u"x", u"", u"y"}},
    {"only a break", u"\r\n", true, {u""}},
};

TEST(LineBreaksTest, AppendedTextIsCutIntoParagraphs)
{
    for (const SplitCase& c : splitCases) {
        std::vector<std::u16string> pieces;
        for (const CString& piece : LineBreaks::split(CString(c.in), c.ignoreFinalBreak))
            pieces.push_back(piece.str());
        EXPECT_EQ(pieces, c.pieces) << c.name;
    }
}

} // namespace
