// The Group Sort Expert: the kinds a group offers, the summaries each kind
// is based on, the sort keys of "All" and their order when saved, the
// stored kind a group opens on (report groups and cross-tab rows), the
// refused N and percentage, and the expert run through the designer's
// request on orders-by-country.rpt (groups on customers.country and
// customers.company, each with a sum of Amount and a count of line
// numbers) as a person clicks it.
#include "designer/experts/VTopNDlg.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "automation/designer/DesignerReportInserts.h"
#include "designer/experts/VDesignerReportExperts.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "platform/user/InputDriver.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDAreaPair.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace groupsheettest;
using formatdialogtest::ReplaceEditText;
using formatdialogtest::RunFormatDialog;
using formatdialogtest::ShownMessageTexts;

// Operation codes as a summary stores them. The captions checked below tie three of them to their
// words: 0 gives "Sum of", 1 "Avg of" and 4 "Max of".
constexpr int32_t topNTestSum = 0;
constexpr int32_t topNTestAverage = 1;
constexpr int32_t topNTestMaximum = 4;
constexpr int32_t topNTestCount = 6;
// A click on the second group's tab.
constexpr const char* topNSecondTabClick = "click 150,40";

// Turns the model's texts into UTF-8 strings, so that a whole list, its order included, can be
// compared with literals in one check.
std::vector<std::string> topNTexts(const std::vector<CString>& texts)
{
    std::vector<std::string> result;
    for (const CString& text : texts)
        result.push_back(text.ToUtf8());
    return result;
}

// The model tests build their group lists by hand with groupOf; the later ones use the report that
// the base fixture provides through definition(), m_manager and m_document.
class VTopNDlgTest : public GroupSheetReportTest {
protected:
    // One group on customers.country with summaries of quantity by the
    // operations given, none a sort key.
    GroupWizardInfoList groupOf(const std::vector<int32_t>& operations)
    {
        // The list owns its groups. A model works on this same list, and the tests read its
        // changes back from here, so the list has to outlive the model.
        GroupWizardInfoList groups;
        groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(databaseField("customers.country"))));
        for (const int32_t operation : operations) {
            // The sort state keeps its default, which the model reads as "not a key": a group
            // built here opens as No Sort.
            SummaryWizardInfo summary;
            summary.summary = databaseField("order_lines.quantity");
            summary.operation = operation;
            groups.front()->summaries.push_back(summary);
        }
        return groups;
    }
    // Lists the operations in the order the group holds its summaries. Saving as All rearranges
    // that order, and this makes the move visible.
    static std::vector<int32_t> operationsOf(const GroupWizardInfo& group)
    {
        std::vector<int32_t> operations;
        for (const SummaryWizardInfo& summary : group.summaries)
            operations.push_back(summary.operation);
        return operations;
    }
    // Lists the sort state of each summary in the group's order: 0 is an ascending key, 1 a
    // descending key and 2 no key.
    static std::vector<int32_t> statesOf(const GroupWizardInfo& group)
    {
        std::vector<int32_t> states;
        for (const SummaryWizardInfo& summary : group.summaries)
            states.push_back(summary.sortState);
        return states;
    }
    // Runs a request that opens its own dialog while a script supplies the input, one command to a
    // line. The request has to finish with the dialog before it returns, because the script is
    // gone afterwards.
    HRESULT withSteps(const std::string& steps, const std::function<HRESULT()>& request)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        // The driver lives only in this function, so the previous event source is kept here and
        // put back before the driver is destroyed.
        EventSource* previous = SetEventSource(&driver);
        const HRESULT result = request();
        SetEventSource(previous);
        return result;
    }
};

