// The chart colour format dialog clicked and typed into as a person would,
// on the charts of the orders-country-charts sample and on a chart added
// over the details, whose fields include a boolean formula: the colour
// list showing a colour none of its entries carries as "Custom", and the
// comparisons a boolean field offers; a report whose database cannot be
// reached shows no dialog.
#include "analysis/chart/ChartHighlightingItemList.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "designer/format/ColourListItems.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "designer/format/VChtColorFmtDialog.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/HighlightingValue.h"
#include "formatting/values/PFHighlightingValueTexts.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/InputDriver.h"
#include "platform/user/WindowGeometry.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/FieldObjectSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The dialog as OK finds it: the colour list's chosen entry and the
// comparisons offered; and where its condition rows lie, in the dialog's
// client coordinates, as a person aims the mouse (rows as high as the
// "Value of:" list).
class ChartColourDialogSeen : public VChtColorFmtDialog {
public:
    using VChtColorFmtDialog::VChtColorFmtDialog;
    // The positions are measured after the base class has set the dialog up, and its answer about
    // the focus is passed on unchanged.
    BOOL OnInitDialog() override
    {
        const BOOL focus = VChtColorFmtDialog::OnInitDialog();
        // The list's own client origin goes to the screen and back into the dialog's client area,
        // so the list's border is already accounted for.
        POINT origin{0, 0};
        ::ClientToScreen(GetDlgItem(ConditionList), &origin);
        ::ScreenToClient(m_hWnd, &origin);
        firstRow = origin;
        RECT field{};
        ::GetWindowRect(GetDlgItem(FieldList), &field);
        rowHeight = field.bottom - field.top;
        return focus;
    }
    // The point of row `index`, a few pixels into its text.
    std::string rowPoint(int index) const
    {
        // Aims at the middle of the row's height. With the first row at 10,20 and rows 24 high,
        // row 2 gives "70,80": 10 + 60 across, and 20 + 48 + 12 down.
        return std::to_string(firstRow.x + 60) + "," + std::to_string(firstRow.y + rowHeight * index + rowHeight / 2);
    }
    // Everything is read before the base class handles OK, while the controls still hold what the
    // user left in them.
    void OnOK() override
    {
        HWND colours = GetDlgItem(ColourList);
        // With no entry found for the selection, the name and colour keep the values they had.
        if (const ColourListEntry* entry = ListBoxColourItems.entryAt(colours, static_cast<int>(
                ::SendMessageW(colours, LB_GETCURSEL, 0, 0)))) {
            colourName = entry->name().GetString();
            colour = entry->colour();
        }
        HWND comparisons = GetDlgItem(ComparisonList);
        // Emptied first, so that a second OK on the same object does not add the texts twice.
        comparisonTexts.clear();
        for (int i = 0; i < static_cast<int>(::SendMessageW(comparisons, CB_GETCOUNT, 0, 0)); ++i)
            comparisonTexts.push_back(ComboItemText(comparisons, i));
        VChtColorFmtDialog::OnOK();
    }

    std::u16string colourName;
    uint32_t colour = 0;
    std::vector<std::u16string> comparisonTexts;
    POINT firstRow{0, 0};
    int rowHeight = 0;
};

// A browser that offers three countries for every field it is asked of,
// and keeps what it was asked.
struct ChartColourScriptedBrowser {
    // The browser is installed as a plain function with no object behind it, so what it was asked
    // is kept in static members. They outlast a test, so a test that counts runs has to reset the
    // count.
    static inline int runs = 0;
    static inline bool valuesOnly = false;
    static inline CString field;
    static int browse(FieldValueBrowseRequest& request)
    {
        ++runs;
        valuesOnly = request.valuesOnly;
        // A request without a field is noted as an empty name.
        field = request.field ? request.field->getFormulaName() : CString();
        for (const char16_t* name : {u"Austria", u"Brazil", u"Canada"}) {
            const std::u16string text(name);
            const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
            // The value's bytes are the UTF-16 text with its terminator: "Brazil" takes (6 + 1) *
            // 2 = 14 bytes.
            request.values.push_back(BrowsedFieldValue{RDFieldDefinitionInterface::StringType,
                std::vector<uint8_t>(bytes, bytes + (text.size() + 1) * sizeof(char16_t)), CString(name)});
        }
        return 0;
    }
};

