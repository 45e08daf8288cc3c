// The print job against a recording printer: who makes the copies for
// each combination of copies, collation, the driver's collation and its
// maximum, and an output file; the printable rectangle and origin; wide
// pages in slices; a print document that cannot be started; a range whose
// first page the report does not reach.
#include "export/RFPageRouter.h"
#include "export/RFPrintJob.h"
#include "data/status/DSProgressTargets.h"
#include "formatting/pages/PFFormattedPage.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/document/RDReportDocument.h"
#include "tests/export/RouterTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/errors/ErrorChainHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using routertest::ScriptedSource;

// Writes what the job asks as words: "copies(3,c)" for a settings
// change, "[" and "]" (or "]x" aborted) around a document, a page's
// number, and "+N" for a further slice shifted N twips.
class RecordingPrinter : public RFPrintDevice {
public:
    // Sizes and margins are in twips, the unit that toDevice converts from.
    SIZE getPageSize() override { return SIZE{12240, 15840}; }
    // The fourth margin differs from the others so that a mix-up shows. Taken in place of the top
    // margin it would give an origin of (720 - 480) * 2 = 480 instead of 960.
    void getUnprintableMargins(std::array<int32_t, 4>& margins) override { margins = {240, 240, 240, 480}; }
    bool open() override { return opens; }
    CSPort* getPort() override { return nullptr; }
    // Two device units a twip.
    POINT toDevice(POINT twips) override { return POINT{twips.x * 2, twips.y * 2}; }
    bool supportsCollation() override { return collation; }
    int32_t getMaxCopies() override { return maxCopies; }
    bool setCopies(int32_t copies, bool collate) override
    {
        // Logged before the answer, so a refused change still leaves its word in the log and the
        // tests can see that the driver was asked.
        log += "copies(" + std::to_string(copies) + (collate ? ",c) " : ",u) ");
        return copiesTake;
    }
    bool startDoc(const CString& jobName, const CString& outputFile) override
    {
        lastJobName = jobName.ToUtf8();
        lastOutput = outputFile.ToUtf8();
        // Starts are numbered from 1 and counted only while failStartAt is set, since the left
        // test ends the condition otherwise. A refused start writes no bracket, so the log shows
        // just the documents that really began.
        if (failStartAt != 0 && ++starts == failStartAt)
            return false;
        log += "[";
        return true;
    }
    bool startPage() override { return true; }
    bool drawPage(PFFormattedPage& page, POINT origin, int32_t shift, const RECT& printable) override
    {
        lastOrigin = origin;
        lastPrintable = printable;
        // A shifted slice logs its shift in place of the page number, so a wide page shows its
        // number once.
        log += shift == 0 ? std::to_string(page.pageNumber) : "+" + std::to_string(shift);
        return true;
    }
    bool endPage() override
    {
        log += " ";
        return true;
    }
    bool endDoc(bool abort) override
    {
        // Removes the blank written after the last page, giving "[1 2 3]". A document without
        // pages ends in its opening bracket, so nothing is removed and "[]" results.
        if (!log.empty() && log.back() == ' ')
            log.pop_back();
        log += abort ? "]x " : "] ";
        return true;
    }

    // From here to failStartAt the fields are switches a test sets before the job; the ones after
    // them record what the job did.
    bool opens = true;
    bool collation = true;
    int32_t maxCopies = 1;
    bool copiesTake = true;
    int32_t failStartAt = 0;
    int32_t starts = 0;
    std::string log;
    std::string lastJobName;
    std::string lastOutput;
    POINT lastOrigin{0, 0};
    RECT lastPrintable{0, 0, 0, 0};
};

// The print progress dialog's two lines as the job's progress sink
// writes them, in order: "P:" before a page line, "C:" before a copy line.
class PrintJobProgressLines : public DSPrintProgressTarget {
public:
    // Both lines go into one list, so a test can check the order between page and copy texts as
    // well as the texts themselves.
    void setStatusText(const CString& text) override { lines.push_back("P:" + text.ToUtf8()); }
    void setStatusText2(const CString& text) override { lines.push_back("C:" + text.ToUtf8()); }

    std::vector<std::string> lines;
};

// Holds just the module, since the tests build their own document, source, printer and router.
class PrintJobTest : public testing::Test {
protected:
    TestModule module;
};

