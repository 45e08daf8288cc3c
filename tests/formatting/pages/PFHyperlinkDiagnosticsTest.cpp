// The link decisions of a formatted object as the diagnostic log shows
// them, and the common header flags they set.
#include "formatting/pages/PFHyperlinks.h"

#include "foundation/logging/DiagnosticLog.h"
#include "report/objects/RDReportPartBookmark.h"
#include "tests/formatting/pages/FormattedObjectProbe.h"
#include "tests/foundation/logging/LoggingFixture.h"

#include <string>

namespace {

// Runs the link decisions with a diagnostic log attached and compares the whole log file with the
// rows expected. The fixture gives one report object a bookmark with a URI, an object name and no
// data context, and each test wraps that object in a formatted object whose hyperlink kind it
// sets. The kind and the report-part flag then decide the answer, and the flag whether a link
// entry is written. The settings must be written before the log reads them, so SetUp does that
// first.
class LinkDiagnosticsTest : public LoggingTest {
protected:
    void SetUp() override
    {
        LoggingTest::SetUp();
        writeSettings({1, std::nullopt, std::nullopt});
        m_log.readSettings();
        auto* bookmark = new RDReportPartBookmark(nullptr, &m_reportObject);
        bookmark->setReportURI(u"lxruid:///A1");
        bookmark->setReportObjectName(u"Chart3");
        m_reportObject.setReportPartBookmark(bookmark);
    }
    std::string line(const std::string& event, const std::string& data, const std::string& value) const
    {
        return threadHex() + "," + event + "," + data + ",\"" + value + "\"\n";
    }

    DiagnosticLog m_log{u"Lumrun"};
    RDReportObject m_reportObject;
};

TEST_F(LinkDiagnosticsTest, EachDecisionIsLoggedWithItsAnswer)
{
    pagestest::ObjectProbe object(&m_reportObject, nullptr, RECT{0, 0, 100, 100});
    PFReportLinkSettings settings;
    settings.reportPartFlag = true;
    // Kind 8 is stored here because the bookmark has no data context; with the report-part flag
    // on, a context would stop it unless the URI came from a formula.
    const struct {
        uint32_t kind;
        bool stored;
        bool drillDown;
    } cases[] = {{8, true, false}, {7, false, true}, {11, true, false}};
    std::string expected = "Thread,Event,Data,Value\n";
    for (const auto& c : cases) {
        object.getObjectFormat()->setHyperlinkKindValue(c.kind);
        EXPECT_EQ(IsHyperlinkInfoStoredInEpf(object, settings, &m_log), c.stored) << c.kind;
        EXPECT_EQ(IsReportPartDrillDownStoredInEpf(object, &m_log), c.drillDown) << c.kind;
        expected += line("HyperlinkInfoStoredInEpf diagnostics", "HyperlinkDiagnosticsLogEntry",
            "<hyperLinkType:" + CString(PFHyperlinkKind::name(c.kind)).ToUtf8()
                + "><isFormula:0><sReportURI:lxruid:///A1><sDataContext:><bIsHyperlinkInfoStoredInEpf:"
                + (c.stored ? "1" : "0") + ">");
        expected += line("ReportPartDrillDownStoredInEpf diagnostics", "ReportPartDrillDownStoredInEpf",
            c.drillDown ? "1" : "0");
        // This call gets no log, so the file still holds the column row and two rows for each
        // kind, seven in all.
        const uint8_t flags = CommonHeaderFlags(object, settings);
        EXPECT_EQ((flags & PFCommonHeader::HyperlinkInfoStored) != 0, c.stored) << c.kind;
        EXPECT_EQ((flags & PFCommonHeader::ReportPartDrillDownStored) != 0, c.drillDown) << c.kind;
    }
    EXPECT_EQ(readFile(systemLogFile()), expected);
}

TEST_F(LinkDiagnosticsTest, WithoutTheReportPartFlagNoLinkEntryIsWritten)
{
    pagestest::ObjectProbe object(&m_reportObject, nullptr, RECT{0, 0, 100, 100});
    object.getObjectFormat()->setHyperlinkKindValue(8);
    EXPECT_TRUE(IsHyperlinkInfoStoredInEpf(object, PFReportLinkSettings{}, &m_log));
    // Kind 8 is still stored with the flag off, but the file stays empty, without even the row of
    // column names.
    EXPECT_EQ(readFile(systemLogFile()), "");
}

} // namespace
