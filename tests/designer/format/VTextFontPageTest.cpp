// The Font page in a sheet, typed into and clicked as a person would: the
// size and spacing checks, mixed faces and effects, and what comes back.
#include "designer/format/VSubreportTextFontPage.h"
#include "designer/format/VTextFontPage.h"

#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "widgets/fonts/FakeFontProvider.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <map>

namespace {

using namespace formatdialogtest;

// The page with what its controls showed when the sheet's OK reached it.
template <typename Page>
class FontPageWatched : public Page {
public:
    // Keyed by control id and overwritten at each OnKillActive, so after a refused OK followed by
    // an accepted one the last reading stands.
    std::map<int, std::u16string> texts;
    std::map<int, bool> visible;

    // The controls are read before the page's own handler runs, so the maps hold what stood on the
    // page even when that handler refuses the OK. The tests look at the maps after the sheet has
    // ended, when there are no controls left to ask.
    BOOL OnKillActive() override
    {
        for (int id : {VTextFontPage::FaceId, VTextFontPage::SizeId, VTextFontPage::SpacingId}) {
            char16_t buffer[64] = {};
            GetDlgItemTextW(this->m_hWnd, id, buffer, 64);
            texts[id] = buffer;
        }
        // GetDlgItem gives null for an id the page does not have, and IsWindowVisible then gives
        // FALSE, so a missing control is recorded just like a hidden one.
        for (int id : {VTextFontPage::SpacingId, VTextFontPage::SpacingGroupId, 16715, 16711})
            visible[id] = ::IsWindowVisible(::GetDlgItem(this->m_hWnd, id)) != FALSE;
        return Page::OnKillActive();
    }
};

// The mask alone says which properties are known. The values are filled in whatever the mask is,
// so a test that takes a bit out also shows that the page goes by the mask and not by the value
// left behind.
CSFontDescription fontPageDescription(uint32_t mask)
{
    CSFontDescription description;
    description.mask = mask;
    description.faceName = u"Liberation Sans";
    // Sizes are in twips, twenty to the point, so 200 is 10 points.
    description.size = 200;
    description.weight = 400;
    return description;
}

class VTextFontPageTest : public ::testing::Test {
protected:
    VTextFontPageTest()
    {
        const std::vector<FontStyleEntry> styles = {{u"Regular", FW_NORMAL, 0}, {u"Bold", FW_BOLD, 0}};
        provider.addFace(FakeFontProvider::trueTypeFace(u"Liberation Sans", styles));
        provider.addFace(FakeFontProvider::trueTypeFace(u"Liberation Serif", styles));
    }
    // The page belongs to the caller and outlives the sheet made here, which is how results can be
    // read from it after the run. The font provider and the data go in before the sheet runs,
    // because the page fills its controls from them when it opens.
    template <typename Page>
    INT_PTR runPage(Page& page, const std::string& steps, const CSFontDescription& description,
        int32_t spacing = 0)
    {
        page.setFontProvider(&provider);
        page.setFontDataNoFormulas(nullptr, nullptr, nullptr, nullptr, 0, description, spacing);
        CSPropertySheet sheet(17006u);
        sheet.AddPage(&page);
        return RunFormatDialog(sheet, steps);
    }
    // Reads the page after its sheet has closed. The spacing comes back through the reference and
    // replaces what the caller had there; the colour is read only because the call asks for it,
    // and is dropped.
    static CSFontDescription resultOf(const VTextFontPage& page, int32_t& spacing)
    {
        uint32_t colour = 0;
        CSFontDescription description;
        page.getFontDataNoFormulas(colour, description, spacing);
        return description;
    }

