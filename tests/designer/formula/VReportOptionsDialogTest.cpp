// The Report Options dialog driven as a person uses it: boxes clicked, a
// list entry picked, texts typed, OK or Cancel; then the report, its
// history (one undo step) and the two refresh flags.
#include "designer/formula/VReportOptionsDialog.h"

#include "objects/text/RDTextObjectsInstallation.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportPartBookmark.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <string>

namespace {

using namespace formatdialogtest;
using reporttest::EditedReport;

// Turns a script of clicks, picks and keys into input for the real dialog, then looks at the
// report, the undo history and the two flags the dialog hands back. Snapshots of
// ReportOptionsState taken before and after a run show whether anything changed and whether an
// undo restores it. The tests at the end leave the dialog out and call its model directly, with
// server capabilities and a copied link passed in as arguments.
class VReportOptionsDialogTest : public ::testing::Test {
protected:
    VReportOptionsDialogTest() : report(0) {}

    RDReportDefinition& definition() { return report.definition(); }
    RDReportDocument& document() { return *report.report.document; }

    // The dialog over the report on the steps; 1 after OK.
    int run(const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        // The driver replaces the global event source only while the dialog runs. The previous
        // source has to be put back before return, because the driver is a local and would be left
        // dangling.
        EventSource* previous = SetEventSource(&driver);
        const int confirmed = RunReportOptionsDialog(nullptr, definition(), document(), dateTimeChanged, dataChanged);
        SetEventSource(previous);
        return confirmed;
    }
    // Each step ends with its own line break, so steps can be joined with a plain +.
    static std::string click(int id) { return "click " + std::to_string(id) + "\n"; }