// Opens the chart sample and runs the real dialog on it with scripted input. The value browser and
// the text services are shared by the whole program, so SetUp keeps the previous ones and TearDown
// puts them back; a test may therefore install its own browser and leave it.
class ChartColourDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No values are browsed: the value fields are the edits.
        m_previousBrowser = SetFieldValueBrowser(nullptr);
        // Fetched before the next line replaces it, or there would be nothing to restore.
        m_previousTexts = GetHighlightingValueTextServices();
        InstallFormattingHighlightingValueTexts();
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-country-charts.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = m_folder.path() / "orders-country-charts.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(path.string())));
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp has failed. Both replacements come before
        // the first assertion there, so the previous values are known by then.
        SetHighlightingValueTextServices(m_previousTexts);
        SetFieldValueBrowser(m_previousBrowser);
    }

    RDReportDefinition& definition() { return *m_document.getReportDefinition(); }
    // The index has to belong to an RDChartObject, as the result of the cast is used at once.
    RDChartObject& chart(int32_t index) { return *dynamic_cast<RDChartObject*>(definition().getChartObjectAt(index)); }
    // A chart over the details, whose fields are the report's: a boolean
    // formula among them.
    RDChartObject* detailChartWithABooleanFormula()
    {
        auto* fields = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
        RDFormulaFieldDefinition* large = nullptr;
        // Created as "Large" and found in the dialog's field list as "@Large".
        EXPECT_EQ(fields->createFormulaField(u"Large", large, RDFormulaFieldDefinition::ReportFormula), 0u);
        // Without the formula the chart has no use; the caller asserts on the null.
        if (!large)
            return nullptr;
        // The formula is given no text, so its type is set by hand; it is the type that limits the
        // comparisons offered.
        large->setValueType(RDFieldDefinitionInterface::BooleanType);
        RDSection* detail = SampleFirstSection(definition().getDetailArea(), true);
        EXPECT_EQ(AddSampleBarChart(definition(), detail,
                      std::make_unique<RDDetailValueGridDefinition>(&definition()), 0, false), 0u);
        // The new chart is expected at the end of the report's list, so it is taken from the last
        // index.
        return dynamic_cast<RDChartObject*>(definition().getChartObjectAt(definition().getChartObjectCount() - 1));
    }
    INT_PTR run(ChartColourDialogSeen& dialog, const std::string& steps)
    {
        return formatdialogtest::RunFormatDialog(dialog, steps);
    }

    formatdialogtest::FormatDialogResources m_resources;
    HighlightingValueTextServices* m_previousTexts = nullptr;
    FieldValueBrowser m_previousBrowser = nullptr;
    const EnglishDefaultFormats m_english;
    TemporaryFolder m_folder;
    RDReportDocument m_document;
};

TEST_F(ChartColourDialogTest, ADatabaseThatCannotBeReachedShowsNoDialog)
{
    // The report's tables on a copy of the database, which then goes.
    const std::filesystem::path copy = m_folder.path() / "gone.sqlite";
    // The order matters: the report is written and opened while the copy exists, and the copy is
    // removed only then. Writing and opening thus succeed, and the dialog is the first to meet the
    // missing database.
    std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, copy);
    SetSampleDatabasePath(copy.string());
    const std::filesystem::path path = m_folder.path() / "unreachable.rpt";
    ASSERT_EQ(WriteSampleReport(*FindSampleReport("orders-country-charts.rpt"), CString::FromUtf8(path.string())), 0u);
    // The shared path goes back to the sample database at once, since only the report just written
    // should use the copy.
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    RDReportDocument unreachable;
    ASSERT_TRUE(unreachable.OnOpenDocument(CString::FromUtf8(path.string())));
    std::filesystem::remove(copy);
    auto& country = *dynamic_cast<RDChartObject*>(unreachable.getReportDefinition()->getChartObjectAt(0));
    // Goes through the function that opens the dialog, not the test's own dialog class, because
    // the decision to show no dialog is made there. The script clicks OK, whose identifier is 1.
    const auto runWithOk = [](RDChartObject& chart) {
        InputDriver driver;
        std::istringstream script("click 1\n");
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const bool ended = RunChartColorFormatDialog(*chart.getStyle(), chart.getValueGridDefinition(), nullptr);
        // The driver is a local object, so the previous event source has to be back before it goes
        // out of scope.
        SetEventSource(previous);
        return ended;
    };
    EXPECT_FALSE(runWithOk(country)) << "no dialog, so no OK";
    // Keeps an error left by the first run from carrying over into the second.
    ClearCurrentError();
    // The same script on a chart whose database is there returns true, so the false above is due
    // to the database and not to the script.
    EXPECT_TRUE(runWithOk(chart(0))) << "the reachable sample's dialog ends with OK";
}