    FormatDialogResources resources;
    // The typed "500.5" and the expected "1.5" need a locale with a decimal point, and the
    // messages are compared in English.
    FormatDialogLocale locale{"en_US.UTF-8"};
    FakeFontProvider provider;
};

TEST_F(VTextFontPageTest, SizesAreCheckedAsThePageIsLeft)
{
    // A null message marks a size that is accepted. At the limit 1638 × 20 = 32760 twips, which
    // still fits a signed 16-bit number, while 1639 × 20 = 32780 would not. For the refused sizes
    // the twips are not looked at.
    const struct {
        const char* typed;
        const char16_t* message;
        int32_t twips;
    } cases[] = {
        {"1638", nullptr, 32760},
        {"1639", u"The number must be between 1 and 1638.", 0},
        {"abc", u"This is not a valid number.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages gather across runs, so without this the check that nothing was shown could fail
        // on a message from an earlier one.
        GetHeadlessMessageSink().clear();
        FontPageWatched<VTextFontPage> page;
        // Button 1 is OK and 2 is Cancel. A good size closes the sheet at OK with IDOK; a refused
        // one leaves it open, and the Cancel is then needed for the run to end.
        const std::string steps = ReplaceEditText(VTextFontPage::SizeId, c.typed) + "click 1\nclick 2\n";
        const INT_PTR result = runPage(page, steps, fontPageDescription(CSFontDescription::AllProperties));
        const std::vector<std::u16string> shown = ShownMessageTexts();
        if (!c.message) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(shown.empty());
            int32_t spacing = 0;
            EXPECT_EQ(resultOf(page, spacing).size, c.twips);
            continue;
        }
        EXPECT_EQ(result, IDCANCEL) << "the page stays until Cancel";
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.message);
    }
}

TEST_F(VTextFontPageTest, SpacingIsShownInPointsAndChecked)
{
    FontPageWatched<VTextFontPage> kept;
    // 30 twips / 20 = 1.5 points in the box, and the same 30 must come back when nothing is typed.
    ASSERT_EQ(runPage(kept, "click 1\n", fontPageDescription(CSFontDescription::AllProperties), 30), IDOK);
    EXPECT_EQ(kept.texts[VTextFontPage::SpacingId], u"1.5");
    int32_t spacing = 0;
    resultOf(kept, spacing);
    EXPECT_EQ(spacing, 30);

    FontPageWatched<VTextFontPage> widest;
    // The upper limit itself is allowed: 500 points × 20 = 10000 twips. The next run goes half a
    // point over and is refused.
    ASSERT_EQ(runPage(widest, ReplaceEditText(VTextFontPage::SpacingId, "500") + "click 1\n",
                      fontPageDescription(CSFontDescription::AllProperties)),
              IDOK);
    resultOf(widest, spacing);
    EXPECT_EQ(spacing, 10000);

    FontPageWatched<VTextFontPage> tooWide;
    EXPECT_EQ(runPage(tooWide, ReplaceEditText(VTextFontPage::SpacingId, "500.5") + "click 1\nclick 2\n",
                      fontPageDescription(CSFontDescription::AllProperties)),
              IDCANCEL);
    ASSERT_FALSE(ShownMessageTexts().empty());
    EXPECT_EQ(ShownMessageTexts().back(), u"Enter a number between 0 and 500.");

    FontPageWatched<VTextFontPage> empty;
    // With no text to type, it is the Delete key that empties the box. The page starts from 40
    // twips, so the result below cannot be a spacing that was missing from the beginning.
    ASSERT_EQ(runPage(empty, ReplaceEditText(VTextFontPage::SpacingId, "") + "key Delete\nclick 1\n",
                      fontPageDescription(CSFontDescription::AllProperties), 40),
              IDOK);
    resultOf(empty, spacing);
    // The lowest 32-bit value stands for no spacing given. It lies outside the 0 to 10000 twips
    // that can be typed, so an empty box is not mistaken for a spacing of zero.
    EXPECT_EQ(spacing, static_cast<int32_t>(0x80000000));
}

TEST_F(VTextFontPageTest, DifferentFacesOpenEmptyAndAChosenFaceIsKnown)
{
    const uint32_t noFace = CSFontDescription::AllProperties & ~CSFontDescription::Face;
    FontPageWatched<VTextFontPage> mixed;
    ASSERT_EQ(runPage(mixed, "click 1\n", fontPageDescription(noFace)), IDOK);
    // The description still carries "Liberation Sans" as its face name; the box is empty because
    // the Face bit is out of the mask.
    EXPECT_EQ(mixed.texts[VTextFontPage::FaceId], u"");
    int32_t spacing = 0;
    EXPECT_FALSE(resultOf(mixed, spacing).has(CSFontDescription::Face));

    FontPageWatched<VTextFontPage> chosen;
    // The name picked has to be one of the faces given to the provider in the fixture's
    // constructor.
    ASSERT_EQ(runPage(chosen, "pick 16878 Liberation Serif\nclick 1\n", fontPageDescription(noFace)), IDOK);
    const CSFontDescription result = resultOf(chosen, spacing);
    EXPECT_TRUE(result.has(CSFontDescription::Face));
    EXPECT_EQ(result.faceName, CString(u"Liberation Serif"));
}

