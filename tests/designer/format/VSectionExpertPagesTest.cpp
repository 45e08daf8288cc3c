// The section expert's pages on the entries of a report: which options
// each entry offers, the read-only rules, the background colour, the
// column layout in both units and what OK's command gives the report.
#include "designer/format/VBGColourPageModel.h"
#include "designer/format/VFormatSectionSheetModel.h"
#include "designer/format/VMultiColumnLayoutPageModel.h"
#include "designer/format/VSectionOptionsPageModel.h"

#include "automation/designer/DesignerEditorFactory.h"
#include "commands/sections/RDFormatSectionCommand.h"
#include "foundation/strings/NumberText.h"
#include "report/sections/RDAreaPair.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <vector>

namespace {

using namespace formateditortest;
using Page = VSectionOptionsPageModel;

// The fixture pairs a sheet model, which holds one entry for each line of the section list, with
// an options page that shows one entry at a time. Tests change the report's sections first, then
// call build, load an entry into a page, edit it and apply it back. The report itself stays
// unchanged until a command made from the sheet's changes is executed.
class VSectionExpertPagesTest : public FormatEditorTest {
protected:
    RDReportDefinition& definition() { return report.definition(); }
    RDArea* areaOf(uint32_t kind, bool header) { return report.section(kind, header)->getArea(); }
    // Adds a second section to the area. After that the area's own entry is followed by entries
    // for its sections, whereas an unsplit area such as the details offers area and section
    // options on one entry. Call it before build, which reads the definition as it stands.
    void splitArea(RDArea* area)
    {
        RDSection* made = area->getOwner()->createSection(area->isHeader(), 1);
        ASSERT_EQ(definition().insertSection(made), Status::Ok);
    }
    void build() { ASSERT_EQ(sheet.buildSectionList(definition(), 0), Status::Ok); }
    // Finds the first entry of the area and steps offset entries on: 0 is the area's entry and, in
    // a split area, 1 is its first section. The offset is not checked against the area, so the
    // caller must stay within its entries.
    RVSectionInfo& entryOf(const RDArea* area, int32_t offset = 0)
    {
        for (int32_t i = 0; i < sheet.getEntryCount(); ++i)
            if (sheet.getEntry(i)->getArea() == area)
                return *sheet.getEntry(i + offset);
        // A reference has to be returned even when nothing matches, so the failure is recorded and
        // the first entry stands in.
        ADD_FAILURE() << "no entry";
        return *sheet.getEntry(0);
    }
    // Loads the entry into the shared page and collects the boxes that are enabled. The page keeps
    // that entry afterwards, and tests go on to query it.
    std::vector<int> enabledBoxes(RVSectionInfo& entry)
    {
        page.loadEntry(entry, sheet);
        std::vector<int> enabled;
        for (const Page::Box& box : Page::boxes())
            if (page.isEnabled(box.boxId))
                enabled.push_back(box.boxId);
        return enabled;
    }

