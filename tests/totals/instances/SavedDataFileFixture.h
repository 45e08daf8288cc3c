#pragma once
// A report document with a compound file as its root storage, the
// "Contents" records the managers write into memory, and the names of the
// streams in the file as a reader of compound files lists them.
#include "foundation/errors/ErrorReporting.h"
#include "platform/storage/StorageApi.h"
#include "report/document/RDReportDocument.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace instancetest {

class SavedDataFileTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_path = m_folder.path() / "report.lmr";
        IStorage* root = nullptr;
        ASSERT_EQ(StgCreateDocfile(CString::FromUtf8(m_path.string()),
                      STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &root),
            S_OK);
        m_report.document->m_lpRootStg = root;
    }

    // Writes the records `write` puts out, with the streams it makes
    // committed to the file.
    reporttest::Bytes contents(const std::function<uint32_t(CSRecordArchive&)>& write)
    {
        reporttest::Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &m_report, write);
        EXPECT_EQ(m_report.document->m_lpRootStg->Commit(STGC_DEFAULT), S_OK);
        return bytes;
    }

    std::unique_ptr<CSRecordArchive> reader(const reporttest::Bytes& bytes)
    {
        return reporttest::readerOf(reporttest::ArchiveKind::reportFile, &m_report, bytes);
    }

    // The file's stream names, one a line, as python3-olefile lists them;
    // none when the tool is missing.
    std::optional<std::string> listedStreams() const
    {
        const std::string python = storagetest::PythonWithOlefile();
        if (python.empty())
            return std::nullopt;
        const std::string script = "import sys, olefile\n"
                                   "for entry in sorted(olefile.OleFileIO(sys.argv[1]).listdir()):\n"
                                   "    print('/'.join(entry))\n";
        return storagetest::RunCommand(
            python + " -c " + storagetest::Quoted(script) + " " + storagetest::Quoted(m_path.string()));
    }

    std::filesystem::path m_path;
    reporttest::TestReport m_report;
};

} // namespace instancetest
