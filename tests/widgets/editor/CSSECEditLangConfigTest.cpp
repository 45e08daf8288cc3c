/*
 * Checks how a language configuration stores what it is given: colour classes, keywords, comment
 * and quote spans, character sets, font and options. Most tests work on a configuration of their
 * own with three classes, added in a fixed order because a class's index follows from it. They
 * fill it through the add and set methods and read it back through the lookups. The last test
 * instead looks at the shared CSEditLangManager after the built-in languages have been registered.
 */
#include "widgets/editor/CSSECEditLangConfig.h"

#include "widgets/editor/CSEditLangManager.h"
#include "widgets/editor/VEditLangConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CSSECEditLangConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order gives the indices that tests rely on: Text is 0, Keyword 1 and Comment 2.
        ASSERT_TRUE(config.addColorClass(u"Text", nullptr, 0, 0x000000, 0, 0xFFFFFF, 0));
        ASSERT_TRUE(config.addColorClass(u"Keyword", nullptr, 0, 0xFF0000, 0, 0xFFFFFF, 0));
        ASSERT_TRUE(config.addColorClass(u"Comment", nullptr, 0, 0x008000, 0, 0xFFFFFF, 0));
    }
    // Lists the words in the order of the keyword map, which is sorted and not the order of entry;
    // the expected lists are written to match, "Else" before "If".
    std::vector<std::u16string> keywordList() const
    {
        std::vector<std::u16string> words;
        for (const auto& [word, index] : config.keywords())
            words.push_back(word);
        return words;
    }
    CSSECEditLangConfig config;
};

TEST_F(CSSECEditLangConfigTest, ExcludedWordsAreLeftOutComparedExactly)
{
    struct Case {
        const char16_t* keywords;
        const char16_t* excluded;
        std::vector<std::u16string> entered;
    };
    // Both lists are split at runs of spaces and tabs, and blanks at either end yield no empty
    // word. Exclusion respects case, so "if" does not keep "If" out, and a null list excludes
    // nothing.
    const Case cases[] = {
        {u"If  Then\tElse", u"Then", {u"Else", u"If"}},
        {u"If  Then\tElse", u"if", {u"Else", u"If", u"Then"}},
        {u" \tIf\t ", nullptr, {u"If"}},
        {u"If Then", u"  Then   If ", {}},
    };
    for (const Case& c : cases) {
        // The same configuration serves all rows, so the words of the row before have to go first.
        ASSERT_TRUE(config.clearKeywords());
        EXPECT_TRUE(config.addKeywords(u"Keyword", c.keywords, c.excluded));
        EXPECT_EQ(keywordList(), c.entered) << CString(c.keywords).ToUtf8();
        for (const std::u16string& word : c.entered)
            EXPECT_EQ(config.keywords().at(word), config.colorClassIndex(u"Keyword"));
    }
}

TEST_F(CSSECEditLangConfigTest, AKeywordLongerThanTheFixedBufferIsEnteredWhole)
{
    // At 301 characters the word must be neither cut nor split, and the words on either side of it
    // must still be entered.
    const std::u16string longWord(301, u'k');
    EXPECT_TRUE(config.addKeywords(u"Keyword", (u"short " + longWord + u" tail").c_str(), nullptr));
    EXPECT_EQ(keywordList(), (std::vector<std::u16string>{longWord, u"short", u"tail"}));
    EXPECT_EQ(config.keywordClass(longWord), config.colorClassIndex(u"Keyword"));
}

TEST_F(CSSECEditLangConfigTest, KeywordsOfAnUnknownClassChangeNothing)
{
    ASSERT_TRUE(config.addKeywords(u"Keyword", u"If", nullptr));
    // No class called "Operator" was added, so the call fails and "Then" is not entered.
    EXPECT_FALSE(config.addKeywords(u"Operator", u"Then", nullptr));
    EXPECT_EQ(keywordList(), std::vector<std::u16string>{u"If"});
    // The lookup of the text's words ignores case; clearing drops it too.
    EXPECT_EQ(config.keywordClass(u"IF"), 1);
    EXPECT_TRUE(config.clearKeywords());
    // After clearing, -1 means that the word is unknown. The classes themselves are kept, so the
    // count is still 3.
    EXPECT_EQ(config.keywordClass(u"If"), -1);
    EXPECT_EQ(config.colorClassCount(), 3);
}

TEST_F(CSSECEditLangConfigTest, ReAddingAClassKeepsItsIndexAndTakesTheNewRecord)
{
    const int index = config.colorClassIndex(u"Text");
    // The first argument is the key and the second the name in the record. The class is still
    // found as "Text" afterwards, although its record now says "Plain text".
    EXPECT_TRUE(config.addColorClass(u"Text", u"Plain text", 1, 0x123456, 2, 0x654321, 3));
    EXPECT_EQ(config.colorClassIndex(u"Text"), index);
    EXPECT_EQ(config.colorClassCount(), 3);
    const CSEditColorRecord* record = config.colorClass(index);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, u"Plain text");
    EXPECT_EQ(record->textColour, 0x123456u);
    EXPECT_EQ(record->backColour, 0x654321u);
    // The third argument and the last one are kept as given, in the first and third places of
    // passThrough.
    EXPECT_EQ(record->passThrough[0], 1);
    EXPECT_EQ(record->passThrough[2], 3);
    EXPECT_EQ(record->reserved, 0);
    // The indices run from 0 to 2, so 3 is the first that has no record.
    EXPECT_EQ(config.colorClass(3), nullptr);
}

