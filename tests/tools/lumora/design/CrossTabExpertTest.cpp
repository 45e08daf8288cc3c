// The cross-tab expert on the orders-crosstab sample: the models of its
// Cross-Tab and Customize Style pages, the sheet driven by keys, clicks and
// drags, and `lumora design --dialog crosstab-expert` whose saved copy
// `lumora crosstab` prints in the new layout.
#include "designer/experts/VCrossTabSheet.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "designer/experts/VCrossTabLayoutPageModel.h"
#include "designer/experts/VCrossTabPageModel.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "designer/format/VGridLinesFormatDialog.h"
#include "fields/lists/VCrossTabGroupItem.h"
#include "fields/lists/VCrossTabSummarizedFieldListItem.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/TabControl.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"
#include "tools/lumora/design/CrossTabExpertDialog.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/design/HeadlessDesignSession.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace formatdialogtest;

// The sheet with a hook run once its pages are made, which may add driver
// steps that need the windows' places.
class CrossTabSheetProbe : public VCrossTabSheet {
public:
    using VCrossTabSheet::VCrossTabSheet;
    // May stay empty, and the sheet then opens without it. runSheet() sets a lambda that refers to
    // its own local variables, so the hook is valid only during that run.
    std::function<void(CrossTabSheetProbe&)> onShown;

    BOOL OnInitDialog() override
    {
        // The base class goes first because the hook measures tabs and list rows, and those
        // windows must exist by then.
        const BOOL result = VCrossTabSheet::OnInitDialog();
        if (onShown)
            onShown(*this);
        // The base's answer about the initial focus is passed on unchanged.
        return result;
    }
    // The middle of tab `index`, in the sheet's client coordinates.
    POINT tabPoint(int index) const
    {
        HWND tabs = GetDlgItem(TabControlId);
        RECT item{};
        ::SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        // TCM_GETITEMRECT answers in the tab control's own client coordinates. The middle is
        // therefore taken there first, then converted to screen coordinates and from there to the
        // sheet's. A tab from 10 to 50 across gives x = 30 before the conversion.
        POINT point{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ::ClientToScreen(tabs, &point);
        ::ScreenToClient(m_hWnd, &point);
        return point;
    }
    // The middle of row `row` of a page's list, in the sheet's client
    // coordinates.
    POINT listRowPoint(CWnd& page, int listId, int row) const
    {
        // The list is a child of the page and not of the sheet, so it has to be looked up on the
        // page. Going through screen coordinates takes care of the page's own offset inside the
        // sheet.
        HWND list = page.GetDlgItem(listId);
        RECT item{};
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        // The point is where the row lies at the moment of asking. Scripts are built whole before
        // their first step runs, so a step that scrolls or refills the list does not move points
        // already taken.
        POINT point{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ::ClientToScreen(list, &point);
        ::ScreenToClient(m_hWnd, &point);
        return point;
    }
};

// Opens the cross-tab sample for writing and reads the layout of CrossTab1 into m_description.
// Tests let the models and the sheet change that description, and call fillDescription() again
// when they want to know what the report itself holds.
class CrossTabExpertTest : public groupsheettest::GroupSheetReportTest {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-crosstab.rpt");
        ASSERT_NE(sample, nullptr);
        m_path = (m_folder.path() / "orders-crosstab.rpt").string();
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_path)), 0u);
        ReleaseHostEngine();
        // The command runs inside this process. Its status is kept and tested only after the
        // engine is released and the query engine installed, so a failing run leaves the same
        // engine set up as a good one.
        const int status = RunCommandLineCaptured({"lumora", "fields", m_path}).status;
        ReleaseHostEngine();
        InstallSqliteQueryEngine();
        ASSERT_EQ(status, 0);
        m_document = std::make_unique<RDReportDocument>();
        // Opened for writing because a test below lets the expert add a command to this document's
        // history.
        ASSERT_EQ(m_document->openDocument(CString::FromUtf8(m_path), CSDoc::OpenReadWrite, FALSE), 0u);
        m_manager = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
        ASSERT_NE(m_manager, nullptr);
        m_crossTab = dynamic_cast<RDCrossTabObject*>(FindHistoryObject(*m_document, "CrossTab1"));
        ASSERT_NE(m_crossTab, nullptr);
        ASSERT_EQ(m_crossTab->fillDescription(m_description), 0u);
        // One row group, one column group and one summary are the starting point of the indexes
        // and expected counts in the tests below.
        ASSERT_EQ(m_description.rowGroups.size(), 1u);
        ASSERT_EQ(m_description.columnGroups.size(), 1u);
        ASSERT_EQ(m_description.summarizedFields.size(), 1u);
    }

    RDFieldDefinition* field(const char* formulaName)
    {
        RDFieldDefinition* found = databaseField(formulaName);
        // An unknown name fails the test here but does not stop it, and the null pointer is still
        // returned to the caller.
        EXPECT_NE(found, nullptr) << formulaName;
        return found;
    }

    // The sheet run on the steps `steps` adds once it is shown.
    INT_PTR runSheet(CrossTabSheetProbe& sheet, const std::function<std::string(CrossTabSheetProbe&)>& steps)
    {
        // The driver lives on this stack frame, so it may be the event source only until the
        // function returns.
        InputDriver driver;
        sheet.onShown = [&](CrossTabSheetProbe& shown) {
            // The steps are made inside OnInitDialog, when the windows can be measured, and not
            // before DoModal(). An unreadable script is reported with the reader's own error text.
            std::istringstream script(steps(shown));
            std::string error;
            EXPECT_TRUE(driver.readScript(script, error)) << error;
        };
        EventSource* previous = SetEventSource(&driver);
        // DoModal() returns when a step closes the sheet, so a script has to end with one that
        // does: "click 1" presses OK (IDOK) and "click 2" Cancel (IDCANCEL).
        const INT_PTR result = sheet.DoModal();
        // The earlier source is put back before the driver is destroyed.
        SetEventSource(previous);
        return result;
    }

    static std::string at(const char* step, POINT point)
    {
        // Makes one line of a driver script: "click" with the point 67,22 becomes "click 67,22"
        // and a line break.
        return std::string(step) + " " + std::to_string(point.x) + "," + std::to_string(point.y) + "\n";
    }

    int32_t undoCount()
    {
        CSStringArray names;
        // The number is the call's return value; the names it fills in are not used.
        return m_document->getUndoNames(names);
    }

    std::string m_path;
    // Found inside m_document and not owned here, so it must not be used once the document has
    // been reset.
    RDCrossTabObject* m_crossTab = nullptr;
    CrossTabDescription m_description;
};

