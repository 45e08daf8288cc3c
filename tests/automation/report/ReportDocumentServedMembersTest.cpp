// The IReport members that only read a word of the document: the formula
// syntax words and whether the pages must be formatted again, answered
// also before the document holds a report definition.
#include "automation/report/CMReportFace.h"

#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"

#include <gtest/gtest.h>

namespace {

// The tests write through the document's own setters and read back through the IReport face, so a
// check passes only when both reach the same stored word. The module and the report makers are
// members, so they are set up before the constructor body creates the document and are taken down
// after the destructor body has released it.
class ReportServedMembersTest : public ::testing::Test {
protected:
    ReportServedMembersTest() { document = new RDReportDocument; }
    ~ReportServedMembersTest() override { document->ExternalRelease(); }

    // The check is an EXPECT because GoogleTest's ASSERT macros return without a value, which a
    // function returning a pointer cannot do.
    ComPtr<IReport> servedReport()
    {
        IReport* face = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        return ComPtr<IReport>::adopt(face);
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
};

TEST_F(ReportServedMembersTest, TheSyntaxWordsAreAnsweredAsStoredWithoutADefinition)
{
    ASSERT_EQ(document->getReportDefinition(), nullptr);
    const ComPtr<IReport> report = servedReport();
    struct Case {
        uint32_t syntax;
        uint32_t lastSyntax;
    };
    // The pairs {1, 0} and {0, 1} would expose swapped members, and the last pair shows that
    // values are passed on unchanged, without a range check.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{7, 0x12345678u}}) {
        document->setFormulaSyntax(c.syntax);
        document->setLastFormulaSyntax(c.lastSyntax);
        // Both start at -1, so a getter that returns S_OK without writing fails even in the case
        // that expects 0.
        auto syntax = static_cast<LMFormulaSyntax>(-1);
        auto lastSyntax = static_cast<LMFormulaSyntax>(-1);
        EXPECT_EQ(report->get_FormulaSyntax(&syntax), S_OK);
        EXPECT_EQ(report->get_LastGetFormulaSyntax(&lastSyntax), S_OK);
        EXPECT_EQ(static_cast<uint32_t>(syntax), c.syntax);
        EXPECT_EQ(static_cast<uint32_t>(lastSyntax), c.lastSyntax);
    }
    EXPECT_EQ(report->get_FormulaSyntax(nullptr), E_POINTER);
    EXPECT_EQ(report->get_LastGetFormulaSyntax(nullptr), E_POINTER);
}

TEST_F(ReportServedMembersTest, ADocumentThatWasNeverFormattedNeedsItsPagesUpdated)
{
    const ComPtr<IReport> report = servedReport();
    VARIANT_BOOL need = VARIANT_FALSE;
    EXPECT_EQ(report->get_NeedUpdatePages(&need), S_OK);
    EXPECT_EQ(need, VARIANT_TRUE);
    ASSERT_TRUE(document->OnNewDocument());
    // Set back to false, or the true left by the first call would hide a second call that writes
    // nothing.
    need = VARIANT_FALSE;
    EXPECT_EQ(report->get_NeedUpdatePages(&need), S_OK);
    EXPECT_EQ(need, VARIANT_TRUE);
    EXPECT_EQ(report->get_NeedUpdatePages(nullptr), E_POINTER);
}

} // namespace
