/*
 * Checks the mapping between a report's areas and their short names in both directions:
 * GetAreaShortName turns an area into a name, FindAreaByShortName turns a name into an area. The
 * fixture creates the default area pairs before each test, and the tests add groups or a subreport
 * on top. Lookups are compared by pointer, so they must return the very object that the definition
 * holds. Groups have to be added before a case table is built, because the table fetches them
 * through group().
 */
#include "report/sections/RDAreaShortNames.h"

#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

class AreaShortNamesTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
    }

    static void addGroups(RDReportDefinition* definition, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            // The current group count serves as the new pair's index, so a second call carries on
            // where the first stopped.
            auto* pair = new RDGroupAreaPair(static_cast<uint16_t>(definition->getNGroups()), definition);
            ASSERT_TRUE(definition->insertGroupAreaPair(pair));
        }
    }

    // A subreport's document under the test report, with default areas.
    RDReportDefinition* addSubreport()
    {
        auto* child = new RDReportDocument(m_report.document, 0);
        auto* definition = new RDReportDefinition(child);
        child->setReportDefinition(definition);
        definition->setFieldManager(new RDFieldManager(definition));
        // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value.
        EXPECT_EQ(definition->createDefaultAreaPairs(), Status::Ok);
        return definition;
    }

    RDArea* group(int32_t index, bool header) const
    {
        return m_report.definition->getGroupAreaPair(index)->getArea(header);
    }

    TestReport m_report;
};

TEST_F(AreaShortNamesTest, EveryAreaOfAMainReportHasItsNameAndIsFoundByIt)
{
    addGroups(m_report.definition, 2);
    RDReportDefinition& definition = *m_report.definition;
    struct Case {
        const char16_t* name;
        RDArea* area;
    };
    // Names count groups from 1 while group() counts from 0, so GH2 pairs with group(1, true).
    const Case cases[] = {
        {u"RH", definition.getReportAreaPair()->getHeaderArea()},
        {u"PH", definition.getPageAreaPair()->getHeaderArea()},
        {u"GH1", group(0, true)},
        {u"GH2", group(1, true)},
        {u"D", definition.getDetailArea()->getHeaderArea()},
        {u"GF2", group(1, false)},
        {u"GF1", group(0, false)},
        {u"RF", definition.getReportAreaPair()->getFooterArea()},
        {u"PF", definition.getPageAreaPair()->getFooterArea()},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(CString(item.name).ToUtf8());
        EXPECT_EQ(GetAreaShortName(definition, *item.area), CString(item.name));
        EXPECT_EQ(FindAreaByShortName(definition, item.name), item.area);
    }
}

TEST_F(AreaShortNamesTest, GroupNumbersAreReadUpToTheFirstNonDigit)
{
    addGroups(m_report.definition, 2);
    const RDReportDefinition& definition = *m_report.definition;
    struct Case {
        const char16_t* name;
        RDArea* expected;
    };
    // A missing number means group 1, leading zeros are accepted and text after the digits is
    // ignored. Zero, a number past the last group and one too long for an integer find nothing,
    // and neither does a non-digit straight after GH. Letter case matters, and names without a
    // number must match exactly.
    const Case cases[] = {
        {u"GH", group(0, true)},
        {u"GF", group(0, false)},
        {u"GH2", group(1, true)},
        {u"GF02", group(1, false)},
        {u"GH1x", group(0, true)},
        {u"GF2 ", group(1, false)},
        {u"GH0", nullptr},
        {u"GH3", nullptr},
        {u"GH-1", nullptr},
        {u"GHx", nullptr},
        {u"GH99999999999999999999", nullptr},
        {u"gh1", nullptr},
        {u"Gh1", nullptr},
        {u"rh", nullptr},
        {u"pf", nullptr},
        {u"d", nullptr},
        {u"RHx", nullptr},
        {u"G", nullptr},
        {u"", nullptr},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(CString(item.name).ToUtf8());
        EXPECT_EQ(FindAreaByShortName(definition, item.name), item.expected);
    }
}

TEST_F(AreaShortNamesTest, ASubreportHasNoPageAreasByName)
{
    RDReportDefinition* subreport = addSubreport();
    addGroups(subreport, 1);
    RDAreaPair* page = subreport->getPageAreaPair();
    // The page pair does exist, so the failed lookups below come from the naming rule and not from
    // an absent area.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(FindAreaByShortName(*subreport, u"PH"), nullptr);
    EXPECT_EQ(FindAreaByShortName(*subreport, u"PF"), nullptr);
    EXPECT_TRUE(GetAreaShortName(*subreport, *page->getHeaderArea()).IsEmpty());
    EXPECT_EQ(FindAreaByShortName(*subreport, u"RH"), subreport->getReportAreaPair()->getHeaderArea());
    EXPECT_EQ(FindAreaByShortName(*subreport, u"GF1"), subreport->getGroupAreaPair(0)->getFooterArea());
    EXPECT_EQ(GetAreaShortName(*subreport, *subreport->getGroupAreaPair(0)->getHeaderArea()), CString(u"GH1"));
}

TEST_F(AreaShortNamesTest, AreasWithoutANameOrOfAnotherReportGiveNone)
{
    RDReportDefinition* subreport = addSubreport();
    EXPECT_TRUE(GetAreaShortName(*m_report.definition, *m_report.definition->getDetailArea()->getFooterArea())
                    .IsEmpty());
    // The main report has a report header too, so matching by kind alone would wrongly give RH
    // here.
    EXPECT_TRUE(GetAreaShortName(*m_report.definition, *subreport->getReportAreaPair()->getHeaderArea()).IsEmpty());
}

} // namespace