// ---- the Cross-Tab page's model ----

TEST_F(CrossTabExpertTest, ATextFieldIsCountedAndANumberOrCurrencyFieldSummed)
{
    // Declared before the model and therefore destroyed after it, so the list items outlive the
    // model that was given them.
    groupsheettest::GroupSheetItems items;
    const struct {
        const char* name;
        int32_t valueType;
        int32_t operation;
    } cases[] = {
        {"TextValue", RDFieldDefinitionInterface::StringType, VCrossTabPageModel::CountOperation},
        {"CurrencyValue", RDFieldDefinitionInterface::CurrencyType, VCrossTabPageModel::SumOperation},
        {"NumberValue", RDFieldDefinitionInterface::NumberType, VCrossTabPageModel::SumOperation},
        {"DateValue", RDFieldDefinitionInterface::DateType, VCrossTabPageModel::CountOperation},
    };
    VCrossTabPageModel model;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VFieldListItem* item = typedItem(items, c.name, c.valueType);
        ASSERT_NE(item, nullptr);
        // Inserting at count() appends, so the new summary is read back below at count() - 1.
        ASSERT_EQ(model.addItem(item, VCrossTabPageModel::SummarizedFields, model.count(
                      VCrossTabPageModel::SummarizedFields)), 0u);
        auto* summary = static_cast<VCrossTabSummarizedFieldListItem*>(
            model.item(VCrossTabPageModel::SummarizedFields, model.count(VCrossTabPageModel::SummarizedFields) - 1));
        EXPECT_EQ(summary->getOperation(), c.operation);
        // A summary made from a plain field starts without a second field and without a
        // percentage, whatever its operation is.
        EXPECT_EQ(summary->getSecondField(), nullptr);
        EXPECT_EQ(summary->getPercentageMode(), 0);
    }
}

TEST_F(CrossTabExpertTest, ASecondGroupingOnAFieldGetsItsNameAndTheDigitOne)
{
    VCrossTabPageModel model;
    RDFieldDefinition* country = field("customers.country");
    ASSERT_EQ(model.insertNewGroupForField(country, VCrossTabPageModel::Rows, 0), 0u);
    ASSERT_EQ(model.insertNewGroupForField(country, VCrossTabPageModel::Rows, 1), 0u);
    ASSERT_EQ(model.insertNewGroupForField(country, VCrossTabPageModel::Columns, 0), 0u);
    auto alias = [&](VCrossTabPageModel::List list, int index) {
        // The cast holds for the Rows and Columns lists only; the summarized fields are items of
        // another type.
        return static_cast<VCrossTabGroupItem*>(model.item(list, index))->getAlias().ToUtf8();
    };
    EXPECT_EQ(alias(VCrossTabPageModel::Rows, 0), "customers.country");
    EXPECT_EQ(alias(VCrossTabPageModel::Rows, 1), "customers.country1");
    // Rows and columns share one set of aliases. The column grouping is the third on this field,
    // after customers.country and customers.country1 in the rows, so it gets the digit 2.
    EXPECT_EQ(alias(VCrossTabPageModel::Columns, 0), "customers.country2");
    // Aliases are compared without case.
    RDGroupOptions options(country);
    ASSERT_EQ(model.insertGroupItem(options, 0xFFFFFFFF, u"CUSTOMERS.COUNTRY3", VCrossTabPageModel::Rows, 2), 0u);
    // The plain name and the digits 1 and 2 are taken, and CUSTOMERS.COUNTRY3 takes 3 in spite of
    // its capitals, so 4 is the first free digit. A comparison that minds case would answer
    // customers.country3.
    EXPECT_EQ(model.newAlias(*country).ToUtf8(), "customers.country4");
}

