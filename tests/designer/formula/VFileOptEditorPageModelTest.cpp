// The Editors options page's model: the defaults it starts with; Reset All
// back to the default comment and keyword colours, tab size, size and the
// face "Courier" (exactly, else the face the fonts draw it with when the
// list has it, else the list's first face) while the text and selection
// colours stay; the font sizes from 1 to 1638 points; the tab sizes; the
// colours each element shows with and without the system colours; the
// values written to and read from the "Formula Workshop" options.
#include "designer/formula/VFileOptEditorPageModel.h"

#include "automation/shared/FormulaEditorOptions.h"
#include "platform/user/SystemColors.h"
#include "widgets/fonts/FakeFontProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

FakeFontProvider providerWith(const std::vector<std::u16string>& faces,
    const std::vector<std::pair<std::u16string, std::u16string>>& substitutes = {})
{
    FakeFontProvider provider;
    for (const std::u16string& face : faces)
        provider.addFace(FakeFontProvider::trueTypeFace(face, {{u"Regular", FW_NORMAL, 0}}));
    for (const auto& [missing, actual] : substitutes)
        provider.addSubstitute(missing, actual);
    return provider;
}

} // namespace

TEST(VFileOptEditorPageModelTest, ThePageStartsWithTheDefaults)
{
    // Nothing is loaded here, so these are the values the constructor alone gives.
    const VFileOptEditorPageModel model;
    // A COLORREF keeps red in its lowest byte and blue in its third, so 0x008000 is a middle green
    // and the keyword's 0xFF0000 is blue, not red.
    EXPECT_EQ(model.commentColour, 0x008000u);
    EXPECT_EQ(model.commentBackground, 0xFFFFFFu);
    EXPECT_EQ(model.keywordColour, 0xFF0000u);
    EXPECT_EQ(model.keywordBackground, 0xFFFFFFu);
    // The text and selection defaults are compared with GetSysColor instead of fixed numbers,
    // because they depend on the system the test runs on.
    EXPECT_EQ(model.textColour, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(model.backgroundColour, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(model.selectionColour, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(model.selectionBackground, GetSysColor(COLOR_HIGHLIGHT));
    // The model names no face of its own; one comes from loading the options or from resetAll,
    // which needs a provider to choose it.
    EXPECT_TRUE(model.fontName.IsEmpty());
    // Sizes are held in twentieths of a point: 200 / 20 gives the 10 points samplePoints() answers
    // below.
    EXPECT_EQ(model.fontSize, 200);
    EXPECT_EQ(model.tabSize, 4);
    EXPECT_EQ(model.element, VFileOptEditorPageModel::TextElement);
    EXPECT_EQ(model.useWindowsColour, 1);
    EXPECT_EQ(model.samplePoints(), 10);
}

TEST(VFileOptEditorPageModelTest, ResetAllTakesCourierOrWhatStandsInForIt)
{
    // The rows walk down the order of choice. Courier in the list wins although a substitute is
    // named for it; without it the substitute is taken if listed; a substitute that is not listed
    // (DejaVu Sans Mono) counts for nothing, and the first face, Arial, is taken as it is with no
    // substitute at all.
    const struct {
        std::vector<std::u16string> faces;
        std::vector<std::pair<std::u16string, std::u16string>> substitutes;
        const char16_t* face;
    } cases[] = {
        {{u"Arial", u"Courier", u"Liberation Mono"}, {{u"Courier", u"Liberation Mono"}}, u"Courier"},
        {{u"Arial", u"Liberation Mono"}, {{u"Courier", u"Liberation Mono"}}, u"Liberation Mono"},
        {{u"Arial", u"Liberation Mono"}, {{u"Courier", u"DejaVu Sans Mono"}}, u"Arial"},
        {{u"Arial", u"Liberation Mono"}, {}, u"Arial"},
    };
    for (const auto& c : cases) {
        FakeFontProvider provider = providerWith(c.faces, c.substitutes);
        VFileOptEditorPageModel model;
        // Each value set here differs from its default, so a field that resetAll skips keeps its
        // odd number and shows up below. The 5 and 6 are there to survive.
        model.commentColour = 1;
        model.commentBackground = 2;
        model.keywordColour = 3;
        model.keywordBackground = 4;
        model.textColour = 5;
        model.selectionBackground = 6;
        model.useWindowsColour = 0;
        model.tabSize = 9;
        model.fontSize = 480;
        model.fontName = u"Arial";
        // The element is assigned directly, without changeElement, so the shown colours are not
        // brought up to date here. The last check of the loop therefore depends on resetAll
        // refreshing them itself.
        model.element = VFileOptEditorPageModel::KeywordElement;
        // The reset takes both the provider, which knows the substitutes, and the face list, which
        // decides whether a name may be chosen.
        model.resetAll(provider, VFileOptEditorPageModel::listFaces(provider));
        EXPECT_EQ(model.fontName, CString(c.face));
        EXPECT_EQ(model.commentColour, 0x008000u);
        EXPECT_EQ(model.commentBackground, 0xFFFFFFu);
        EXPECT_EQ(model.keywordColour, 0xFF0000u);
        EXPECT_EQ(model.keywordBackground, 0xFFFFFFu);
        EXPECT_EQ(model.useWindowsColour, 1);
        EXPECT_EQ(model.tabSize, 4);
        EXPECT_EQ(model.fontSize, 200);
        EXPECT_EQ(model.textColour, 5u) << "the text colours are not reset";
        EXPECT_EQ(model.selectionBackground, 6u);
        EXPECT_EQ(model.element, VFileOptEditorPageModel::KeywordElement) << "the element stays";
        EXPECT_EQ(model.shownForeground, 0xFF0000u) << "the pickers show the reset keyword colours";
    }
}

TEST(VFileOptEditorPageModelTest, FontSizesRunFromOneTo1638Points)
{
    // The bounds in twentieths: 32760 / 20 = 1638 points and 20 / 20 = 1 point are the last sizes
    // accepted, while 32780 (1639 points) and 19 (just under one) are answered with the range
    // message. A size of -1 gets its own answer, -1, and not the message.
    const struct {
        int32_t twentieths;
        uint32_t answer;
        int32_t kept;
    } cases[] = {
        {32760, 0, 32760},
        {20, 0, 20},
        {32780, VFileOptEditorPageModel::SizeRangeMessage, 200},
        {19, VFileOptEditorPageModel::SizeRangeMessage, 200},
        {-1, static_cast<uint32_t>(-1), 200},
    };
    for (const auto& c : cases) {
        // A fresh model for each row makes 200 in the last column mean that the refused size left
        // the default untouched.
        VFileOptEditorPageModel model;
        EXPECT_EQ(model.setFontSize(c.twentieths), c.answer) << c.twentieths;
        EXPECT_EQ(model.fontSize, c.kept) << c.twentieths;
    }
    // Both ends belong to the range: 1 and 100 pass, 0 and 101 do not.
    const std::vector<std::pair<int32_t, bool>> tabSizes = {{0, false}, {1, true}, {100, true}, {101, false}};
    for (const auto& [size, valid] : tabSizes)
        EXPECT_EQ(VFileOptEditorPageModel::isValidTabSize(size), valid) << size;
}

TEST(VFileOptEditorPageModelTest, EachElementShowsItsColoursAndTheSystemsWhenAsked)
{
    // Only Text and Selection follow the system colours. For them the switch turns the pickers off
    // and the check box stays usable; Keyword and Comment show their own colours even with the
    // switch on, and their check box is disabled.
    const struct {
        int32_t element;
        int32_t useWindows;
        COLORREF foreground;
        COLORREF background;
        bool pickers;
        bool checkBox;
    } cases[] = {
        {VFileOptEditorPageModel::TextElement, 1, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW), false,
            true},
        {VFileOptEditorPageModel::SelectionElement, 1, GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT),
            false, true},
        {VFileOptEditorPageModel::TextElement, 0, 0x111111, 0x222222, true, true},
        {VFileOptEditorPageModel::SelectionElement, 0, 0x333333, 0x444444, true, true},
        {VFileOptEditorPageModel::KeywordElement, 1, 0x555555, 0x666666, true, false},
        {VFileOptEditorPageModel::CommentElement, 1, 0x777777, 0x888888, true, false},
        // No selection counts as Comment.
        {-1, 0, 0x777777, 0x888888, true, false},
    };
    for (const auto& c : cases) {
        VFileOptEditorPageModel model;
        // Eight different colours, so that a foreground taken for a background, or one element's
        // colour for another's, cannot pass.
        model.textColour = 0x111111;
        model.backgroundColour = 0x222222;
        model.selectionColour = 0x333333;
        model.selectionBackground = 0x444444;
        model.keywordColour = 0x555555;
        model.keywordBackground = 0x666666;
        model.commentColour = 0x777777;
        model.commentBackground = 0x888888;
        model.useWindowsColour = c.useWindows;
        // The colours and the switch have to be set first: changeElement works out the shown pair
        // from them.
        model.changeElement(c.element);
        EXPECT_EQ(model.shownForeground, c.foreground) << c.element;
        EXPECT_EQ(model.shownBackground, c.background) << c.element;
        EXPECT_EQ(model.pickersEnabled(), c.pickers) << c.element;
        EXPECT_EQ(model.checkBoxEnabled(), c.checkBox) << c.element;
        // True picks the foreground and false the background. In the rows with the system colours
        // on, the pick still lands in the element's own colour, although the pickers would be
        // disabled on the page.
        model.pickColour(true, 0xABCDEF);
        model.pickColour(false, 0x123456);
        EXPECT_EQ(model.shownForeground, 0xABCDEFu);
        // Turning the switch off makes the model show the element's own pair again. The picked
        // colours would be lost here if pickColour had changed only what is shown.
        model.setUseWindowsColour(false);
        EXPECT_EQ(model.shownForeground, 0xABCDEFu) << "the picked colour is the element's own";
        EXPECT_EQ(model.shownBackground, 0x123456u);
    }
}

TEST(VFileOptEditorPageModelTest, TheValuesGoToTheOptionsAndComeBack)
{
    FormulaEditorOptions& options = *FormulaEditorOptions::getInstance();
    // The process's group: what the test writes is put back afterwards.
    VFileOptEditorPageModel kept;
    kept.loadFromOptions(&options);
    VFileOptEditorPageModel model;
    // The numbers 1 to 8 are no real colours; each one marks its field, so two fields exchanged on
    // the way show up in the list compared below.
    model.textColour = 1;
    model.backgroundColour = 2;
    model.commentColour = 3;
    model.commentBackground = 4;
    model.keywordColour = 5;
    model.keywordBackground = 6;
    model.selectionColour = 7;
    model.selectionBackground = 8;
    model.fontName = u"Liberation Mono";
    model.fontSize = 240;
    model.tabSize = 8;
    model.useWindowsColour = 0;
    model.storeToOptions(&options);
    // The options are looked at directly as well, since a store and a load that mixed up the same
    // two fields would still agree with each other.
    EXPECT_EQ(options.keyword, 5);
    EXPECT_EQ(options.font, CString(u"Liberation Mono"));
    EXPECT_EQ(options.tabSize, 8);
    EXPECT_EQ(options.useWindowsColor, 0);
    // A new model starts with size 200, tab size 4, the switch on and no face name, so the values
    // checked below can only have come from the options.
    VFileOptEditorPageModel read;
    read.loadFromOptions(&options);
    const std::vector<COLORREF> colours = {read.textColour, read.backgroundColour, read.commentColour,
        read.commentBackground, read.keywordColour, read.keywordBackground, read.selectionColour,
        read.selectionBackground};
    EXPECT_EQ(colours, (std::vector<COLORREF>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(read.fontName, CString(u"Liberation Mono"));
    EXPECT_EQ(read.fontSize, 240);
    EXPECT_EQ(read.tabSize, 8);
    EXPECT_EQ(read.useWindowsColour, 0);
    // The checks above are EXPECTs, which carry on after a failure, so this line is reached and
    // later tests find the options as they were.
    kept.storeToOptions(&options);
}
