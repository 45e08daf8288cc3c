// The hierarchical group options worked as a person would: a group
// chosen, the box ticked, a parent field picked and an indent typed in
// the user's unit and locale, then OK, and what each group's entry holds;
// and the command that applies the entries to the report.
#include "designer/experts/VHierarchicalDialog.h"

#include "fields/lists/VFieldListItem.h"
#include "foundation/commands/CSCommand.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/sections/RDAreaPair.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace groupsheettest;
using formatdialogtest::FormatDialogLocale;
using formatdialogtest::FormatDialogUnit;
using formatdialogtest::ReplaceEditText;
using formatdialogtest::RunFormatDialog;
using formatdialogtest::ShownMessageTexts;

// With this unit an indent of 1440 twips is shown as 2.54.
constexpr int32_t hierarchyCentimetres = 1;

// What the dialog showed when OK or Cancel was clicked: the indent's
// text, the unit, the shown group and the parent fields offered.
class HierarchyDialogSeen : public VHierarchicalDialog {
public:
    using VHierarchicalDialog::VHierarchicalDialog;
    // The look is taken before the base handles the click, since that may close the dialog. It
    // happens on a refused OK too, so after several clicks the members describe the last one.
    void OnOK() override
    {
        look();
        VHierarchicalDialog::OnOK();
    }
    void OnCancel() override
    {
        look();
        VHierarchicalDialog::OnCancel();
    }
    std::string indent;
    std::string unit;
    // Not an index any group could have, so a dialog that never reached look() can't be taken for
    // one showing group 0.
    int32_t current = -2;
    bool comboEnabled = false;
    std::vector<std::string> parents;
    std::vector<int32_t> parentTypes;

private:
    // Headings and the placeholder are no fields, so only field entries are collected. parents and
    // parentTypes are filled side by side: the same index means the same field.
    void look()
    {
        indent = CString(ControlText(GetDlgItem(IndentEdit))).ToUtf8();
        unit = CString(ControlText(GetDlgItem(UnitLabel))).ToUtf8();
        current = getCurrent();
        comboEnabled = ::IsWindowEnabled(GetDlgItem(ParentCombo)) != FALSE;
        // One dialog can be looked at more than once, for instance on a refused OK and then on
        // Cancel. Without clearing, each field would be listed twice and the counts in the tests
        // would be wrong.
        parents.clear();
        parentTypes.clear();
        for (int32_t i = 0; i < parentCombo().getEntryCount(); ++i) {
            VFieldListItem* item = parentCombo().getEntry(i).item;
            if (item && item->isFieldLike()) {
                parents.push_back(item->getFieldText(true).ToUtf8());
                parentTypes.push_back(item->getValueType());
            }
        }
    }
};

class VHierarchicalDialogTest : public GroupSheetReportTest {
protected:
    // The base has to set up the report first, because the entries are made from its groups. Entry
    // 0 is then the group on customers.country and entry 1 the one on customers.company.
    void SetUp() override
    {
        GroupSheetReportTest::SetUp();
        m_entries.fill(definition());
    }
    // The dialog works on the fixture's entries, so setup must come before it is run. After OK a
    // test reads the result from m_entries, not from the dialog.
    INT_PTR run(HierarchyDialogSeen& dialog, int32_t unit, const std::string& steps)
    {
        dialog.setup(m_entries, unit);
        return RunFormatDialog(dialog, steps);
    }
    static std::string pickGroup(const char* field)
    {
        return "pick " + std::to_string(VHierarchicalDialog::GroupList) + " " + field + "\n";
    }
    // The parent field's entry shows under "Report Fields", a level in.
    static std::string pickParent(const char* field)
    {
        // The first space ends the control's number, as in pickGroup. The others are the entry's
        // own indent and must match the text shown.
        return "pick " + std::to_string(VHierarchicalDialog::ParentCombo) + "    " + field + "\n";
    }
    // The step flips the box, so on a group that is already ticked it takes the tick away.
    static std::string tick() { return "click " + std::to_string(VHierarchicalDialog::SortBox) + "\n"; }
    static std::string indent(const std::string& text)
    {
        return ReplaceEditText(VHierarchicalDialog::IndentEdit, text);
    }
    static std::string parentOf(const RVHierarchicalOptions& entry)
    {
        return entry.getParentField() ? entry.getParentField()->getFormulaName().ToUtf8() : std::string("none");
    }
    // The entries outlive each dialog, so a second dialog in the same test starts from what the
    // first one's OK wrote.
    RVHierarchicalOptionsArray m_entries;
};

// Country is ticked with a parent, company is ticked without one, and country is shown again
// before OK. The message must therefore come with a move from group 0 to group 1, which is what
// current holds at the closing Cancel.
TEST_F(VHierarchicalDialogTest, TickedWithoutAParentFieldOkShowsTheMessageOnThatGroup)
{
    HierarchyDialogSeen dialog(nullptr, definition());
    const std::string steps = tick() + pickParent("customers.company") + pickGroup("customers.company") + tick() +
        pickGroup("customers.country") + "click 1\nclick 2\n";
    ASSERT_EQ(run(dialog, VDefaultFieldFormatSettings::InchUnit, steps), IDCANCEL);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"Please select a parent ID field for this group."});
    EXPECT_EQ(dialog.current, 1);
    EXPECT_EQ(GetHeadlessMessageSink().shown().at(0).caption, u"Invalid hierarchical group settings");
}