TEST_F(CrossTabExpertTest, TheCrossTabPageKeepsTheDescriptionsGroupingsAndSummaries)
{
    VCrossTabPageModel model;
    ASSERT_EQ(model.loadFromDescription(m_description), 0u);
    EXPECT_EQ(model.itemText(VCrossTabPageModel::Rows, 0).ToUtf8(), "customers.country");
    EXPECT_EQ(model.itemText(VCrossTabPageModel::Columns, 0).ToUtf8(), "orders.order_date");
    ASSERT_TRUE(model.moveBy(VCrossTabPageModel::Rows, 0, 1) == false) << "one row cannot move";
    // Inserted at 0, the company stands before the country. Moving it down by one then gives
    // country, company, the order checked below.
    ASSERT_EQ(model.insertNewGroupForField(field("customers.company"), VCrossTabPageModel::Rows, 0), 0u);
    ASSERT_TRUE(model.moveBy(VCrossTabPageModel::Rows, 0, 1));
    // Starts empty, so whatever is found in it was written by the model.
    CrossTabDescription written;
    ASSERT_EQ(model.applyToDescription(written), 0u);
    ASSERT_EQ(written.rowGroups.size(), 2u);
    // The country grouping keeps the alias it was loaded with, although another row was inserted
    // before it and then moved past it.
    EXPECT_EQ(written.rowGroups[0]->alias, m_description.rowGroups[0]->alias);
    EXPECT_EQ(written.rowGroups[1]->options.getConditionField(), field("customers.company"));
    ASSERT_EQ(written.summarizedFields.size(), 1u);
    EXPECT_EQ(written.summarizedFields[0].field, m_description.summarizedFields[0].field);
    EXPECT_EQ(written.summarizedFields[0].operation, m_description.summarizedFields[0].operation);
    EXPECT_TRUE(model.canFinish());
    ASSERT_TRUE(model.remove(VCrossTabPageModel::SummarizedFields, 0));
    // The rows and columns are still filled here. The missing summarized field alone is enough to
    // prevent finishing.
    EXPECT_FALSE(model.canFinish());
}

// ---- the Customize Style page's model ----

class CrossTabLayoutTest : public CrossTabExpertTest {
protected:
    // The sample's description with two more row groupings.
    void addRows()
    {
        // With the sample's own group the rows become country, company, order_id, from the
        // outermost to the innermost. The alias is simply the field's name.
        for (const char* name : {"customers.company", "orders.order_id"})
            ASSERT_EQ(m_description.addRowGroup(RDGroupOptions(field(name)), 0xFFFFFFFF, CString::FromUtf8(name)), 0u);
    }
};

TEST_F(CrossTabLayoutTest, OfThreeRowGroupingsOnlyTheFirstTwoSuppressTheirSubtotals)
{
    addRows();
    VCrossTabLayoutPageModel model;
    model.loadFromDescription(m_description);
    ASSERT_EQ(model.entries(VCrossTabLayoutPageModel::Rows).size(), 4u) << "three groupings and Grand Total";
    // The innermost grouping has no subtotal that could be suppressed, and neither has the Grand
    // Total entry at index 3.
    const bool enabled[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        model.select(VCrossTabLayoutPageModel::Rows, i);
        EXPECT_EQ(model.groupControls().subtotalEnabled, enabled[i]);
        // Only Grand Total has no alias to edit.
        EXPECT_EQ(model.groupControls().aliasEnabled, i != 3);
        // The setters are called for the disabled entries as well. The model has to ignore them
        // there, which the third grouping's zeros below show.
        model.setSuppressSubtotal(true);
        model.setSuppressLabel(true);
    }
    // The answer says whether the grid must change to the custom style. Suppressed subtotals and
    // labels do not count as a change of the look.
    ASSERT_FALSE(model.applyToDescription(m_description));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int16_t expected = i < 2 ? 1 : 0;
        EXPECT_EQ(m_description.rowGroups[i]->options.getOptionWord(0), expected);
        EXPECT_EQ(m_description.rowGroups[i]->options.getOptionWord(1), expected);
    }
}

