// The view states formatted objects make for a viewer that opens them: an
// object over a copy of the parameters the report runs with, a subreport
// over a copy whose subreport set holds the link values of the section's
// record, and the page's look-up of the object at a point.
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "report/formulas/FLFormulaState.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "tests/data/parameters/ParameterSetTestSupport.h"
#include "tests/foundation/errors/ErrorChainHelpers.h"
#include "tests/formatting/formatter/OneRecordDataContext.h"
#include "tests/formatting/pages/FormattedObjectProbe.h"
#include "tests/report/FormattingContextDouble.h"
#include "tests/report/ViewStateDoubles.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using paramtest::Value;

// What the viewers' maker was handed, and what the watched subreport
// document was lent at that moment.
struct ViewStateMade {
    // Null when the maker is handed null or a set that is not a DSReportParameters. The record
    // does not own it, so tests read it while they still hold the state made from it.
    DSReportParameters* set = nullptr;
    // Null both when no document is watched and when the watched one is lent nothing at that
    // moment.
    FLFormulaState* lent = nullptr;
};
// One entry for each call the maker answered with a state, in call order; refused calls add none.
std::vector<ViewStateMade> g_viewStatesMade;
// Not owned. A test points it at a document of its own report before asking for a state, and the
// installer's destructor resets it.
RDReportDocument* g_lentWatched = nullptr;
bool g_makerRefuses = false;

// The controller takes a plain function pointer, so what this maker sees and how it answers go
// through the globals above instead of through an object.
VSViewState* recordingViewStateMaker(ReportParameterSet* set)
{
    // The refusal comes before the recording, so a test can tell from the list alone that no state
    // was made.
    if (g_makerRefuses)
        return nullptr;
    // The lent value is read here, inside the call, because the loan is expected to be over by the
    // time createSubreportViewState returns.
    g_viewStatesMade.push_back(
        {dynamic_cast<DSReportParameters*>(set), g_lentWatched ? g_lentWatched->getLentSharedVariable() : nullptr});
    return reporttest::TestViewState::make(set);
}

// Installs the recording maker for one scope. Tests declare it before the unique_ptr that owns a
// state, so the state is destroyed first and the maker is removed after it.
class RecordingMakerInstalled {
public:
    RecordingMakerInstalled()
    {
        // The destructor leaves the list and the refusal flag as they are, so both are reset here.
        // Entries of an earlier test may point at sets that no longer exist.
        g_viewStatesMade.clear();
        g_makerRefuses = false;
        VSViewStateController::setViewStateMaker(&recordingViewStateMaker);
    }
    ~RecordingMakerInstalled()
    {
        // The maker setting is global and would outlast the test, and the watched document belongs
        // to the fixture's report, which is destroyed after the test body.
        VSViewStateController::setViewStateMaker(nullptr);
        g_lentWatched = nullptr;
    }
    // A second instance made by copying would remove the maker in its destructor while the first
    // still counts on it.
    RecordingMakerInstalled(const RecordingMakerInstalled&) = delete;
    RecordingMakerInstalled& operator=(const RecordingMakerInstalled&) = delete;
};

// A record context standing on one record of field values: each link of a
// subreport takes its main field's value in the record.
class LinkingRecordContext : public OneRecordDataContext {
public:
    PFFormattingContext& getFormattingContext() override { return m_context; }
    bool checkCancel() override { return false; }
    // Walks the subreport's links and puts the record's value for each main field into
    // `parameters`, under the number of the linked parameter field. With Customer at "Alfreds",
    // parameter 1400 becomes "Alfreds"; parameters without a link, such as 1401, are not touched.
    uint32_t computeLinkParameters(RDSubreportObject& subreport, DSDataSourceParameters& parameters) override
    {
        // Counted before the failure check, so failed computations count too.
        ++linkComputations;
        if (linkFailure)
            return ReportError(linkFailure);
        const RDSubreportPromptingVarLinkObject* links = subreport.getLinkObject();
        // A subreport without a link object runs no round and still succeeds.
        for (int32_t i = 0; links && i < links->getLinks().getSize(); ++i) {
            const RDPromptingVarLinkItem* link = links->getLinks().item(i);
            auto* field = dynamic_cast<RDPromptingVarFieldDefinition*>(link->getParameterField());
            const auto value = record.find(link->getMainField());
            // A link whose target is not a prompting variable field, or whose main field has no
            // value in the record, is skipped. Whatever `parameters` holds for it stays.
            if (!field || value == record.end())
                continue;
            auto* given = new DSPromptingVarValue(field);
            EXPECT_EQ(given->setValue(&value->second), Status::Ok);
            // An earlier value under the same number is taken out first, so that the new one takes
            // its place and addParameter can be expected to accept it.
            parameters.removeParameter(field->getNumber());
            EXPECT_TRUE(parameters.addParameter(given));
        }
        return 0;
    }

