// The three languages of the code editor: their operator and delimiter
// sets, their tags, the four colour groups from the options and the
// read-only look, and the font and editor settings.
#include "widgets/editor/VEditLangConfig.h"

#include "platform/user/SystemColors.h"
#include "widgets/editor/CSEditLangManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The languages live in one shared manager and are built from one shared set of options, so every
// test starts from a fresh registration and leaves the options as it found them.
class EditLanguagesTest : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so no test looks up languages that
    // were not registered.
    void SetUp() override { ASSERT_TRUE(RegisterEditorLanguages(false)); }
    void TearDown() override
    {
        // The options go back first because registration reads them. In the other order the
        // languages would keep this test's colours and font for the tests after it.
        EditLangOptions() = saved;
        (void)RegisterEditorLanguages(false);
    }
    static const VEditLangConfig& language(const char16_t* name)
    {
        // The name must be registered, as the result of find is dereferenced unchecked. The cast
        // to a reference throws std::bad_cast on another configuration type. Tests that register
        // again also look the language up again.
        return dynamic_cast<const VEditLangConfig&>(*CSEditLangManager::instance().find(name));
    }

    // Copied while the fixture is constructed, before the test body can change an option.
    VEditLangOptions saved = EditLangOptions();
};

// Asks about every character code from 1 to 127, so a character too many in a set fails just as a
// missing one does. For example, % is an operator in the formula and SQL languages but only a
// delimiter in Basic.
TEST_F(EditLanguagesTest, EachLanguageHasItsOperatorsAndDelimiters)
{
    struct Case {
        const char16_t* name;
        std::u16string operators;
        std::u16string delimiters;
    };
    const std::u16string formulaDelimiters = u",.?|+-*/\\~!@#$%^&:;<>=()[]{}'\"";
    const Case cases[] = {
        {VEditLanguageFormula, u"+-*/\\%^$&:#<>=", formulaDelimiters},
        {VEditLanguageBasic, u"+-*/\\^&#<>=", formulaDelimiters},
        {VEditLanguageSQL, u"+-*/%", u"+-*/%(){}'`.,"},
    };
    // Guards the literal itself: a character lost among the escaped backslash and quote would
    // change the count.
    EXPECT_EQ(formulaDelimiters.size(), 30u);
    for (const Case& c : cases) {
        const VEditLangConfig& config = language(c.name);
        for (char16_t character = 1; character < 128; ++character) {
            EXPECT_EQ(config.isOperator(character), c.operators.find(character) != std::u16string::npos)
                << CString(c.name).ToUtf8() << " operator " << static_cast<int>(character);
            EXPECT_EQ(config.isDelimiter(character), c.delimiters.find(character) != std::u16string::npos)
                << CString(c.name).ToUtf8() << " delimiter " << static_cast<int>(character);
        }
        // Sets 2, 3 and 4 are each tried with one letter, which none of them may hold.
        for (int set = 2; set < 5; ++set)
            EXPECT_FALSE(config.inCharacterSet(set, u'a')) << "no keyword character sets";
    }
}

// Looks each start token up by its exact spelling, hence the three rows for rem. The apostrophe
// shows why the language matters: it opens a text in the formula language and SQL, but a comment
// in Basic.
TEST_F(EditLanguagesTest, TagsColourCommentsAndTextsAsEachSyntaxWrites)
{
    struct Case {
        const char16_t* name;
        std::u16string start;
        // Empty for no tag.
        std::u16string group;
        // Empty where the span has no closing token, as for the comments here.
        std::u16string end;
        // Compared with the tag's continuation. In Basic it is a space and an underscore, which
        // carry a comment on to the next line.
        std::u16string escape;
        short multiLine;
    };
    const Case cases[] = {
        {VEditLanguageFormula, u"//", u"Comment", u"", u"", 0},
        {VEditLanguageFormula, u"{", u"Text", u"}", u"", 0},
        {VEditLanguageFormula, u"'", u"Text", u"'", u"", 0},
        {VEditLanguageFormula, u"\"", u"Text", u"\"", u"", 0},
        {VEditLanguageBasic, u"rem", u"Comment", u"", u" _", 1},
        {VEditLanguageBasic, u"Rem", u"Comment", u"", u" _", 1},
        {VEditLanguageBasic, u"REM", u"Comment", u"", u" _", 1},
        {VEditLanguageBasic, u"'", u"Comment", u"", u" _", 1},
        {VEditLanguageBasic, u"{", u"Text", u"}", u"", 0},
        {VEditLanguageBasic, u"\"", u"Text", u"\"", u"", 0},
        {VEditLanguageBasic, u"//", u"", u"", u"", 0},
        {VEditLanguageSQL, u"'", u"Text", u"'", u"", 0},
        {VEditLanguageSQL, u"`", u"Text", u"`", u"", 0},
        {VEditLanguageSQL, u"--", u"", u"", u"", 0},
        {VEditLanguageSQL, u"\"", u"", u"", u"", 0},
    };
    for (const Case& c : cases) {
        const VEditLangConfig& config = language(c.name);
        const SECEditKeywordInfo* tag = config.span(c.start);
        const std::string what = CString(c.name).ToUtf8() + " " + CString(c.start.c_str()).ToUtf8();
        if (c.group.empty()) {
            EXPECT_EQ(tag, nullptr) << what;
            // The rows without a group expect a null tag, which the checks below would
            // dereference.
            continue;
        }
        ASSERT_NE(tag, nullptr) << what;
        // The tag holds only the index of its colour group, so the name is fetched through the
        // configuration and the test does not depend on the order of the groups.
        EXPECT_EQ(config.colorClass(tag->colorClass)->name, CString(c.group.c_str())) << what;
        EXPECT_EQ(tag->endToken, CString(c.end.c_str())) << what;
        EXPECT_EQ(tag->continuation, CString(c.escape.c_str())) << what;
        EXPECT_EQ(tag->flag, c.multiLine) << what;
    }
}

