// The chart colour format dialog's model on the charts of the
// orders-country-charts sample: the fields each chart's value grid offers,
// the whole-number checks of typed values, the rows' texts and order, and
// what OK gives the chart.
#include "analysis/chart/ChartHighlightingItemList.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "designer/format/VChtColorFmtDialogModel.h"
#include "fields/objects/HighlightingValue.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "formatting/values/PFHighlightingValueTexts.h"
#include "platform/mfc/core/AfxState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "resources/ModuleResources.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Runs the colour format dialog's model directly on the charts of a freshly written sample report,
// without showing a window. SetUp replaces the resource handle and the value-text services, which
// are shared by the whole process, and TearDown puts the saved ones back. A test usually gets a
// started model from open() or withCondition(), edits conditions through it, and finds them in the
// chart's style after commit(). Charts are addressed by index: 0 is the country chart and 2 the
// cross-tab chart. The document, the model and the texts must stay alive together while a test
// runs.
class ChartColourFormatModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the first ASSERT below: TearDown runs even when SetUp fails, and it then
        // needs the real previous values to put back.
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        // Constants show in their value types' default formats, as the host shows them.
        m_previousTexts = GetHighlightingValueTextServices();
        InstallFormattingHighlightingValueTexts();
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-country-charts.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = m_folder.path() / "orders-country-charts.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(path.string())));
        // The tests use chart indexes up to 2. A sample with another number of charts fails here,
        // and the test body is then not run.
        ASSERT_EQ(m_document.getReportDefinition()->getChartObjectCount(), 3);
    }
    void TearDown() override
    {
        SetHighlightingValueTextServices(m_previousTexts);
        AfxSetResourceHandle(m_previousResources);
    }
    RDChartObject& chart(int32_t index)
    {
        // The index must name an existing chart, because the result of the cast is dereferenced at
        // once.
        return *dynamic_cast<RDChartObject*>(m_document.getReportDefinition()->getChartObjectAt(index));
    }
    std::unique_ptr<VChtColorFmtDialogModel> open(int32_t index)
    {
        RDChartObject& object = chart(index);
        // The model works on the chart's own style, not on a copy, so a second open() of the same
        // chart starts from what an earlier commit() wrote.
        auto model = std::make_unique<VChtColorFmtDialogModel>(*object.getStyle(), object.getValueGridDefinition());
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. start() answers 0 on success.
        EXPECT_EQ(model->start(), 0u);
        return model;
    }
    // A condition of the country chart's field 0 with `text`.
    std::unique_ptr<VChtColorFmtDialogModel> withCondition(const char16_t* text)
    {
        auto model = open(0);
        CString message;
        EXPECT_TRUE(model->newCondition(text, 0x0000FF, message)) << std::string(message.ToUtf8());
        return model;
    }

    HINSTANCE m_previousResources = nullptr;
    HighlightingValueTextServices* m_previousTexts = nullptr;
    // No test reads this member. It is built before SetUp and destroyed after TearDown, so it is
    // in place while the sample is opened and while row texts are made.
    const EnglishDefaultFormats m_english;
    TemporaryFolder m_folder;
    // Declared after the folder and therefore destroyed before it, so the document goes first and
    // the folder holding its file second.
    RDReportDocument m_document;
};

TEST_F(ChartColourFormatModelTest, AChartOverACrossTabGridOffersNothingAndKeepsItsConditions)
{
    {
        // The inner block ends this model's life before the chart's items are copied and the next
        // dialog is opened.
        auto model = withCondition(u"Canada");
        ASSERT_TRUE(model->commit());
    }
    ASSERT_EQ(chart(0).getStyle()->getHighlightingItemCount(), 1);
    // The cross-tab chart is given the country chart's condition, then its
    // dialog opens and closes with OK.
    chart(2).getStyle()->setHighlightingItems(&chart(0).getStyle()->getHighlightingItems());
    ASSERT_EQ(chart(2).getStyle()->getHighlightingItemCount(), 1);
    auto model = open(2);
    EXPECT_TRUE(model->isGridWithoutFields());
    EXPECT_EQ(model->getCount(), 0);
    // The style holds one condition at this point, yet the model shows no row for it, since the
    // grid offers no field to show it on.
    EXPECT_EQ(model->getRowCount(), 0);
    EXPECT_FALSE(model->isNewEnabled());
    EXPECT_FALSE(model->isEditorEnabled());
    // With no rows in the model, a commit that simply wrote its rows back would empty the chart's
    // list.
    ASSERT_TRUE(model->commit());
    EXPECT_EQ(chart(2).getStyle()->getHighlightingItemCount(), 1) << "OK keeps the cross-tab chart's conditions";
}