TEST_F(VTextFontPageTest, AnIndeterminateUnderlineCyclesCheckedClearAndIndeterminate)
{
    const uint32_t noUnderline = CSFontDescription::AllProperties & ~CSFontDescription::Underline;
    // The box starts indeterminate, so the first click checks it, the second clears it and the
    // third brings it back to indeterminate. The fourth must equal the first, which shows the
    // cycle has three states. In the unknown state the underline effect bit is expected to be
    // clear as well.
    const struct {
        int clicks;
        bool known;
        bool underlined;
    } cases[] = {{1, true, true}, {2, true, false}, {3, false, false}, {4, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks);
        std::string steps;
        for (int i = 0; i < c.clicks; ++i)
            steps += "click 4133\n";
        FontPageWatched<VTextFontPage> page;
        ASSERT_EQ(runPage(page, steps + "click 1\n", fontPageDescription(noUnderline)), IDOK);
        int32_t spacing = 0;
        const CSFontDescription result = resultOf(page, spacing);
        EXPECT_EQ(result.has(CSFontDescription::Underline), c.known);
        EXPECT_EQ((result.effects & CSFontDescription::EffectUnderline) != 0, c.underlined);
    }
}

TEST_F(VTextFontPageTest, TheSubreportPageHidesTheSpacingAndShowsOnlyTheColourFormula)
{
    FontPageWatched<VSubreportTextFontPage> page;
    // This page takes its data through its own setter, so runPage, which calls
    // setFontDataNoFormulas, cannot be used and its steps are repeated here.
    page.setFontProvider(&provider);
    page.setSubreportFontData(nullptr, nullptr, nullptr, nullptr, 0, true,
                              fontPageDescription(CSFontDescription::AllProperties));
    // The only step run is the OK, so the touched state checked below does not come from a click
    // on the page.
    page.setUnderlineTouched(true);
    CSPropertySheet sheet(17006u);
    sheet.AddPage(&page);
    ASSERT_EQ(RunFormatDialog(sheet, "click 1\n"), IDOK);
    // Indexing the map gives false for an id it never saw. That is no risk here, because
    // OnKillActive records these ids before the sheet closes with IDOK.
    EXPECT_FALSE(page.visible[VTextFontPage::SpacingId]);
    EXPECT_FALSE(page.visible[VTextFontPage::SpacingGroupId]);
    EXPECT_FALSE(page.visible[16711]) << "the face formula";
    EXPECT_TRUE(page.isTouched());
    int32_t spacing = 0;
    const CSFontDescription result = resultOf(page, spacing);
    // With its spacing box hidden the page reports the same value as for an emptied box, not zero.
    EXPECT_EQ(spacing, static_cast<int32_t>(0x80000000));
    EXPECT_TRUE(result.effects & CSFontDescription::EffectUnderline);
}

TEST_F(VTextFontPageTest, TheFieldSheetsValuesGoInAndComeBack)
{
    FontPageWatched<VTextFontPage> page;
    page.setFontProvider(&provider);
    // The values go in and are read back through the interface, while the sheet is given the same
    // object as a page.
    FieldFontPageAccess& access = page;
    FieldFontValues values;
    values.font = fontPageDescription(CSFontDescription::AllProperties);
    values.colour = 0x00FF00;
    values.characterSpacing = 30;
    access.setFieldFontValues(nullptr, nullptr, values);
    CSPropertySheet sheet(17006u);
    sheet.AddPage(&page);
    ASSERT_EQ(RunFormatDialog(sheet, ReplaceEditText(VTextFontPage::SizeId, "12") + "click 1\n"), IDOK);
    const FieldFontValues read = access.readFieldFontValues();
    // 12 points × 20 = 240 twips. Only the size was typed, so the face, the colour and the spacing
    // of 30 must return as they went in.
    EXPECT_EQ(read.font.size, 240);
    EXPECT_EQ(read.font.faceName, CString(u"Liberation Sans"));
    EXPECT_EQ(read.colour, 0x00FF00u);
    EXPECT_EQ(read.characterSpacing, 30);
}

} // namespace