TEST_F(PrintJobTest, TheCopiesAreMadeByTheDriverWhereItCanElseByTheEngine)
{
    // Uncollated copies go to the driver if it can collate, the number is within its maximum and
    // it accepts the settings; otherwise the engine repeats each page. Collated copies become one
    // document per batch: 5 copies with a maximum of 2 print as 2, 2 and 1, with the settings
    // renewed before each. After a refusal the driver is not asked again and each copy is its own
    // document. With an output file all copies go into one document, because a second would start
    // the file again.
    struct Case {
        const char* name;
        uint16_t copies;
        bool collate;
        bool driverCollation;
        int32_t maximum;
        bool copiesTake;
        const char* output;
        const char* log;
    };
    const Case cases[] = {
        {"3 uncollated, the driver copies", 3, false, true, 9, true, "", "copies(3,u) [1 2 3] "},
        {"3 uncollated, no driver collation", 3, false, false, 9, true, "", "[1 1 1 2 2 2 3 3 3] "},
        {"3 uncollated, above the maximum", 3, false, true, 2, true, "", "[1 1 1 2 2 2 3 3 3] "},
        {"3 uncollated, settings refused", 3, false, true, 9, false, "", "copies(3,u) [1 1 1 2 2 2 3 3 3] "},
        {"3 collated, maximum 1", 3, true, true, 1, true, "", "[1 2 3] [1 2 3] [1 2 3] "},
        {"5 collated, maximum 2", 5, true, true, 2, true, "",
            "copies(2,c) [1 2 3] copies(2,c) [1 2 3] copies(1,c) [1 2 3] "},
        {"4 collated, settings refused", 4, true, true, 3, false, "",
            "copies(3,c) [1 2 3] [1 2 3] [1 2 3] [1 2 3] "},
        {"1 copy", 1, false, false, 1, true, "", "[1 2 3] "},
        {"to a file, 3 collated", 3, true, true, 9, true, "out.pdf", "[1 2 3 1 2 3 1 2 3] "},
        {"to a file, 2 uncollated", 2, false, true, 9, true, "out.pdf", "[1 1 2 2 3 3] "},
    };
    for (const Case& c : cases) {
        RDReportDocument document;
        document.setReportErrors(false);
        ScriptedSource source;
        source.loop.pageCount = 3;
        RecordingPrinter printer;
        printer.collation = c.driverCollation;
        printer.maxCopies = c.maximum;
        printer.copiesTake = c.copiesTake;
        RFPagePrinterRouter router(&document, &source, nullptr);
        RFPrintOptions options;
        options.copies = c.copies;
        options.collate = c.collate ? 1 : 0;
        options.outputFile = CString::FromUtf8(c.output);
        EXPECT_EQ(PrintReportJob(router, options, printer), 0u) << c.name;
        EXPECT_EQ(printer.log, c.log) << c.name;
        EXPECT_EQ(printer.lastOutput, c.output) << c.name;
        EXPECT_FALSE(router.isCancelled()) << c.name;
        // The job must not leave its progress sink in the router after it ends.
        EXPECT_EQ(router.progressSink, nullptr) << c.name;
    }
}

TEST_F(PrintJobTest, ThePrintableRectangleAndOriginComeFromTheMarginsAndThePrinter)
{
    RDReportDocument document;
    document.SetTitle(u"Orders");
    ScriptedSource source;
    source.loop.pageCount = 2;
    RecordingPrinter printer;
    RFPagePrinterRouter router(&document, &source, nullptr);
    RFPrintOptions options;
    // The last page keeps its default, so the range runs to the end of the report, which here is
    // page 2.
    options.firstPage = 2;
    ASSERT_EQ(PrintReportJob(router, options, printer), 0u);
    // One uncollated copy on a collating driver: the driver is given it.
    EXPECT_EQ(printer.log, "copies(1,u) [2] ");
    // Margins 360, 360, 720, 720 on a 12240 by 15840 sheet.
    EXPECT_EQ(printer.lastPrintable.left, 0);
    EXPECT_EQ(printer.lastPrintable.top, 0);
    // The rectangle starts at 0, 0 and has the size of the sheet less both margins: 11520 wide and
    // 14400 high, still in twips.
    EXPECT_EQ(printer.lastPrintable.right, 12240 - 720);
    EXPECT_EQ(printer.lastPrintable.bottom, 15840 - 1440);
    // The device counts from the corner of its printable area, so the unprintable 240 is taken off
    // the margin before conversion: 120 twips become 240 units across, and 480 become 960 down.
    EXPECT_EQ(printer.lastOrigin.x, (360 - 240) * 2);
    EXPECT_EQ(printer.lastOrigin.y, (720 - 240) * 2);
    EXPECT_EQ(printer.lastJobName, "Lumora Reports - Orders");
}

TEST_F(PrintJobTest, AWidePagePrintsInSlicesOfThePrintableWidth)
{
    struct Case {
        int32_t contentWidth;
        const char* log;
    };
    // The slice width is 11520. Content of exactly 23040 fills two slices, and one twip more needs
    // a third, shifted by 23040.
    const int32_t printable = 12240 - 720;
    for (const Case c : {Case{printable, "[1] "}, Case{printable * 2, "[1 +11520] "},
             Case{printable * 2 + 1, "[1 +11520 +23040] "}}) {
        RDReportDocument document;
        ScriptedSource source;
        source.loop.pageCount = 1;
        source.loop.sectionWidth = c.contentWidth;
        RecordingPrinter printer;
        // Keeps the driver's copy settings out of the log, so the expected text holds pages and
        // slices alone.
        printer.collation = false;
        RFPagePrinterRouter router(&document, &source, nullptr);
        ASSERT_EQ(PrintReportJob(router, RFPrintOptions{}, printer), 0u) << c.contentWidth;
        EXPECT_EQ(printer.log, c.log) << c.contentWidth;
    }
}

