// Members that change the orders-by-country sample through IReport: a
// report format style (its range, its guard, and the summaries and group
// names of the group areas and the report header set over the detail
// column of what they total, whatever moved them before) and the date-time
// conversion, which the report's database must verify.
#include "automation/report/CMReportFace.h"
#include "automation/report/HeaderFieldAlignment.h"

#include "formula/services/FormulaLanguageServices.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/AfxState.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class ReportFormatStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        installReportObjects();
        m_previousServices = SetFormulaServices(&m_services);
        SetSampleDatabasePath(sampleDatabase());
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = m_folder.path() / "orders.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        document = new RDReportDocument;
        document->m_bAutoDelete = FALSE;
        ASSERT_TRUE(document->OnOpenDocument(CString::FromUtf8(path.string())));
        ASSERT_NE(document->getReportDefinition(), nullptr);
    }
    void TearDown() override
    {
        if (document) {
            document->OnCloseDocument();
            delete document;
        }
        SetFormulaServices(m_previousServices);
    }

    // The database the sample report reads.
    virtual std::string sampleDatabase() const { return LUMORA_SAMPLE_DATABASE; }
    RDReportDefinition& definition() { return *document->getReportDefinition(); }
    RDReportObject* styleObjectNamed(const char16_t* name)
    {
        const RDSectionList& sections = definition().getSections();
        for (int32_t i = 0; i < sections.getSize(); ++i) {
            for (int32_t j = 0; j < sections.section(i)->getObjectCount(); ++j) {
                RDReportObject* object = sections.section(i)->getObject(j);
                if (object->getName() == CString(name))
                    return object;
            }
        }
        return nullptr;
    }
    // Moves the object to `left` with `width`, its top and height kept.
    void styleDisplace(const char16_t* name, int32_t left, int32_t width)
    {
        RDReportObject* object = styleObjectNamed(name);
        ASSERT_NE(object, nullptr) << CString(name).ToUtf8();
        const POINT at = object->getTopLeft();
        const RECT bounds{left, at.y, left + width, at.y + object->getHeight()};
        ASSERT_EQ(definition().changeObjectBounds(object, bounds, 1), 0u);
    }
    ComPtr<IReport> styleFace()
    {
        IReport* face = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        return ComPtr<IReport>::adopt(face);
    }

    // The sample layer is installed once for the process, before the
    // automation's makers, which put back what they found.
    const bool m_sampleLayer = (InstallSampleDatabaseLayer(), true);
    TestModule m_module;
    TemporaryFolder m_folder;
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
};

// Which objects follow their detail column: a group footer's summary and a
// group header's name do; a report footer's summary, outside the areas that
// head the columns, and the detail field itself do not.
struct StyleAlignmentCase {
    const char16_t* object;
    bool follows;
};

const StyleAlignmentCase styleAlignmentCases[] = {
    {u"SumofAmount2", true},
    {u"SumofAmount1", true},
    {u"SumofAmount3", false},
    {u"Amount1", false},
};

TEST_F(ReportFormatStyleTest, HeaderSummariesTakeThePlaceAndWidthOfTheirDetailColumn)
{
    const RDReportObject* column = styleObjectNamed(u"Amount1");
    ASSERT_NE(column, nullptr);
    const LONG columnLeft = column->getTopLeft().x;
    const int32_t columnWidth = column->getWidth();
    for (const StyleAlignmentCase& c : styleAlignmentCases)
        styleDisplace(c.object, 100, 500);
    styleDisplace(u"Amount1", columnLeft, columnWidth);
    const LONG topBefore = styleObjectNamed(u"SumofAmount2")->getTopLeft().y;
    ASSERT_EQ(AlignHeaderFieldsWithDetailColumns(definition()), 0u);
    for (const StyleAlignmentCase& c : styleAlignmentCases) {
        SCOPED_TRACE(CString(c.object).ToUtf8());
        const RDReportObject* object = styleObjectNamed(c.object);
        const bool isColumn = CString(c.object) == CString(u"Amount1");
        EXPECT_EQ(object->getTopLeft().x, c.follows || isColumn ? columnLeft : 100);
        EXPECT_EQ(object->getWidth(), c.follows || isColumn ? columnWidth : 500);
    }
    EXPECT_EQ(styleObjectNamed(u"SumofAmount2")->getTopLeft().y, topBefore);
}