TEST_F(CrossTabLayoutTest, ASuppressedRowSubtotalUnderIndentedLabelsLocksTheLabel)
{
    addRows();
    // Set before the model loads the description, because the lock on the label depends on it.
    m_description.indentRowLabels = 1;
    VCrossTabLayoutPageModel model;
    model.loadFromDescription(m_description);
    model.select(VCrossTabLayoutPageModel::Rows, 0);
    model.setSuppressSubtotal(true);
    // Suppressing the subtotal ticks the label's box as well and disables it, so the user cannot
    // untick it separately.
    EXPECT_TRUE(model.groupControls().labelChecked);
    EXPECT_FALSE(model.groupControls().labelEnabled);
    model.setSuppressSubtotal(false);
    EXPECT_FALSE(model.groupControls().labelChecked);
    // The forced tick is gone from the entry itself and not just from the box shown, so
    // suppressing a subtotal and taking that back leaves no suppressed label behind.
    EXPECT_EQ(model.entries(VCrossTabLayoutPageModel::Rows)[0].suppressLabel, 0);
}

TEST_F(CrossTabLayoutTest, OnlyChangesOfTheLookSwitchToTheCustomStyle)
{
    const struct {
        const char* what;
        std::function<void(VCrossTabLayoutPageModel&)> change;
        // What applyToDescription() must answer after the change.
        bool custom;
    } cases[] = {
        {"nothing", [](VCrossTabLayoutPageModel&) {}, false},
        {"indent one twip more", [](VCrossTabLayoutPageModel& m) { m.rowLabelIndent += 1; }, false},
        {"indent one twip less", [](VCrossTabLayoutPageModel& m) { m.rowLabelIndent -= 1; }, false},
        {"indent two twips more", [](VCrossTabLayoutPageModel& m) { m.rowLabelIndent += 2; }, true},
        {"suppress empty rows", [](VCrossTabLayoutPageModel& m) { m.suppressEmptyRows = 1; }, false},
        {"keep columns together", [](VCrossTabLayoutPageModel& m) { m.keepColumnsTogether = 0; }, false},
        {"cell margins", [](VCrossTabLayoutPageModel& m) { m.showCellMargins = 0; }, true},
        {"a row's colour",
            [](VCrossTabLayoutPageModel& m) {
                // setColour() and commitAlias() act on the selected entry, so a row has to be
                // selected first.
                m.select(VCrossTabLayoutPageModel::Rows, 0);
                m.setColour(0x00FF00);
            },
            true},
        {"the grand total's colour",
            [](VCrossTabLayoutPageModel& m) {
                // The sample has one column grouping, at index 0, so index 1 is the Grand Total
                // entry.
                m.select(VCrossTabLayoutPageModel::Columns, 1);
                m.setColour(0x00FF00);
            },
            true},
        {"an alias",
            [](VCrossTabLayoutPageModel& m) {
                m.select(VCrossTabLayoutPageModel::Rows, 0);
                EXPECT_EQ(m.commitAlias(u"Land"), VCrossTabLayoutPageModel::AliasAnswer::Accepted);
            },
            false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads a copy of the sample's description, so its starting point is the same as
        // the others'.
        CrossTabDescription description(m_description);
        VCrossTabLayoutPageModel model;
        model.loadFromDescription(description);
        c.change(model);
        EXPECT_EQ(model.applyToDescription(description), c.custom);
    }
    CrossTabDescription description(m_description);
    VCrossTabLayoutPageModel model;
    model.loadFromDescription(description);
    // Nothing else is changed here, so the true answer comes from this flag alone.
    model.customized = true;
    EXPECT_TRUE(model.applyToDescription(description)) << "a customised grid stays custom";
}

TEST_F(CrossTabLayoutTest, AnAliasInUseOrEmptyIsRefusedAndTheEntrysOwnAccepted)
{
    VCrossTabLayoutPageModel model;
    model.loadFromDescription(m_description);
    model.select(VCrossTabLayoutPageModel::Rows, 0);
    const CString own = model.entries(VCrossTabLayoutPageModel::Rows)[0].alias;
    // Taken from the columns while a row is selected: an alias used in the other list counts as in
    // use too.
    const CString other = model.entries(VCrossTabLayoutPageModel::Columns)[0].alias;
    EXPECT_EQ(model.commitAlias(CString()), VCrossTabLayoutPageModel::AliasAnswer::Empty);
    EXPECT_EQ(model.commitAlias(other), VCrossTabLayoutPageModel::AliasAnswer::InUse);
    // The entry's own alias is also in the list, so the test for duplicates has to leave the
    // selected entry out. Otherwise leaving the field unchanged would be refused.
    EXPECT_EQ(model.commitAlias(own), VCrossTabLayoutPageModel::AliasAnswer::Accepted);
    EXPECT_EQ(model.entries(VCrossTabLayoutPageModel::Rows)[0].alias, own);
}

// ---- the sheet ----

TEST_F(CrossTabExpertTest, ANewCrossTabStartsOnTheFirstStyleAndAnExistingOneOnCustom)
{
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        CrossTabDescription description(m_description);
        // This sheet is never shown. It supplies the starting style index, and the probe, which
        // can run a hook, is set up by hand and given that index.
        std::unique_ptr<VCrossTabSheet> made = CreateCrossTabExpert(nullptr, definition(), description, existing);
        ASSERT_NE(made, nullptr);
        const uint32_t expected = existing ? VCrossTabSheet::CustomStyle : 0;
        EXPECT_EQ(made->getStyleIndex(), expected);
        CrossTabSheetProbe sheet(nullptr);
        sheet.crossTabPage().setReportDefinition(&definition());
        sheet.stylePage().setReportDefinition(&definition());
        // The pages work on this description through the pointer, so it has to outlive the sheet's
        // run.
        sheet.crossTabPage().setDescription(&description);
        sheet.stylePage().setDescription(&description);
        sheet.layoutPage().setDescription(&description);
        sheet.setStyleIndex(made->getStyleIndex());
        ASSERT_EQ(runSheet(sheet, [](CrossTabSheetProbe& shown) {
            return at("click", shown.tabPoint(VCrossTabSheet::StylePage)) + "click 2\n";
        }), IDCANCEL);
        EXPECT_EQ(sheet.getCurrentPage(), VCrossTabSheet::StylePage);
        EXPECT_EQ(sheet.stylePage().getStyleIndex(), expected) << "the Style page is given the sheet's style";
        // The Style page knows a grid as customised when it was opened with the custom style,
        // which here is the case for the existing cross-tab alone.
        EXPECT_EQ(sheet.stylePage().isCustomisedOnEntry(), existing);
    }
}

