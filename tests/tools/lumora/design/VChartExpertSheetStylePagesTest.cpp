// The chart expert on the country chart of the orders-country-charts
// sample, its Type page clicked as a person would: the sheet holds the
// real style pages, and OK gives the style the chosen type, subtype and
// orientation, with the automatic titles worked out from the Data page.
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/VChartExpertAxesPage.h"
#include "designer/experts/VChartExpertOptionsPage.h"
#include "designer/experts/VChartExpertSheet.h"
#include "designer/experts/VChartExpertTextPage.h"
#include "designer/experts/VChartExpertTypePage.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class VChartExpertSheetStylePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-country-charts.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = m_folder.path() / "orders-country-charts.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(path.string())));
    }
    RDChartObject& chart()
    {
        return *dynamic_cast<RDChartObject*>(m_document.getReportDefinition()->getChartObjectAt(0));
    }

    formatdialogtest::FormatDialogResources m_resources;
    TemporaryFolder m_folder;
    RDReportDocument m_document;
};

TEST_F(VChartExpertSheetStylePagesTest, TheTypePageInTheSheetGivesTheStyleItsChoice)
{
    RDChartObject& country = chart();
    RDChartStyle style(*country.getStyle());
    style.setTitleByDefault(RDChartStyle::TitleText, 1);
    style.setTitle(CString(u"old"));
    VChartExpertSheet sheet;
    sheet.initialize(&country, country.getValueGridDefinition(), style, m_document.getReportDefinition());
    EXPECT_NE(dynamic_cast<VChartExpertTypePage*>(sheet.getTypePage()), nullptr);
    EXPECT_NE(dynamic_cast<VChartExpertAxesPage*>(sheet.getAxesPage()), nullptr);
    EXPECT_NE(dynamic_cast<VChartExpertOptionsPage*>(sheet.getOptionsPage()), nullptr);
    EXPECT_NE(dynamic_cast<VChartExpertTextPage*>(sheet.getTextPage()), nullptr);

    // Line, its fourth subtype (markers at the data points), horizontal.
    ASSERT_EQ(formatdialogtest::RunFormatDialog(sheet, "pick 17387 Line\nclick 17417\nclick 17389\nclick 1\n"), IDOK);
    EXPECT_EQ(style.graphType, 1u);
    EXPECT_EQ(style.graphSubtype, 13u);
    EXPECT_EQ(style.graphDirection, 0);
    EXPECT_EQ(style.getTitle(RDChartStyle::TitleText).ToUtf8(), "Sum of @Amount / country")
        << "the automatic title from the Data page's answers";
}

} // namespace
