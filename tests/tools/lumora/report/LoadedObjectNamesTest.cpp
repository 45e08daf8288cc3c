// The names of a report's objects read from its file are the document's:
// each is found under its name, in any letter case, so that the names made
// for later objects pass over them.
#include "analysis/chart/RDChartObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(LoadedObjectNamesTest, TheChartsNamesReadFromTheFileAreTakenInTheDocument)
{
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "orders-country-charts.rpt";
    ASSERT_EQ(WriteSampleReport(*FindSampleReport("orders-country-charts.rpt"), CString::FromUtf8(path.string())), 0u);
    RDReportDocument document;
    ASSERT_TRUE(document.OnOpenDocument(CString::FromUtf8(path.string())));
    RDReportDefinition& definition = *document.getReportDefinition();
    ASSERT_EQ(definition.getChartObjectCount(), 3);
    for (int32_t i = 0; i < definition.getChartObjectCount(); ++i) {
        auto* chart = dynamic_cast<RDChartObject*>(definition.getChartObjectAt(i));
        ASSERT_NE(chart, nullptr);
        const CString name = chart->getName();
        ASSERT_FALSE(name.IsEmpty());
        EXPECT_EQ(document.findObject(name), static_cast<CSObjectName*>(chart)) << name.ToUtf8();
        CString upper = name;
        upper.MakeUpper();
        EXPECT_EQ(document.findObject(upper), static_cast<CSObjectName*>(chart)) << "whatever its case: "
                                                                              << upper.ToUtf8();
    }
}

} // namespace
