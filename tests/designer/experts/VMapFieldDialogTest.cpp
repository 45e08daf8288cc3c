// The map fields dialog driven as a person would: fields picked in the
// trees with keys, Map, the mapped trees following each other's selection,
// Unmap, Match type, and the lists the caller reads after OK.
#include "designer/experts/VMapFieldDialog.h"
#include "designer/experts/VMapFieldMappingHost.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace formatdialogtest;

// What the four trees showed when OK ended the dialog.
class MapFieldTestDialog : public VMapFieldDialog {
public:
    using VMapFieldDialog::VMapFieldDialog;
    // The trees and the button are read before the base class ends the dialog, because their
    // windows are gone once the modal run returns.
    void OnOK() override
    {
        // This order fixes the indexes the tests use: 0 unmapped fields, 1 offered columns, 2
        // mapped fields, 3 their columns.
        for (const int id : {UnmappedTree, DatabaseTree, MappedTree, MappedDatabaseTree})
            shown.push_back(getShownFields(id));
        mapEnabled = ::IsWindowEnabled(GetDlgItem(MapButton)) != FALSE;
        VMapFieldDialog::OnOK();
    }
    std::vector<std::vector<int32_t>> shown;
    // Starts as true, so a test that expects false also proves that OnOK ran.
    bool mapEnabled = true;
};

class MapFieldDialogTest : public ::testing::Test {
protected:
    static VMapField field(const char16_t* name, int32_t type) { return {CString(name), CString(), type}; }
    // A number, a string and a memo report field; a number, two strings, a
    // memo and a blob column; no names in common.
    VMapFieldDialogModel model(bool matchType = true)
    {
        // The tests name fields and columns by their positions in these two lists, so a new entry
        // belongs at the end.
        return VMapFieldDialogModel({field(u"amount", 6), field(u"label", 11), field(u"notes", 12)},
            {field(u"total", 6), field(u"caption", 11), field(u"body", 11), field(u"memo", 12), field(u"photo", 14)},
            matchType);
    }
    // Home goes to the top of the tree and the first Down to the entry beneath it; the fields
    // follow, so row 0 takes two Downs in all. The row counts the columns offered at that moment,
    // not the positions in the full list.
    static std::string pickDatabaseField(int row)
    {
        std::string steps = "click 17821\nkey Home\nkey Down\n";
        for (int i = 0; i <= row; ++i)
            steps += "key Down\n";
        return steps;
    }

    FormatDialogResources m_resources;
    VMapFieldTreeTexts m_texts{CString(u"orders"), CString(u"shop.sqlite"), CString(u"orders")};
};