TEST_F(VTopNDlgTest, AGroupOfAveragesOffersFourKindsAndOneWithASumSix)
{
    GroupWizardInfoList averages = groupOf({topNTestAverage, topNTestAverage});
    VTopNOptionsModel plain(averages, 0);
    plain.selectGroup(0);
    EXPECT_EQ(topNTexts(plain.kindTexts()), (std::vector<std::string>{"No Sort", "All", "Top N", "Bottom N"}));
    // One sum beside an average is enough to add both percentage kinds; not every summary has to
    // allow them.
    GroupWizardInfoList withSum = groupOf({topNTestAverage, topNTestSum});
    VTopNOptionsModel percentages(withSum, 0);
    percentages.selectGroup(0);
    EXPECT_EQ(topNTexts(percentages.kindTexts()), (std::vector<std::string>{"No Sort", "All", "Top N", "Bottom N",
                                                      "Top Percentage", "Bottom Percentage"}));
    // A summary of a percentage flag does not count.
    withSum.front()->summaries[1].flagWord = 1;
    // The group is selected again after the flag changes. With the sum no longer counted, the six
    // kinds fall back to four.
    percentages.selectGroup(0);
    EXPECT_EQ(percentages.kindTexts().size(), 4u);
}

TEST_F(VTopNDlgTest, BottomNKeepsTheSummaryOfTopNAndTopPercentageOffersOnlyPercentageSummaries)
{
    // The order matters for the indexes below: average is 0, maximum 1 and sum 2.
    GroupWizardInfoList groups = groupOf({topNTestAverage, topNTestMaximum, topNTestSum});
    VTopNOptionsModel model(groups, 0);
    model.selectGroup(0);
    EXPECT_EQ(model.getKind(), VTopNDlgModel::NoSort);
    EXPECT_TRUE(model.getBasedOn().empty());
    model.chooseKind(VTopNDlgModel::TopN);
    EXPECT_EQ(topNTexts(model.getBasedOn()), (std::vector<std::string>{"Avg of order_lines.quantity",
                                                 "Max of order_lines.quantity", "Sum of order_lines.quantity"}));
    // The index counts within the based-on list. For Top N that list holds all three summaries in
    // the group's order, so 1 is the maximum.
    model.pickBasedOn(1);
    CString message;
    ASSERT_TRUE(model.saveCurrentGroup(message));
    // Saving Top N marks the chosen summary as a descending key where it stands. Nothing moves to
    // the front, unlike the keys of All.
    EXPECT_EQ(statesOf(*groups.front()), (std::vector<int32_t>{2, 1, 2}));
    model.chooseKind(VTopNDlgModel::BottomN);
    EXPECT_EQ(model.getBasedOnSelection(), 1) << "the summary chosen stays";
    // The based-on list shrinks from three entries to one. The maximum chosen before is not in it,
    // so the selection becomes 0, which now means the sum although the sum is summary 2 of the
    // group.
    model.chooseKind(VTopNDlgModel::TopPercentage);
    EXPECT_EQ(statesOf(*groups.front()), (std::vector<int32_t>{2, 2, 2})) << "every state is cleared";
    EXPECT_EQ(topNTexts(model.getBasedOn()), (std::vector<std::string>{"Sum of order_lines.quantity"}));
    EXPECT_EQ(model.getBasedOnSelection(), 0);
    // The group stores no percentage, so the edit starts at 50.
    EXPECT_EQ(model.percentageText.ToUtf8(), "50");
}