    VFormatSectionSheetModel sheet;
    Page page;
};

TEST_F(VSectionExpertPagesTest, EachEntryOffersTheOptionsOfItsKind)
{
    // Both report areas are split before the list is built, so that their area and section entries
    // can be compared.
    splitArea(areaOf(RDAreaPairCode::ReportKind, true));
    splitArea(areaOf(RDAreaPairCode::ReportKind, false));
    build();
    struct Case {
        const char* name;
        // This refers to the sheet's own entry, so the list must not be rebuilt while the cases
        // are in use.
        RVSectionInfo& entry;
        std::vector<int> enabled;
    };
    // The differences are the point here. The report header area has Hide but no New Page Before,
    // and its section has the reverse. The report footer area offers New Page Before but not
    // After. Among these entries only the page footer can reserve a minimum footer and only the
    // details have multiple columns.
    const std::vector<Case> cases = {
        {"page header", entryOf(areaOf(RDAreaPairCode::PageKind, true)),
            {Page::SuppressBox, Page::ResetPageNumberBox, Page::SuppressBlankBox, Page::UnderlayBox,
                Page::RelativePositionsBox}},
        {"page footer", entryOf(areaOf(RDAreaPairCode::PageKind, false)),
            {Page::SuppressBox, Page::ResetPageNumberBox, Page::SuppressBlankBox, Page::UnderlayBox,
                Page::ReserveMinimumFooterBox, Page::RelativePositionsBox}},
        {"report header area", entryOf(areaOf(RDAreaPairCode::ReportKind, true)),
            {Page::HideBox, Page::SuppressBox, Page::PrintAtBottomBox, Page::NewPageAfterBox, Page::ResetPageNumberBox,
                Page::KeepTogetherBox}},
        {"report header section", entryOf(areaOf(RDAreaPairCode::ReportKind, true), 1),
            {Page::SuppressBox, Page::PrintAtBottomBox, Page::NewPageBeforeBox, Page::NewPageAfterBox,
                Page::ResetPageNumberBox, Page::KeepTogetherBox, Page::SuppressBlankBox, Page::UnderlayBox,
                Page::RelativePositionsBox}},
        {"report footer area", entryOf(areaOf(RDAreaPairCode::ReportKind, false)),
            {Page::HideBox, Page::SuppressBox, Page::PrintAtBottomBox, Page::NewPageBeforeBox,
                Page::ResetPageNumberBox, Page::KeepTogetherBox}},
        {"details", entryOf(report.detail()->getArea()),
            {Page::HideBox, Page::SuppressBox, Page::PrintAtBottomBox, Page::NewPageBeforeBox, Page::NewPageAfterBox,
                Page::ResetPageNumberBox, Page::KeepTogetherBox, Page::SuppressBlankBox, Page::UnderlayBox,
                Page::MultipleColumnsBox, Page::RelativePositionsBox}},
    };
    for (const Case& c : cases) {
        // Both lists are sorted copies, so the order in which the page lists its boxes does not
        // matter, only which ones are enabled.
        std::vector<int> expected = c.enabled;
        std::vector<int> actual = enabledBoxes(c.entry);
        std::sort(expected.begin(), expected.end());
        std::sort(actual.begin(), actual.end());
        EXPECT_EQ(actual, expected) << c.name;
    }
    // The loop left the details loaded, so the page header has to be loaded again. Being shown is
    // a separate question from being enabled.
    page.loadEntry(entryOf(areaOf(RDAreaPairCode::PageKind, true)), sheet);
    EXPECT_FALSE(page.isShown(Page::ReserveMinimumFooterBox));
    EXPECT_FALSE(page.isShown(Page::FreeFormPlacementBox));
    EXPECT_FALSE(page.isShown(Page::ReadOnlyBox));
    EXPECT_FALSE(page.isFormulaButtonEnabled(16917)) << "no New Page Before formula in a page header";
    EXPECT_TRUE(page.isFormulaButtonEnabled(16915));
}

TEST_F(VSectionExpertPagesTest, AReadOnlyAreaDisablesEveryBoxAndAReadOnlySectionKeepsSuppress)
{
    RDArea* details = report.detail()->getArea();
    splitArea(details);
    build();
    // Offset 1 gives the first section of the split area, which is the kind of entry that carries
    // both read-only flags.
    RVSectionInfo& section = entryOf(details, 1);
    section.getOptions().setAreaReadOnly(1);
    // enabledBoxes loads the entry again, which is how the page learns of the flag just set. The
    // formula button check below relies on that load.
    EXPECT_EQ(enabledBoxes(section), std::vector<int>{});
    EXPECT_FALSE(page.isFormulaButtonEnabled(16915));
    // The area flag is cleared first because it switches off all the boxes and would hide what the
    // section's own flag does.
    section.getOptions().setAreaReadOnly(0);
    section.getOptions().setReadOnly(1);
    // With only the section read-only, Suppress stays available, and so does formula button 16915,
    // while 16919 goes off.
    EXPECT_EQ(enabledBoxes(section), std::vector<int>{Page::SuppressBox});
    EXPECT_TRUE(page.isFormulaButtonEnabled(16915));
    EXPECT_FALSE(page.isFormulaButtonEnabled(16919));
    VBGColourPageModel colour;
    colour.loadEntry(section);
    EXPECT_FALSE(colour.isEnabled());
}

TEST_F(VSectionExpertPagesTest, TheCommonPageShowsSuppressAndHideInvertedAndGivesThemBack)
{
    build();
    RVSectionInfo& group = entryOf(report.section(RDAreaPairCode::GroupKind, true)->getArea());
    // The options store visible and showArea, but the boxes say Suppress and Hide, so both values
    // are turned round: visible 0 shows as Suppress ticked, and showArea 1 as Hide clear.
    group.getOptions().setVisible(0);
    page.loadEntry(group, sheet);
    EXPECT_EQ(page.getCheck(Page::SuppressBox), 1);
    EXPECT_EQ(page.getCheck(Page::HideBox), 0);
    page.setCheck(Page::HideBox, 1);
    page.setCheck(Page::SuppressBox, 0);
    page.setCheck(Page::NewPageBeforeBox, 1);
    EXPECT_TRUE(page.isModified());
    // Edits stay in the page until this call. It turns the two boxes back again, so Hide 1 gives
    // showArea 0 and Suppress 0 gives visible 1, copies New Page Before as it is, and marks the
    // entry modified.
    page.applyEntry(group, sheet);
    EXPECT_EQ(group.getOptions().visible, 1);
    EXPECT_EQ(group.getOptions().showArea, 0);
    EXPECT_EQ(group.getOptions().newPageBefore, 1);
    EXPECT_TRUE(group.isModified());
}

TEST_F(VSectionExpertPagesTest, BackgroundUncheckedStoresNoColourAndCheckedStartsAtSilver)
{
    build();
    RVSectionInfo& details = entryOf(report.detail()->getArea());
    VBGColourPageModel colour;
    colour.loadEntry(details);
    EXPECT_FALSE(colour.isChecked());
    // The picker already holds silver while the box is clear, so ticking the box has a colour to
    // start from.
    EXPECT_EQ(colour.getPickerColour(), 0xC0C0C0u);
    EXPECT_FALSE(colour.isPickerEnabled());
    colour.setChecked(true);
    EXPECT_EQ(colour.getColour(), 0xC0C0C0u);
    EXPECT_TRUE(colour.isPickerEnabled());
    colour.chooseColour(0x00FF00);
    colour.applyEntry(details);
    EXPECT_EQ(details.getOptions().backColour, 0x00FF00u);
    // Loading again shows that the tick is derived from the stored colour and not remembered by
    // the page.
    colour.loadEntry(details);
    EXPECT_TRUE(colour.isChecked());
    colour.setChecked(false);
    colour.applyEntry(details);
    // All bits set is the stored value for no colour. It lies outside the 24-bit colours, so it
    // cannot be confused with white, 0xFFFFFF.
    EXPECT_EQ(details.getOptions().backColour, 0xFFFFFFFFu);
    EXPECT_TRUE(details.isModified());
}

TEST_F(VSectionExpertPagesTest, TheLayoutShowsThreeDecimalsInInchesAndCentimetres)
{
    const char16_t dot = UserDecimalChar();
    // Puts the user's decimal separator into the expected text, so the test holds whatever
    // separator the machine uses. The text is taken by value and the copy is edited.
    auto withSeparator = [dot](std::u16string text) {
        for (char16_t& c : text)
            if (c == u'.')
                c = dot;
        return CString(text.c_str());
    };
    RDMultiColumnInfo layout;
    // The second argument is the unit: 2 for inches and 1 for centimetres. Lengths themselves stay
    // in twips.
    const VMultiColumnLayoutPageModel inches(layout, 2);
    const VMultiColumnLayoutPageModel centimetres(layout, 1);
    EXPECT_EQ(inches.formatLength(1440), withSeparator(u"1.000"));
    // 2000 / 1440 is 1.3888..., rounded to three decimals.
    EXPECT_EQ(inches.formatLength(2000), withSeparator(u"1.389"));
    EXPECT_EQ(centimetres.formatLength(567), withSeparator(u"1.000"));
    // A centimetre counts as 567 twips, so 1000 / 567 is 1.7636..., shown as 1.764.
    EXPECT_EQ(centimetres.formatLength(1000), withSeparator(u"1.764"));
    int32_t twips = 0;
    ASSERT_TRUE(inches.readLength(withSeparator(u"2.5"), twips));
    // 2.5 inches times 1440.
    EXPECT_EQ(twips, 3600);
    ASSERT_TRUE(centimetres.readLength(withSeparator(u"1.5"), twips));
    EXPECT_EQ(twips, 851) << "850.5 rounds up";
    EXPECT_FALSE(inches.readLength(withSeparator(u"1.2.3"), twips));
    // These are turned down as typed text, before a value is read from them: no exponent and no
    // minus sign, although both are usual ways to write a number.
    EXPECT_FALSE(VMultiColumnLayoutPageModel::isAcceptedText(u"1e3"));
    EXPECT_FALSE(VMultiColumnLayoutPageModel::isAcceptedText(u"-1"));
}

TEST_F(VSectionExpertPagesTest, FixedColumnsWithoutAWidthRefuseOkAndCountWhatFits)
{
    RDMultiColumnInfo layout;
    // The page is given the detail's height by the layout, and the count of details down the page
    // below depends on it.
    layout.detailHeight = 1440;
    VMultiColumnLayoutPageModel fixed(layout, 2);
    // The second argument says whether the columns are fixed. With no width set yet, fixed columns
    // must hold back OK.
    EXPECT_FALSE(fixed.isOkAllowed(true, true));
    EXPECT_TRUE(fixed.isOkAllowed(true, false)) << "free columns need no size";
    fixed.setLength(VMultiColumnLayoutPageModel::WidthEdit, 2880);
    fixed.setLength(VMultiColumnLayoutPageModel::HorizontalGapEdit, 360);
    EXPECT_TRUE(fixed.isModified());
    EXPECT_TRUE(fixed.isOkAllowed(true, true));
    // A letter page with half-inch margins: 7.5 by 10 inches of room.
    const std::array<uint32_t, 2> counts = fixed.countDetails(SIZE{12240, 15840}, {720, 720, 720, 720});
    // Across there are 12240 - 1440 = 10800 twips. Three columns and two gaps take 3 * 2880 + 2 *
    // 360 = 9360, and a fourth would need 12600.
    EXPECT_EQ(counts[0], 3u);
    // Down there are 15840 - 1440 = 14400 twips, which is exactly ten details of 1440 with no
    // vertical gap set.
    EXPECT_EQ(counts[1], 10u);
    // One twip more than 9999 inches, the first width past the limit.
    fixed.setLength(VMultiColumnLayoutPageModel::WidthEdit, 9999 * 1440 + 1);
    EXPECT_FALSE(fixed.isWidthInRange());
}

TEST_F(VSectionExpertPagesTest, NewPageBeforeOnTheGroupHeaderReachesTheReportAsOneUndoableCommand)
{
    build();
    RDSection* groupHeader = report.section(RDAreaPairCode::GroupKind, true);
    RVSectionInfo& group = entryOf(groupHeader->getArea());
    page.loadEntry(group, sheet);
    page.setCheck(Page::NewPageBeforeBox, 1);
    page.applyEntry(group, sheet);
    // The edited entry reaches the report in two steps: collectChanges gathers what differs from
    // the sheet, then the command is built from those lists. The changes object stays alive until
    // the command has run.
    SectionExpertChanges changes;
    sheet.collectChanges(changes);
    ASSERT_EQ(document->executeCommand(new RDFormatSectionCommand(document,
                  RDFormatSectionCommand::FormatSectionNameId, &changes.optionChanges, &changes.structuralEdits,
                  changes.multipleColumns, changes.multiColumnInfo)),
        Status::Ok);
    // The option is checked on the area and not on the section, because the entry edited was that
    // of the group header area.
    EXPECT_EQ(groupHeader->getArea()->getAreaOptions().newPageBefore, 1);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(groupHeader->getArea()->getAreaOptions().newPageBefore, 0);
}

} // namespace