class CrossTabSheetTest : public CrossTabExpertTest {
protected:
    void SetUp() override
    {
        // Comes first, because the pages below are given the report definition and the description
        // that it loads.
        CrossTabExpertTest::SetUp();
        m_sheet = std::make_unique<CrossTabSheetProbe>(nullptr);
        m_sheet->crossTabPage().setReportDefinition(&definition());
        m_sheet->stylePage().setReportDefinition(&definition());
        // The pages share the fixture's own description, so a test can read the sheet's changes in
        // m_description after the run.
        m_sheet->crossTabPage().setDescription(&m_description);
        m_sheet->stylePage().setDescription(&m_description);
        m_sheet->layoutPage().setDescription(&m_description);
    }
    // As a member of the derived fixture it is destroyed before the document and the description
    // that its pages point to. It is a pointer so that a test can destroy the sheet early and
    // check what is left behind.
    std::unique_ptr<CrossTabSheetProbe> m_sheet;
};

TEST_F(CrossTabSheetTest, AnEmptySummaryListDisablesOk)
{
    const INT_PTR result = runSheet(*m_sheet, [](CrossTabSheetProbe& shown) {
        // The first two steps take out the sample's only summarized field. The first "click 1"
        // must then have no effect: if it closed the sheet, the quantity would never be added and
        // the checks below would fail. The second one closes it.
        return at("click", shown.listRowPoint(shown.crossTabPage(), VCrossTabPage::SummarizedFieldsListId, 0))
            + "click 45328\n"
              "click 1\n"
              "pick 17615 order_lines.quantity\n"
              "click 17605\n"
              "click 1\n";
    });
    ASSERT_EQ(result, IDOK) << "OK only once a summarized field is back";
    ASSERT_EQ(m_description.summarizedFields.size(), 1u);
    EXPECT_EQ(m_description.summarizedFields[0].field, field("order_lines.quantity"));
    EXPECT_EQ(m_description.summarizedFields[0].operation, VCrossTabPageModel::SumOperation);
}