TEST_F(ChartColourFormatModelTest, TheGroupChartOffersItsGroupAndSummary)
{
    auto model = open(0);
    ASSERT_EQ(model->getCount(), 2);
    EXPECT_EQ(model->getText(0), CString(u"customers.country"));
    EXPECT_EQ(model->getValueType(), 11);
    EXPECT_EQ(model->getOperatorCount(), 8);
    // A field is there to build a condition on, so New is enabled. The editor stays disabled
    // because there is no condition to edit yet.
    EXPECT_TRUE(model->isNewEnabled());
    EXPECT_FALSE(model->isEditorEnabled());
}

TEST_F(ChartColourFormatModelTest, ValuesPlottedAsTheyAreOfferTheSummarizedFieldInPlaceOfItsSummary)
{
    const auto* groups = dynamic_cast<const RDStandardValueGridDefinition*>(chart(0).getValueGridDefinition());
    ASSERT_TRUE(groups && groups->getGroupOptions(0));
    auto* total = dynamic_cast<RDSummaryFieldDefinitionBase*>(groups->getSummaryField(0));
    ASSERT_TRUE(total && total->getSummarizedField());
    // The country chart's grouping and summary over the details.
    RDDetailValueGridDefinition details(m_document.getReportDefinition());
    ASSERT_EQ(details.addGroup(*groups->getGroupOptions(0)), 0u);
    // This is the same summary object that the country chart's grid uses, not a second one.
    details.addSummaryField(total);
    for (const int16_t plotted : {0, 1}) {
        SCOPED_TRACE(plotted);
        // The flag changes field 1 alone: with 0 it is the summary, with 1 the field that the
        // summary is taken of. Field 0 stays the group's field in both rounds.
        details.setSummarizeFlag(0, plotted);
        VChtColorFmtDialogModel model(*chart(0).getStyle(), &details);
        ASSERT_EQ(model.start(), 0u);
        ASSERT_EQ(model.getCount(), 2);
        EXPECT_EQ(model.getText(0), CString(u"customers.country"));
        EXPECT_EQ(model.getText(1),
            (plotted ? total->getSummarizedField() : static_cast<RDFieldDefinition*>(total))->getFormulaName());
    }
    // The summary still belongs to the country chart's grid, so it is taken out of this local grid
    // before the grid is destroyed.
    details.removeAllSummaryFields();
}

