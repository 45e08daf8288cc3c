// Pages and group trees rendered through the printing supervisor and the
// page engine over the orders-by-country sample, served as a host is
// served: the encapsulated page is the bytes lumora epf writes, a cancel
// fails as a cancel, page numbers past 16 bits are refused, the group tree
// reads back with the names lumora groups prints, node limits and result
// types are as a host asks, and no rendering leaves a temporary file.
#include "automation/pages/CMPageEngine.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "data/totals/DSTotallerStream.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/pages/RenderingFilesUnder.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/pages/OrdersYearReport.h"
#include "tools/lumora/pages/SupervisedReport.h"
#include "typelib/Lumora/IPage.h"
#include "typelib/Lumora/IPageGenerator.h"
#include "typelib/Lumora/IPages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace rendered_pages_test {

namespace fs = std::filesystem;

// Copies the bytes out of a one-dimensional byte SAFEARRAY. A VARIANT of another type is a
// non-fatal failure and gives an empty vector, so the calling test goes on and reports its own
// checks too. The VARIANT stays the caller's, which clears it afterwards.
std::vector<uint8_t> bytesOf(const VARIANT& value)
{
    EXPECT_EQ(value.vt, VT_ARRAY | VT_UI1);
    if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray)
        return {};
    // Starts at -1 so that a bound which can't be read gives a length of 0. The length is upper +
    // 1 because the array counts from 0: ten bytes have an upper bound of 9.
    LONG upper = -1;
    (void)SafeArrayGetUBound(value.parray, 1, &upper);
    void* data = nullptr;
    // The pointer is valid only while the array is locked by this call, so the bytes are copied
    // before it is unlocked. A locked array can't be destroyed, so the caller's VariantClear
    // depends on the unlock as well.
    EXPECT_EQ(SafeArrayAccessData(value.parray, &data), S_OK);
    const auto* begin = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> bytes(begin, begin + upper + 1);
    (void)SafeArrayUnaccessData(value.parray);
    return bytes;
}

// A file that can't be opened reads as empty, with no failure reported here. A comparison against
// it therefore means something only when the other side is known to hold bytes.
std::vector<uint8_t> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take each char as it stands; formatted reading would skip the bytes
    // that look like white space.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The group names of a totaller stream, depth first.
std::vector<std::string> streamNames(const std::vector<uint8_t>& bytes)
{
    DSTotallerStreamContent content;
    EXPECT_EQ(ReadTotallerStream(bytes.data(), bytes.size(), content), Status::Ok);
    std::vector<std::string> names;
    for (const DSTotallerStreamNode& node : content.nodes)
        names.push_back(node.name.ToUtf8());
    return names;
}

// The names `lumora groups` prints, the second field of each line.
std::vector<std::string> printedNames(const std::string& output)
{
    std::vector<std::string> names;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // For "a\tb\tc" the tabs are at 1 and 3, and the name is the one char from 2. Without a
        // tab, first is npos and first + 1 wraps to 0; the second search then finds nothing
        // either, and the line is skipped.
        const size_t first = line.find('\t');
        const size_t second = line.find('\t', first + 1);
        if (first != std::string::npos && second != std::string::npos)
            names.push_back(line.substr(first + 1, second - first - 1));
    }
    return names;
}

// Makes an array of 32-bit integers counting from 0, the form the page engine takes for group
// paths and node limits. An empty list still makes an array, one with no elements, which as a root
// stands for the whole report. The caller owns the result and clears it.
VARIANT int32Array(const std::vector<LONG>& values)
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_ARRAY | VT_I4;
    made.parray = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
        LONG value = values[static_cast<size_t>(i)];
        (void)SafeArrayPutElement(made.parray, &i, &value);
    }
    return made;
}

// An optional argument left out, told by its type VT_ERROR. It owns nothing, so the tests pass it
// as a temporary and have nothing to clear.
VARIANT omitted()
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_ERROR;
    return made;
}

// The base has its top bit set, so the sum is a failure code that still carries the status: a
// status of 5 would give 0x80040205.
constexpr HRESULT cancelResult()
{
    return MakeHResult(0x80040200u + Status::UserCancelled);
}