// The group shown is on customers.country, a string. So customers.company is offered once, the
// number order_lines.quantity isn't, and the group's own field is left out although its type fits.
TEST_F(VHierarchicalDialogTest, TheParentFieldsAreOfTheGroupFieldsTypeAndNeverItself)
{
    HierarchyDialogSeen dialog(nullptr, definition());
    ASSERT_EQ(run(dialog, VDefaultFieldFormatSettings::InchUnit, tick() + "click 2\n"), IDCANCEL);
    // With an empty list the loop below would check nothing, and the test for the group's own
    // field would pass as well.
    ASSERT_FALSE(dialog.parents.empty());
    for (const int32_t type : dialog.parentTypes)
        EXPECT_EQ(type, RDFieldDefinitionInterface::StringType);
    EXPECT_EQ(std::count(dialog.parents.begin(), dialog.parents.end(), "customers.country"), 0);
    EXPECT_EQ(std::count(dialog.parents.begin(), dialog.parents.end(), "customers.company"), 1);
    EXPECT_EQ(std::count(dialog.parents.begin(), dialog.parents.end(), "order_lines.quantity"), 0);
    EXPECT_TRUE(dialog.comboEnabled);
}

// The first dialog only finds out which field comes first, and its Cancel leaves the entries as
// they were. The second opens the list and closes it with Escape, without a pick. OK then passes,
// since the first field has already taken the placeholder's place.
TEST_F(VHierarchicalDialogTest, OpeningTheParentListDropsThePlaceholderForTheFirstField)
{
    HierarchyDialogSeen shown(nullptr, definition());
    ASSERT_EQ(run(shown, VDefaultFieldFormatSettings::InchUnit, tick() + "click 2\n"), IDCANCEL);
    ASSERT_FALSE(shown.parents.empty());
    HierarchyDialogSeen opened(nullptr, definition());
    const std::string steps = tick() + "click " + std::to_string(VHierarchicalDialog::ParentCombo) + "\n" +
        "key Escape\nclick 1\n";
    ASSERT_EQ(run(opened, VDefaultFieldFormatSettings::InchUnit, steps), IDOK);
    EXPECT_TRUE(ShownMessageTexts().empty());
    EXPECT_EQ(parentOf(m_entries.getAt(0)), shown.parents.front());
}

TEST_F(VHierarchicalDialogTest, TheIndentIsLimitedWhileTickedAndZeroWhenNot)
{
    HierarchyDialogSeen dialog(nullptr, definition());
    // The first OK is refused at 4.01 and the dialog stays open, so the same script can type 4 and
    // click OK again. The bound itself is allowed.
    const std::string steps = tick() + pickParent("customers.company") + indent("4.01") + "click 1\n" +
        indent("4") + "click 1\n";
    ASSERT_EQ(run(dialog, VDefaultFieldFormatSettings::InchUnit, steps), IDOK);
    EXPECT_EQ(ShownMessageTexts(), std::vector<std::u16string>{u"Enter a number between 0.00 and 4.00."});
    EXPECT_EQ(dialog.unit, "in");
    const RVHierarchicalOptions& entry = m_entries.getAt(0);
    // An inch is 1440 twips, so 4 inches are 4 x 1440 = 5760.
    EXPECT_EQ(entry.getIndent(), 5760);
    EXPECT_EQ(entry.getSortHierarchically(), 1);
    EXPECT_EQ(parentOf(entry), "customers.company");
    // A ticked group also gets its own condition field as the instance field, although the dialog
    // was only asked for the parent.
    EXPECT_EQ(entry.getGroupOptions().getInstanceField(), entry.getConditionField());

    GetHeadlessMessageSink().clear();
    HierarchyDialogSeen cleared(nullptr, definition());
    // The entry is still ticked from the first dialog, so the tick step clears it. The 4.01 in the
    // box is then neither checked nor stored: the indent becomes 0 and both the parent and the
    // instance field are removed.
    ASSERT_EQ(run(cleared, VDefaultFieldFormatSettings::InchUnit, indent("4.01") + tick() + "click 1\n"), IDOK);
    EXPECT_TRUE(ShownMessageTexts().empty());
    EXPECT_EQ(m_entries.getAt(0).getIndent(), 0);
    EXPECT_EQ(m_entries.getAt(0).getSortHierarchically(), 0);
    EXPECT_EQ(parentOf(m_entries.getAt(0)), "none");
    EXPECT_EQ(m_entries.getAt(0).getGroupOptions().getInstanceField(), nullptr);
}