TEST_F(ChartColourFormatModelTest, TypedWholeNumbersAreFilteredAndCheckedByTheirType)
{
    EXPECT_EQ(VChtColorFmtDialogModel::filterTypedNumber(2, u"12a"), CString(u"12"));
    EXPECT_EQ(VChtColorFmtDialogModel::filterTypedNumber(3, u"-12"), CString(u"12")) << "no sign when unsigned";
    EXPECT_EQ(VChtColorFmtDialogModel::filterTypedNumber(11, u"12a"), CString(u"12a"));
    // A lone minus passes the filter because it is how a negative number begins. The check below
    // still refuses it as a finished value.
    EXPECT_EQ(VChtColorFmtDialogModel::filterTypedNumber(2, u"-"), CString(u"-"));
    struct Case {
        int32_t valueType;
        const char16_t* text;
        // An empty message means that the value is accepted.
        const char16_t* message;
    };
    // Types 2 and 3 take their full 16-bit ranges, so -32768 passes and 32768 does not. Type 4
    // stops one short of the 32-bit range at both ends and type 5 one short at the top, which is
    // why -2147483648 and 4294967295 are refused. Empty text and a lone minus have messages of
    // their own, and type 6 gets no whole-number check, so 1e9 passes.
    const Case cases[] = {
        {2, u"12", u""},
        {2, u"-32768", u""},
        {2, u"32768", u"Enter an integer between -32768 and 32767."},
        {3, u"40000", u""},
        {3, u"70000", u"Enter an integer between 0 and 65535."},
        {4, u"-2147483648", u"Enter an integer between -2147483647 and 2147483646."},
        {5, u"4294967295", u"Enter an integer between 0 and 4294967294."},
        {5, u"", u"Enter a positive integer."},
        {2, u"-", u"Enter an integer."},
        {6, u"1e9", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(VChtColorFmtDialogModel::checkTypedNumber(c.valueType, c.text).GetString()),
            std::u16string(c.message))
            << c.valueType << " " << std::string(CString(c.text).ToUtf8());
}

TEST_F(ChartColourFormatModelTest, ARangeGivenBackwardsReachesTheChartInOrder)
{
    auto model = open(0);
    CString message;
    ASSERT_TRUE(model->chooseField(1, u"0", message));
    ASSERT_TRUE(model->newCondition(u"Canada", 0x00FF00, message));
    // Field 1, the summary of the amounts.
    ASSERT_TRUE(model->chooseField(1, u"10", message)) << std::string(message.ToUtf8());
    model->setOperator(6);
    // The second value is typed as 1 after the first was given as 10, so the range is now
    // backwards.
    ASSERT_TRUE(model->typeValue(true, u"1", message)) << std::string(message.ToUtf8());
    // The values read as amounts in a US English user's currency.
    const std::u16string name = model->getText(1).GetString();
    // The row text already puts the smaller value first, before commit() has run. Operator 6 reads
    // as a range with both ends included, and operator 7 as the values outside it.
    EXPECT_EQ(std::u16string(model->getRowText(0).GetString()), u"$1.00 <= " + name + u" <= $10.00");
    model->setOperator(7);
    EXPECT_EQ(std::u16string(model->getRowText(0).GetString()), name + u" < $1.00 or " + name + u" > $10.00");
    model->setOperator(6);
    // A refused text leaves the earlier second value in place: the commit below still delivers the
    // 1 typed before.
    EXPECT_FALSE(model->typeValue(true, u"abc", message));
    EXPECT_EQ(message, CString(u"Please enter a currency value.")) << "the summary is of an amount";
    ASSERT_TRUE(model->commit());
    const ChartHighlightingItemList& given = chart(0).getStyle()->getHighlightingItems();
    ASSERT_EQ(given.getSize(), 1);
    // Amounts are stored as hundredths, so $1.00 arrives as 100 and $10.00 as 1000, the smaller
    // one as the first value.
    EXPECT_DOUBLE_EQ(GetHighlightingNumber(given.item(0)->getFirstValue()), 100.0);
    EXPECT_DOUBLE_EQ(GetHighlightingNumber(given.item(0)->getSecondValue()), 1000.0);
}

TEST_F(ChartColourFormatModelTest, RowsMoveUpDownAndByDrop)
{
    auto model = withCondition(u"Austria");
    CString message;
    ASSERT_TRUE(model->newCondition(u"Brazil", 0x00FF00, message));
    ASSERT_TRUE(model->newCondition(u"Canada", 0xFF0000, message));
    // The rows are Austria, Brazil, Canada. Dropping row 2 on row 0 puts it after its target,
    // which gives Austria, Canada, Brazil.
    ASSERT_TRUE(model->drop(2, 0));
    const std::u16string name = model->getText(0).GetString();
    EXPECT_EQ(std::u16string(model->getRowText(1).GetString()), name + u" = Canada")
        << "the last row dropped on the first lands second";
    model->selectRow(0);
    EXPECT_FALSE(model->canRaise());
    // Austria, selected in row 0, changes places with Canada below it, which gives Canada,
    // Austria, Brazil.
    ASSERT_TRUE(model->lower());
    EXPECT_EQ(std::u16string(model->getRowText(0).GetString()), name + u" = Canada");
    model->removeCondition();
    EXPECT_EQ(model->getRowCount(), 2);
}

} // namespace