// Each option but the last gets a value of its own, so two fields mixed up in the registration
// would show.
TEST_F(EditLanguagesTest, TheColourGroupsFollowTheOptionsAndTheReadOnlyLook)
{
    VEditLangOptions& options = EditLangOptions();
    options.textColour = 0x101010;
    options.backColour = 0x202020;
    options.selectionTextColour = 0x303030;
    options.selectionBackColour = 0x404040;
    options.keywordColour = 0x505050;
    options.keywordBackColour = 0x606060;
    options.commentColour = 0x707070;
    // Set to the window colour so that the read-only look must turn it into exactly the button
    // face colour.
    options.commentBackColour = GetSysColor(COLOR_WINDOW);
    struct Case {
        bool windowsColours;
        bool readOnly;
        std::vector<std::pair<COLORREF, COLORREF>> groups;
    };
    // The read-only look flips these bits in a background. Window ^ (face ^ window) gives the face
    // colour. With a face of 0xC0C0C0 on a window of 0xFFFFFF the shift is 0x3F3F3F, and 0x202020
    // becomes 0x1F1F1F.
    const COLORREF shift = GetSysColor(COLOR_BTNFACE) ^ GetSysColor(COLOR_WINDOW);
    // Pairs are text colour, then background, in the order of the names below. Windows colours
    // replace only the text and selection groups, and the read-only shift leaves the selection
    // alone.
    const std::vector<Case> cases = {
        {false, false, {{0x101010, 0x202020}, {0x303030, 0x404040}, {0x505050, 0x606060},
                        {0x707070, GetSysColor(COLOR_WINDOW)}}},
        {true, false, {{GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)},
                       {GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)}, {0x505050, 0x606060},
                       {0x707070, GetSysColor(COLOR_WINDOW)}}},
        {true, true, {{GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE)},
                      {GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)}, {0x505050, 0x606060 ^ shift},
                      {0x707070, GetSysColor(COLOR_BTNFACE)}}},
        {false, true, {{0x101010, 0x202020 ^ shift}, {0x303030, 0x404040}, {0x505050, 0x606060 ^ shift},
                       {0x707070, GetSysColor(COLOR_BTNFACE)}}},
    };
    const std::vector<CString> names = {u"Text", u"Text Selection", u"Keyword", u"Comment"};
    for (const Case& c : cases) {
        options.useWindowsColour = c.windowsColours;
        // The options and the read-only flag take effect only through a registration, so each case
        // registers anew.
        ASSERT_TRUE(RegisterEditorLanguages(c.readOnly));
        for (const char16_t* name : {VEditLanguageFormula, VEditLanguageBasic, VEditLanguageSQL}) {
            const VEditLangConfig& config = language(name);
            EXPECT_EQ(config.isReadOnly(), c.readOnly);
            // Fatal on purpose, since the loop below dereferences four records.
            ASSERT_EQ(config.colorClassCount(), 4);
            for (int group = 0; group < 4; ++group) {
                const CSEditColorRecord* record = config.colorClass(group);
                EXPECT_EQ(record->name, names[static_cast<size_t>(group)]);
                EXPECT_EQ(record->textColour, c.groups[static_cast<size_t>(group)].first)
                    << CString(name).ToUtf8() << " " << group << " windows " << c.windowsColours << " read-only "
                    << c.readOnly;
                EXPECT_EQ(record->backColour, c.groups[static_cast<size_t>(group)].second)
                    << CString(name).ToUtf8() << " " << group << " windows " << c.windowsColours << " read-only "
                    << c.readOnly;
            }
        }
    }
}

// Twentieths of a point are rounded to the nearest whole point, halves up: 209 is 10.45 and gives
// 10, 210 is 10.5 and gives 11, 189 is 9.45 and gives 9.
TEST_F(EditLanguagesTest, TheFontIsInWholePointsAndTheEditorSettingsAreFixed)
{
    VEditLangOptions& options = EditLangOptions();
    options.faceName = u"Liberation Sans";
    options.tabSize = 3;
    for (const auto& [twentieths, points] : std::vector<std::pair<int, WORD>>{{200, 10}, {209, 10}, {210, 11},
                                                                               {189, 9}, {240, 12}}) {
        options.fontSizeTwips = twentieths;
        ASSERT_TRUE(RegisterEditorLanguages(false));
        for (const char16_t* name : {VEditLanguageFormula, VEditLanguageBasic, VEditLanguageSQL}) {
            const VEditLangConfig& config = language(name);
            EXPECT_EQ(config.fontSize(), points) << twentieths;
            EXPECT_EQ(config.fontFace(), CString(u"Liberation Sans"));
            EXPECT_EQ(config.tabSize(), 3);
            // Options 1 to 5 have no counterpart among the options set above, and must read the
            // same at every font size and in all three languages.
            EXPECT_EQ(config.option(1), 0) << "auto-indent";
            EXPECT_EQ(config.option(2), 0) << "whitespace shown";
            EXPECT_EQ(config.option(3), 0) << "virtual whitespace";
            EXPECT_EQ(config.option(4), 1) << "tabs replaced by spaces";
            EXPECT_EQ(config.option(5), 0) << "case matched";
            // The named getter has to agree with option 5.
            EXPECT_FALSE(config.isMatchCase());
        }
    }
}

} // namespace
