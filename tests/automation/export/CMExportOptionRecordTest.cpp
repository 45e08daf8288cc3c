// The export option record of a report document: one per printing
// supervisor, made on first use with the reset values, reset in place,
// and its passwords wiped.
#include "automation/export/CMExportOptionRecord.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "foundation/module/PEApp.h"
#include "report/document/RDReportDocument.h"

#include <gtest/gtest.h>

namespace {

class ExportOptionRecordTest : public ::testing::Test {
protected:
    ExportOptionRecordTest()
    {
        InstallPrintingSupervisors();
        document = new RDReportDocument;
    }
    ~ExportOptionRecordTest() override { document->ExternalRelease(); }

    CMPrintingSupervisor& supervisor()
    {
        CMPrintingSupervisor* made = nullptr;
        EXPECT_EQ(document->getPrintingSupervisor(&made), S_OK);
        return *made;
    }

    PEApp m_module;
    RDReportDocument* document = nullptr;
};

TEST_F(ExportOptionRecordTest, TheSupervisorMakesOneRecordAndKeepsIt)
{
    ASSERT_TRUE(document->OnNewDocument());
    CMExportOptionRecord* first = nullptr;
    ASSERT_EQ(supervisor().getExportOptionRecord(first), S_OK);
    ASSERT_NE(first, nullptr);
    first->FormatType = 31;
    CMExportOptionRecord* second = nullptr;
    ASSERT_EQ(supervisor().getExportOptionRecord(second), S_OK);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->FormatType, 31);
}

TEST_F(ExportOptionRecordTest, ResetGivesTheValuesOfANewRecordAgain)
{
    CMExportOptionRecord record;
    record.FormatType = 24;
    record.DestinationType = 1;
    record.HTMLFileName = u"out.html";
    record.TabHasColumnHeadings = 0;
    record.ExcelConstantColumnWidth = 1.5;
    record.ExcelAreaType = 7;
    record.ExcelAreaGroupNumber = 3;
    record.PDFFirstPageNumber = 9;
    record.XMLAllowMultipleFiles = 0;
    record.FormatDllName = u"XRFHTML.DLL";
    record.MailPassword = u"secret";
    const CString* textField = &record.HTMLFileName;
    record.reset();

    const CMExportOptionRecord fresh;
    EXPECT_EQ(record.FormatType, fresh.FormatType);
    EXPECT_EQ(record.FormatType, 0);
    EXPECT_EQ(record.DestinationType, 0);
    EXPECT_TRUE(record.HTMLFileName.IsEmpty());
    EXPECT_EQ(record.TabHasColumnHeadings, 1);
    EXPECT_EQ(record.ExcelConstantColumnWidth, 720.0);
    EXPECT_EQ(record.ExcelAreaType, 4);
    EXPECT_EQ(record.ExcelAreaGroupNumber, 1);
    EXPECT_EQ(record.PDFFirstPageNumber, 1);
    EXPECT_EQ(record.XMLAllowMultipleFiles, 1);
    EXPECT_TRUE(record.FormatDllName.IsEmpty());
    EXPECT_TRUE(record.MailPassword.IsEmpty());
    // The record is reset in place: a field is where it was.
    EXPECT_EQ(&record.HTMLFileName, textField);
}

TEST_F(ExportOptionRecordTest, WipingOverwritesEveryPasswordAndLeavesTheOtherTexts)
{
    CMExportOptionRecord record;
    record.MailPassword = u"mail-secret";
    record.ODBCDataSourcePassword = u"odbc-secret";
    record.ExchangePassword = u"exchange-secret";
    record.MailUserName = u"someone";
    // The buffer the text lives in is looked at after the wipe: its
    // characters must be gone, not only the length.
    const char16_t* mailCharacters = record.MailPassword.GetString();
    record.wipePasswords();
    EXPECT_TRUE(record.MailPassword.IsEmpty());
    EXPECT_TRUE(record.ODBCDataSourcePassword.IsEmpty());
    EXPECT_TRUE(record.ExchangePassword.IsEmpty());
    EXPECT_EQ(record.MailUserName, CString(u"someone"));
    EXPECT_EQ(record.MailPassword.GetString(), mailCharacters);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(mailCharacters[i], u'\0') << i;

    record.MailPassword = u"first-secret";
    const char16_t* before = record.MailPassword.GetString();
    CMExportOptionRecord::replacePassword(record.MailPassword, u"x");
    EXPECT_EQ(record.MailPassword, CString(u"x"));
    // The new text went into the old room: what followed it is zeroes.
    ASSERT_EQ(record.MailPassword.GetString(), before);
    for (int i = 2; i < 12; ++i)
        EXPECT_EQ(before[i], u'\0') << i;
}

} // namespace