TEST_F(MapFieldDialogTest, TheTreesShowTheUnmappedFieldsAndTheCompatibleColumns)
{
    VMapFieldDialogModel fields = model();
    MapFieldTestDialog dialog(fields, m_texts, nullptr);
    // Nothing is done but OK, so the lists show how the dialog opens. The test has not called the
    // automatic mapping itself, which shows that the dialog does.
    ASSERT_EQ(RunFormatDialog(dialog, "click 1\n"), IDOK);
    EXPECT_TRUE(fields.hasAutoMapped());
    ASSERT_EQ(dialog.shown.size(), 4u);
    EXPECT_EQ(dialog.shown[0], (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(dialog.shown[1], (std::vector<int32_t>{0})) << "the first field is a number: only the number column";
    EXPECT_TRUE(dialog.shown[2].empty());
    EXPECT_FALSE(dialog.mapEnabled) << "no column picked";
}

TEST_F(MapFieldDialogTest, MapPairsThePickedFieldsAndTheListsFollow)
{
    VMapFieldDialogModel fields = model();
    MapFieldTestDialog dialog(fields, m_texts, nullptr);
    // amount to total, then label (selected next) to body.
    const std::string steps = pickDatabaseField(0) + "click 17826\n" + pickDatabaseField(1) + "click 17826\nclick 1\n";
    ASSERT_EQ(RunFormatDialog(dialog, steps), IDOK);
    EXPECT_EQ(fields.getMappedReportFields(), (std::vector<int32_t>{0, 1}));
    // Once amount is mapped, label is selected and the tree offers caption and body. Row 1 is
    // therefore body, which has position 2 among the columns.
    EXPECT_EQ(fields.getMappedDatabaseFields(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(fields.getUnmappedReportFields(), (std::vector<int32_t>{2}));
    EXPECT_EQ(dialog.shown[0], (std::vector<int32_t>{2}));
    EXPECT_EQ(dialog.shown[1], (std::vector<int32_t>{1, 3})) << "the memo field: the free string and the memo";
    EXPECT_EQ(dialog.shown[2], (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(dialog.shown[3], (std::vector<int32_t>{0, 2}));
}

TEST_F(MapFieldDialogTest, UnmapRemovesThePairTheMappedTreesShowTogether)
{
    VMapFieldDialogModel fields = model();
    // The pairs are made before the dialog opens and must outlast the automatic mapping it runs.
    ASSERT_TRUE(fields.map(0, 0));
    ASSERT_TRUE(fields.map(1, 1));
    MapFieldTestDialog dialog(fields, m_texts, nullptr);
    // The second mapped field picked: its column follows in the other tree.
    ASSERT_EQ(RunFormatDialog(dialog, "click 17823\nkey Home\nkey Down\nkey Down\nkey Down\nclick 17827\nclick 1\n"),
        IDOK);
    // Three Downs from the top reach the second mapped field, label. Unmap takes that pair away,
    // and label returns to the unmapped list ahead of notes.
    EXPECT_EQ(fields.getMappedReportFields(), (std::vector<int32_t>{0}));
    EXPECT_EQ(fields.getMappedDatabaseFields(), (std::vector<int32_t>{0}));
    EXPECT_EQ(dialog.shown[0], (std::vector<int32_t>{1, 2}));
}

TEST_F(MapFieldDialogTest, MatchTypeClearOffersEveryColumnButMemosAndBlobsToANumber)
{
    VMapFieldDialogModel fields = model();
    MapFieldTestDialog dialog(fields, m_texts, nullptr);
    // Match type is cleared first, so the number is offered total, caption and body. Row 2 is then
    // body; with the flag set it would not exist.
    ASSERT_EQ(RunFormatDialog(dialog, "click 17825\n" + pickDatabaseField(2) + "click 17826\nclick 1\n"), IDOK);
    EXPECT_FALSE(fields.getMatchType());
    EXPECT_EQ(fields.getMappedReportFields(), (std::vector<int32_t>{0}));
    EXPECT_EQ(fields.getMappedDatabaseFields(), (std::vector<int32_t>{2})) << "the number to the string body";
}

} // namespace

namespace {

class MapFieldHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is shared by the whole process, so the one in place is remembered before the
        // dialog's host is installed, and TearDown puts it back.
        m_previous = &GetFieldMappingHost();
        VMapFieldMappingHost::install();
        m_question.tableAlias = CString(u"orders");
        m_question.columnsTableAlias = CString(u"orders");
        m_question.columns = {{CString(u"Total"), 6, CString()}, {CString(u"caption"), 11, CString()}};
        // The first field matches a column by the name inside its brackets and the second matches
        // none, so the unchanged question needs the dialog.
        m_question.fields = {{CString(u"[total]"), 6, -1, CString()}, {CString(u"label"), 11, -1, CString()}};
    }
    void TearDown() override { SetFieldMappingHost(m_previous); }
    // The answer says how the question ended, while the mapping itself is written into m_question.
    // With empty steps nothing could be pressed, so a Chosen answer shows that no dialog had to be
    // confirmed.
    DBFieldMappingAnswer ask(const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        // The driver is a local, so the source before it has to be back in place before this
        // returns.
        EventSource* previous = SetEventSource(&driver);
        const DBFieldMappingAnswer answer = GetFieldMappingHost().askFieldMapping(m_question);
        SetEventSource(previous);
        return answer;
    }

    FormatDialogResources m_resources;
    IDBFieldMappingHost* m_previous = nullptr;
    DBFieldMappingQuestion m_question;
};

TEST_F(MapFieldHostTest, TheDialogMapsWhatTheAutomaticMappingLeft)
{
    // label is left: picked with caption, the only string column.
    EXPECT_EQ(ask("click 17821\nkey Home\nkey Down\nkey Down\nclick 17826\nclick 1\n"), DBFieldMappingAnswer::Chosen);
    // Matched automatically; the steps pick a column just for label.
    EXPECT_EQ(m_question.fields[0].mappedTo, 0) << "[total] by its inside";
    EXPECT_EQ(m_question.fields[1].mappedTo, 1);
}

TEST_F(MapFieldHostTest, CancelCancelsAndACompleteMappingAsksNothing)
{
    EXPECT_EQ(ask("click 2\n"), DBFieldMappingAnswer::Cancel);
    // Without label the automatic mapping can complete the question, so the dialog is not needed.
    m_question.fields.pop_back();
    // Reset so that the 0 expected below has to come from the second question and not from the
    // cancelled one.
    m_question.fields[0].mappedTo = -1;
    EXPECT_EQ(ask(""), DBFieldMappingAnswer::Chosen);
    EXPECT_EQ(m_question.fields[0].mappedTo, 0);
}

TEST_F(MapFieldHostTest, EventQuestionsGoToTheHostBefore)
{
    m_question.mappingType = DBEventFieldMapping;
    HeadlessFieldMappingHost& headless = GetHeadlessFieldMappingHost();
    headless.clear();
    // Null makes the headless host current again, undoing the install from SetUp. Installing after
    // that makes the headless host the one that event questions are passed on to.
    SetFieldMappingHost(nullptr);
    VMapFieldMappingHost::install();
    (void)ask("");
    // The question reached the headless host once, and label was left unmapped.
    EXPECT_EQ(headless.asked().size(), 1u);
    EXPECT_EQ(m_question.fields[1].mappedTo, -1);
}

TEST_F(MapFieldHostTest, TheDesignersScopePutsBackTheHostBefore)
{
    HeadlessFieldMappingHost& headless = GetHeadlessFieldMappingHost();
    // The scope has to start from the headless host, not from the dialog host that SetUp
    // installed, or there would be nothing to tell apart afterwards.
    SetFieldMappingHost(nullptr);
    {
        const VMapFieldMappingHost::Scope designer;
        EXPECT_NE(&GetFieldMappingHost(), static_cast<IDBFieldMappingHost*>(&headless));
        {
            // A run inside a run keeps the one host to the end of the outer.
            const VMapFieldMappingHost::Scope inner;
        }
        // The end of the inner scope must not bring the headless host back while the outer one is
        // still open.
        EXPECT_NE(&GetFieldMappingHost(), static_cast<IDBFieldMappingHost*>(&headless));
        // Its prompting questions are the dialog's: an automatic mapping maps
        // [total] without asking the host before.
        headless.clear();
        // Label is dropped so that the automatic mapping is complete and the empty script
        // suffices.
        m_question.fields.pop_back();
        EXPECT_EQ(ask(""), DBFieldMappingAnswer::Chosen);
        EXPECT_EQ(m_question.fields[0].mappedTo, 0);
        EXPECT_TRUE(headless.asked().empty());
    }
    // Only the end of the outer scope restores the host.
    EXPECT_EQ(&GetFieldMappingHost(), static_cast<IDBFieldMappingHost*>(&headless));
}

} // namespace
