// The page loop's report events raised on a report document: the page
// events with a counted formatting context that stands on the page's data
// context for the event and is detached afterwards, the report counted as
// printing meanwhile, and NoData's cancel; a section's Format event with
// the same context.
#include "formatting/state/PFDocumentReportEvents.h"

#include "formatting/state/PFPageFormattingContext.h"
#include "platform/com/IDispatch.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionEventSource.h"
#include "tests/formatting/formatter/PaginationHarness.h"
#include "tests/foundation/automation/CountedSink.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The data context is built from the four members declared before it, and members are built in
// declaration order, so they must stay above it. The destructor body deletes the document before
// any member goes, so the connected probe outlives the document.
class DocumentReportEventsTest : public ::testing::Test {
protected:
    DocumentReportEventsTest() : dataContext(structure, records, handed, totals)
    {
        document = new RDReportDocument;
        // An MFC document may delete itself when its last view closes; with this cleared, the
        // delete in the destructor is the one that frees it.
        document->m_bAutoDelete = FALSE;
        document->setReportDefinition(new RDReportDefinition(document));
        DWORD cookie = 0;
        EXPECT_EQ(document->getEventConnPt().getConnectionPoint()->Advise(&probe, &cookie), S_OK);
    }
    ~DocumentReportEventsTest() override { delete document; }

    TestModule module;
    paginationtest::TestStructure structure;
    paginationtest::Records records;
    std::vector<std::string> handed;
    std::vector<uint32_t> totals;
    paginationtest::TestDataContext dataContext;
    sinktest::RecordingDispatchSink probe;
    RDReportDocument* document = nullptr;
};

TEST_F(DocumentReportEventsTest, APageEventStandsOnThePagesDataContextAndCountsAsPrinting)
{
    PFDocumentReportEvents events(*document);
    struct Seen {
        uint32_t page;
        PFFormattingDataContext* dataContext;
        uint16_t editMode;
    };
    std::vector<Seen> seen;
    PFPageFormattingContext* kept = nullptr;
    // Runs inside the event call, the only time the document shows its formatting context. A
    // failed ASSERT here leaves just the lambda, so the size check on seen further down is what
    // stops the test.
    probe.during = [&](DISPPARAMS&) {
        auto* context = dynamic_cast<PFPageFormattingContext*>(document->getFormattingContext());
        ASSERT_NE(context, nullptr);
        seen.push_back({context->getPageNumber(), context->getDataContext(), document->getEditModeWord()});
        // Holds the first event's context by an extra reference so that it can be examined after
        // the event is over; the reference is given back at the end of the test.
        if (!kept) {
            kept = context;
            kept->addReference();
        }
    };
    events.beforeFormatPage(3, dataContext);
    events.afterFormatPage(3, dataContext);
    EXPECT_EQ(probe.dispids(), (std::vector<DISPID>{2, 3}));
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& one : seen) {
        EXPECT_EQ(one.page, 3u);
        EXPECT_EQ(one.dataContext, &dataContext);
        EXPECT_EQ(one.editMode, 4) << "what a sink changes cannot pull the page away";
    }
    EXPECT_EQ(document->getFormattingContext(), nullptr);
    // The edit mode reads 4 while an event runs and must be back at 1 once it returns.
    EXPECT_EQ(document->getEditModeWord(), 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getDataContext(), nullptr) << "a context kept past its event is detached";
    kept->releaseReference();
}

TEST_F(DocumentReportEventsTest, NoDataIsCancelledWhenASinkSetsTheFlag)
{
    PFDocumentReportEvents events(*document);
    // The cancel flag starts as the opposite of what the sink writes: true before VARIANT_FALSE,
    // false before VARIANT_TRUE. Each pass therefore passes only if the written value reaches the
    // caller.
    for (const VARIANT_BOOL written : {VARIANT_FALSE, VARIANT_TRUE}) {
        probe.during = [written](DISPPARAMS& parameters) { *parameters.rgvarg[0].pboolVal = written; };
        bool cancel = written == VARIANT_FALSE;
        events.noData(cancel);
        EXPECT_EQ(cancel, written != VARIANT_FALSE);
    }
    EXPECT_EQ(probe.dispids(), (std::vector<DISPID>{1, 1}));
}

// Records what the document holds while a section's Format event runs.
class ContextRecordingSectionSource final : public RDSectionEventSource {
public:
    // Installs itself as the section event source and remembers the one before, which the
    // destructor puts back. Copying is deleted because a copy would restore the previous source a
    // second time.
    explicit ContextRecordingSectionSource(RDReportDocument& document) : m_document(document)
    {
        m_previous = RDSectionEventSource::install(this);
    }
    ~ContextRecordingSectionSource() { (void)RDSectionEventSource::install(m_previous); }
    ContextRecordingSectionSource(const ContextRecordingSectionSource&) = delete;
    ContextRecordingSectionSource& operator=(const ContextRecordingSectionSource&) = delete;

    // Answers true for whatever section is asked about, so the bare RDSection of the test gets its
    // Format event.
    bool hasAutomationObject(const RDSection&) const override { return true; }
    // Copies page, data context and edit mode while the event runs, since they are reset or
    // detached afterwards.
    uint32_t fireFormat(RDSection&, FormattingContext* context) override
    {
        given = dynamic_cast<PFPageFormattingContext*>(context);
        if (given) {
            page = given->getPageNumber();
            dataContext = given->getDataContext();
        }
        editMode = m_document.getEditModeWord();
        return 0;
    }

    // Held without a reference, so after the event it may be compared with null but not followed.
    PFPageFormattingContext* given = nullptr;
    uint32_t page = 0;
    PFFormattingDataContext* dataContext = nullptr;
    uint16_t editMode = 0;

private:
    RDReportDocument& m_document;
    RDSectionEventSource* m_previous = nullptr;
};

TEST_F(DocumentReportEventsTest, ASectionsFormatEventGetsThePagesContextAndCountsAsPrinting)
{
    PFDocumentReportEvents events(*document);
    ContextRecordingSectionSource source(*document);
    RDSection section;
    // The source's fireFormat returns 0, and formatSection answers false for it.
    EXPECT_FALSE(events.formatSection(section, 2, dataContext));
    ASSERT_NE(source.given, nullptr) << "report variables need the instance's formula state";
    EXPECT_EQ(source.page, 2u);
    EXPECT_EQ(source.dataContext, &dataContext);
    EXPECT_EQ(source.editMode, 4);
    EXPECT_EQ(document->getEditModeWord(), 1);
}

} // namespace
