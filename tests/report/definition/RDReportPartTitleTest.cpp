// The title a report-part link shows: the current report's marker, none for
// a server report, the summary title of a report file (as python3-olefile
// reads it) or its file name, and paths that must not be read.
#include "report/definition/RDReportPartTitle.h"

#include "foundation/propsets/CSSummaryInfo.h"
#include "report/document/RDReportDocument.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

CString reportPartTitlePath(const fs::path& path)
{
    return CString::FromUtf8(path.string());
}

// Prints the summary title as olefile reads it, UTF-8 encoded, without the
// terminator that olefile keeps on a wide text.
constexpr const char* reportPartTitleOlefileScript = R"(import sys, olefile
title = olefile.OleFileIO(sys.argv[1]).get_metadata().title
if isinstance(title, bytes):
    title = title.decode('cp1252')
sys.stdout.buffer.write((title or '').rstrip('\0').encode('utf-8'))
)";

class RDReportPartTitleTest : public reporttest::ReportTest {
protected:
    // A new report saved at `path`, with `title` in its summary unless null.
    static void saveReport(const fs::path& path, const char16_t* title)
    {
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        document->setSaveDataWithReport(false);
        if (title) {
            ASSERT_TRUE(document->getSummaryInfo()->setTitle(title));
        }
        ASSERT_TRUE(document->OnSaveDocument(reportPartTitlePath(path)));
    }

    // The reader's answer for `path`, or a failure when it does not come
    // within a few seconds (a reader blocked on the file).
    static std::optional<bool> readWithin(const fs::path& path, CString& title)
    {
        auto answer = std::async(std::launch::async, [&] { return readReportFileTitle(reportPartTitlePath(path), title); });
        if (answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            return answer.get();
        // Release a reader waiting for a FIFO's writer, so the test ends.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        answer.wait();
        if (writer >= 0)
            ::close(writer);
        return std::nullopt;
    }
};

TEST_F(RDReportPartTitleTest, TheStoredTitleIsTheOneOlefileReads)
{
    const std::string python = storagetest::PythonWithOlefile();
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    const fs::path report = m_folder.path() / "ventes.rpt";
    saveReport(report, u"Ventes \u00e9t\u00e9 2004");
    const fs::path script = m_folder.path() / "title.py";
    std::ofstream(script) << reportPartTitleOlefileScript;
    const auto expected = storagetest::RunCommand(
        python + " " + storagetest::Quoted(script.string()) + " " + storagetest::Quoted(report.string()));
    ASSERT_TRUE(expected.has_value());
    ASSERT_FALSE(expected->empty());

    CString title;
    EXPECT_TRUE(readReportFileTitle(reportPartTitlePath(report), title));
    EXPECT_EQ(title.ToUtf8(), *expected);
    EXPECT_EQ(getReportPartTitle(reportPartTitlePath(report), u"Chart1").ToUtf8(), *expected);
}

TEST_F(RDReportPartTitleTest, AReportWithoutATitleShowsItsFileName)
{
    const fs::path report = m_folder.path() / "untitled.rpt";
    saveReport(report, nullptr);
    CString title;
    EXPECT_TRUE(readReportFileTitle(reportPartTitlePath(report), title));
    EXPECT_EQ(title, CString(u"untitled.rpt"));
    EXPECT_EQ(getReportPartTitle(reportPartTitlePath(report), u""), CString(u"untitled.rpt"));
}

TEST_F(RDReportPartTitleTest, TheURIChoosesWhatTitleIsShown)
{
    const fs::path missing = m_folder.path() / "missing.rpt";
    struct {
        CString uri;
        CString objectName;
        CString title;
    } const cases[] = {
        {u"", u"Chart1", u"<Current Report>"},
        {u"", u"", u""},
        {u"lxcuid:///AbC12", u"Chart1", u""},
        {u"LXRUID:///42", u"Chart1", u""},
        {reportPartTitlePath(missing), u"Chart1", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getReportPartTitle(c.uri, c.objectName), c.title) << c.uri.ToUtf8();
}

TEST_F(RDReportPartTitleTest, OnlyARegularCompoundFileWithinTheLimitIsRead)
{
    const fs::path fifo = m_folder.path() / "pipe.rpt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path sparse = m_folder.path() / "huge.rpt";
    {
        std::ofstream(sparse).put('x');
        fs::resize_file(sparse, 2ull * 1024 * 1024 * 1024);
    }
    const fs::path overLimit = m_folder.path() / "over.rpt";
    saveReport(overLimit, u"Too large");
    fs::resize_file(overLimit, ReportTitleFileSizeLimit + 1);
    const fs::path plain = m_folder.path() / "plain.rpt";
    std::ofstream(plain) << "not a compound file";
    const fs::path empty = m_folder.path() / "empty.rpt";
    std::ofstream{empty};

    for (const fs::path& path : {fifo, sparse, overLimit, plain, empty, m_folder.path()}) {
        CString title = u"stale";
        const auto answer = readWithin(path, title);
        ASSERT_TRUE(answer.has_value()) << path << " blocked the reader";
        EXPECT_FALSE(*answer) << path;
        EXPECT_TRUE(title.IsEmpty()) << path;
        EXPECT_TRUE(getReportPartTitle(reportPartTitlePath(path), u"Chart1").IsEmpty()) << path;
    }
}

} // namespace