TEST_F(ChartColourDialogTest, AColourNoEntryCarriesShowsAsCustomAndIsKept)
{
    RDChartObject& country = chart(0);
    {
        // The condition is made through the model, because the dialog's list has no entry for this
        // colour. The block ends the model before the dialog opens on the same style.
        VChtColorFmtDialogModel model(*country.getStyle(), country.getValueGridDefinition());
        ASSERT_EQ(model.start(), 0u);
        CString message;
        ASSERT_TRUE(model.newCondition(u"Canada", 0x123456, message)) << std::string(message.ToUtf8());
        ASSERT_TRUE(model.commit());
    }
    ChartColourDialogSeen dialog(*country.getStyle(), country.getValueGridDefinition(), nullptr);
    // OK is the only input, so what is kept afterwards shows that opening and closing alone do not
    // alter the colour.
    ASSERT_EQ(run(dialog, "click 1\n"), IDOK);
    EXPECT_EQ(dialog.colourName, u"Custom");
    // The "Custom" entry carries the actual colour and does not merely stand for one.
    EXPECT_EQ(dialog.colour, 0x123456u);
    const ChartHighlightingItemList& kept = country.getStyle()->getHighlightingItems();
    ASSERT_EQ(kept.getSize(), 1);
    EXPECT_EQ(kept.item(0)->riserColour, 0x123456u);
}

TEST_F(ChartColourDialogTest, ABooleanFieldOffersTwoComparisonsAndAnotherFieldEight)
{
    RDChartObject* made = detailChartWithABooleanFormula();
    ASSERT_NE(made, nullptr);
    struct Case {
        const char* field;
        const char* value;
        size_t comparisons;
    };
    // Both cases use the same chart: @Large is the boolean formula made above, and @Amount takes a
    // number.
    for (const Case& test : {Case{"@Large", "True", 2}, Case{"@Amount", "10", 8}}) {
        SCOPED_TRACE(test.field);
        // Removes the condition the previous case left in the style; otherwise the second case
        // would end with two and the size check below would fail.
        made->getStyle()->setHighlightingItems(nullptr);
        ChartColourDialogSeen dialog(*made->getStyle(), made->getValueGridDefinition(), nullptr);
        // The field is picked before the value and the comparison, as it decides which comparisons
        // there are. The one picked here is offered for both fields.
        const std::string steps = "click 16977\npick 17747 " + std::string(test.field) + "\n" +
            formatdialogtest::ReplaceEditText(17360, test.value) + "pick 17356 is not equal to\nclick 1\n";
        ASSERT_EQ(run(dialog, steps), IDOK);
        // The texts were gathered when OK was clicked, so they belong to the field picked in the
        // script.
        EXPECT_EQ(dialog.comparisonTexts.size(), test.comparisons);
        EXPECT_EQ(dialog.comparisonTexts.front(), u"is equal to");
        const ChartHighlightingItemList& given = made->getStyle()->getHighlightingItems();
        ASSERT_EQ(given.getSize(), 1);
        // "is not equal to" is stored as code 1.
        EXPECT_EQ(given.item(0)->operatorCode, 1);
        ASSERT_NE(given.item(0)->getChartField(), nullptr);
        EXPECT_EQ(given.item(0)->getChartField()->getFormulaName(), CString::FromUtf8(test.field));
    }
}