TEST_F(VHierarchicalDialogTest, TheIndentIsShownAndReadInTheUsersUnitAndLocale)
{
    struct Case {
        const char* locale;
        int32_t unit;
        const char* shown;
        const char* unitText;
        const char* typed;
        // The stored value is in twips whatever the unit: 1.5 cm is 1.5 / 2.54 x 1440 = 850.4,
        // stored as 850, and 10,16 cm is 4 inches, or 5760. The decimal sign follows the locale
        // alone.
        int32_t twips;
    };
    const Case cases[] = {
        {"en_US.UTF-8", hierarchyCentimetres, "2.54", "cm", "1.5", 850},
        {"de_DE.UTF-8", hierarchyCentimetres, "2,54", "cm", "10,16", 5760},
        {"en_US.UTF-8", VDefaultFieldFormatSettings::InchUnit, "1.00", "in", "0.7", 1008},
        {"de_DE.UTF-8", VDefaultFieldFormatSettings::InchUnit, "1,00", "in", "1,5", 2160},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.locale) + " " + test.unitText);
        // The locale and unit are set up before the dialogs are made and last for one pass of the
        // loop, so both the showing and the reading happen under them.
        const FormatDialogLocale locale(test.locale);
        const FormatDialogUnit unit(test.unit);
        // The case before wrote its typed indent to the entries, so they are filled afresh. The
        // reference below is taken after that, not before.
        m_entries.fill(definition());
        RVHierarchicalOptions& entry = m_entries.getAt(0);
        entry.setSortHierarchically(1);
        entry.setParentField(databaseField("customers.company"));
        entry.setIndent(1440);
        HierarchyDialogSeen shown(nullptr, definition());
        // Ended with Cancel, so the entry still holds 1440 twips when the second dialog opens to
        // have the new indent typed.
        ASSERT_EQ(run(shown, test.unit, "click 2\n"), IDCANCEL);
        EXPECT_EQ(shown.indent, test.shown);
        EXPECT_EQ(shown.unit, test.unitText);
        HierarchyDialogSeen typed(nullptr, definition());
        ASSERT_EQ(run(typed, test.unit, indent(test.typed) + "click 1\n"), IDOK);
        EXPECT_EQ(m_entries.getAt(0).getIndent(), test.twips);
        EXPECT_EQ(parentOf(m_entries.getAt(0)), "customers.company");
    }
}

// The groups are set one after the other and OK is clicked with the first one back in view. Its
// indent was typed as "1" but reads "1.00", so the text is written anew from the group's value
// when it is shown again.
TEST_F(VHierarchicalDialogTest, EachGroupKeepsItsSettingsWhenAnotherIsShown)
{
    HierarchyDialogSeen dialog(nullptr, definition());
    const std::string steps = tick() + pickParent("customers.company") + indent("1") +
        pickGroup("customers.company") + tick() + pickParent("customers.country") + indent("0.5") +
        pickGroup("customers.country") + "click 1\n";
    ASSERT_EQ(run(dialog, VDefaultFieldFormatSettings::InchUnit, steps), IDOK);
    EXPECT_EQ(dialog.indent, "1.00");
    EXPECT_EQ(parentOf(m_entries.getAt(0)), "customers.company");
    EXPECT_EQ(m_entries.getAt(0).getIndent(), 1440);
    EXPECT_EQ(parentOf(m_entries.getAt(1)), "customers.country");
    EXPECT_EQ(m_entries.getAt(1).getIndent(), 720);
}

// No dialog is used: the entry is filled by hand the way OK leaves a ticked group, instance field
// included. Entry 0 stays untouched, and the command must leave that group without hierarchical
// sorting.
TEST_F(VHierarchicalDialogTest, TheCommandAppliesEveryEntryWithItsIndentAndUndoes)
{
    RVHierarchicalOptions& entry = m_entries.getAt(1);
    entry.setSortHierarchically(1);
    entry.setInstanceField(entry.getConditionField());
    entry.setParentField(databaseField("customers.country"));
    entry.setIndent(567);
    ASSERT_EQ(m_document->executeCommand(m_entries.buildCommand(*m_document)), 0u);
    const RDGroupAreaPair* pair = definition().getGroupAreaPair(1);
    EXPECT_EQ(pair->getGroupIndent(), 567);
    EXPECT_EQ(pair->getGroupOptions().getHierarchicalSorting(), 1);
    EXPECT_EQ(pair->getGroupOptions().getParentField()->getFormulaName().ToUtf8(), "customers.country");
    EXPECT_EQ(definition().getGroupAreaPair(0)->getGroupOptions().getHierarchicalSorting(), 0);
    CString undo;
    ASSERT_TRUE(m_document->getUndoCommandName(undo));
    EXPECT_EQ(undo.ToUtf8(), "Change Hierarchical Options");
    ASSERT_EQ(m_document->undoCommand(), 0u);
    // The group is fetched from the definition again instead of through the earlier pointer, so
    // the check doesn't rely on undo keeping the same object.
    EXPECT_EQ(definition().getGroupAreaPair(1)->getGroupIndent(), 0);
    EXPECT_EQ(definition().getGroupAreaPair(1)->getGroupOptions().getHierarchicalSorting(), 0);
}

} // namespace