TEST_F(ReportFormatStyleTest, AStylePutIsCheckedGuardedAndRunsInFullEachTime)
{
    const ComPtr<IReport> report = styleFace();
    EXPECT_EQ(report->put_ReportFormatStyle(static_cast<LMReportFormatStyle>(10)), E_INVALIDARG);
    EXPECT_EQ(report->put_ReportFormatStyle(static_cast<LMReportFormatStyle>(-1)), E_INVALIDARG);
    document->beginPrinting();
    LMReportFormatStyle style = lmRFShadingStyle;
    EXPECT_EQ(report->get_ReportFormatStyle(&style), E_ACCESSDENIED);
    EXPECT_EQ(report->put_ReportFormatStyle(lmRFTableStyle), E_ACCESSDENIED);
    document->endPrinting();
    for (const LMReportFormatStyle wanted : {lmRFMartoonTealBoxStyle, lmRFMartoonTealBoxStyle, lmRFStandardStyle}) {
        SCOPED_TRACE(static_cast<int>(wanted));
        styleDisplace(u"SumofAmount2", 100, 500);
        document->SetModifiedFlag(FALSE);
        ASSERT_EQ(report->put_ReportFormatStyle(wanted), S_OK);
        ASSERT_EQ(report->get_ReportFormatStyle(&style), S_OK);
        EXPECT_EQ(style, wanted);
        EXPECT_TRUE(document->IsModified());
        const RDReportObject* summary = styleObjectNamed(u"SumofAmount2");
        const RDReportObject* column = styleObjectNamed(u"Amount1");
        EXPECT_EQ(summary->getTopLeft().x, column->getTopLeft().x) << "the same style again runs again";
        EXPECT_EQ(summary->getWidth(), column->getWidth());
    }
}

// The sample's database groups on the server: the put takes, and a
// grouping server leaves no null converted to a default.
TEST_F(ReportFormatStyleTest, GroupingOnTheServerIsSetWhereTheServerGroups)
{
    const ComPtr<IReport> report = styleFace();
    ASSERT_EQ(report->put_UseIndexForSpeed(VARIANT_TRUE), S_OK);
    ASSERT_EQ(report->put_ConvertNullFieldToDefault(VARIANT_TRUE), S_OK);
    VARIANT_BOOL value = VARIANT_FALSE;
    ASSERT_EQ(report->get_CanPerformGroupingOnServer(&value), S_OK);
    ASSERT_EQ(value, VARIANT_TRUE);
    document->SetModifiedFlag(FALSE);
    ASSERT_EQ(report->put_PerformGroupingOnServer(VARIANT_TRUE), S_OK);
    ASSERT_EQ(report->get_PerformGroupingOnServer(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
    ASSERT_EQ(report->get_ConvertNullFieldToDefault(&value), S_OK);
    EXPECT_EQ(value, VARIANT_FALSE);
    EXPECT_TRUE(document->IsModified());
    ASSERT_EQ(report->put_UseIndexForSpeed(VARIANT_FALSE), S_OK);
    ASSERT_EQ(report->get_CanPerformGroupingOnServer(&value), S_OK);
    EXPECT_EQ(value, VARIANT_FALSE) << "without indexes there is no grouping on the server";
}

// The sample on a copy of the database, which a test can take away.
class ReportConvertDateTimeTest : public ReportFormatStyleTest {
protected:
    ReportConvertDateTimeTest()
    {
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, m_databaseFolder.path() / "copy.sqlite");
    }
    std::string sampleDatabase() const override { return (m_databaseFolder.path() / "copy.sqlite").string(); }

    TemporaryFolder m_databaseFolder;
};

TEST_F(ReportConvertDateTimeTest, AConversionTheDatabaseVerifiesIsStored)
{
    const ComPtr<IReport> report = styleFace();
    document->SetModifiedFlag(FALSE);
    ASSERT_EQ(report->put_ConvertDateTimeType(lmConvertDateTimeToDate), S_OK);
    LMConvertDateTimeType type = lmKeepDateTimeType;
    ASSERT_EQ(report->get_ConvertDateTimeType(&type), S_OK);
    EXPECT_EQ(type, lmConvertDateTimeToDate);
    EXPECT_TRUE(document->IsModified());
}

// The verification failing, the report keeps the conversion its fields
// were last checked under, and the host hears why.
TEST_F(ReportConvertDateTimeTest, AConversionTheDatabaseCannotVerifyIsReturnedAndNotKept)
{
    const ComPtr<IReport> report = styleFace();
    std::filesystem::remove(sampleDatabase());
    document->SetModifiedFlag(FALSE);
    const HRESULT result = report->put_ConvertDateTimeType(lmConvertDateTimeToString);
    EXPECT_TRUE(FAILED(result)) << std::hex << result;
    EXPECT_NE(result, E_INVALIDARG);
    LMConvertDateTimeType type = lmConvertDateTimeToDate;
    ASSERT_EQ(report->get_ConvertDateTimeType(&type), S_OK);
    EXPECT_EQ(type, lmKeepDateTimeType);
    EXPECT_EQ(definition().getReportOptions().getConvertDateTimeType(), lmKeepDateTimeType);
    EXPECT_FALSE(document->IsModified());
}

} // namespace
