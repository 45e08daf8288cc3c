// The Paragraph page in a sheet, typed into and clicked as a person would:
// indents limited by the text box, the line spacing, mixed values, where
// the groups sit when some are hidden, and the formula buttons.
#include "designer/format/VTextParagraphPage.h"

#include "designer/format/FormatFormulaRequest.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "widgets/sheets/CSPropertySheet.h"

#include <map>

namespace {

using namespace formatcommandstest;
using namespace formatdialogtest;

// The page with what its controls showed when the sheet's OK or Cancel reached it.
class ParagraphPageWatched : public VTextParagraphPage {
public:
    // The three maps are keyed by control id and filled together by watch(), so they always
    // describe the same moment.
    std::map<int, std::u16string> texts;
    std::map<int, RECT> rects;
    std::map<int, bool> visible;

    BOOL OnKillActive() override
    {
        watch();
        return VTextParagraphPage::OnKillActive();
    }
    // Cancel comes here and not through OnKillActive. When an OK is refused and a Cancel follows,
    // watch() runs twice and the later reading replaces the first.
    void OnReset() override
    {
        watch();
        VTextParagraphPage::OnReset();
    }

private:
    void watch()
    {
        for (int id : {LeftId, RightId, FirstLineId, LineSpacingId, LineSpacingLabelId, FirstUnitLabelId}) {
            char16_t buffer[64] = {};
            GetDlgItemTextW(m_hWnd, id, buffer, 64);
            texts[id] = buffer;
        }
        // The rectangles are in screen coordinates. Tops from two runs can be compared only
        // because the sheet opens at the same place each time; heights do not depend on that.
        for (int id : {ReadingOrderGroupId, AlignmentGroupId, AlignmentId, InterpretationGroupId, InterpretationId}) {
            RECT rect{};
            ::GetWindowRect(::GetDlgItem(m_hWnd, id), &rect);
            rects[id] = rect;
            visible[id] = ::IsWindowVisible(::GetDlgItem(m_hWnd, id)) != FALSE;
        }
    }
};

// Marks the indents alone as known. Alignment, line spacing and the rest stay mixed, so a test
// sees only the effect of the left indent it passes, in twips.
FormatAttributeSet paragraphPageIndents(int32_t left)
{
    FormatAttributeSet set;
    set.words[FormatAttributeSet::MaskWord] = FormatAttributeSet::IndentsGroup;
    set.words[FormatAttributeSet::LeftIndentWord] = left;
    return set;
}

class VTextParagraphPageTest : public FormatCommandsTest {
protected:
    // The width is that of the text box in twips and limits the indents. Without further arguments
    // the page gets the default groups and no field manager, and the caller keeps the page to read
    // it after the run.
    INT_PTR runPage(ParagraphPageWatched& page, const std::string& steps, const FormatAttributeSet& set,
        int32_t width, VTextParagraphPage::Shown shown = {}, RDFieldManager* fields = nullptr)
    {
        page.setParagraphData(fields, true, set, shown, {}, 0, width, nullptr);
        CSPropertySheet sheet(17006u);
        sheet.AddPage(&page);
        return RunFormatDialog(sheet, steps);
    }
    // Reads the attributes after the sheet has closed. The interpretation and the formulas are
    // dropped, so a test that needs them calls getResults itself.
    FormatAttributeSet resultsOf(const VTextParagraphPage& page)
    {
        FormatAttributeSet set;
        int32_t interpretation = 0;
        VTextParagraphPage::Formulas formulas;
        page.getResults(set, interpretation, formulas);
        return set;
    }

    // Only the resources are shared. The locale is left to each test, as some of them go through
    // more than one.
    FormatDialogResources resources;
};

TEST_F(VTextParagraphPageTest, AFiveCentimetreBoxRefusesALeftIndentOfFive)
{
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        FormatDialogLocale scoped(locale);
        // Switches the page from inches to centimetres. Like the locale, it is a local of the loop
        // and lasts for one pass.
        FormatDialogUnit centimetres(1);
        // The first message is the one compared, so messages left from the pass before have to go.
        GetHeadlessMessageSink().clear();
        const bool comma = std::string(locale) == "de_DE.UTF-8";
        ParagraphPageWatched refused;
        // 5 × 567 = 2835 twips is a box of exactly 5 cm. An indent as wide as the box would leave
        // no room for text, so the largest one allowed is a hundredth less, 4.99. The Cancel is
        // needed because the refused OK keeps the sheet open.
        EXPECT_EQ(runPage(refused, ReplaceEditText(VTextParagraphPage::LeftId, comma ? "5,00" : "5.00")
                                       + "click 1\nclick 2\n",
                          paragraphPageIndents(0), 5 * 567),
                  IDCANCEL);
        ASSERT_FALSE(ShownMessageTexts().empty());
        EXPECT_EQ(ShownMessageTexts().front(),
                  comma ? u"Enter a number between 0,00 and 4,99." : u"Enter a number between 0.00 and 4.99.");
        EXPECT_EQ(refused.texts[VTextParagraphPage::FirstUnitLabelId], u"cm");

        ParagraphPageWatched taken;
        ASSERT_EQ(runPage(taken, ReplaceEditText(VTextParagraphPage::LeftId, comma ? "4,99" : "4.99") + "click 1\n",
                          paragraphPageIndents(0), 5 * 567),
                  IDOK);
        // 4.99 × 567 is 2829.33, so 2829 is the nearest whole twip.
        EXPECT_EQ(resultsOf(taken).words[FormatAttributeSet::LeftIndentWord], 2829) << "4.99 × 567 rounded";
    }
}