    // Keyed by the address of the field definition, so a value is found only through the very
    // field object the link names.
    std::map<const RDFieldDefinitionInterface*, Value> record;
    // Zero means success; another value is reported as an error and returned before any link is
    // read.
    uint32_t linkFailure = 0;
    int32_t linkComputations = 0;

private:
    formattingtest::FormattingContextDouble m_context;
};

class LinkingRecordSource : public PFDataContextSource {
public:
    uint32_t createDataContext(std::unique_ptr<PFFormattingDataContext>& made) override
    {
        if (createFailure)
            return ReportError(createFailure);
        auto context = std::make_unique<LinkingRecordContext>();
        // The context gets its own copy of the record and of the failure code. Changes made to the
        // source later reach only contexts created after them.
        context->record = record;
        context->linkFailure = linkFailure;
        // Not owning: the context belongs to whoever receives `made`, and this pointer may be used
        // only as long as that owner keeps it.
        last = context.get();
        made = std::move(context);
        return 0;
    }
    uint16_t getPendingGroupLevel() const override { return 1; }
    FLFormulaState* getInitialSharedState() override { return nullptr; }

    std::map<const RDFieldDefinitionInterface*, Value> record;
    uint32_t createFailure = 0;
    uint32_t linkFailure = 0;
    LinkingRecordContext* last = nullptr;
};

// Gives null both when `sets` has no set for the document and when the set has no value for the
// field number. The pointer leads into `sets`, so it must not outlive it.
const Value* discreteValue(const DSReportParameters& sets, const CSDoc* document, uint16_t field)
{
    const DSDataSourceParameters* set = sets.find(document);
    return set ? set->getParameterValue(field) : nullptr;
}