TEST_F(ChartColourDialogTest, ATypedValueKeepsOnlyTheCharactersItsFieldsTypeAllows)
{
    auto* fields = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
    struct Case {
        const char* field;
        int32_t valueType;
        const char* typed;
        const char16_t* kept;
    };
    // Typed through the edit's own filter, which lets these through, the
    // refused characters go when OK takes the value; whole numbers show as
    // the integer default does, without decimals.
    for (const Case& test : {Case{"@Units", 3, "1-2", u"12"}, Case{"@Signed", 4, "-12", u"-12"}}) {
        SCOPED_TRACE(test.field);
        RDFormulaFieldDefinition* formula = nullptr;
        // The + 1 skips the "@", which belongs to the formula name but not to the name it is
        // created under: "@Units" is created as "Units".
        ASSERT_EQ(fields->createFormulaField(CString::FromUtf8(test.field + 1), formula,
                      RDFormulaFieldDefinition::ReportFormula), 0u);
        formula->setValueType(test.valueType);
        RDSection* detail = SampleFirstSection(definition().getDetailArea(), true);
        // Each case adds a chart of its own, so the conditions of one case cannot show up in the
        // next, and the last index is always the newest chart.
        ASSERT_EQ(AddSampleBarChart(definition(), detail,
                      std::make_unique<RDDetailValueGridDefinition>(&definition()), 0, false), 0u);
        auto* chart =
            dynamic_cast<RDChartObject*>(definition().getChartObjectAt(definition().getChartObjectCount() - 1));
        ASSERT_NE(chart, nullptr);
        ChartColourDialogSeen dialog(*chart->getStyle(), chart->getValueGridDefinition(), nullptr);
        const std::string steps = "click 16977\npick 17747 " + std::string(test.field) + "\n"
            + formatdialogtest::ReplaceEditText(17360, test.typed) + "click 1\n";
        ASSERT_EQ(run(dialog, steps), IDOK);
        const ChartHighlightingItemList& given = chart->getStyle()->getHighlightingItems();
        ASSERT_EQ(given.getSize(), 1);
        // The text is taken from the stored value and not from the edit, so it shows what OK
        // accepted.
        EXPECT_EQ(std::u16string(given.item(0)->getFirstValue()->getDisplayText().GetString()), test.kept);
    }
}

TEST_F(ChartColourDialogTest, DraggingTheLastRowOntoTheFirstPutsItSecond)
{
    RDChartObject& country = chart(0);
    // Where the rows are, from a first opening.
    ChartColourDialogSeen probe(*country.getStyle(), country.getValueGridDefinition(), nullptr);
    (void)run(probe, "");
    // A positive height shows that the first opening got as far as measuring; without it all the
    // row points would fall on the same line.
    ASSERT_GT(probe.rowHeight, 0);
    std::string steps;
    // Each round adds one condition and types its value, so the rows stand as Austria, Brazil,
    // Canada before the drag.
    for (const char* name : {"Austria", "Brazil", "Canada"})
        steps += "click 16977\n" + formatdialogtest::ReplaceEditText(17360, name);
    // Row 2 is dragged over row 1 and let go on row 0. The dragged row lands below the one it is
    // dropped on, so Canada ends up second and Brazil moves down to third.
    steps += "press " + probe.rowPoint(2) + "\nmove " + probe.rowPoint(1) + "\nmove " + probe.rowPoint(0) +
        "\nrelease " + probe.rowPoint(0) + "\nclick 1\n";
    // A second dialog object on the same style; the probe served for measuring only, and its row
    // points hold here because both dialogs are laid out alike.
    ChartColourDialogSeen dialog(*country.getStyle(), country.getValueGridDefinition(), nullptr);
    ASSERT_EQ(run(dialog, steps), IDOK);
    const ChartHighlightingItemList& given = country.getStyle()->getHighlightingItems();
    ASSERT_EQ(given.getSize(), 3);
    std::vector<std::u16string> order;
    for (int32_t i = 0; i < given.getSize(); ++i)
        order.push_back(given.item(i)->getFirstValue()->getDisplayText().GetString());
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Austria", u"Canada", u"Brazil"}));
}

TEST_F(ChartColourDialogTest, TheFieldsBrowsedValuesArePickedFromTheValueList)
{
    // The count is static and is set back before the browser is installed.
    ChartColourScriptedBrowser::runs = 0;
    (void)SetFieldValueBrowser(ChartColourScriptedBrowser::browse);
    RDChartObject& country = chart(0);
    ChartColourDialogSeen dialog(*country.getStyle(), country.getValueGridDefinition(), nullptr);
    // The value is picked from a list here, while the other tests type it into an edit because
    // SetUp leaves them without a browser.
    ASSERT_EQ(run(dialog, "click 16977\npick 17458 Brazil\nclick 1\n"), IDOK);
    // At least one run is asked for, so the dialog is free to browse again.
    EXPECT_GE(ChartColourScriptedBrowser::runs, 1);
    EXPECT_TRUE(ChartColourScriptedBrowser::valuesOnly) << "the values only, no list dialog";
    // The script picks no field, so the browser is asked about the one the new condition starts
    // with.
    EXPECT_EQ(ChartColourScriptedBrowser::field, CString(u"customers.country"));
    const ChartHighlightingItemList& given = country.getStyle()->getHighlightingItems();
    ASSERT_EQ(given.getSize(), 1);
    // The stored value shows the text the browser supplied for the picked entry.
    EXPECT_EQ(std::u16string(given.item(0)->getFirstValue()->getDisplayText().GetString()), u"Brazil");
}

} // namespace