TEST_F(VTopNDlgTest, AllAddsTheFirstSummaryAndSavesTheKeysFirstInTheirOrderWithTheirDirections)
{
    GroupWizardInfoList groups = groupOf({topNTestSum, topNTestMaximum, topNTestCount});
    // Stores an N of 7 so that the zero checked at the end shows that saving as All clears it.
    groups.front()->getOptions().setGroupSortOptions(7, 1, 0);
    VTopNOptionsModel model(groups, 0);
    model.selectGroup(0);
    model.chooseKind(VTopNDlgModel::AllGroups);
    EXPECT_EQ(topNTexts(model.getSortKeys()), (std::vector<std::string>{"Sum of order_lines.quantity"}))
        << "an empty sort list takes the first summary";
    EXPECT_FALSE(model.canRemove());
    // Max first: the keys become Max (descending) and Sum (ascending).
    model.removeSortKey();
    // The removal just above leaves the sum in place, because canRemove is false for a lone key.
    // This pick therefore makes the list Sum, Max, and the direction set next goes to the maximum
    // just added.
    model.pickBasedOn(1);
    model.setDirection(SummaryWizardInfo::Descending);
    model.selectSortKey(0);
    ASSERT_TRUE(model.canRemove());
    // Removing the sum and picking it again moves it to the end: Sum, Max becomes Max and then
    // Max, Sum. The key added again is ascending, as its saved state of 0 shows.
    model.removeSortKey();
    model.pickBasedOn(0);
    EXPECT_EQ(topNTexts(model.getSortKeys()),
        (std::vector<std::string>{"Max of order_lines.quantity", "Sum of order_lines.quantity"}));
    CString message;
    ASSERT_TRUE(model.saveCurrentGroup(message));
    const GroupWizardInfo& saved = *groups.front();
    // Saving reorders the group's own summaries. Sum, Max, Count becomes Max, Sum, Count: the keys
    // come first in list order, and the summary that is no key follows.
    EXPECT_EQ(operationsOf(saved), (std::vector<int32_t>{topNTestMaximum, topNTestSum, topNTestCount}));
    EXPECT_EQ(statesOf(saved), (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(saved.getOptions().getTopN(), 0);
    EXPECT_EQ(saved.getOptions().getTopNPercent(), 0.0);
}

TEST_F(VTopNDlgTest, AStoredPercentageWithoutAPercentageSummaryOpensAsNoSort)
{
    // An average alone does not bring the percentage kinds, so the 25 percent stored below has no
    // kind to open on.
    GroupWizardInfoList groups = groupOf({topNTestAverage});
    groups.front()->summaries.front().sortState = SummaryWizardInfo::Descending;
    groups.front()->getOptions().setGroupSortPercent(25.0, 1, 0);
    VTopNOptionsModel model(groups, 0);
    model.selectGroup(0);
    EXPECT_EQ(model.getKind(), VTopNDlgModel::NoSort);
    // The descending state set above is already cleared to 2 by selecting the group, before
    // anything is saved.
    EXPECT_EQ(statesOf(*groups.front()), (std::vector<int32_t>{2}));
}

TEST_F(VTopNDlgTest, NAndThePercentageOutsideTheirRangesAreRefusedWithTheBounds)
{
    GroupWizardInfoList groups = groupOf({topNTestSum});
    VTopNOptionsModel model(groups, 0);
    model.selectGroup(0);
    model.chooseKind(VTopNDlgModel::TopN);
    // One attempt to save: the kind, the text typed for it and the message expected. An empty
    // refusal means that the text is accepted.
    struct Case {
        int32_t kind;
        const char16_t* text;
        const char* refusal;
    };
    // N is tried just outside both bounds (0 and 32768), as a fraction and at the upper bound
    // itself, which is allowed. The percentage accepts a fraction such as 12.5.
    const Case cases[] = {
        {VTopNDlgModel::TopN, u"0", "Enter an integer between 1 and 32767."},
        {VTopNDlgModel::TopN, u"32768", "Enter an integer between 1 and 32767."},
        {VTopNDlgModel::TopN, u"2.5", "Enter an integer between 1 and 32767."},
        {VTopNDlgModel::TopN, u"32767", ""},
        {VTopNDlgModel::TopPercentage, u"100.5", "Enter a number between 0 and 100."},
        {VTopNDlgModel::TopPercentage, u"-1", "Enter a number between 0 and 100."},
        {VTopNDlgModel::TopPercentage, u"12.5", ""},
    };
    // The cases share one model and one group, so their order counts: the checks after the loop
    // see what the last accepted case left behind.
    for (const Case& c : cases) {
        // The kind is chosen before the text is written, so that the text saved is the one of the
        // case and not one that came with the kind.
        model.chooseKind(c.kind);
        (c.kind == VTopNDlgModel::TopN ? model.nText : model.percentageText) = CString(c.text);
        CString message;
        // The comparison is true exactly when no refusal is expected. The message is new for each
        // case, so it has to stay empty after a successful save.
        EXPECT_EQ(model.saveCurrentGroup(message), *c.refusal == '\0') << CString(c.text).ToUtf8();
        EXPECT_EQ(message.ToUtf8(), c.refusal) << CString(c.text).ToUtf8();
    }
    // N and the percentage exclude each other. The fourth case saved an N of 32767, and saving
    // 12.5 percent afterwards set it back to 0.
    EXPECT_EQ(groups.front()->getOptions().getTopNPercent(), 12.5);
    EXPECT_EQ(groups.front()->getOptions().getTopN(), 0);
}

TEST_F(VTopNDlgTest, ACrossTabRowOpensOnItsPairsAsAllOrAsBottomN)
{
    CrossTabDescription description;
    ASSERT_EQ(description.addRowGroup(RDGroupOptions(databaseField("customers.country")), 0xFFFFFFFF, CString()), 0u);
    // The sum becomes summary 0 and the maximum summary 1; the pairs below refer to these indexes.
    for (const int32_t operation : {topNTestSum, topNTestMaximum}) {
        CrossTabDescription::SummaryEntry entry;
        entry.field = databaseField("order_lines.quantity");
        entry.operation = operation;
        ASSERT_EQ(description.addSummary(entry), 0u);
    }
    RDGroupOptions& options = description.rowGroups.front()->options;
    // A pair holds the direction first and the summary index second: (1, 1) is the maximum
    // descending and (0, 0) the sum ascending. The order of the pairs is the order of the keys.
    ASSERT_TRUE(options.getSortKeys().addPair(1, 1));
    ASSERT_TRUE(options.getSortKeys().addPair(0, 0));
    {
        // This model lives in its own block, so it is gone before the row is changed for the
        // second one.
        VCTTopNOptionsModel model(description);
        model.selectGroup(0);
        // The row has pairs but no N, which makes it All.
        EXPECT_EQ(model.getKind(), VTopNDlgModel::AllGroups);
        EXPECT_EQ(topNTexts(model.getSortKeys()),
            (std::vector<std::string>{"Max of order_lines.quantity", "Sum of order_lines.quantity"}));
        EXPECT_EQ(model.getDirection(), SummaryWizardInfo::Descending);
    }
    // The first pair becomes (0, 1), the maximum ascending. Together with the N of 3 stored next,
    // an ascending key reads as Bottom N. The second pair is still there, but the based-on summary
    // comes from the first.
    options.getSortKeys().setPairAt(0, 0, 1);
    options.setGroupSortOptions(3, 1, 0);
    VCTTopNOptionsModel model(description);
    model.selectGroup(0);
    EXPECT_EQ(model.getKind(), VTopNDlgModel::BottomN);
    EXPECT_EQ(model.nText.ToUtf8(), "3");
    EXPECT_EQ(model.getBasedOnSelection(), 1);
    // Top N of the sum: one pair (1, 0) and N written back into the row.
    model.chooseKind(VTopNDlgModel::TopN);
    model.pickBasedOn(0);
    model.nText = u"4";
    model.includeOthers = true;
    CString message;
    ASSERT_TRUE(model.saveCurrentGroup(message));
    const CSDWordPairArray& keys = description.rowGroups.front()->options.getSortKeys();
    // Top N needs a single key, so the two pairs the row had are replaced and not added to.
    ASSERT_EQ(keys.getSize(), 1);
    // Both start at 9, a value neither check expects, so the checks fail if getAt leaves them
    // untouched.
    DWORD direction = 9;
    DWORD index = 9;
    keys.getAt(0, direction, index);
    EXPECT_EQ(direction, 1u);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(description.rowGroups.front()->options.getTopN(), 4);
    // The row stores the opposite of the model's choice: including the others means a discard flag
    // of 0. Their name was never set here, so "Others" is the default.
    EXPECT_EQ(description.rowGroups.front()->options.getDiscardOthers(), 0);
    EXPECT_EQ(description.rowGroups.front()->options.getTopNOthersName().ToUtf8(), "Others");
}

TEST_F(VTopNDlgTest, TheGroupListHoldsTheGroupsWithSummariesAndTheFocusSummaryAsATopKey)
{
    RDFieldDefinition* focus = nullptr;
    // Starts at -1 so that the 0 checked below has to come from the call. Without a focus summary
    // the first group is the one to open.
    int32_t initial = -1;
    GroupWizardInfoList groups;
    ASSERT_EQ(BuildGroupSortInfos(definition(), nullptr, initial, groups), 0u);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(initial, 0);
    EXPECT_EQ(groups[1]->getOptions().getConditionField()->getFormulaName().ToUtf8(), "customers.company");
    // The summaries come from the report itself, and none is a key, since the report has no group
    // sort yet.
    EXPECT_EQ(operationsOf(*groups[1]), (std::vector<int32_t>{topNTestSum, topNTestCount}));
    EXPECT_EQ(statesOf(*groups[1]), (std::vector<int32_t>{2, 2}));
    // The company group's count, made the focus, opens that group as its top key.
    for (int32_t i = 0; i < m_manager->getNSummaryFields(); ++i) {
        // Both groups have a count, so the operation alone would not tell them apart; comparing
        // the area pair picks the one of the company group. A field that is not an
        // RDSummaryFieldDefinition gives null and is passed over.
        auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(m_manager->getSummaryField(i));
        if (summary && summary->getAreaPair() == definition().getGroupAreaPair(1)
            && summary->getOperation() == topNTestCount)
            focus = summary;
    }
    ASSERT_EQ(BuildGroupSortInfos(definition(), focus, initial, groups), 0u);
    EXPECT_EQ(initial, 1);
    // The focus summary is marked as a descending key although the report stores no sort for it;
    // the sum beside it stays at 2.
    EXPECT_EQ(statesOf(*groups[1]), (std::vector<int32_t>{2, 1}));
}

// The answers the dialog gave to its save-group message.
class TopNSaveGroupProbe : public VTopNOptionsDlg {
public:
    using VTopNOptionsDlg::VTopNOptionsDlg;
    // Both lists get one entry for each save-group message, so the same index in each describes
    // the same message.
    std::vector<LRESULT> answers;
    std::vector<int32_t> groupsShown;

protected:
    // The dialog handles the message first, since the answer and the group shown are recorded as
    // they stand after the save.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const BOOL handled = VTopNOptionsDlg::OnWndMsg(message, wParam, lParam, result);
        if (message == SaveGroupMessage) {
            answers.push_back(*result);
            groupsShown.push_back(model().getCurrentGroup());
        }
        return handled;
    }
};

// OK and a change of tab save the group shown through the designer's
// save-group message: a refused N answers 0 and keeps the user on the
// group, a good one answers 1 and lets the tab change or OK go on.
TEST_F(VTopNDlgTest, OkAndAChangeOfTabSaveTheGroupThroughTheSaveGroupMessage)
{
    GroupWizardInfoList groups = groupOf({topNTestSum});
    // The second group has no summaries; it is there to give the dialog a second tab to change to.
    groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(databaseField("customers.company"))));
    TopNSaveGroupProbe dialog(nullptr, 0, groups);
    const std::string toSecondTab = std::string(topNSecondTabClick) + "\n";
    // An N of 0 is typed and the second tab clicked, which is refused; then 3 is typed and the tab
    // clicked again, which goes through. The last click is OK, whose command id is 1.
    const std::string steps = "pick " + std::to_string(VTopNDlg::KindList) + " Top N\n"
        + ReplaceEditText(VTopNDlg::NEdit, "0") + toSecondTab + ReplaceEditText(VTopNDlg::NEdit, "3") + toSecondTab
        + "click 1\n";
    ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
    EXPECT_EQ(dialog.answers, (std::vector<LRESULT>{0, 1, 1}));
    // The second entry is still 0 although that save succeeded: the tab changes only after the
    // message is answered. The third comes from OK, with the second group shown.
    EXPECT_EQ(dialog.groupsShown, (std::vector<int32_t>{0, 0, 1})) << "the refusal kept the first group";
    EXPECT_EQ(ShownMessageTexts().back(), u"Enter an integer between 1 and 32767.");
    EXPECT_EQ(groups[0]->getOptions().getTopN(), 3);
    // The script picks no summary, so choosing Top N took the group's only one and made it a
    // descending key.
    EXPECT_EQ(statesOf(*groups[0]), (std::vector<int32_t>{1}));
}