// A main report running with Region "South" and a subreport document whose
// Pm-?Region parameter is linked to the main report's Customer field and
// whose Zone was given 300; a details section of the main report holds the
// subreport object and a plain object.
class ViewStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        RDReportDefinition* definition = m_report.main->getReportDefinition();
        ASSERT_EQ(definition->createDefaultAreaPairs(), Status::Ok);
        m_details = definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_details, nullptr);
        // The subreport object names its document by number. The failure test relies on this when
        // it builds one with number 77, which belongs to no document of the report.
        m_subreport = new RDSubreportObject(m_details, m_report.subs[0]->getNumber(), nullptr, 0);
        m_details->addObject(m_subreport);
        m_region = m_report.parameter(nullptr, u"Region", 1300, 11);
        m_customer = m_report.parameter(nullptr, u"Customer", 1301, 11);
        m_linked = m_report.parameter(m_report.subs[0], u"Pm-?Region", 1400, 11);
        m_zone = m_report.parameter(m_report.subs[0], u"Zone", 1401);
        // The link runs from the main report's Customer (1301) to the subreport's Pm-?Region
        // (1400).
        auto* links = new RDSubreportPromptingVarLinkObject;
        ASSERT_NE(links->addLink(m_linked, m_customer, nullptr, -1), nullptr);
        m_subreport->setLinks(links);

        // The running set has a value for 1300 and 1401 but none for 1400, so a value found under
        // 1400 in a copy can only come from the link computation.
        m_running = std::make_unique<DSReportParameters>(m_report.main);
        give(*m_running, m_report.main, m_region, paramtest::text(u"South"));
        give(*m_running, m_report.subs[0], m_zone, paramtest::number(300));
        m_report.main->setReportParameters(m_running.get());

        // Stored under the same field object that the link names as its main field; under another
        // key the link would be skipped.
        m_source.record[m_customer] = paramtest::text(u"Alfreds");
        m_binding.dataSource = &m_source;
        m_binding.records = &m_source;
        // First, current and last record are the same, so the section stands on a single record.
        m_binding.firstRecord = m_binding.currentRecord = m_binding.lastRecord = 4;
        m_binding.position.currentMark = 3;
        m_section = new PFFormattedSection(m_details, 0);
        m_section->height = 1000;
        m_section->width = 9000;
        m_section->setDataBinding(&m_binding);
        // The object covers 100 to 600 across and 100 to 400 down; the page test picks its two
        // points by these edges.
        m_plain = new pagestest::ObjectProbe(nullptr, m_section, RECT{100, 100, 600, 400});
        ASSERT_EQ(m_section->addObject(m_plain), 0u);
        // The fixture takes a reference of its own on the section and the page, which TearDown
        // gives back whether or not the test placed the section.
        m_section->addRef();
        m_page->addRef();
    }
    void TearDown() override
    {
        // The report keeps a plain pointer to the running set. m_running is declared after
        // m_report and so is destroyed before it, which is why the pointer is taken back here.
        m_report.main->setReportParameters(nullptr);
        m_page->release();
        m_section->release();
    }

    // Builds a set of `document` with this one value and puts it into `sets` in place of the
    // document's set, so each document is given its values in one call.
    static void give(DSReportParameters& sets, RDReportDocument* document, paramtest::Field* field, const Value& value)
    {
        DSDataSourceParameters set(document, nullptr);
        auto* given = new DSPromptingVarValue(field);
        ASSERT_EQ(given->setValue(&value), Status::Ok);
        ASSERT_TRUE(set.addParameter(given));
        ASSERT_EQ(sets.replaceDataSourceParameters(set), Status::Ok);
    }
    // Places the section on the page.
    void place()
    {
        // Only the test that asks the page needs the section placed; the others ask the section or
        // the object directly. Zero in `discard` is part of what a successful placement must show.
        uint16_t discard = 0;
        ASSERT_EQ(m_page->placeSection(m_section, discard, nullptr), 0u);
        ASSERT_EQ(discard, 0u);
    }

    TestModule m_module;
    paramtest::Report m_report{1};
    RDSection* m_details = nullptr;
    RDSubreportObject* m_subreport = nullptr;
    paramtest::Field* m_region = nullptr;
    paramtest::Field* m_customer = nullptr;
    paramtest::Field* m_linked = nullptr;
    paramtest::Field* m_zone = nullptr;
    std::unique_ptr<DSReportParameters> m_running;
    LinkingRecordSource m_source;
    PFSectionDataBinding m_binding;
    PFFormattedSection* m_section = nullptr;
    pagestest::ObjectProbe* m_plain = nullptr;
    PFFormattedPage* m_page = new PFFormattedPage(1, 9000, 10000, 1, 9000);
};

TEST_F(ViewStateTest, AnObjectInASectionGivesAStateOverACopyOfTheRunningParameters)
{
    RecordingMakerInstalled maker;
    // A pointer that is not null and not a view state, so the result cannot be mistaken for a
    // leftover. It is never followed, only overwritten.
    VSViewState* state = reinterpret_cast<VSViewState*>(&maker);
    ASSERT_EQ(m_plain->createViewState(*m_report.main, state), 0u);
    ASSERT_NE(state, nullptr);
    std::unique_ptr<VSViewState> owned(state);
    ASSERT_EQ(g_viewStatesMade.size(), 1u);
    DSReportParameters* copy = g_viewStatesMade[0].set;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(state->getReportParameters(), copy);
    // Different address but equal content: that is what makes it a copy and not the running set
    // itself.
    EXPECT_NE(copy, m_running.get()) << "the viewer's set is its own";
    EXPECT_TRUE(copy->isEqualTo(m_running.get()));
    ASSERT_NE(discreteValue(*copy, m_report.main, 1300), nullptr);
    EXPECT_EQ(*discreteValue(*copy, m_report.main, 1300), paramtest::text(u"South"));
    VSViewStateController* controller = m_report.main->getViewStateController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getViewStateCount(), 0) << "a made state is not added";

    // Outside a section there is nothing to open; the output is cleared.
    pagestest::ObjectProbe loose(nullptr, nullptr, RECT{0, 0, 10, 10});
    // The output starts out non-null to show that it is cleared. `owned` still holds the first
    // state, so nothing is lost when `state` becomes null.
    state = owned.get();
    ASSERT_EQ(loose.createViewState(*m_report.main, state), 0u);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(g_viewStatesMade.size(), 1u);
}