TEST_F(VTextParagraphPageTest, AnUntouchedIndentComesBackAsItWasLoaded)
{
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        FormatDialogLocale scoped(locale);
        FormatDialogUnit centimetres(1);
        // 100 twips are 0.176 cm, which two decimals show as 0.18, and 0.18 × 567 would come back
        // as 102. An untouched box must therefore return the loaded value and not the text read
        // again. 720 twips show as 1.27, which happens to convert back to 720.
        for (const int32_t twips : {100, 720}) {
            ParagraphPageWatched page;
            ASSERT_EQ(runPage(page, "click 1\n", paragraphPageIndents(twips), 10 * 567), IDOK);
            EXPECT_EQ(resultsOf(page).words[FormatAttributeSet::LeftIndentWord], twips);
            if (twips == 720) {
                EXPECT_EQ(page.texts[VTextParagraphPage::LeftId],
                          std::string(locale) == "de_DE.UTF-8" ? u"1,27" : u"1.27");
            }
        }
    }
}

TEST_F(VTextParagraphPageTest, InchesAreShownAndTypedInInches)
{
    FormatDialogLocale scoped("en_US.UTF-8");
    ParagraphPageWatched page;
    // No unit is set here, so the page works in inches. 0.7 × 1440 is 1008, but 0.7 has no exact
    // binary form and the product in doubles falls just below it, so cutting off the fraction
    // instead of rounding would give 1007.
    ASSERT_EQ(runPage(page, ReplaceEditText(VTextParagraphPage::LeftId, "0.7") + "click 1\n",
                      paragraphPageIndents(0), 4 * 1440),
              IDOK);
    EXPECT_EQ(page.texts[VTextParagraphPage::FirstUnitLabelId], u"in");
    EXPECT_EQ(resultsOf(page).words[FormatAttributeSet::LeftIndentWord], 1008);
}

TEST_F(VTextParagraphPageTest, ClearingAllThreeIndentsLeavesThemMixedAndOneAloneIsRefused)
{
    FormatDialogLocale scoped("en_US.UTF-8");
    // Nothing is typed, so the Delete key does the emptying.
    const std::string clearLeft = ReplaceEditText(VTextParagraphPage::LeftId, "") + "key Delete\n";
    ParagraphPageWatched one;
    // An empty box beside two filled ones is neither a number nor a mixed set, so the OK is
    // refused and Cancel ends the run.
    EXPECT_EQ(runPage(one, clearLeft + "click 1\nclick 2\n", paragraphPageIndents(720), 4 * 1440), IDCANCEL);
    ASSERT_FALSE(ShownMessageTexts().empty());
    EXPECT_EQ(ShownMessageTexts().front(), u"Enter a number.");

    ParagraphPageWatched all;
    // All three boxes have to be emptied in the same run, for only then does the page take them as
    // mixed.
    const std::string clearAll = clearLeft + ReplaceEditText(VTextParagraphPage::RightId, "") + "key Delete\n"
        + ReplaceEditText(VTextParagraphPage::FirstLineId, "") + "key Delete\n";
    ASSERT_EQ(runPage(all, clearAll + "click 1\n", paragraphPageIndents(720), 4 * 1440), IDOK);
    // Mixed means that the indents' bit is missing from the mask. The 720 loaded for the left
    // indent is then no longer reported as known.
    EXPECT_FALSE(resultsOf(all).has(FormatAttributeSet::IndentsGroup));
}