class RenderedPagesTest : public ::testing::Test {
protected:
    // A fatal failure inside a helper returns from the helper alone; the macro passes it on here,
    // and GoogleTest then doesn't run the test body.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WriteOrdersYearReport(m_report));
    }

    void serve(SupervisedReport& report)
    {
        ASSERT_NO_FATAL_FAILURE(ServeOrdersYearReport(report, m_report));
    }
    // Each call makes a new engine over the document of the same run, so two calls give two
    // engines that share only what lies outside them.
    ComPtr<IPageEngine> engineOf(SupervisedReport& report)
    {
        auto* made = new CMPageEngine(report.run.document());
        made->addRefAndLock();
        return ComPtr<IPageEngine>::adopt(made->getPageEngine());
    }
    // What a lumora command run in this process prints; it must succeed.
    std::string command(std::vector<std::string> words)
    {
        std::string printed;
        EXPECT_EQ(RunCommandLineInProcess(std::move(words), printed), 0) << printed;
        return printed;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    TemporaryFolder m_scratch;
    // Members are built in the order declared, so the folders must stand before the environment
    // settings and the report path that use them. They go in reverse order, the settings before
    // the folders they name.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    // Temporary files go to a folder apart from the one with the report and the commands' output,
    // so a rendering file found under m_scratch was left by a rendering.
    ScopedEnvironment m_tmpdir{"TMPDIR", m_scratch.path().c_str()};
    fs::path m_report = m_folder.path() / "orders.rpt";
};

TEST_F(RenderedPagesTest, TheEncapsulatedPageIsWhatTheEpfCommandWritesAndNoFileStays)
{
    const fs::path written = m_folder.path() / "page2.epf";
    (void)command({"lumora", "epf", m_report.string(), written.string(), "--page", "2", "--param", "Year=2021"});
    SupervisedReport report;
    serve(report);
    // The writer's own options have narrow numbers; these are set so that the page is written in
    // the same form as the command's.
    report.supervisor->setEncapsulationOption(EPOptionCssClass, PFPageExtras::CssClasses | PFPageExtras::WideNumbers);
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(report.supervisor->renderPageEPF(nullptr, CString(), 2, &result, IID_IUnknown), S_OK);
    const std::vector<uint8_t> rendered = bytesOf(result);
    (void)VariantClear(&result);
    // Checked before the comparison, since a missing file would read as empty and equal an empty
    // rendering.
    EXPECT_FALSE(rendered.empty());
    EXPECT_EQ(rendered, fileBytes(written));
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingCompleted);
    EXPECT_TRUE(report.run.document()->allowsAutomationChanges());
    EXPECT_TRUE(RenderingFilesUnder(m_scratch.path()).empty());

    // The file form is the caller's until it removes it.
    CString path;
    ASSERT_EQ(report.supervisor->renderPageToFile(nullptr, 2, path, IID_IUnknown), S_OK);
    EXPECT_EQ(RenderingFilesUnder(m_scratch.path()), std::vector<std::string>{path.ToUtf8()});
    EXPECT_EQ(fileBytes(path.ToUtf8()), fileBytes(written));
    // Masked to the permission bits, the mode must be exactly 0600: the owner reads and writes,
    // and group and others have no access.
    EXPECT_EQ((fs::status(path.ToUtf8()).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(path.ToUtf8());
}

TEST_F(RenderedPagesTest, ACancelledRenderingFailsAsACancelWithProgressFourAndLeavesNoFile)
{
    SupervisedReport report;
    serve(report);
    // Asked before any job runs, the cancel waits for the next rendering, so the test needs no
    // second thread to hit a job midway.
    report.supervisor->cancelPrinting();
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(report.supervisor->renderPageEPF(nullptr, CString(), 3, &result, IID_IUnknown), cancelResult());
    // A failed rendering leaves the result empty, so it needs no clearing and serves again for the
    // next call.
    EXPECT_EQ(result.vt, VT_EMPTY);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingFailed);
    EXPECT_TRUE(report.run.document()->allowsAutomationChanges());
    EXPECT_TRUE(RenderingFilesUnder(m_scratch.path()).empty());

    // The cancel ended that job only.
    ASSERT_EQ(report.supervisor->renderPageEPF(nullptr, CString(), 3, &result, IID_IUnknown), S_OK);
    EXPECT_FALSE(bytesOf(result).empty());
    (void)VariantClear(&result);
    EXPECT_TRUE(RenderingFilesUnder(m_scratch.path()).empty());
}

TEST_F(RenderedPagesTest, APageNumberOutsideOneTo65535IsRefusedNotCut)
{
    SupervisedReport report;
    serve(report);
    // Cut to 16 bits, 65536 would become 0, 65537 would become page 1 and 0xFFFFFFFF page 65535,
    // so the last two would quietly render a page nobody asked for.
    for (const uint32_t page : {0u, 65536u, 65537u, 0xFFFFFFFFu}) {
        // Starts with text, so that the check below shows the refusal empties the path.
        CString path(u"left");
        EXPECT_EQ(report.supervisor->renderPageToFile(nullptr, page, path, IID_IUnknown), E_INVALIDARG) << page;
        EXPECT_TRUE(path.IsEmpty());
    }
    // The number is refused before a job begins, so progress has not moved, unlike a rendering
    // that fails.
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingNotStarted);
    EXPECT_TRUE(RenderingFilesUnder(m_scratch.path()).empty());
}