TEST_F(ViewStateTest, WithoutRunningParametersTheStateHoldsAnEmptySetOfTheMainReport)
{
    RecordingMakerInstalled maker;
    m_report.main->setReportParameters(nullptr);
    VSViewState* state = nullptr;
    // Asked through the subreport document: the set still belongs to the main report.
    ASSERT_EQ(m_plain->createViewState(*m_report.subs[0], state), 0u);
    std::unique_ptr<VSViewState> owned(state);
    ASSERT_EQ(g_viewStatesMade.size(), 1u);
    EXPECT_EQ(g_viewStatesMade[0].set->getDocument(), m_report.main);
    EXPECT_EQ(g_viewStatesMade[0].set->getNumberOfSets(), 0);
}

TEST_F(ViewStateTest, AMakerThatCannotMakeOneIsMemoryFull)
{
    RecordingMakerInstalled maker;
    g_makerRefuses = true;
    VSViewState* state = nullptr;
    // Both ways of asking, through the object and through the section, must turn a null from the
    // maker into the same status.
    EXPECT_EQ(m_plain->createViewState(*m_report.main, state), Status::MemoryFull);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(m_section->createSubreportViewState(*m_subreport, *m_report.main, state), Status::MemoryFull);
    EXPECT_EQ(state, nullptr);
    VSViewStateController::setViewStateMaker(nullptr);
    EXPECT_EQ(m_plain->createViewState(*m_report.main, state), Status::MemoryFull) << "no maker installed";
}

TEST_F(ViewStateTest, ASubreportsStateHoldsTheLinkValuesOfTheRecordWhileItsDocumentIsLentTheSharedValue)
{
    RecordingMakerInstalled maker;
    // Stored under the subreport's id; the test expects this very pointer, not an equal value, to
    // be lent to the subreport's document.
    FLFormulaState* shared = new FLFormulaState(3);
    ASSERT_EQ(m_section->setSharedVariable(m_subreport->getSubreportId(), shared), 0u);
    g_lentWatched = m_report.subs[0];

    VSViewState* state = nullptr;
    ASSERT_EQ(m_section->createSubreportViewState(*m_subreport, *m_report.main, state), 0u);
    ASSERT_NE(state, nullptr);
    std::unique_ptr<VSViewState> owned(state);
    ASSERT_EQ(g_viewStatesMade.size(), 1u);
    EXPECT_EQ(g_viewStatesMade[0].lent, shared) << "lent while the state is made";
    EXPECT_EQ(m_report.subs[0]->getLentSharedVariable(), nullptr) << "and taken back after";
    ASSERT_NE(m_source.last, nullptr);
    // One state takes one link computation on the context made for the section's record.
    EXPECT_EQ(m_source.last->linkComputations, 1);

    const DSReportParameters* copy = g_viewStatesMade[0].set;
    ASSERT_NE(copy, nullptr);
    const Value* linked = discreteValue(*copy, m_report.subs[0], 1400);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(*linked, m_source.record[m_customer]) << "the link takes the record's field";
    ASSERT_NE(discreteValue(*copy, m_report.subs[0], 1401), nullptr);
    EXPECT_EQ(*discreteValue(*copy, m_report.subs[0], 1401), paramtest::number(300)) << "given values stay";
    ASSERT_NE(discreteValue(*copy, m_report.main, 1300), nullptr);
    EXPECT_EQ(*discreteValue(*copy, m_report.main, 1300), paramtest::text(u"South"));
    EXPECT_EQ(discreteValue(*m_running, m_report.subs[0], 1400), nullptr) << "the running set is untouched";

    // Another record gives another value.
    m_source.record[m_customer] = paramtest::text(u"Bottom-Dollar");
    // Moves the section from record 4 to 5 and the mark from 3 to 4. Changing m_source.record
    // alone would not do, since the earlier context has its own copy with "Alfreds"; a new context
    // is needed for "Bottom-Dollar" to show.
    const PFSectionDataBinding next = [this] {
        PFSectionDataBinding moved = m_binding;
        moved.firstRecord = moved.currentRecord = moved.lastRecord = 5;
        moved.position.currentMark = 4;
        return moved;
    }();
    m_section->setDataBinding(&next);
    VSViewState* second = nullptr;
    ASSERT_EQ(m_section->createSubreportViewState(*m_subreport, *m_report.main, second), 0u);
    std::unique_ptr<VSViewState> secondOwned(second);
    ASSERT_EQ(g_viewStatesMade.size(), 2u);
    ASSERT_NE(discreteValue(*g_viewStatesMade[1].set, m_report.subs[0], 1400), nullptr);
    EXPECT_EQ(*discreteValue(*g_viewStatesMade[1].set, m_report.subs[0], 1400), paramtest::text(u"Bottom-Dollar"));
}