TEST_F(VTopNDlgTest, TopThreeCountriesChosenInTheExpertBecomeTheReportsGroupSortAndUndoTakesThemBack)
{
    // The installed experts are shared by the whole program, so the previous ones are kept and put
    // back after the request.
    IDesignerReportExperts* previous = &GetDesignerReportExperts();
    InstallDesignerReportExperts();
    // The country group opens first: the top 3 countries by their sum.
    const std::string steps = "pick " + std::to_string(VTopNDlg::KindList) + " Top N\n"
        + ReplaceEditText(VTopNDlg::NEdit, "3") + "pick " + std::to_string(VTopNDlg::BasedOnList)
        + " Sum of @Amount\nclick 1\n";
    const HRESULT result =
        withSteps(steps, [&] { return DesignerReportInserts::editGroupSortOrder(*m_document, nullptr, nullptr); });
    // Put back before the first ASSERT, because a failed ASSERT leaves the test at once and would
    // skip this line.
    SetDesignerReportExperts(previous);
    ASSERT_EQ(result, S_OK);
    const RDGroupOptions& country = definition().getGroupAreaPair(0)->getGroupOptions();
    EXPECT_EQ(country.getTopN(), 3);
    // Saving in the expert reaches two places in the report: N goes into the options of the group,
    // and the key becomes a group sort field of the definition.
    ASSERT_EQ(definition().getNGroupSortFields(), 1);
    const RDSortField* sort = definition().getGroupSortField(0);
    EXPECT_EQ(sort->getDirection(), SummaryWizardInfo::Descending);
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(sort->getField());
    ASSERT_NE(summary, nullptr);
    // The country and company groups both have a sum of the same field, so the area pair shows
    // that the sort uses the one of the country group.
    EXPECT_EQ(summary->getAreaPair(), definition().getGroupAreaPair(0));
    EXPECT_EQ(summary->getOperation(), topNTestSum);
    // A single undo takes back both the N and the sort field, so the expert's changes form one
    // command.
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(definition().getGroupAreaPair(0)->getGroupOptions().getTopN(), 0);
    EXPECT_EQ(definition().getNGroupSortFields(), 0);
}