TEST_F(CSSECEditLangConfigTest, AStartTokensPrefixesAreKeysWithoutRecords)
{
    EXPECT_TRUE(config.addDelimiter(u"Comment", u"rem", nullptr, u" _", 1));
    // Each beginning of "rem" is a key, but only the full token has a record. hasSpanKey therefore
    // answers whether the characters so far can still grow into a token, and span whether they are
    // one.
    EXPECT_TRUE(config.hasSpanKey(u"r"));
    EXPECT_TRUE(config.hasSpanKey(u"re"));
    EXPECT_EQ(config.span(u"r"), nullptr);
    EXPECT_EQ(config.span(u"re"), nullptr);
    const SECEditKeywordInfo* first = config.span(u"rem");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->colorClass, config.colorClassIndex(u"Comment"));
    // A missing end token is stored as an empty string, and so is the missing continuation further
    // down.
    EXPECT_EQ(first->endToken, u"");
    EXPECT_EQ(first->continuation, u" _");
    EXPECT_EQ(first->flag, 1);
    // Unlike addKeywords, an unknown class is not refused here: the span gets index 0. Adding the
    // same start token again replaces the whole record, so the earlier " _" is gone as well.
    EXPECT_TRUE(config.addDelimiter(u"Missing", u"rem", u"end", nullptr, 0));
    const SECEditKeywordInfo* second = config.span(u"rem");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->colorClass, 0);
    EXPECT_EQ(second->endToken, u"end");
    EXPECT_EQ(second->continuation, u"");
    EXPECT_FALSE(config.hasSpanKey(u"x"));
}

TEST_F(CSSECEditLangConfigTest, FontOptionsAndCharacterSetsAreStored)
{
    EXPECT_TRUE(config.setFont(u"Liberation Mono", 11, 0, 0));
    // The options are numbered from 0 with the tab size as the first, so option(4) is the fifth
    // argument, 1.
    EXPECT_TRUE(config.setOptions(8, 0, 0, 0, 1, 0));
    // The sets are numbered in argument order: operators are set 0 and delimiters set 1. "#" is in
    // set 3, while set 2 was given as null and contains no character.
    EXPECT_TRUE(config.setCharacterSets(u"+-", u" ;", nullptr, u"#", nullptr));
    EXPECT_EQ(config.fontFace(), u"Liberation Mono");
    EXPECT_EQ(config.fontSize(), 11);
    EXPECT_EQ(config.tabSize(), 8);
    EXPECT_EQ(config.option(4), 1);
    EXPECT_TRUE(config.isOperator(u'-'));
    EXPECT_FALSE(config.isOperator(u';'));
    EXPECT_TRUE(config.isDelimiter(u';'));
    EXPECT_TRUE(config.inCharacterSet(3, u'#'));
    EXPECT_FALSE(config.inCharacterSet(2, u'#'));
}

TEST(VEditLangConfigTest, TheLanguagesAreRegisteredWithTheirClassesAndKeywords)
{
    (void)RegisterEditorLanguages(false);
    for (const char16_t* name : {VEditLanguageFormula, VEditLanguageBasic, VEditLanguageSQL}) {
        const CSSECEditLangConfig* config = CSEditLangManager::instance().find(name);
        ASSERT_NE(config, nullptr) << CString(name).ToUtf8();
        // Only the presence of the classes is required, not their positions, so any index from 0
        // up will do.
        for (const char16_t* kind : {u"Text", u"Text Selection", u"Keyword", u"Comment"})
            EXPECT_GE(config->colorClassIndex(kind), 0);
        EXPECT_FALSE(config->keywords().empty());
    }
    const CSSECEditLangConfig* formula = CSEditLangManager::instance().find(VEditLanguageFormula);
    const CSSECEditLangConfig* basic = CSEditLangManager::instance().find(VEditLanguageBasic);
    EXPECT_GE(formula->keywordClass(u"ToText"), 0);
    EXPECT_GE(formula->keywordClass(u"mod"), 0);
    // Each language has its own word list: "dim" is a keyword in Basic but not in the formula
    // language. The lower-case "loop" and "mod" are found because this lookup ignores case.
    EXPECT_EQ(formula->keywordClass(u"dim"), -1);
    EXPECT_EQ(formula->keywordClass(u"function"), -1);
    EXPECT_GE(basic->keywordClass(u"Dim"), 0);
    EXPECT_GE(basic->keywordClass(u"loop"), 0);
    ASSERT_NE(basic->span(u"rem"), nullptr);
    EXPECT_EQ(basic->span(u"rem")->continuation, u" _");
    // A name that was never registered gives a null pointer, so callers have to test the result of
    // find before using it.
    EXPECT_EQ(CSEditLangManager::instance().find(u"Pascal"), nullptr);
}

} // namespace