TEST_F(ViewStateTest, ASubreportStateFailsWithoutItsDocumentOrItsRecord)
{
    RecordingMakerInstalled maker;
    struct Case {
        const char* what;
        bool noDocument;
        uint32_t createFailure;
        uint32_t linkFailure;
        // The whole expected error chain; its first code is also the status the call returns.
        std::vector<uint32_t> codes;
    };
    const Case cases[] = {
        {"no subreport document", true, 0, 0, {Status::NotSupported}},
        {"no record context", false, Status::MemoryFull, 0, {Status::MemoryFull}},
        {"the links fail", false, 0, 31639, {31639}},
    };
    for (const Case& c : cases) {
        // The chain is compared as a whole, so codes left by the round before would make the next
        // one fail.
        ClearCurrentError();
        // Set before the section is asked, because a context copies linkFailure at the moment it
        // is created.
        m_source.createFailure = c.createFailure;
        m_source.linkFailure = c.linkFailure;
        m_section->setDataBinding(&m_binding);
        RDSubreportObject orphan(m_details, 77, nullptr, 0);
        RDSubreportObject& asked = c.noDocument ? orphan : *m_subreport;
        VSViewState* state = reinterpret_cast<VSViewState*>(this);
        EXPECT_EQ(m_section->createSubreportViewState(asked, *m_report.main, state), c.codes.front()) << c.what;
        EXPECT_EQ(state, nullptr) << c.what;
        EXPECT_EQ(codesOf(GetCurrentError()), c.codes) << c.what;
        // A failure must not leave the document with a loan: after each case nothing is lent.
        EXPECT_EQ(m_report.subs[0]->getLentSharedVariable(), nullptr) << c.what;
    }
    // All three cases fail before the maker is called.
    EXPECT_TRUE(g_viewStatesMade.empty());
}

TEST_F(ViewStateTest, ThePageAsksTheObjectAtThePoint)
{
    RecordingMakerInstalled maker;
    place();
    VSViewState* state = nullptr;
    // The point (300, 200) lies inside the plain object, whose edges are 100 to 600 and 100 to
    // 400.
    ASSERT_EQ(m_page->createViewStateAt(300, 200, *m_report.main, state), 0u);
    ASSERT_NE(state, nullptr);
    std::unique_ptr<VSViewState> owned(state);
    ASSERT_EQ(g_viewStatesMade.size(), 1u);
    EXPECT_TRUE(g_viewStatesMade[0].set->isEqualTo(m_running.get()));

    ClearCurrentError();
    state = owned.get();
    // 800 is past the object's right edge at 600 but well within the section's width of 9000, so
    // the section is hit and no object is.
    EXPECT_EQ(m_page->createViewStateAt(800, 200, *m_report.main, state), 31560u);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(codesOf(GetCurrentError()), (std::vector<uint32_t>{31560, 31561}));
    EXPECT_EQ(g_viewStatesMade.size(), 1u);
}

} // namespace