    FormatDialogResources resources;
    EditedReport report;
    // Both flags start as true, so a run that ought to report no change must actively write false.
    bool dateTimeChanged = true;
    bool dataChanged = true;
};

TEST_F(VReportOptionsDialogTest, EachOptionSetsOnlyItsOwnFlagAndOneUndoRevertsTheChange)
{
    // A report that keeps date-times as they are hides the list; this one converts them to strings.
    definition().getReportOptions().setConvertDateTimeType(RDReportOptions::DateTimeToString);
    // Each row changes one option. The zoom row raises neither flag, yet it still has to change
    // the report and make an undo step.
    const struct {
        const char* what;
        std::string steps;
        bool dateTime;
        bool data;
    } cases[] = {
        {"sorting locally", click(VReportOptionsDialog::SortLocallyBox), false, true},
        {"date-time conversion", "pick " + std::to_string(VReportOptionsDialog::DateTimeList) + " To Date\n", true,
            false},
        {"zoom only", "pick " + std::to_string(VReportOptionsDialog::ZoomList) + " Full Size\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, after the undo of the previous one, so every case starts from
        // the same options.
        const ReportOptionsState before = ReportOptionsState::of(definition(), document());
        ASSERT_EQ(run(c.steps + click(IDOK)), 1);
        EXPECT_EQ(dateTimeChanged, c.dateTime);
        EXPECT_EQ(dataChanged, c.data);
        const ReportOptionsState after = ReportOptionsState::of(definition(), document());
        EXPECT_FALSE(after == before) << "the report took the change";
        CString name;
        ASSERT_TRUE(document().getUndoCommandName(name));
        EXPECT_EQ(name, CString(u"Report Options"));
        // Zero means that the undo succeeded.
        ASSERT_EQ(document().undoCommand(), 0u);
        EXPECT_TRUE(ReportOptionsState::of(definition(), document()) == before) << "one undo step reverts it";
    }
    // The conversion set before the loop was made directly on the report, not through the dialog,
    // and the three undos must not reach back past it.
    EXPECT_EQ(definition().getReportOptions().getConvertDateTimeType(), RDReportOptions::DateTimeToString);
}

TEST_F(VReportOptionsDialogTest, CancelLeavesTheReportAndItsHistory)
{
    const ReportOptionsState before = ReportOptionsState::of(definition(), document());
    // A box is clicked and an object name typed before Cancel, so both an option and a would-be
    // bookmark have to be discarded.
    EXPECT_EQ(run(click(VReportOptionsDialog::SortLocallyBox) + click(VReportOptionsDialog::ObjectNameEdit)
                  + "type Part\n" + click(IDCANCEL)),
        0);
    EXPECT_FALSE(dateTimeChanged);
    EXPECT_FALSE(dataChanged);
    EXPECT_TRUE(ReportOptionsState::of(definition(), document()) == before);
    CString name;
    EXPECT_FALSE(document().getUndoCommandName(name));
    EXPECT_EQ(definition().getReportPartLink(), nullptr);
}

TEST_F(VReportOptionsDialogTest, ReportPartTextsMakeABookmarkOnlyWhenOneIsTypedAndKeepItWhenEmptied)
{
    ASSERT_EQ(run(click(IDOK)), 1);
    EXPECT_EQ(definition().getReportPartLink(), nullptr) << "empty texts make no bookmark";
    // The click gives the edit box the focus; the text typed next goes to whichever control has
    // it.
    ASSERT_EQ(run(click(VReportOptionsDialog::ObjectNameEdit) + "type Chart1\n"
                  + click(VReportOptionsDialog::DataContextEdit) + "type /Sales\n" + click(IDOK)),
        1);
    const RDReportPartBookmark* bookmark = definition().getReportPartLink();
    ASSERT_NE(bookmark, nullptr);
    EXPECT_EQ(bookmark->getReportObjectName(), CString(u"Chart1"));
    EXPECT_EQ(bookmark->getDataContext(), CString(u"/Sales"));
    // The dialog opens with the texts already stored. Home and then Shift+End select the whole
    // text for Delete to remove.
    const std::string emptied = click(VReportOptionsDialog::ObjectNameEdit) + "key Home\nkey Shift+End\nkey Delete\n"
        + click(VReportOptionsDialog::DataContextEdit) + "key Home\nkey Shift+End\nkey Delete\n";
    ASSERT_EQ(run(emptied + click(IDOK)), 1);
    // Fetched again after the run, as the dialog may have put another bookmark in place of the
    // earlier one.
    bookmark = definition().getReportPartLink();
    ASSERT_NE(bookmark, nullptr) << "a bookmark emptied stays";
    EXPECT_TRUE(bookmark->getReportObjectName().IsEmpty());
    EXPECT_TRUE(bookmark->getDataContext().IsEmpty());
    // The first undo takes back the emptying and Chart1 returns; the second, below, takes back the
    // run that typed it.
    ASSERT_EQ(document().undoCommand(), 0u);
    ASSERT_NE(definition().getReportPartLink(), nullptr);
    EXPECT_EQ(definition().getReportPartLink()->getReportObjectName(), CString(u"Chart1"));
    ASSERT_EQ(document().undoCommand(), 0u);
    EXPECT_EQ(definition().getReportPartLink(), nullptr) << "undo takes away the bookmark the dialog made";
}

TEST_F(VReportOptionsDialogTest, GroupingOnServerNeedsTheIndexOptionAndTheServer)
{
    // This report's data answers no capability: grouping on the server stays off whatever is clicked.
    ASSERT_EQ(run(click(VReportOptionsDialog::UseIndexBox) + click(VReportOptionsDialog::UseIndexBox)
                  + click(VReportOptionsDialog::GroupingOnServerBox) + click(IDOK)),
        1);
    EXPECT_EQ(definition().getPerformGroupingOnServer(), 0);
}

TEST(VReportOptionsDialogModelTest, TheGroupingAndNullBoxesFollowEachOther)
{
    // The model needs neither the dialog's resources nor an input driver, so a bare report is
    // enough.
    EditedReport report(0);
    report.definition().getReportOptions().setUseIndexForSpeed(1);
    report.definition().getReportOptions().setConvertNullFieldToDefault(1);
    // The last two arguments say what the server can do, first for grouping and then for distinct
    // selection. {true, true} allows the box and {true, false} does not; {}, used further down,
    // stands for no answer and also keeps it off.
    VReportOptionsDialogModel model(report.definition(), *report.report.document, nullptr, {true, true}, {true, false});
    EXPECT_TRUE(model.isGroupingOnServerEnabled());
    EXPECT_TRUE(model.isConvertNullEnabled());
    EXPECT_FALSE(model.isSelectDistinctEnabled()) << "the server does no distinct selection";
    // Checking the grouping box clears the null conversion, 1 to 0, and disables its box.
    // Unchecking it only enables the box again: the former 1 is not remembered.
    model.groupingOnServerClicked(true);
    EXPECT_EQ(model.values().convertNullFieldToDefault, 0);
    EXPECT_FALSE(model.isConvertNullEnabled());
    model.groupingOnServerClicked(false);
    EXPECT_TRUE(model.isConvertNullEnabled());
    EXPECT_EQ(model.values().convertNullFieldToDefault, 0) << "enabled again, still unchecked";
    // Grouping needs the index option as well as the server, so clearing that option alone
    // disables the box.
    model.useIndexClicked(false);
    EXPECT_FALSE(model.isGroupingOnServerEnabled());
    model.setReadOnly(true);
    EXPECT_FALSE(model.areReportPartControlsEnabled());
    VReportOptionsDialogModel noServer(report.definition(), *report.report.document, nullptr, {}, {});
    EXPECT_FALSE(noServer.isGroupingOnServerEnabled()) << "a capability that cannot be answered";
}

TEST(VReportOptionsDialogModelTest, ACopiedLinkPastesAsPreviewOrGeneralisedContext)
{
    EditedReport report(0);
    RDReportDocument& document = *report.report.document;
    // A link can be pasted only into the report it was copied from, and this name is what the
    // link's first field is matched with.
    document.setStoredName(CString(u"sales.rpt"));
    // The fields are the report's name, the object's name, the design context and the preview
    // context. Generalising turns the preview's "/Sales[2004]" into "/Sales[*]".
    PasteReportPartLink link{CString(u"sales.rpt"), CString(u"Chart1"), CString(u"/Sales"), CString(u"/Sales[2004]")};
    VReportOptionsDialogModel model(report.definition(), document, &link, {}, {});
    ASSERT_TRUE(model.isLinkPasteable());
    EXPECT_EQ(model.getGeneralisedDataContext(), CString(u"/Sales[*]"));
    const struct {
        int32_t item;
        const char16_t* context;
    } cases[] = {
        {VReportOptionsDialogModel::ButtonFace, u"/Sales[2004]"},
        {VReportOptionsDialogModel::PreviewReportPartItem, u"/Sales[2004]"},
        {VReportOptionsDialogModel::ContextReportPartItem, u"/Sales[*]"},
    };
    // One model takes all three pastes, each overwriting the last. The button's face acts like the
    // preview item, and only the context item gives the generalised text.
    for (const auto& c : cases) {
        ASSERT_TRUE(model.pasteLink(c.item));
        EXPECT_EQ(model.values().objectName, CString(u"Chart1"));
        EXPECT_EQ(model.values().dataContext, CString(c.context)) << c.item;
    }
    PasteReportPartLink other{CString(u"other.rpt"), CString(u"Chart1"), CString(u"/"), CString(u"/")};
    VReportOptionsDialogModel foreign(report.definition(), document, &other, {}, {});
    EXPECT_FALSE(foreign.isLinkPasteable()) << "a link of another report";
    EXPECT_FALSE(foreign.isPasteEnabled());
    // The report matches this time, but the preview context is "/" while the design context is
    // "/Sales", and that alone rules the link out.
    PasteReportPartLink rootPreview{CString(u"sales.rpt"), CString(u"Chart1"), CString(u"/Sales"), CString(u"/")};
    VReportOptionsDialogModel root(report.definition(), document, &rootPreview, {}, {});
    EXPECT_FALSE(root.isLinkPasteable()) << "a preview context of the root for another design context";
}

} // namespace