TEST_F(VTopNDlgTest, OkWithARefusedNKeepsTheExpertOpenAndCancelChangesNothing)
{
    IDesignerReportExperts* previous = &GetDesignerReportExperts();
    InstallDesignerReportExperts();
    // Messages shown earlier may already be in the list, so the check below is for exactly one
    // more and not for a total.
    const size_t shownBefore = ShownMessageTexts().size();
    // The first click is OK, refused because of the 0. The second is Cancel, command id 2, which
    // needs the dialog to be still open.
    const std::string steps = "pick " + std::to_string(VTopNDlg::KindList) + " Top N\n"
        + ReplaceEditText(VTopNDlg::NEdit, "0") + "click 1\nclick 2\n";
    const HRESULT result =
        withSteps(steps, [&] { return DesignerReportInserts::editGroupSortOrder(*m_document, nullptr, nullptr); });
    SetDesignerReportExperts(previous);
    // Cancelling also returns S_OK, so the result does not tell whether the report changed; the
    // checks below do.
    ASSERT_EQ(result, S_OK);
    const std::vector<std::u16string> shown = ShownMessageTexts();
    ASSERT_EQ(shown.size(), shownBefore + 1);
    EXPECT_EQ(shown.back(), u"Enter an integer between 1 and 32767.");
    EXPECT_EQ(definition().getGroupAreaPair(0)->getGroupOptions().getTopN(), 0);
    EXPECT_EQ(definition().getNGroupSortFields(), 0);
    CString undo;
    // No command name to undo means that the cancelled expert left no empty step in the undo list.
    EXPECT_FALSE(m_document->getUndoCommandName(undo));
}

} // namespace