TEST_F(PrintJobTest, ADocumentThatCannotStartCancelsTheRouterAndFailsTheJob)
{
    // Three collated copies on a driver with a maximum of 1 mean three documents. Refusing the
    // second leaves the first copy printed and stops the third from being tried. A printer that
    // does not open fails the same way, before any document.
    struct Case {
        int32_t failStartAt;
        bool opens;
        const char* log;
    };
    for (const Case c : {Case{1, true, ""}, Case{2, true, "[1 2 3] "}, Case{0, false, ""}}) {
        RDReportDocument document;
        document.setReportErrors(false);
        ScriptedSource source;
        source.loop.pageCount = 3;
        RecordingPrinter printer;
        printer.failStartAt = c.failStartAt;
        printer.opens = c.opens;
        RFPagePrinterRouter router(&document, &source, nullptr);
        RFPrintOptions options;
        options.copies = 3;
        options.collate = 1;
        (void)ClearCurrentError();
        EXPECT_EQ(PrintReportJob(router, options, printer), 31569u) << c.failStartAt;
        EXPECT_EQ(codesOf(GetCurrentError()).front(), 31569u) << c.failStartAt;
        EXPECT_TRUE(router.isCancelled()) << c.failStartAt;
        EXPECT_EQ(printer.log, c.log) << c.failStartAt;
        EXPECT_EQ(document.getLastOpenOrSaveStatus(), 31569u) << "reported through the document";
    }
}

TEST_F(PrintJobTest, ARangeBeyondTheLastPageFailsWith31571)
{
    RDReportDocument document;
    document.setReportErrors(false);
    ScriptedSource source;
    source.loop.pageCount = 3;
    RecordingPrinter printer;
    RFPagePrinterRouter router(&document, &source, nullptr);
    RFPrintOptions options;
    options.firstPage = 5;
    options.lastPage = 7;
    options.copies = 2;
    options.collate = 1;
    // The error comes even though a document was begun. It is ended normally, without the abort
    // mark, and the second copy is given up.
    EXPECT_EQ(PrintReportJob(router, options, printer), 31571u);
    // The first walk ends at once and no second one starts.
    EXPECT_EQ(printer.log, "[] ");

    // A range inside the report prints those pages only.
    RDReportDocument other;
    ScriptedSource pages;
    RecordingPrinter inside;
    RFPagePrinterRouter ranged(&other, &pages, nullptr);
    options.firstPage = 2;
    options.lastPage = 4;
    options.copies = 1;
    EXPECT_EQ(PrintReportJob(ranged, options, inside), 0u);
    // The options still ask for collation, so a maximum of 1 means the driver gets no settings; an
    // uncollated single copy would log "copies(1,u)" first.
    EXPECT_EQ(inside.log, "[2 3 4] ");
}

TEST_F(PrintJobTest, WithTheOptionWordSetTheJobFeedsAProgressSinkAndDropsIt)
{
    RDReportDocument document;
    ScriptedSource source;
    source.loop.pageCount = 2;
    RecordingPrinter printer;
    RFPagePrinterRouter router(&document, &source, nullptr);
    EXPECT_EQ(router.getOptions(), 1);
    ASSERT_EQ(PrintReportJob(router, RFPrintOptions{}, printer), 0u);
    EXPECT_EQ(printer.log, "copies(1,u) [1 2] ");
    EXPECT_EQ(router.progressSink, nullptr);
    // No dialog was given and the job adds none, so it must also run without one.
    EXPECT_EQ(router.progressDialog, nullptr);
}

TEST_F(PrintJobTest, EachCopyTheEngineMakesShowsItsNumberOnTheCopyLine)
{
    RDReportDocument document;
    ScriptedSource source;
    source.loop.pageCount = 2;
    RecordingPrinter printer;
    RFPagePrinterRouter router(&document, &source, nullptr);
    PrintJobProgressLines dialog;
    // Set before the job starts, so that the sink the job makes can pass its lines on to this
    // dialog.
    router.progressDialog = &dialog;
    RFPrintOptions options;
    options.copies = 2;
    options.collate = 1;
    ASSERT_EQ(PrintReportJob(router, options, printer), 0u);
    // Two documents confirm that the engine makes the copies here, which is when the copy line is
    // written.
    EXPECT_EQ(printer.log, "[1 2] [1 2] ");
    // The second copy shows 2, after two blanks; the page line never
    // receives a copy.
    const std::vector<std::string> expected = {"C:Copy:  1", "P:Printing Page 1", "P:Printing Page 2",
        "C:Copy:  2", "P:Printing Page 1", "P:Printing Page 2"};
    EXPECT_EQ(dialog.lines, expected);
}

} // namespace
