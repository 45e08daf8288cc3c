// The expression editors' text work: a picked text loses its caret mark
// and puts the caret there; one long string literal is cut into literals of
// at most 300 characters joined with "+" (and " _" in the Basic syntax),
// never between the quotes of a doubled quote or inside a surrogate pair,
// and the pieces join back to the same string; other texts are left whole.
// The comment toggle and the search histories.
#include "designer/formula/ExpressionEditorText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CString repeated(char16_t c, int count)
{
    return CString(std::u16string(static_cast<size_t>(count), c));
}

// The string a sequence of joined literals stands for: each literal's
// content with its doubled quotes made single.
std::u16string joinedValue(const CString& text, uint32_t syntax)
{
    const std::u16string join = syntax == ExpressionBasicSyntax ? u"\" +  _\n\"" : u"\" + \n\"";
    std::u16string whole = text.str();
    std::u16string content;
    size_t at = 1;
    while (true) {
        const size_t next = whole.find(join, at);
        const size_t end = next == std::u16string::npos ? whole.size() - 1 : next;
        content += whole.substr(at, end - at);
        if (next == std::u16string::npos)
            break;
        at = next + join.size();
    }
    std::u16string value;
    for (size_t i = 0; i < content.size(); ++i) {
        value += content[i];
        if (content[i] == u'"')
            ++i;
    }
    return value;
}

std::vector<std::u16string> pieces(const CString& text, uint32_t syntax)
{
    const std::u16string join = syntax == ExpressionBasicSyntax ? u" +  _\n" : u" + \n";
    std::vector<std::u16string> result;
    std::u16string whole = text.str();
    size_t at = 0;
    for (size_t next = whole.find(join); next != std::u16string::npos; next = whole.find(join, at)) {
        result.push_back(whole.substr(at, next - at));
        at = next + join.size();
    }
    result.push_back(whole.substr(at));
    return result;
}

} // namespace

TEST(ExpressionEditorTextTest, TheCaretMarkIsRemovedAndBecomesTheCaret)
{
    const struct {
        const char16_t* text;
        bool hasMark;
        const char16_t* inserted;
        int32_t caret;
    } cases[] = {
        {u"Abs (!)", true, u"Abs ()", 5},
        {u"!x", true, u"x", 0},
        {u"x!", true, u"x", 1},
        {u"a (!, !)", true, u"a (, !)", 3},
        {u"{Orders.Amount}", false, u"{Orders.Amount}", -1},
        {u"Not (!)", false, u"Not (!)", -1},
        {u"no mark", true, u"no mark", -1},
    };
    for (const auto& c : cases) {
        const ExpressionInsertion insertion = PrepareExpressionInsertion(c.text, c.hasMark, ExpressionFirstSyntax);
        EXPECT_EQ(insertion.text, CString(c.inserted)) << CString(c.text).ToUtf8();
        EXPECT_EQ(insertion.caret, c.caret) << CString(c.text).ToUtf8();
    }
}

TEST(ExpressionEditorTextTest, OneLongLiteralIsCutIntoLiteralsOfThreeHundred)
{
    const CString doubledAtCut = u"\"" + repeated(u'a', 298) + u"\"\"" + repeated(u'b', 10) + u"\"";
    const CString surrogateAtCut = u"\"" + repeated(u'a', 298) + u"\U0001F600" + repeated(u'b', 10) + u"\"";
    const struct {
        CString text;
        uint32_t syntax;
        std::vector<int> lengths;
    } cases[] = {
        // 301 characters: the first 300, then the closing quote as an empty literal.
        {u"\"" + repeated(u'x', 299) + u"\"", ExpressionBasicSyntax, {301, 2}},
        {u"\"" + repeated(u'x', 298) + u"\"", ExpressionFirstSyntax, {300}},
        {u"\"" + repeated(u'x', 648) + u"\"", ExpressionFirstSyntax, {301, 302, 51}},
        {u"\"" + repeated(u'x', 648) + u"\"", ExpressionBasicSyntax, {301, 302, 51}},
        // The cut would fall between the two quotes of "": the piece ends before them.
        {doubledAtCut, ExpressionFirstSyntax, {300, 14}},
        {surrogateAtCut, ExpressionBasicSyntax, {300, 14}},
    };
    for (const auto& c : cases) {
        const ExpressionInsertion insertion = PrepareExpressionInsertion(c.text, false, c.syntax);
        const std::vector<std::u16string> parts = pieces(insertion.text, c.syntax);
        ASSERT_EQ(parts.size(), c.lengths.size()) << c.text.GetLength();
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(static_cast<int>(parts[i].size()), c.lengths[i]) << "piece " << i;
            EXPECT_TRUE(IsSingleStringLiteral(CString(parts[i]))) << "piece " << i << " is a literal of its own";
        }
        EXPECT_EQ(joinedValue(insertion.text, c.syntax), joinedValue(c.text, c.syntax))
            << "the pieces make the same string";
    }
}