TEST_F(RenderedPagesTest, TheGroupTreeReadsBackWithTheNamesTheGroupsCommandPrints)
{
    const std::vector<std::string> printed
        = printedNames(command({"lumora", "groups", m_report.string(), "--param", "Year=2021"}));
    // Guards the comparisons below, which two empty lists would pass.
    ASSERT_GT(printed.size(), 3u);
    const fs::path etf = m_folder.path() / "groups.etf";
    (void)command({"lumora", "groups", m_report.string(), "--param", "Year=2021", "--format", "etf", etf.string()});
    EXPECT_EQ(streamNames(fileBytes(etf)), printed);

    SupervisedReport report;
    serve(report);
    VARIANT result;
    VariantInit(&result);
    // An empty path, starting child 1 and no node limits ask for the tree from its top, as the
    // command prints it.
    ASSERT_EQ(report.supervisor->renderTotallerETF(nullptr, CString(), {}, 1, 25, omitted(), &result, IID_IUnknown),
        S_OK);
    EXPECT_EQ(streamNames(bytesOf(result)), printed);
    (void)VariantClear(&result);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingCompleted);
    EXPECT_TRUE(RenderingFilesUnder(m_scratch.path()).empty());
}

TEST_F(RenderedPagesTest, ThirtyNodeLimitsApplyLevelByLevelAndAStringTypeStillGivesBytes)
{
    SupervisedReport report;
    serve(report);
    ComPtr<IPageEngine> engine = engineOf(report);
    // One limit for each level: two children under the report, one under each country, and 9 for
    // the levels below.
    std::vector<LONG> limits(30, 9);
    limits[0] = 2;
    limits[1] = 1;
    VARIANT maxNodeCount = int32Array(limits);
    VARIANT root = int32Array({});
    VARIANT result;
    VariantInit(&result);
    // A string type is asked for here, yet bytesOf expects the byte array.
    ASSERT_EQ(engine->RenderTotallerETF(root, 1, 5, maxNodeCount, lmBSTRType, &result), S_OK);
    const std::vector<uint8_t> bytes = bytesOf(result);
    (void)VariantClear(&result);
    DSTotallerStreamContent content;
    ASSERT_EQ(ReadTotallerStream(bytes.data(), bytes.size(), content), Status::Ok);
    // That is 1 + 2 + 2 × 1. Depth first, the nodes are the report at 0, the first country at 1,
    // its company at 2, the second country at 3 and its company at 4.
    ASSERT_EQ(content.nodes.size(), 5u) << "the report, two countries, one company each";
    // The limit cuts the children written, while childCount still tells how many the group has.
    EXPECT_EQ(content.nodes[1].childrenWritten, 1u);
    EXPECT_GT(content.nodes[1].childCount, 1u);

    // A second country first: the starting child counts from 1.
    VARIANT one = int32Array({1});
    ASSERT_EQ(engine->RenderTotallerETF(root, 2, 1, one, lmUISafeArrayType, &result), S_OK);
    const std::vector<std::string> names = streamNames(bytesOf(result));
    (void)VariantClear(&result);
    ASSERT_EQ(names.size(), 2u);
    // Node 3 of the first tree is the second country, the one a start at child 2 must give.
    EXPECT_EQ(names[1], content.nodes[3].name.ToUtf8());

    VARIANT single;
    VariantInit(&single);
    single.vt = VT_I4;
    single.lVal = 3;
    // A single number is refused as node limits, not taken as an array of one, and the refusal
    // counts as a failed job.
    EXPECT_EQ(engine->RenderTotallerETF(root, 1, 1, single, lmUISafeArrayType, &result), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingFailed);
    EXPECT_TRUE(RenderingFilesUnder(m_scratch.path()).empty());
    (void)VariantClear(&maxNodeCount);
    (void)VariantClear(&root);
    (void)VariantClear(&one);
}

TEST_F(RenderedPagesTest, ARootNamingNoGroupFailsWithProgressFourAndLeavesNoFile)
{
    SupervisedReport report;
    serve(report);
    VARIANT result;
    VariantInit(&result);
    // Only failure is required, not a particular code.
    EXPECT_TRUE(FAILED(report.supervisor->renderTotallerETF(nullptr, CString(), {999}, 1, 1, omitted(), &result,
        IID_IUnknown)));
    EXPECT_EQ(result.vt, VT_EMPTY);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingFailed);
    EXPECT_TRUE(report.run.document()->allowsAutomationChanges());
    EXPECT_TRUE(RenderingFilesUnder(m_scratch.path()).empty());
}

