// A section's Format event as the page formatter fires it: only to the
// sections whose objects a host holds, to every sink even when one fails,
// and with the puts of its handlers kept to the instance being formatted;
// its handlers reach the report variables of that instance.
#include "automation/report/CMSectionEventSource.h"
#include "automation/sections/RDSectionProxy.h"

#include "formula/services/FormulaLanguageServices.h"
#include "formula/state/FLFormulaVariableState.h"
#include "report/document/FormattingContext.h"
#include "report/formulas/FormulaServices.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "typelib/Lumora/IFormattingInfo.h"

#include <stdexcept>

namespace {

// Fires a section's Format event straight on the RDSection, between beginPrinting and endPrinting,
// while a recording sink sits on the DIID_ISectionEvent point of its ISection object. The sink has
// to be advised before the event fires, and settle() comes after the set-up so that
// expectUntouched judges the event alone. During the event the section is in its instance state,
// afterwards it is frozen, and endPrinting returns it to design; the tests compare design options,
// instance options and the host's reads across those steps. Later fixtures add failing sinks and a
// formula language for report variables.
class SectionFormatEventTest : public SectionAutomationFixture {
protected:
    SectionFormatEventTest() { CMSectionEventSource::install(); }

    // Fires the section's event as a printing job does.
    void formatInstance(RDSection& section)
    {
        // Leaves the document printing on purpose, so the test can look at the frozen section;
        // each caller ends with endPrinting itself.
        document->beginPrinting();
        ASSERT_EQ(section.fireFormatEvent(nullptr), Status::Ok);
    }
};

TEST_F(SectionFormatEventTest, KeepTogetherSetInTheHandlerChangesOnlyTheInstance)
{
    initialise(0);
    RDSection* section = detailSection();
    // A known design value of 0 means the 1 found later in the instance options can only come from
    // the handler's put.
    section->getDesignOptions().keepTogether = 0;
    const int32_t height = section->getDesignHeight();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    sinktest::RecordingDispatchSink handler;
    // These start as failures so that a handler that is never called fails the S_OK checks below.
    HRESULT keptTogether = E_FAIL;
    HRESULT grown = E_FAIL;
    uint32_t stateInEvent = 0;
    // The state is sampled inside the handler because the section is already frozen when
    // fireFormatEvent returns. The height put adds 1440 to the design height, which makes instance
    // and design differ.
    handler.during = [&](DISPPARAMS&) {
        stateInEvent = section->getState();
        keptTogether = object->put_KeepTogether(VARIANT_TRUE);
        grown = object->put_Height(height + 1440);
    };
    // Locals go in reverse order, so declaring the advice after the handler ends the connection
    // while the handler still exists.
    const auto handlerAdvice = adviseSectionSink(object.get(), DIID_ISectionEvent, &handler);
    settle();

    formatInstance(*section);
    EXPECT_EQ(stateInEvent, RDSection::InstanceState);
    EXPECT_EQ(keptTogether, S_OK);
    EXPECT_EQ(grown, S_OK);
    EXPECT_EQ(section->getDesignOptions().keepTogether, 0) << "the design stays";
    EXPECT_EQ(section->getDesignHeight(), height);
    EXPECT_EQ(section->getSectionOptions().keepTogether, 1) << "the instance being formatted changed";
    EXPECT_EQ(section->getHeight(), height + 1440);
    // Both puts answered S_OK, yet the document must stand as settle() left it: an instance change
    // is no document change.
    expectUntouched();

    // After the event the instance values are read, and puts wait.
    EXPECT_EQ(section->getState(), RDSection::FrozenState);
    // Starts as the opposite of the expected answer, so a get that writes nothing is noticed.
    VARIANT_BOOL value = VARIANT_FALSE;
    ASSERT_EQ(object->get_KeepTogether(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
    EXPECT_EQ(object->put_KeepTogether(VARIANT_FALSE), E_ACCESSDENIED);

    // Ending the job is what brings the section back to design; the same object then reads the 0
    // set at the start as VARIANT_FALSE.
    document->endPrinting();
    ASSERT_EQ(object->get_KeepTogether(&value), S_OK);
    EXPECT_EQ(value, VARIANT_FALSE) << "back in design the design value is read";
    LONG read = 0;
    ASSERT_EQ(object->get_Height(&read), S_OK);
    EXPECT_EQ(read, height);
}

// How the first of two handlers fails.
enum class SectionHandlerFault { Throws, ReturnsFailure };

// An existing fixture takes its parameter through WithParamInterface, since TestWithParam would
// bring in a second ::testing::Test base.
class SectionFormatSinksTest : public SectionFormatEventTest,
                               public ::testing::WithParamInterface<SectionHandlerFault> {};

TEST_P(SectionFormatSinksTest, WhenTheFirstSinkFailsTheSecondStillHearsFormat)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    sinktest::RecordingDispatchSink first;
    sinktest::RecordingDispatchSink second;
    // One handler lets a C++ exception out, the other answers a failed HRESULT. In both cases
    // fireFormatEvent must still return Status::Ok and go on to the second sink.
    if (GetParam() == SectionHandlerFault::Throws)
        first.during = [](DISPPARAMS&) { throw std::runtime_error("handler failed"); };
    else
        first.answer = E_FAIL;
    HRESULT informationAnswer = E_FAIL;
    // The argument is queried during the call, as rgvarg belongs to the caller and is gone
    // afterwards. The ComPtr drops its reference before the handler returns; only the HRESULT is
    // carried out.
    second.during = [&](DISPPARAMS& parameters) {
        ComPtr<IFormattingInfo> information;
        informationAnswer = parameters.rgvarg[0].pdispVal->QueryInterface(IID_IFormattingInfo,
            reinterpret_cast<void**>(information.out()));
    };
    const auto firstAdvice = adviseSectionSink(object.get(), DIID_ISectionEvent, &first);
    const auto secondAdvice = adviseSectionSink(object.get(), DIID_ISectionEvent, &second);

    formatInstance(*section);
    EXPECT_EQ(first.dispids(), std::vector<DISPID>{RDSectionProxy::FormatMember});
    // An assertion that stops the test, because front() on an empty list below would be undefined.
    ASSERT_EQ(second.dispids(), std::vector<DISPID>{RDSectionProxy::FormatMember});
    EXPECT_EQ(second.received.front().types, std::vector<VARTYPE>{VT_DISPATCH});
    EXPECT_EQ(second.received.front().flags, DISPATCH_METHOD);
    EXPECT_EQ(informationAnswer, S_OK) << "the argument is the formatting information";
    EXPECT_EQ(document->getFormattingContext(), nullptr) << "the context goes with the event";
    document->endPrinting();
}

INSTANTIATE_TEST_SUITE_P(BothFaults, SectionFormatSinksTest,
    ::testing::Values(SectionHandlerFault::Throws, SectionHandlerFault::ReturnsFailure));

TEST_F(SectionFormatEventTest, ASectionWhoseObjectNoClientAskedForFiresNothing)
{
    initialise(0);
    RDSection* untouched = definition->getReportAreaPair()->getHeaderArea()->getSection(0);
    RDSection* held = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(held));
    // Fetching the detail section's object by position must not create one for the section beside
    // it, or the rest of the test would prove nothing.
    ASSERT_FALSE(untouched->hasProxy());
    document->beginPrinting();
    // Puts the section in design first, whatever beginPrinting did to it, so finding DesignState
    // afterwards shows that firing changed nothing.
    untouched->leaveInstanceMode();
    ASSERT_EQ(untouched->fireFormatEvent(nullptr), Status::Ok);
    EXPECT_EQ(untouched->getState(), RDSection::DesignState) << "no event, no state of its own";
    EXPECT_FALSE(untouched->hasProxy()) << "and no object made for it";
    // The counterpart: the same call in the same job freezes the held section, so the silence
    // above comes from the absent object and not from the set-up.
    ASSERT_EQ(held->fireFormatEvent(nullptr), Status::Ok);
    EXPECT_EQ(held->getState(), RDSection::FrozenState);
    document->endPrinting();
}

// The formatting context of the instance being formatted, on one formula
// state, as the page formatter hands it to the event.
class InstanceFormattingContext final : public FormattingContext {
public:
    // Takes one reference for the context's life, given back in the destructor. Copying is deleted
    // because a copy would release the same state a second time.
    InstanceFormattingContext() { m_state->addRef(); }
    ~InstanceFormattingContext() { m_state->release(); }
    InstanceFormattingContext(const InstanceFormattingContext&) = delete;
    InstanceFormattingContext& operator=(const InstanceFormattingContext&) = delete;
    // Counting does nothing here: the test keeps the context on its stack, so no release by a
    // caller may destroy it.
    void addReference() override {}
    void releaseReference() override {}
    FLFormulaState* getFormulaState() override { return m_state; }

private:
    FLFormulaVariableState* m_state = new FLFormulaVariableState(FLStateKind::DataSource);
};

// The formula language for a fixture's life, from before its report is
// made: the report's variable manager comes with it.
class FormulaLanguageScope {
protected:
    FormulaLanguageScope() { m_previous = SetFormulaServices(&m_services); }
    ~FormulaLanguageScope() { SetFormulaServices(m_previous); }

private:
    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
};

// Bases are built in the order listed and destroyed in reverse, so the formula services are set
// before the report fixture exists and restored after it is gone. Swapping the two would break
// that.
class SectionFormatVariablesTest : private FormulaLanguageScope, public SectionFormatEventTest {};

TEST_F(SectionFormatVariablesTest, AHandlerSetsAndReadsReportVariablesOfTheInstance)
{
    initialise(0);
    RDSection* section = detailSection();
    ComPtr<ISection> object = sectionAt(positionOf(section));
    IReport* face = nullptr;
    ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
    const ComPtr<IReport> report = ComPtr<IReport>::adopt(face);
    // Frees the string even when an ASSERT returns early; `name` below only borrows it.
    struct HeldName {
        ~HeldName() { SysFreeString(text); }
        BSTR text = SysAllocString(u"Running");
    } held;
    BSTR name = held.text;
    VARIANT missing;
    VariantInit(&missing);
    ASSERT_EQ(report->AddReportVariable(lmRVNumber, name, missing, missing), S_OK);
    VARIANT five;
    VariantInit(&five);
    five.vt = VT_I4;
    five.lVal = 5;
    EXPECT_EQ(report->SetReportVariableValue(name, five), E_ACCESSDENIED) << "outside the event";

    sinktest::RecordingDispatchSink handler;
    HRESULT set = E_FAIL;
    HRESULT read = E_FAIL;
    VARIANT value;
    VariantInit(&value);
    // Set and read happen in one event, on the formula state of the context passed to
    // fireFormatEvent, so the read must see the value just set.
    handler.during = [&](DISPPARAMS&) {
        set = report->SetReportVariableValue(name, five);
        read = report->GetReportVariableValue(name, &value);
    };
    const auto advice = adviseSectionSink(object.get(), DIID_ISectionEvent, &handler);
    InstanceFormattingContext context;
    // Fires directly instead of through formatInstance, which passes no context.
    document->beginPrinting();
    ASSERT_EQ(section->fireFormatEvent(&context), Status::Ok);
    EXPECT_EQ(set, S_OK);
    EXPECT_EQ(read, S_OK);
    // The variable is a number, so the VT_I4 value 5 comes back as the VT_R8 value 5.0.
    EXPECT_EQ(value.vt, VT_R8);
    EXPECT_DOUBLE_EQ(value.dblVal, 5.0);
    VariantClear(&value);
    EXPECT_EQ(report->GetReportVariableValue(name, &value), E_ACCESSDENIED) << "the context goes with the event";
    document->endPrinting();
}

} // namespace
