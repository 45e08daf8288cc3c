/*
 * Checks which names a report section accepts, how the names of sections and objects in one report
 * exclude each other, and how a section inside a subreport puts the name of the object showing it
 * before its own. The fixture gives each test a fresh report with default area pairs and renames
 * the detail section to Totals, so every test starts with one known taken name beside the default
 * name of the page header section. The tests then go through rename, isNameFree and getFullName
 * and read the results back from the sections and the document.
 */
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

using namespace reporttest;

namespace {

class SectionNamesTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        m_pageHeader = m_report.definition->getSection(RDAreaPairCode::PageKind, 0, 0, true);
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them again.
        ASSERT_NE(m_detail, nullptr);
        ASSERT_NE(m_pageHeader, nullptr);
        ASSERT_TRUE(m_detail->rename(u"Totals"));
    }

    TestReport m_report;
    RDSection* m_detail = nullptr;
    RDSection* m_pageHeader = nullptr;
};

TEST_F(SectionNamesTest, RenameTakesValidFreeNamesOnly)
{
    // Logo belongs to an object inside another section, so the LOGO row below shows that sections
    // and objects share one set of names.
    TestObject* object = place(m_pageHeader, RECT{0, 0, 100, 100});
    ASSERT_TRUE(object->setName(u"Logo"));
    struct Case {
        const char16_t* name;
        bool accepted;
        const char16_t* kept;
    };
    // The rows run in this order on the same section. The last one is the only one that changes
    // the stored name, so it has to stay last: any row after it would find Totals_2 instead of
    // Totals.
    const Case cases[] = {
        {u"2Totals", false, u"Totals"},
        {u"Tot als", false, u"Totals"},
        {u"", false, u"Totals"},
        // Names taken by another object, in any case.
        {u"pageheadersection1", false, u"Totals"},
        {u"LOGO", false, u"Totals"},
        // Its own name in another case keeps the stored spelling.
        {u"TOTALS", true, u"Totals"},
        {u"Totals_2", true, u"Totals_2"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(CString(entry.name).ToUtf8());
        EXPECT_EQ(m_detail->rename(entry.name), entry.accepted);
        EXPECT_EQ(m_detail->getName(), CString(entry.kept));
    }
    // The registry moved with the name: the old one is free for others,
    // the new one found in any case.
    EXPECT_TRUE(m_pageHeader->isNameFree(u"Totals"));
    EXPECT_FALSE(m_pageHeader->isNameFree(u"totals_2"));
    EXPECT_EQ(m_report.document->findObject(u"TOTALS_2"), static_cast<CSObjectName*>(m_detail));
    EXPECT_TRUE(m_pageHeader->rename(u"Totals"));
}

TEST_F(SectionNamesTest, ANameIsFreeForItsHolderAndForNobodyElse)
{
    struct Case {
        const char16_t* name;
        bool freeForDetail;
        bool freeForPageHeader;
    };
    // The detail section holds Totals and the page header section PageHeaderSection1, so each
    // taken name is free for exactly one of the two.
    const Case cases[] = {
        {u"Totals", true, false},
        {u"tOTALS", true, false},
        {u"PageHeaderSection1", false, true},
        {u"Unused", true, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(CString(entry.name).ToUtf8());
        EXPECT_EQ(m_detail->isNameFree(entry.name), entry.freeForDetail);
        EXPECT_EQ(m_pageHeader->isNameFree(entry.name), entry.freeForPageHeader);
    }
}

TEST_F(SectionNamesTest, FullNamesCarryTheSubreportObjectsName)
{
    EXPECT_EQ(m_detail->getFullName(), CString(u"Totals"));

    auto* child = new RDReportDocument(m_report.document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    ASSERT_EQ(child->getReportDefinition()->createDefaultAreaPairs(), Status::Ok);
    RDSection* inner = child->getReportDefinition()->getSection(RDAreaPairCode::PageKind, 0, 0, true);
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(inner->rename(u"PageHeader"));
    // Not shown by any object yet: the name alone.
    EXPECT_EQ(inner->getFullName(), CString(u"PageHeader"));

    auto* first = new RDSubreportObject(m_detail, child->getNumber());
    m_detail->addObject(first);
    m_report.definition->addSubreportObject(first);
    ASSERT_TRUE(first->setName(u"Sub1"));
    auto* second = new RDSubreportObject(m_pageHeader, child->getNumber());
    m_pageHeader->addObject(second);
    m_report.definition->addSubreportObject(second);
    ASSERT_TRUE(second->setName(u"Sub2"));

    // Both objects show the same child document. The one registered first gives the prefix, and
    // once it is removed the next one does.
    EXPECT_EQ(inner->getFullName(), CString(u"Sub1_PageHeader"));
    m_report.definition->removeSubreportObject(first);
    EXPECT_EQ(inner->getFullName(), CString(u"Sub2_PageHeader"));
    m_report.definition->removeSubreportObject(second);
}

} // namespace