TEST(ExpressionEditorTextTest, OnlyOneCompleteLiteralIsCut)
{
    const CString longText = repeated(u'x', 400);
    const CString twoLiterals = u"\"" + repeated(u'x', 200) + u"\" + \"" + repeated(u'y', 200) + u"\"";
    const CString unclosed = u"\"" + repeated(u'x', 400);
    const CString quoteInside = u"\"" + repeated(u'x', 200) + u"\" \"" + repeated(u'y', 200) + u"\"";
    for (const CString& text : {longText, twoLiterals, unclosed, quoteInside}) {
        const ExpressionInsertion insertion = PrepareExpressionInsertion(text, false, ExpressionBasicSyntax);
        EXPECT_EQ(insertion.text, text);
    }
}

TEST(ExpressionEditorTextTest, CommentsAreToggledOverWholeLines)
{
    const struct {
        std::vector<CString> lines;
        uint32_t syntax;
        std::vector<CString> toggled;
    } cases[] = {
        {{u"a", u"b"}, ExpressionFirstSyntax, {u"//a", u"//b"}},
        {{u"//a", u"//b"}, ExpressionFirstSyntax, {u"a", u"b"}},
        {{u"////a"}, ExpressionFirstSyntax, {u"//a"}},
        // One line not commented: all are commented, also the commented ones.
        {{u"//a", u"b"}, ExpressionFirstSyntax, {u"////a", u"//b"}},
        // An empty line is never commented.
        {{u"//a", u""}, ExpressionFirstSyntax, {u"////a", u"//"}},
        // "/" alone is not the mark.
        {{u"/a"}, ExpressionFirstSyntax, {u"///a"}},
        {{u"'a", u"'b"}, ExpressionBasicSyntax, {u"a", u"b"}},
        {{u"a"}, ExpressionBasicSyntax, {u"'a"}},
        {{u"//a"}, ExpressionBasicSyntax, {u"'//a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToggleLineComments(c.lines, ExpressionCommentMark(c.syntax)), c.toggled);
}

TEST(ExpressionEditorTextTest, HistoriesKeepFifteenNewestFirstAndMatchCase)
{
    CString history[15];
    for (int i = 0; i < 17; ++i)
        EXPECT_TRUE(AddToSearchHistory(history, 15, CString::FromUtf8("t" + std::to_string(i))));
    EXPECT_EQ(history[0], CString(u"t16"));
    EXPECT_EQ(history[14], CString(u"t2")) << "the oldest two were dropped";
    EXPECT_FALSE(AddToSearchHistory(history, 15, u"t9")) << "a listed text is not moved";
    EXPECT_EQ(history[0], CString(u"t16"));
    EXPECT_EQ(history[7], CString(u"t9"));
    EXPECT_FALSE(AddToSearchHistory(history, 15, u""));
    EXPECT_TRUE(AddToSearchHistory(history, 15, u"T9")) << "another case is another text";
    EXPECT_EQ(history[0], CString(u"T9"));
    EXPECT_EQ(history[8], CString(u"t9"));
}
