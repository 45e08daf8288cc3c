// A subreport's parameters that the main report supplies through its
// subreport object's links: they are not counted, made or asked for, and
// the linked procedure parameters take the main report's values.
#include "data/parameters/DSParameterPromptDialog.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "tests/data/parameters/ParameterSetTestSupport.h"

using namespace paramtest;

namespace {

// Places the subreport in a section of the main report and links its field 1400 to the main field
// 1300, leaving 1401 unlinked. The tests compare what happens to these two fields.
class SubreportLinkParameters : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        RDReportDefinition* definition = m_report.main->getReportDefinition();
        // The area pairs have to exist before a section can be fetched to hold the subreport
        // object.
        ASSERT_EQ(definition->createDefaultAreaPairs(), Status::Ok);
        RDSection* detail = definition->getSection(4, 0, 0, true);
        ASSERT_NE(detail, nullptr);
        // The object names its document by number, which ties the links set below to the subreport
        // in subs[0].
        auto* subreport = new RDSubreportObject(detail, m_report.subs[0]->getNumber(), nullptr, 0);
        detail->addObject(subreport);
        m_region = m_report.parameter(nullptr, u"Region", 1300, 11);
        m_linked = m_report.parameter(m_report.subs[0], u"Pm-?Region", 1400, 11);
        // Field 1400 is marked as made by a link and as a stored procedure parameter, the kind
        // whose values the third test collects.
        m_linked->setLinkCreated(1);
        m_linked->setParameterType(Field::StoredProcedureParameter);
        m_zone = m_report.parameter(m_report.subs[0], u"Zone", 1401);
        auto* links = new RDSubreportPromptingVarLinkObject;
        ASSERT_NE(links->addLink(m_linked, m_region, nullptr, -1), nullptr);
        subreport->setLinks(links);
    }

    TestModule m_module;
    Report m_report{1};
    // These point to fields held by the report's field managers and are not deleted here.
    Field* m_region = nullptr;
    Field* m_linked = nullptr;
    Field* m_zone = nullptr;
};

TEST_F(SubreportLinkParameters, LinkedParametersAreLeftOutOfTheCount)
{
    // Zone is the one value given. With the second argument true that is enough, because the
    // linked 1400 is left out; with false 1400 counts and has no value.
    DSDataSourceParameters set(m_report.subs[0], nullptr);
    auto* zone = new DSPromptingVarValue(m_zone);
    const Value three = number(300);
    ASSERT_EQ(zone->setValue(&three), Status::Ok);
    ASSERT_TRUE(set.addParameter(zone));
    EXPECT_TRUE(set.hasValidValues(true, true));
    EXPECT_FALSE(set.hasValidValues(true, false)) << "without the links both fields need a value";
}

TEST_F(SubreportLinkParameters, PreparingTheMainPromptDropsAndSkipsLinkedParameters)
{
    DSDataSourceParameters set(m_report.subs[0], nullptr);
    // The set already holds a value for the linked field, so the test shows that preparing removes
    // it as well as not adding a new one.
    auto* held = new DSPromptingVarValue(m_linked);
    const Value west = text(u"West");
    ASSERT_EQ(held->setValue(&west), Status::Ok);
    ASSERT_TRUE(set.addParameter(held));
    std::vector<DSPromptingVarValue*> collected;
    ASSERT_EQ(set.prepareForPrompting(true, true, &collected, nullptr), Status::Ok);
    EXPECT_EQ(set.findParameter(1400), nullptr);
    ASSERT_EQ(collected.size(), 1u);
    // Zone was not in the set beforehand, so preparing has also made a parameter for it.
    EXPECT_EQ(collected[0]->getParameterFieldId(), 1401);

    // A prompt of the subreport alone asks for its linked parameter too.
    DSDataSourceParameters alone(m_report.subs[0], nullptr);
    // Emptied so that the 2 counted below, for 1400 and 1401, comes from the second call alone.
    collected.clear();
    ASSERT_EQ(alone.prepareForPrompting(true, false, &collected, nullptr), Status::Ok);
    EXPECT_EQ(collected.size(), 2u);
}

TEST_F(SubreportLinkParameters, LinkedProcedureParametersTakeTheMainReportsValues)
{
    DSReportParameters sets(m_report.main);
    DSDataSourceParameters mainSet(m_report.main, nullptr);
    auto* region = new DSPromptingVarValue(m_region);
    const Value north = text(u"North");
    ASSERT_EQ(region->setValue(&north), Status::Ok);
    ASSERT_TRUE(mainSet.addParameter(region));
    ASSERT_EQ(sets.replaceDataSourceParameters(mainSet), Status::Ok);
    // This set holds no values of its own; what is collected comes from the main report's set
    // inside sets, by way of the link.
    DSDataSourceParameters subSet(m_report.subs[0], nullptr);
    std::vector<std::unique_ptr<DSPromptingVarValue>> values;
    ASSERT_EQ(subSet.getLinkedProcedureValues(values, sets), Status::Ok);
    ASSERT_EQ(values.size(), 1u);
    // The collected value belongs to the subreport's field although North was given to the main
    // report's Region.
    EXPECT_EQ(values[0]->getFieldDefinition(), m_linked);
    ASSERT_NE(values[0]->getNthDiscreteValue(0), nullptr);
    EXPECT_EQ(*values[0]->getNthDiscreteValue(0), north);

    // Without the main report's set there is nothing to copy.
    DSReportParameters empty(m_report.main);
    values.clear();
    ASSERT_EQ(subSet.getLinkedProcedureValues(values, empty), Status::Ok);
    EXPECT_TRUE(values.empty());
}

TEST_F(SubreportLinkParameters, APromptAsksForTheSubreportsOwnParametersOnly)
{
    // Notes the id of each parameter it is asked for and answers with 100, so that no value is
    // missing when the prompt ends.
    struct Recording : IDSParameterPromptDialog {
        std::vector<uint16_t> ids;
        bool promptForValues(RDReportDocument*, const std::vector<DSPromptingVarValue*>& parameters, bool,
            const DSReportParameters*) override
        {
            for (DSPromptingVarValue* parameter : parameters) {
                ids.push_back(parameter->getParameterFieldId());
                const Value one = number(100);
                EXPECT_EQ(parameter->setValue(&one), Status::Ok);
            }
            return true;
        }
    } recording;
    // The dialog is shared state and recording lives on the stack, so the previous one is put back
    // before the test ends. The prompt's status is checked with EXPECT because a failing ASSERT
    // would return before that.
    IDSParameterPromptDialog* previous = SetParameterPromptDialog(&recording);
    DSReportParameters sets(m_report.main);
    EXPECT_EQ(sets.promptForValues(true, false, nullptr, nullptr), Status::Ok);
    SetParameterPromptDialog(previous);
    // The main report's parameter comes first, then the subreport's; 1400 is absent because its
    // link supplies it.
    EXPECT_EQ(recording.ids, (std::vector<uint16_t>{1300, 1401}));
    EXPECT_TRUE(sets.hasAllValues(true));
}

} // namespace