TEST_F(CrossTabSheetTest, DraggingARowOntoTheSummarizedFieldsMovesItThere)
{
    const INT_PTR result = runSheet(*m_sheet, [](CrossTabSheetProbe& shown) {
        const POINT row = shown.listRowPoint(shown.crossTabPage(), VCrossTabPage::RowsListId, 0);
        const POINT summaries = shown.listRowPoint(shown.crossTabPage(), VCrossTabPage::SummarizedFieldsListId, 0);
        // The pointer first moves a few pixels away from the pressed row and then onto the target,
        // where the button is released.
        return at("press", row) + at("move", POINT{row.x + 4, row.y + 8}) + at("move", summaries)
            + at("release", summaries) + "click 1\n";
    });
    ASSERT_EQ(result, IDOK);
    // The row is moved and not copied. OK still closes the sheet, since an empty row list does not
    // prevent finishing.
    EXPECT_TRUE(m_description.rowGroups.empty());
    ASSERT_EQ(m_description.summarizedFields.size(), 2u);
    // Dropped on summary 0, the field lands behind it at index 1. As a text field it is counted,
    // as when it is added in the model.
    EXPECT_EQ(m_description.summarizedFields[1].field, field("customers.country"));
    EXPECT_EQ(m_description.summarizedFields[1].operation, VCrossTabPageModel::CountOperation);
}

TEST_F(CrossTabSheetTest, RefusedAliasesKeepTheUserOnCustomizeStyle)
{
    // Copied before the run, because the sheet edits m_description itself.
    const CString rowAlias = m_description.rowGroups[0]->alias;
    const std::string columnAlias = m_description.columnGroups[0]->alias.ToUtf8();
    const INT_PTR result = runSheet(*m_sheet, [&](CrossTabSheetProbe& shown) {
        // The script empties the row's alias and tries to leave by the first tab, then types the
        // column's alias and tries again. OK is tried last and refused too, so Cancel is what ends
        // the run.
        const POINT styleTab = shown.tabPoint(VCrossTabSheet::CustomizeStylePage);
        const POINT firstTab = shown.tabPoint(VCrossTabSheet::CrossTabPage);
        return at("click", styleTab) + "pick 17250 customers.country\n"
            + "click 17658\nkey Home\nkey Shift+End\nkey Delete\n"
            + at("click", firstTab) + ReplaceEditText(VCrossTabLayoutPage::AliasId, columnAlias)
            + at("click", firstTab) + "click 1\nclick 2\n";
    });
    EXPECT_EQ(result, IDCANCEL);
    // Both clicks on the first tab were refused, otherwise the current page would be the Cross-Tab
    // page.
    EXPECT_EQ(m_sheet->getCurrentPage(), VCrossTabSheet::CustomizeStylePage);
    CString invalid;
    invalid.LoadString(VCrossTabLayoutPage::InvalidAliasId);
    const std::vector<std::u16string> shown = ShownMessageTexts();
    ASSERT_EQ(shown.size(), 1u) << "the empty alias on leaving; the alias in use is refused without a word";
    EXPECT_EQ(shown[0], std::u16string(invalid.GetString()));
    // Neither refused text reached the description.
    EXPECT_EQ(m_description.rowGroups[0]->alias, rowAlias);
}

TEST_F(CrossTabSheetTest, ChangeSummaryGivesTheSummarizedFieldTheOperationChosen)
{
    const INT_PTR result = runSheet(*m_sheet, [](CrossTabSheetProbe& shown) {
        // The first "click 1" closes the dialog in which Maximum is picked, and the second one
        // closes the sheet.
        return at("click", shown.listRowPoint(shown.crossTabPage(), VCrossTabPage::SummarizedFieldsListId, 0))
            + "click 17610\npick 1029 Maximum\nclick 1\nclick 1\n";
    });
    ASSERT_EQ(result, IDOK);
    ASSERT_EQ(m_description.summarizedFields.size(), 1u);
    // LMSummaryType 4 is the maximum.
    EXPECT_EQ(m_description.summarizedFields[0].operation, 4);
}

// The browser of the test: the field it was asked for and whether the
// page held a use of it meanwhile.
struct CrossTabBrowseProbe {
    // Static, because it is installed as a plain function. It leaves what it saw in the static
    // members for the test to read.
    static int run(FieldValueBrowseRequest& request)
    {
        field = request.field;
        // The count is read during the call, since the page may give its use back as soon as the
        // browser returns.
        uses = request.field ? request.field->getUseCount() : 0;
        return 0;
    }
    static inline RDFieldDefinition* field = nullptr;
    static inline uint16_t uses = 0;
};

TEST_F(CrossTabSheetTest, BrowseDataShowsTheValuesOfTheChosenDatabaseField)
{
    const FieldValueBrowser previous = SetFieldValueBrowser(&CrossTabBrowseProbe::run);
    // The static members keep their values between tests, so an old field must not pass for the
    // answer of this run.
    CrossTabBrowseProbe::field = nullptr;
    RDFieldDefinition* company = field("customers.company");
    // The starting count is read after the field has been looked up and before the sheet runs, so
    // that a later difference comes from the expert.
    const uint16_t usesBefore = company->getUseCount();
    const INT_PTR result = runSheet(*m_sheet, [](CrossTabSheetProbe&) {
        return std::string("pick 17615 customers.company\nclick 16690\nclick 2\n");
    });
    SetFieldValueBrowser(previous);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(CrossTabBrowseProbe::field, company);
    EXPECT_GT(CrossTabBrowseProbe::uses, usesBefore) << "the field is in use while its values are shown";
    // The sheet may hold uses for as long as it exists, so it is destroyed before the count is
    // compared.
    m_sheet.reset();
    EXPECT_EQ(company->getUseCount(), usesBefore) << "the expert lets go of every use it took";
}

