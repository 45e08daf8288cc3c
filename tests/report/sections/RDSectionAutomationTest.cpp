/*
 * Checks the class id that sections report and what firing the format event does to a section.
 * fireFormatEvent reaches its handler through the one installed event source, and only if that
 * source has an automation object for the section. The handler runs in instance state, and
 * afterwards the section stays frozen with the values the handler set, while the design height is
 * kept. A failing handler changes the returned status and nothing else.
 */
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionEventSource.h"
#include "tests/report/ReportTestSupport.h"

#include <string>

using namespace reporttest;

namespace {

// An event source whose handler sets the height of the section it is fired
// for, and notes the state the section is in meanwhile.
class EventSourceDouble : public RDSectionEventSource {
public:
    bool hasAutomationObject(const RDSection&) const override { return withObject; }
    uint32_t fireFormat(RDSection& section, FormattingContext* context) override
    {
        firedContext = context;
        stateDuringEvent = section.getState();
        // Differs from the design height of 220, so the test can tell the value set by the handler
        // from the design value.
        section.setHeight(1000);
        return status;
    }

    bool withObject = true;
    uint32_t status = 0;
    FormattingContext* firedContext = nullptr;
    uint32_t stateDuringEvent = 0;
};

// Puts the previous source back on destruction, even when a fatal assertion leaves the test early.
// Copying is barred because each copy would put it back once more.
class InstalledSource {
public:
    explicit InstalledSource(RDSectionEventSource* source) : m_previous(RDSectionEventSource::install(source)) {}
    ~InstalledSource() { RDSectionEventSource::install(m_previous); }
    InstalledSource(const InstalledSource&) = delete;
    InstalledSource& operator=(const InstalledSource&) = delete;

private:
    RDSectionEventSource* m_previous;
};

class SectionAutomationTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
    }

    TestReport m_report;
    RDSection* m_detail = nullptr;
};

TEST_F(SectionAutomationTest, EverySectionAnswersTheSectionCoclassAndObjectsOfTheBaseNone)
{
    const CLSID section = {0xC012D3D0, 0xF662, 0x43CC, {0x9A, 0x69, 0x6D, 0xF9, 0x4F, 0xCF, 0xF9, 0x72}};
    for (RDSection* candidate : {m_detail, m_report.definition->getSection(RDAreaPairCode::PageKind, 0, 0, false)}) {
        CLSID classId{};
        ASSERT_NE(candidate, nullptr);
        EXPECT_TRUE(candidate->getClassId(classId));
        EXPECT_EQ(classId, section);
    }
    RDReportObject object;
    // Stays all zero, which shows that a refusal writes nothing to the output.
    CLSID untouched{};
    EXPECT_FALSE(object.getClassId(untouched));
    EXPECT_EQ(untouched, CLSID{});
}

TEST_F(SectionAutomationTest, TheFormatEventRunsInInstanceModeAndLeavesTheValuesFrozen)
{
    struct Case {
        const char* name;
        bool installed;
        bool withObject;
        uint32_t status;
        uint32_t stateAfter;
        int32_t heightAfter;
    };
    const Case cases[] = {
        {"no event source", false, true, 0, RDSection::DesignState, 220},
        {"no automation object", true, false, 0, RDSection::DesignState, 220},
        {"fired", true, true, 0, RDSection::FrozenState, 1000},
        {"a failing handler", true, true, Status::NotSupported, RDSection::FrozenState, 1000},
    };
    // The double only notes this address for comparison and does not look behind it.
    auto* context = reinterpret_cast<FormattingContext*>(&m_report);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fired event leaves the section frozen at height 1000. Without this step the failing
        // handler's case would start from the state left by the one before it.
        m_detail->leaveInstanceMode();
        EventSourceDouble source;
        source.withObject = c.withObject;
        source.status = c.status;
        // Declared after the source, so the previous one is back before the double is destroyed.
        // Where nothing is to be installed, the current source is simply installed again.
        InstalledSource installed(c.installed ? &source : RDSectionEventSource::installed());
        EXPECT_EQ(m_detail->fireFormatEvent(context), c.status);
        EXPECT_EQ(m_detail->getState(), c.stateAfter);
        EXPECT_EQ(m_detail->getHeight(), c.heightAfter);
        EXPECT_EQ(m_detail->getDesignHeight(), 220);
        bool fired = c.installed && c.withObject;
        EXPECT_EQ(source.firedContext, fired ? context : nullptr);
        EXPECT_EQ(source.stateDuringEvent, fired ? RDSection::InstanceState : 0u);
    }
}

} // namespace