TEST_F(VTextParagraphPageTest, ExactAndMultipleLineSpacingsComeBackInTheirUnits)
{
    FormatDialogLocale scoped("en_US.UTF-8");
    ParagraphPageWatched exact;
    // The kind is picked before the number, since it decides the unit: points for Exact, with 12 ×
    // 20 = 240 twips, and a factor for Multiple.
    ASSERT_EQ(runPage(exact, "pick 17645 Exact\n" + ReplaceEditText(VTextParagraphPage::LineSpacingId, "12")
                                 + "click 1\n",
                      FormatAttributeSet(), 2880),
              IDOK);
    EXPECT_EQ(exact.texts[VTextParagraphPage::LineSpacingLabelId], u"pts");
    FormatAttributeSet set = resultsOf(exact);
    ASSERT_TRUE(set.has(FormatAttributeSet::LineSpacingGroup));
    EXPECT_EQ(set.words[FormatAttributeSet::LineSpacingKindWord], 1);
    EXPECT_EQ(set.words[FormatAttributeSet::LineSpacingWord], 240);

    ParagraphPageWatched multiple;
    ASSERT_EQ(runPage(multiple, "pick 17645 Multiple\n" + ReplaceEditText(VTextParagraphPage::LineSpacingId, "1.5")
                                    + "click 1\n",
                      FormatAttributeSet(), 2880),
              IDOK);
    EXPECT_EQ(multiple.texts[VTextParagraphPage::LineSpacingLabelId], u"times normal");
    // A multiple is kept as fixed point with 65536 for single spacing, so 1.5 × 65536 = 98304.
    EXPECT_EQ(resultsOf(multiple).words[FormatAttributeSet::LineSpacingWord], 98304);

    ParagraphPageWatched untyped;
    // The empty attribute set leaves the kind of line spacing unchosen. A number alone could mean
    // points or a factor, so the page asks for the kind instead of guessing.
    EXPECT_EQ(runPage(untyped, ReplaceEditText(VTextParagraphPage::LineSpacingId, "2") + "click 1\nclick 2\n",
                      FormatAttributeSet(), 2880),
              IDCANCEL);
    ASSERT_FALSE(ShownMessageTexts().empty());
    // Messages are not cleared in this test, so the latest one is read.
    EXPECT_EQ(ShownMessageTexts().back(), u"Please choose a value for line spacing.");
}

TEST_F(VTextParagraphPageTest, HiddenGroupsLeaveTheirPlaceToTheNextOnes)
{
    FormatDialogLocale scoped("en_US.UTF-8");
    ParagraphPageWatched all;
    // The three flags stand for alignment, interpretation and reading order, in that order. This
    // run with everything shown gives the positions that the later runs are measured against.
    ASSERT_EQ(runPage(all, "click 1\n", FormatAttributeSet(), 2880, {true, true, true}), IDOK);
    ParagraphPageWatched noReadingOrder;
    ASSERT_EQ(runPage(noReadingOrder, "click 1\n", FormatAttributeSet(), 2880, {true, true, false}), IDOK);
    EXPECT_FALSE(noReadingOrder.visible[VTextParagraphPage::ReadingOrderGroupId]);
    // Without the reading order the alignment group moves up to the top the reading order had,
    // instead of leaving a gap.
    EXPECT_EQ(noReadingOrder.rects[VTextParagraphPage::AlignmentGroupId].top,
              all.rects[VTextParagraphPage::ReadingOrderGroupId].top);
    EXPECT_TRUE(noReadingOrder.visible[VTextParagraphPage::AlignmentGroupId]);

    ParagraphPageWatched interpretationOnly;
    ASSERT_EQ(runPage(interpretationOnly, "click 1\n", FormatAttributeSet(), 2880, {false, true, false}), IDOK);
    EXPECT_FALSE(interpretationOnly.visible[VTextParagraphPage::AlignmentGroupId]);
    EXPECT_TRUE(interpretationOnly.visible[VTextParagraphPage::InterpretationGroupId]);
    // The interpretation group moves up past two hidden groups to the first place. It is also
    // expected to have the height of the alignment group.
    const RECT& group = interpretationOnly.rects[VTextParagraphPage::InterpretationGroupId];
    EXPECT_EQ(group.top, all.rects[VTextParagraphPage::ReadingOrderGroupId].top);
    EXPECT_EQ(group.bottom - group.top, all.rects[VTextParagraphPage::AlignmentGroupId].bottom
                                            - all.rects[VTextParagraphPage::AlignmentGroupId].top);

    ParagraphPageWatched plain;
    ASSERT_EQ(runPage(plain, "click 1\n", FormatAttributeSet(), 2880, {true, false, true}), IDOK);
    EXPECT_FALSE(plain.visible[VTextParagraphPage::InterpretationGroupId]);
}

