/*
 * Fills word lists by hand or from operator and function texts, then compares what getWords and
 * findCandidates give back with tables of expected words. The comparisons go through wordsOf,
 * which turns the strings into UTF-8 so that gtest can compare and print them. The delimiter test
 * needs no list, as it calls static functions. The last test fills a list from the real operator
 * and function trees, which have to be built before the list reads them.
 */
#include "designer/formula/FormulaWordList.h"

#include "designer/formula/VFuncItemSource.h"
#include "designer/formula/VOpItemSource.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> wordsOf(const std::vector<CString>& words)
{
    std::vector<std::string> texts;
    for (const CString& word : words)
        texts.push_back(word.ToUtf8());
    return texts;
}

TEST(FormulaWordList, OperatorAndFunctionTextsGiveTheirWords)
{
    struct Case {
        bool function;
        const char16_t* text;
        std::vector<std::string> words;
    };
    // Expected words are sorted without case and given once: "If ! Then ... End If" holds If twice
    // but lists it once, and the 1 of "Case 1" is no word. An operator text can give several
    // words, a function text at most one, so "Round (!, 2)" stops at Round and a quoted text gives
    // none.
    const Case cases[] = {
        // The declared name is the user's: never a word.
        {false, u"Dim x As Number", {"As", "Dim", "Number"}},
        {false, u"  If ! Then\r\nElse\nEnd If", {"Else", "End", "If", "Then"}},
        {false, u"numberVar ! := ", {"numberVar"}},
        {false, u"x! + 1", {"x"}},
        {false, u"Select Case !\r\n    Case 1\r\nEnd Select", {"Case", "End", "Select"}},
        {true, u"  Round (!, 2)", {"Round"}},
        {true, u"Pi", {"Pi"}},
        {true, u"Now ()", {"Now"}},
        {true, u"\"Monday\"", {}},
        {true, u"crRed!", {"crRed"}},
        // A "(" in the first two characters does not end the word.
        {true, u"x(1", {"x(1"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(CString(each.text).ToUtf8());
        // A new list for each case keeps the words of one text out of the next comparison.
        FormulaWordList list;
        if (each.function)
            list.addFunctionText(each.text);
        else
            list.addOperatorText(each.text);
        EXPECT_EQ(wordsOf(list.getWords()), each.words);
    }
}

TEST(FormulaWordList, EachWordOnceInOrderWithoutCase)
{
    FormulaWordList list;
    // The first spelling wins: ROUND and round come after Round and are dropped. Sorting by
    // character code would put Average before abs; ignoring case puts abs first.
    for (const char16_t* word : {u"Round", u"abs", u"ROUND", u"Average", u"ToText", u"round"})
        list.addWord(word);
    EXPECT_EQ(wordsOf(list.getWords()), (std::vector<std::string>{"abs", "Average", "Round", "ToText"}));
}

TEST(FormulaWordList, CandidatesBeginWithThePrefixOrAShorterOne)
{
    FormulaWordList list;
    for (const char16_t* word : {u"Round", u"RoundUp", u"Replace", u"Remainder", u"Abs", u"Average", u"ToText",
             u"Truncate", u"Year"})
        list.addWord(word);
    struct Case {
        const char16_t* prefix;
        bool shorten;
        std::vector<std::string> candidates;
    };
    // Matching ignores case. Without shortening, a prefix that nothing begins with gives no
    // candidates. With it, characters drop off the end until something fits: "Tx" becomes "T", and
    // "Zebra" shrinks to the empty prefix, which fits the whole list.
    const Case cases[] = {
        {u"", false, {"Abs", "Average", "Remainder", "Replace", "Round", "RoundUp", "ToText", "Truncate", "Year"}},
        {u"ro", false, {"Round", "RoundUp"}},
        {u"ROUNDU", false, {"RoundUp"}},
        {u"re", false, {"Remainder", "Replace"}},
        {u"a", false, {"Abs", "Average"}},
        {u"y", false, {"Year"}},
        {u"t", false, {"ToText", "Truncate"}},
        {u"Rounded", false, {}},
        // Shortened until some fit: "Rounde", then "Round".
        {u"Rounded", true, {"Round", "RoundUp"}},
        {u"Tx", true, {"ToText", "Truncate"}},
        {u"Zebra", true, {"Abs", "Average", "Remainder", "Replace", "Round", "RoundUp", "ToText", "Truncate", "Year"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(CString(each.prefix).ToUtf8());
        EXPECT_EQ(wordsOf(list.findCandidates(each.prefix, each.shorten)), each.candidates);
    }
    // With no words even the empty prefix finds nothing, so shortening has to end there.
    EXPECT_TRUE(FormulaWordList().findCandidates(u"", true).empty());
}

TEST(FormulaWordList, TheTwentyOneDelimitersKeepTheTypedText)
{
    const std::u16string delimiters = u"+-*/\\^=:;]\"(){}|,<>~`";
    // Guards the literal above, where a slip in an escape would change the set unnoticed.
    ASSERT_EQ(delimiters.size(), 21u);
    // Covers ASCII from 1 to 127, so characters outside the set, the space among them, are checked
    // to be no delimiters.
    for (char16_t character = 1; character < 0x80; ++character) {
        SCOPED_TRACE(static_cast<int>(character));
        const bool delimiter = delimiters.find(character) != std::u16string::npos;
        EXPECT_EQ(FormulaWordList::IsWordDelimiter(character), delimiter);
        // The last character decides: "Rou" is replaced by the chosen word, while "Ro(" is kept.
        EXPECT_EQ(FormulaWordList::ReplacesTypedWord(CString(u"Ro") + CString(character, 1), false), !delimiter);
    }
    EXPECT_FALSE(FormulaWordList::IsWordDelimiter(u'['));
    EXPECT_FALSE(FormulaWordList::ReplacesTypedWord(u"", false));
    EXPECT_FALSE(FormulaWordList::ReplacesTypedWord(u"Ro", true));
}

TEST(FormulaWordList, TheEditorsTreesFillTheList)
{
    TestModule module;
    VOpItemSource operators(false, false);
    VFuncItemSource functions(false);
    ASSERT_EQ(operators.buildItems(), 0u);
    ASSERT_EQ(functions.buildItems(), 0u);
    FormulaWordList list;
    list.build(operators, functions);
    const std::vector<CString>& words = list.getWords();
    ASSERT_FALSE(words.empty());
    // Equal neighbours pass this check, so it proves the order but not that a word occurs once.
    EXPECT_TRUE(std::is_sorted(words.begin(), words.end(),
        [](const CString& left, const CString& right) { return left.CompareNoCase(right) < 0; }));
    EXPECT_EQ(wordsOf(list.findCandidates(u"totex", false)), (std::vector<std::string>{"ToText"}));
    // Other words may begin with Round too, so just the first candidate is compared; the shorter
    // word sorts before its extensions.
    const std::vector<std::string> round = wordsOf(list.findCandidates(u"ROUND", false));
    ASSERT_FALSE(round.empty());
    EXPECT_EQ(round.front(), "Round");
    // The "!" marks and quotes found in the trees' texts must not end up in a word.
    for (const CString& word : words) {
        EXPECT_EQ(word.Find(u'!'), -1) << word.ToUtf8();
        EXPECT_EQ(word.Find(u'"'), -1) << word.ToUtf8();
    }
}

} // namespace