TEST_F(CrossTabSheetTest, GridLinesFormattedByHandMakeTheGridCustom)
{
    // Starts on a ready-made style, so that the change to the custom one can be seen at the end.
    m_sheet->setStyleIndex(0);
    // A copy of the options, because the run changes those in the description.
    const RDGridObjectFormattingOptions before(m_description.formattingOptions);
    const INT_PTR result = runSheet(*m_sheet, [](CrossTabSheetProbe& shown) {
        // The draw box is switched in the grid lines dialog. The first "click 1" closes that
        // dialog and the second one the sheet.
        return at("click", shown.tabPoint(VCrossTabSheet::CustomizeStylePage)) + "click 17641\n"
            + "click " + std::to_string(VGridLinesFormatDialog::DrawId) + "\nclick 1\nclick 1\n";
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_FALSE(before == m_description.formattingOptions) << "the line's draw flag was switched";
    EXPECT_EQ(m_sheet->getStyleIndex(), VCrossTabSheet::CustomStyle);
}

// Every tab changed, then Cancel: the report and its history stay as they
// were, and no element is freed twice (the sanitizer watches the run).
TEST_F(CrossTabSheetTest, ChangingEveryTabAndCancellingLeavesTheReport)
{
    const int32_t before = undoCount();
    const INT_PTR result = runSheet(*m_sheet, [](CrossTabSheetProbe& shown) {
        // The company is added as a row, a ready-made style is picked, and the country's row is
        // then coloured by hand and empty rows are suppressed, before Cancel is pressed on the
        // first page.
        return std::string("pick 17615 customers.company\nclick 17603\n")
            + at("click", shown.tabPoint(VCrossTabSheet::StylePage)) + "pick 17588 Dijon\n"
            + at("click", shown.tabPoint(VCrossTabSheet::CustomizeStylePage)) + "pick 17250 customers.country\n"
            + "pick 17612 Yellow\nclick 17613\nclick 17336\n"
            + at("click", shown.tabPoint(VCrossTabSheet::CrossTabPage)) + "click 2\n";
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(m_description.rowGroups.size(), 2u) << "the working description took the changes";
    // Yellow is full red and full green without blue. A COLORREF keeps red in its lowest byte,
    // which gives 0x00FFFF.
    EXPECT_EQ(m_description.rowGroups[0]->colour, 0x00FFFFu);
    EXPECT_EQ(m_description.suppressEmptyRows, 1);
    // The sheet is destroyed before the report is examined, so that its clean-up is part of what
    // is tested.
    m_sheet.reset();
    EXPECT_EQ(undoCount(), before);
    CrossTabDescription now;
    // Read anew from the report's object: it still has its one row group, while the working
    // description has two.
    ASSERT_EQ(m_crossTab->fillDescription(now), 0u);
    EXPECT_EQ(now.rowGroups.size(), 1u);
    EXPECT_EQ(now.suppressEmptyRows, 0);
}

// The indent width typed in centimetres with the locale's separator: one
// twip off the stored width is rounding and keeps the chosen style, two are
// a change.
TEST_F(CrossTabSheetTest, TheIndentWidthIsReadInTheLocaleAndRoundingKeepsTheStyle)
{
    // An inch is 2.54 cm or 1440 twips. 1.2716 cm is about 720.9 twips and is stored as 721, one
    // more than the 720 set below; 1.273 cm is about 721.7 and is stored as 722, two more.
    const struct {
        const char* locale;
        const char* text;
        int32_t twips;
        uint32_t style;
    } cases[] = {
        {"en_US.UTF-8", "1.2716", 721, 0},
        {"en_US.UTF-8", "1.273", 722, VCrossTabSheet::CustomStyle},
        {"de_DE.UTF-8", "1,2716", 721, 0},
        {"de_DE.UTF-8", "1,273", 722, VCrossTabSheet::CustomStyle},
    };
    const FormatDialogUnit centimetres(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        // Made before the sheet, so that the width field is filled and read under this locale. It
        // ends with the round, before the next case sets its own.
        const FormatDialogLocale locale(c.locale);
        CrossTabDescription description(m_description);
        description.indentRowLabels = 1;
        // Half an inch, or 1.27 cm: the stored width that the typed one is compared with.
        description.rowLabelIndent = 720;
        std::unique_ptr<VCrossTabSheet> made = CreateCrossTabExpert(nullptr, definition(), description, false);
        CrossTabSheetProbe sheet(nullptr);
        sheet.crossTabPage().setReportDefinition(&definition());
        sheet.stylePage().setReportDefinition(&definition());
        sheet.crossTabPage().setDescription(&description);
        sheet.stylePage().setDescription(&description);
        sheet.layoutPage().setDescription(&description);
        sheet.setStyleIndex(made->getStyleIndex());
        ASSERT_EQ(runSheet(sheet, [&](CrossTabSheetProbe& shown) {
            return at("click", shown.tabPoint(VCrossTabSheet::CustomizeStylePage))
                + ReplaceEditText(VCrossTabLayoutPage::IndentWidthId, c.text) + "click 1\n";
        }), IDOK);
        // The typed width is stored even when it counts as rounding. Only the style is left alone
        // then.
        EXPECT_EQ(description.rowLabelIndent, c.twips);
        EXPECT_EQ(sheet.getStyleIndex(), c.style);
    }
}

// ---- `lumora design` ----

TEST_F(CrossTabExpertTest, OkAddsExactlyOneCommandAndCancelNone)
{
    // The cancelling case has to come first. The expected row count is the sample's one group plus
    // `added`, which would no longer hold after the OK case has changed the report.
    const struct {
        const char* script;
        int32_t added;
    } cases[] = {
        {"pick 17615 customers.company\nclick 17603\nclick 2\n", 0},
        {"pick 17615 customers.company\nclick 17603\nclick 1\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Counted anew in each round, because the history keeps what an earlier round added.
        const int32_t before = undoCount();
        HeadlessDesignSession session;
        std::string problem;
        ASSERT_TRUE(session.readScript(c.script, problem)) << problem;
        DesignContext context;
        context.document = m_document.get();
        context.object = m_crossTab;
        DesignOutcome outcome;
        // Cancel also answers 0, since closing the dialog without a change is not an error.
        ASSERT_EQ(RunCrossTabExpertDialog(context, session, outcome), 0);
        EXPECT_EQ(undoCount(), before + c.added);
        CrossTabDescription now;
        // Read from the report's object, so a group is found here only if the command was really
        // carried out.
        ASSERT_EQ(m_crossTab->fillDescription(now), 0u);
        EXPECT_EQ(now.rowGroups.size(), 1u + static_cast<size_t>(c.added));
    }
}

TEST_F(CrossTabExpertTest, TheSavedCopyIsPrintedInTheNewLayout)
{
    // The commands below open and save the same file, so the fixture's own document on it is let
    // go first. m_crossTab is not usable from here on.
    m_document.reset();
    const std::string script = (m_folder.path() / "rows.txt").string();
    // The stream is a temporary that is destroyed at the end of this statement, so the script file
    // is written out and closed before the command reads it.
    std::ofstream(script) << "pick 17615 customers.company\nclick 17603\nclick 1\n";
    ReleaseHostEngine();
    // The layout is printed before and after the design run, so that the new rows can be traced to
    // the expert.
    const CommandLineRun before = RunCommandLineCaptured({"lumora", "crosstab", m_path});
    const CommandLineRun designed = RunCommandLineCaptured(
        {"lumora", "design", m_path, "--dialog", "crosstab-expert", "--object", "CrossTab1", "--script", script});
    const CommandLineRun after = RunCommandLineCaptured({"lumora", "crosstab", m_path});
    // Released before the first ASSERT, which could otherwise leave the test with the engine still
    // in place.
    ReleaseHostEngine();
    ASSERT_EQ(designed.status, 0) << designed.errors;
    // The output is compared as a whole, so it also shows that a single command was recorded and
    // that the copy was saved under the path it was read from.
    EXPECT_EQ(designed.output, "IDOK\nstyle 18\nrows 2\ncolumns 1\nsummarized fields 1\nundo: Format Cross-Tab\nsaved "
        + m_path + "\n");
    ASSERT_EQ(before.status, 0) << before.errors;
    ASSERT_EQ(after.status, 0) << after.errors;
    // Each country now has a row per company under it.
    const std::string company = "\nCopper Kettle Stores\t";
    // The line break before the name and the tab after it make the search match a row label of its
    // own and not the name somewhere inside a line.
    EXPECT_EQ(before.output.find(company), std::string::npos) << before.output;
    EXPECT_NE(after.output.find(company), std::string::npos) << after.output;
    EXPECT_NE(after.output.find("\nAustria\t"), std::string::npos) << "the countries keep their subtotals";
}

} // namespace