// The runner is a plain function without an object of its own, so what it sees has to be kept
// outside the test.
int paragraphWorkshopRuns = 0;
FormatFormulaRequest paragraphWorkshopRequest;

// Stands in for the formula workshop, so no second dialog opens. Returning 0 tells the page that
// the workshop was cancelled. The request is copied because the page's own one may be gone when
// the test looks at it.
int paragraphWorkshopCancels(FormatFormulaRequest& request)
{
    ++paragraphWorkshopRuns;
    paragraphWorkshopRequest = request;
    return 0;
}

TEST_F(VTextParagraphPageTest, AFormulaButtonOpensTheWorkshopAndMarksItsFormulaUniform)
{
    FormatDialogLocale scoped("en_US.UTF-8");
    // The runner is shared by the whole program, so the one before is kept and put back after the
    // run.
    const FormulaWorkshopRunner previous = SetFormulaWorkshopRunner(&paragraphWorkshopCancels);
    // The count outlives a test, so it starts again from zero here.
    paragraphWorkshopRuns = 0;
    ParagraphPageWatched page;
    // Both formulas start as mixed but only one button is clicked, so the other flag must still be
    // false at the end.
    VTextParagraphPage::Formulas mixed;
    mixed.interpretationUniform = false;
    mixed.readingOrderUniform = false;
    // The page is filled directly, since runPage always passes default formulas and could not
    // start them as mixed.
    page.setParagraphData(report.report.fields, true, FormatAttributeSet(), {true, true, true},
                          mixed, 0, 2880, nullptr);
    CSPropertySheet sheet(17006u);
    sheet.AddPage(&page);
    ASSERT_EQ(RunFormatDialog(sheet, "click 16711\nclick 1\n"), IDOK);
    SetFormulaWorkshopRunner(previous);
    EXPECT_EQ(paragraphWorkshopRuns, 1);
    EXPECT_EQ(paragraphWorkshopRequest.valueKind, VTextParagraphPage::InterpretationValueKind);
    EXPECT_EQ(paragraphWorkshopRequest.attributeId, VTextParagraphPage::InterpretationAttributeId);
    FormatAttributeSet set;
    // Starts at -1 so that the 0 expected below can only have come from the page.
    int32_t interpretation = -1;
    VTextParagraphPage::Formulas formulas;
    page.getResults(set, interpretation, formulas);
    EXPECT_TRUE(formulas.interpretationUniform) << "a Cancel of the workshop still marks it uniform";
    EXPECT_FALSE(formulas.readingOrderUniform);
    EXPECT_EQ(interpretation, 0);
}

TEST_F(VTextParagraphPageTest, TheFieldSheetsValuesGoInAndComeBack)
{
    FormatDialogLocale scoped("en_US.UTF-8");
    // No value here is zero, so one that got lost on the way in or out would show. The width of 4
    // × 1440 = 5760 twips leaves room for both indents used.
    FieldParagraphValues values;
    values.attributes = paragraphPageIndents(720);
    values.hasTextInterpretation = true;
    values.textInterpretation = 2;
    values.readingOrder = 1;
    values.maxWidth = 4 * 1440;
    ParagraphPageWatched page;
    // The field sheets know the page only by this interface. The test uses it for setting and
    // reading, and the page itself just for the sheet and the watched controls.
    FieldParagraphPageAccess& access = page;
    access.setFieldParagraphValues(nullptr, nullptr, values, nullptr);
    CSPropertySheet sheet(17006u);
    sheet.AddPage(&page);
    // The right indent is typed in inches, 1 × 1440 = 1440 twips; the left one is not touched and
    // stays 720.
    ASSERT_EQ(RunFormatDialog(sheet, ReplaceEditText(VTextParagraphPage::RightId, "1") + "click 1\n"), IDOK);
    EXPECT_FALSE(page.visible[VTextParagraphPage::AlignmentGroupId]) << "the Common page's in the field sheets";
    // This group is shown because hasTextInterpretation was set above.
    EXPECT_TRUE(page.visible[VTextParagraphPage::InterpretationGroupId]);
    const FieldParagraphValues read = access.readFieldParagraphValues();
    EXPECT_EQ(read.attributes.words[FormatAttributeSet::LeftIndentWord], 720);
    EXPECT_EQ(read.attributes.words[FormatAttributeSet::RightIndentWord], 1440);
    EXPECT_EQ(read.readingOrder, 1);
    EXPECT_EQ(read.textInterpretation, 2);
    EXPECT_EQ(read.maxWidth, 4 * 1440);
}

} // namespace