TEST_F(RenderedPagesTest, TheTreeAsHtmlHoldsItsGroupsAndAsAStringIsNotImplementedWithNoFileLeft)
{
    SupervisedReport report;
    serve(report);
    ComPtr<IPageEngine> engine = engineOf(report);
    VARIANT root = int32Array({});
    VARIANT open = int32Array({0});
    VARIANT result;
    VariantInit(&result);
    // The tree as HTML refuses a string result, where the totaller stream above answers the same
    // type with bytes.
    EXPECT_EQ(engine->RenderTotallerHTML(root, 1, 1, omitted(), open, 1, nullptr, lmBSTRType, &result), E_NOTIMPL);
    // Checked before the next rendering, so that a file found here can only come from the refused
    // one.
    EXPECT_TRUE(RenderingFilesUnder(m_scratch.path()).empty());
    ASSERT_EQ(engine->RenderTotallerHTML(root, 1, 1, omitted(), open, 1, nullptr, lmUISafeArrayType, &result), S_OK);
    const std::vector<uint8_t> bytes = bytesOf(result);
    (void)VariantClear(&result);
    const std::string html(bytes.begin(), bytes.end());
    EXPECT_NE(html.find("<li class=\"open\">"), std::string::npos) << html;
    EXPECT_NE(html.find("href=\"?group=1\""), std::string::npos) << html;
    EXPECT_TRUE(RenderingFilesUnder(m_scratch.path()).empty());
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"0");
    // The text "0" is not converted to the number: the open groups must come as an array.
    EXPECT_EQ(engine->RenderTotallerHTML(root, 1, 1, omitted(), text, 1, nullptr, lmUISafeArrayType, &result),
        DISP_E_TYPEMISMATCH);
    (void)VariantClear(&text);
    (void)VariantClear(&root);
    (void)VariantClear(&open);
}

TEST_F(RenderedPagesTest, APageWithTheTotalDelayedRendersWhileTheOptionsAreSharedByEveryEngine)
{
    SupervisedReport report;
    serve(report);
    ComPtr<IPageEngine> first = engineOf(report);
    ComPtr<IPageEngine> second = engineOf(report);
    ASSERT_EQ(first->put_PlaceHolderOptions(static_cast<LMPlaceHolderType>(3)), S_OK);
    LMPlaceHolderType read = lmDelayTotalPageCountCalc;
    // Set through one engine and read through the other, so the options are not held by the engine
    // itself.
    ASSERT_EQ(second->get_PlaceHolderOptions(&read), S_OK);
    EXPECT_EQ(read, 3);
    VARIANT result;
    VariantInit(&result);
    // Rendered through the supervisor, not through either engine, with the option still set.
    ASSERT_EQ(report.supervisor->renderPageEPF(nullptr, CString(), 1, &result, IID_IUnknown), S_OK);
    EXPECT_FALSE(bytesOf(result).empty());
    (void)VariantClear(&result);
    EXPECT_TRUE(RenderingFilesUnder(m_scratch.path()).empty());
}

TEST_F(RenderedPagesTest, APageOfAGeneratorBecomesHtmlWithTheNumbersItsPageWasWrittenWith)
{
    SupervisedReport report;
    serve(report);
    ComPtr<IPageEngine> engine = engineOf(report);
    VARIANT wholeReport = int32Array({});
    ComPtr<IPageGenerator> generator;
    ASSERT_EQ(engine->CreatePageGenerator(wholeReport, omitted(), generator.out()), S_OK);
    ComPtr<IPages> pages;
    ASSERT_EQ(generator->get_Pages(pages.out()), S_OK);
    ComPtr<IPage> page;
    // Pages count from 1. The page is fetched once and rendered in both passes, so the second pass
    // changes the options after the page was handed out.
    ASSERT_EQ(pages->get_Item(1, page.out()), S_OK);
    // Narrow numbers, as the writer's own options have them, then wide.
    for (const bool wide : {false, true}) {
        if (wide)
            report.supervisor->setEncapsulationOption(EPOptionCssClass,
                PFPageExtras::CssClasses | PFPageExtras::WideNumbers);
        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(page->RenderHTML(1, lmToolbarPageStyle, lmToolbarSearchBox, nullptr, lmUISafeArrayType, &result),
            S_OK)
            << wide;
        const std::vector<uint8_t> bytes = bytesOf(result);
        (void)VariantClear(&result);
        const std::string html(bytes.begin(), bytes.end());
        // The same title, search box and link to page 2 are expected in both passes: reading the
        // page with the wrong number width would misplace what follows the numbers.
        EXPECT_NE(html.find(">Orders by country</span>"), std::string::npos) << wide;
        EXPECT_NE(html.find("class=\"search\""), std::string::npos) << wide;
        EXPECT_NE(html.find("href=\"?page=2\""), std::string::npos) << wide;
    }
    EXPECT_TRUE(RenderingFilesUnder(m_scratch.path()).empty());
    (void)VariantClear(&wholeReport);
}

} // namespace rendered_pages_test
