#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

#include <array>
#include <string>

using namespace reporttest;

namespace {

class SectionTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
    }

    // Gives the area `count` sections numbered from 0 and answers it.
    RDArea* withSectionCount(RDArea* target, uint16_t count)
    {
        while (target->getSectionCount() > 0) {
            RDSection* section = target->getSection(0);
            target->removeSection(section);
            delete section;
        }
        for (uint16_t number = 0; number < count; ++number)
            EXPECT_TRUE(target->addSection(target->getOwner()->createSection(target->isHeader(), number)));
        return target;
    }

    // The objects of the section by left edge, as the letters of their tags.
    static std::string leftOrder(RDSection* section, const std::vector<RDReportObject*>& named)
    {
        std::string order;
        for (int32_t i = 0; RDReportObject* object = section->getObjectByLeftOrder(i); ++i) {
            for (size_t j = 0; j < named.size(); ++j) {
                if (named[j] == object)
                    order += static_cast<char>('A' + j);
            }
        }
        return order;
    }

    TestReport m_report;
    RDSection* m_detail = nullptr;
};

TEST_F(SectionTest, NewSectionsTakeTheirKindsHeightNameAndCode)
{
    struct Case {
        uint32_t pairKind;
        bool header;
        int32_t height;
        const char16_t* name;
        const CRuntimeClass* runtimeClass;
    };
    const Case cases[] = {
        {RDAreaPairCode::PageKind, true, 600, u"PageHeaderSection1", RUNTIME_CLASS(RDPageHeaderSection)},
        {RDAreaPairCode::PageKind, false, 600, u"PageFooterSection1", RUNTIME_CLASS(RDPageFooterSection)},
        {RDAreaPairCode::ReportKind, true, 600, u"ReportHeaderSection1", RUNTIME_CLASS(RDReportHeaderSection)},
        {RDAreaPairCode::ReportKind, false, 600, u"ReportFooterSection1", RUNTIME_CLASS(RDReportFooterSection)},
        {RDAreaPairCode::DetailKind, true, 220, u"DetailSection1", RUNTIME_CLASS(RDDetailSection)},
    };
    for (const Case& entry : cases) {
        RDSection* section = m_report.definition->getSection(entry.pairKind, 0, 0, entry.header);
        ASSERT_NE(section, nullptr);
        SCOPED_TRACE(CString(entry.name).ToUtf8());
        EXPECT_EQ(section->getHeight(), entry.height);
        EXPECT_EQ(section->getName(), CString(entry.name));
        EXPECT_EQ(section->GetRuntimeClass(), entry.runtimeClass);
        EXPECT_EQ(section->getSectionCode().getKind(), entry.pairKind);
        EXPECT_EQ(section->getSectionCode().getHeader(), entry.header ? 1 : 0);
        EXPECT_EQ(section->getSectionCode().getNumber(), 0);
        EXPECT_EQ(section->getState(), RDSection::DesignState);
    }
    // The next detail section takes the next free number of the document.
    RDSection* second = m_detail->createSibling(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getName(), CString(u"DetailSection2"));
    EXPECT_EQ(second->getSectionCode().getNumber(), 1);
    delete second;
}

TEST_F(SectionTest, LetterSuffixesCountTheLeadingLetterFromOne)
{
    struct Case {
        uint32_t index;
        const char16_t* lower;
        const char16_t* upper;
    };
    const Case cases[] = {
        {0, u"a", u"A"},
        {1, u"b", u"B"},
        {25, u"z", u"Z"},
        {26, u"aa", u"AA"},
        {27, u"ab", u"AB"},
        {51, u"az", u"AZ"},
        {52, u"ba", u"BA"},
        {701, u"zz", u"ZZ"},
        {702, u"aba", u"ABA"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.index);
        EXPECT_EQ(RDSection::makeLetterSuffix(entry.index, true), CString(entry.lower));
        EXPECT_EQ(RDSection::makeLetterSuffix(entry.index, false), CString(entry.upper));
    }
}

TEST_F(SectionTest, DescriptionsAndAbbreviationsCarryTheSuffixOnlyWhenTheAreaHasSeveralSections)
{
    RDArea* detail = withSectionCount(m_report.definition->getDetailArea()->getArea(true), 1);
    EXPECT_EQ(detail->getSection(0)->getLongDescription(), CString(u"Details "));
    EXPECT_EQ(detail->getSection(0)->getAbbreviation(), CString(u"D"));

    withSectionCount(detail, 3);
    const char16_t* descriptions[] = {u"Details a", u"Details b", u"Details c"};
    const char16_t* abbreviations[] = {u"Da", u"Db", u"Dc"};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(detail->getSection(i)->getLongDescription(), CString(descriptions[i]));
        EXPECT_EQ(detail->getSection(i)->getShortDescription(), CString(descriptions[i]));
        EXPECT_EQ(detail->getSection(i)->getDescriptionForTag(), CString(descriptions[i]));
        EXPECT_EQ(detail->getSection(i)->getAbbreviation(), CString(abbreviations[i]));
    }
    // A sub-name takes the suffix's place.
    CString subName(u"total");
    EXPECT_EQ(detail->getSection(1)->getLongDescription(&subName), CString(u"Details total"));

    struct Case {
        uint32_t pairKind;
        bool header;
        const char16_t* description;
        const char16_t* abbreviation;
    };
    const Case cases[] = {
        {RDAreaPairCode::ReportKind, true, u"Report Header b", u"RHb"},
        {RDAreaPairCode::ReportKind, false, u"Report Footer b", u"RFb"},
        {RDAreaPairCode::PageKind, true, u"Page Header b", u"PHb"},
        {RDAreaPairCode::PageKind, false, u"Page Footer b", u"PFb"},
    };
    for (const Case& entry : cases) {
        RDAreaPair* pair = entry.pairKind == RDAreaPairCode::PageKind ? m_report.definition->getPageAreaPair()
                                                                      : m_report.definition->getReportAreaPair();
        RDArea* area = withSectionCount(pair->getArea(entry.header), 2);
        SCOPED_TRACE(CString(entry.description).ToUtf8());
        EXPECT_EQ(area->getSection(1)->getLongDescription(), CString(entry.description));
        EXPECT_EQ(area->getSection(1)->getAbbreviation(), CString(entry.abbreviation));
    }
}

TEST_F(SectionTest, GroupSectionsNumberTheGroupFromOne)
{
    for (uint16_t i = 0; i < 2; ++i)
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(new RDGroupAreaPair(i, m_report.definition)));
    RDGroupAreaPair* second = m_report.definition->getGroupAreaPair(1);
    ASSERT_NE(second, nullptr);
    RDArea* header = withSectionCount(second->getHeaderArea(), 2);
    EXPECT_EQ(header->getSection(0)->getAbbreviation(), CString(u"GH2a"));
    EXPECT_EQ(header->getSection(1)->getAbbreviation(), CString(u"GH2b"));
    // The group's condition follows the number and the suffix (a database
    // field's long and formula names are the same).
    second->setGroupOptions(RDGroupOptions(m_report.addDatabaseField(u"Customer", u"Region", 11), 0, 0));
    EXPECT_EQ(header->getSection(1)->getLongDescription().ToUtf8(), "Group Header #2b: Customer.Region - A");
    EXPECT_EQ(header->getSection(1)->getShortDescription().ToUtf8(), "Group Header #2b: Customer.Region - A");
    EXPECT_EQ(header->getSection(1)->getDescriptionForTag().ToUtf8(), "Group Header #2b: Customer.Region - A");
    RDArea* footer = withSectionCount(second->getFooterArea(), 1);
    EXPECT_EQ(footer->getSection(0)->getAbbreviation(), CString(u"GF2"));
    EXPECT_EQ(footer->getSection(0)->getLongDescription().ToUtf8(), "Group Footer #2: Customer.Region - A");
    EXPECT_EQ(header->getSection(0)->getGroupLevel(), 2);
    EXPECT_EQ(m_detail->getGroupLevel(), 3);
    EXPECT_TRUE(header->getSection(0)->isReportOrGroupSection());
    EXPECT_FALSE(m_detail->isReportOrGroupSection());
}

TEST_F(SectionTest, ChartsGoIntoReportAndGroupSectionsByMode)
{
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(new RDGroupAreaPair(0, m_report.definition)));
    RDSection* groupHeader = m_report.definition->getGroupAreaPair(0)->getHeaderArea()->getSection(0);
    RDSection* reportHeader = m_report.definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true);
    RDSection* pageHeader = m_report.definition->getSection(RDAreaPairCode::PageKind, 0, 0, true);
    struct Case {
        RDSection* section;
        int32_t mode;
        int32_t group;
        bool allowed;
    };
    const Case cases[] = {
        {groupHeader, 0, 7, true},
        // The innermost group's sections take a chart of their own group only.
        {groupHeader, 1, 1, true},
        {groupHeader, 1, 0, false},
        {groupHeader, 2, 1, true},
        {groupHeader, 3, 2, false},
        {groupHeader, 4, 1, false},
        // The report pair counts as group 0; its code's group 0 is the last
        // group's index here, so mode 1 compares the numbers too.
        {reportHeader, 1, 0, true},
        {reportHeader, 2, 1, false},
        {pageHeader, 0, 0, false},
        {m_detail, 0, 0, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].section->canInsertChart(cases[i].mode, cases[i].group), cases[i].allowed);
    }
}

TEST_F(SectionTest, LeftEdgeOrderKeepsEqualEdgesInInsertionOrderAndFollowsMoves)
{
    std::vector<RDReportObject*> objects = {
        place(m_detail, RECT{300, 0, 400, 100}),
        place(m_detail, RECT{100, 0, 200, 100}),
        place(m_detail, RECT{300, 50, 400, 150}),
        place(m_detail, RECT{0, 0, 50, 100}),
    };
    EXPECT_EQ(leftOrder(m_detail, objects), "DBAC");

    struct Move {
        size_t object;
        int32_t left;
        const char* order;
    };
    const Move moves[] = {
        {3, 350, "BACD"}, // past both objects at 300, after them
        {1, 300, "ACBD"}, // onto 300: after the two already there
        {0, 500, "CBDA"},
        {2, -10, "CBDA"},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.order);
        objects[move.object]->setLeft(move.left);
        EXPECT_EQ(m_detail->repositionObject(objects[move.object]), 1);
        EXPECT_EQ(leftOrder(m_detail, objects), move.order);
    }
    // Taken out of the section, an object leaves both orders.
    ASSERT_EQ(m_detail->removeObject(objects[1]), 1);
    EXPECT_EQ(leftOrder(m_detail, objects), "CDA");
    EXPECT_EQ(m_detail->removeObject(objects[1]), 0);
    delete objects[1];
    EXPECT_EQ(m_detail->getObjectByLeftOrder(3), nullptr);
    // A rebuild sorts the moved objects afresh.
    objects[0]->setLeft(-100);
    m_detail->rebuildLeftOrder();
    EXPECT_EQ(leftOrder(m_detail, objects), "ACD");
}

TEST_F(SectionTest, AnObjectMovedThroughTheDefinitionTakesItsNewLeftEdgePlace)
{
    RDSection* pageHeader = m_report.definition->getSection(RDAreaPairCode::PageKind, 0, 0, true);
    std::vector<RDReportObject*> objects = {
        place(m_detail, RECT{100, 0, 200, 100}),
        place(m_detail, RECT{500, 0, 600, 100}),
        place(pageHeader, RECT{0, 0, 100, 100}),
    };
    ASSERT_EQ(leftOrder(m_detail, objects), "AB");
    ASSERT_EQ(m_report.definition->changeObjectBoundsAndSection(objects[0], m_detail, RECT{900, 0, 1000, 100}, false),
        Status::Ok);
    EXPECT_EQ(leftOrder(m_detail, objects), "BA");
    // Moved into another section, it lands by its new left edge there.
    ASSERT_EQ(m_report.definition->changeObjectBoundsAndSection(objects[2], m_detail, RECT{700, 0, 800, 100}, false),
        Status::Ok);
    EXPECT_EQ(leftOrder(m_detail, objects), "BCA");
    EXPECT_EQ(leftOrder(pageHeader, objects), "");
}

TEST_F(SectionTest, ZOrderMovesStepOverObjectsOfOtherTypes)
{
    using Kind = TestObject::Kind;
    // Drawing order: line, plain, box, plain, line.
    std::vector<RDReportObject*> objects = {
        place(m_detail, RECT{0, 0, 10, 10}, Kind::line),
        place(m_detail, RECT{0, 0, 10, 10}),
        place(m_detail, RECT{0, 0, 10, 10}, Kind::box),
        place(m_detail, RECT{0, 0, 10, 10}, Kind::text),
        place(m_detail, RECT{0, 0, 10, 10}, Kind::line),
    };
    auto order = [&] {
        std::string text;
        for (int32_t i = 0; i < m_detail->getObjectCount(); ++i) {
            for (size_t j = 0; j < objects.size(); ++j) {
                if (objects[j] == m_detail->getObject(i))
                    text += static_cast<char>('A' + j);
            }
        }
        return text;
    };
    EXPECT_EQ(m_detail->getNextIndexOfSameType(objects[0]), 4);
    EXPECT_EQ(m_detail->getPreviousIndexOfSameType(objects[3]), 1);
    EXPECT_TRUE(m_detail->isFirstOfItsType(objects[2]));
    EXPECT_TRUE(m_detail->isLastOfItsType(objects[2]));

    struct Case {
        size_t object;
        int32_t mode;
        int32_t answer;
        const char* order;
    };
    const Case cases[] = {
        {4, 0, -1, "ABCDE"}, // the last line has no line after it
        {1, 0, 3, "ACDBE"},  // past the next plain object, over the box
        {1, 2, 2, "ACBDE"},  // to the place of the plain object behind it
        {0, 1, 4, "CBDEA"},  // to the front
        {0, 3, 0, "ACBDE"},  // to the back
        {2, 9, 1, "ACBDE"},  // another mode leaves it where it is
        {2, 2, -1, "ACBDE"}, // the only box has none before it
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.order);
        EXPECT_EQ(m_detail->moveObjectInZOrder(objects[entry.object], entry.mode), entry.answer);
        EXPECT_EQ(order(), entry.order);
        EXPECT_EQ(m_detail->getObjectByLeftOrder(4) != nullptr, true);
    }
}

TEST_F(SectionTest, InstanceModeWritesCopiesThatTheGettersPrefer)
{
    m_detail->setHeight(400);
    struct Step {
        const char* what;
        std::function<void(RDSection&)> act;
        uint32_t state;
        int32_t height;
        int32_t designHeight;
    };
    const Step steps[] = {
        {"enter", [](RDSection& s) { s.enterInstanceMode(); }, RDSection::InstanceState, 400, 400},
        {"set in instance mode", [](RDSection& s) { s.setHeight(1000); }, RDSection::InstanceState, 1000, 400},
        {"freeze keeps the instance height", [](RDSection& s) { s.freezeInstanceValues(); }, RDSection::FrozenState,
            1000, 400},
        {"set while frozen changes the design", [](RDSection& s) { s.setHeight(700); }, RDSection::FrozenState, 1000,
            700},
        {"enter again clears the copies", [](RDSection& s) { s.enterInstanceMode(); }, RDSection::InstanceState, 700,
            700},
        {"set again", [](RDSection& s) { s.setHeight(1200); }, RDSection::InstanceState, 1200, 700},
        {"leave clears them", [](RDSection& s) { s.leaveInstanceMode(); }, RDSection::DesignState, 700, 700},
        {"set in design", [](RDSection& s) { s.setHeight(800); }, RDSection::DesignState, 800, 800},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*m_detail);
        EXPECT_EQ(m_detail->getState(), step.state);
        EXPECT_EQ(m_detail->getHeight(), step.height);
        EXPECT_EQ(m_detail->getDesignHeight(), step.designHeight);
    }
}

TEST_F(SectionTest, InstanceOptionsAreMadeOnTheFirstChangeAndAssignedOnTheNext)
{
    RDSectionOptions changed = m_detail->getDesignOptions();
    m_detail->enterInstanceMode();
    changed.keepTogether = 1;
    ASSERT_EQ(m_detail->setSectionOptions(changed), Status::Ok);
    const RDSectionOptions* copy = &m_detail->getSectionOptions();
    EXPECT_NE(copy, &m_detail->getDesignOptions());
    EXPECT_EQ(copy->keepTogether, 1);
    changed.newPageAfter = 1;
    ASSERT_EQ(m_detail->setSectionOptions(changed), Status::Ok);
    EXPECT_EQ(&m_detail->getSectionOptions(), copy);
    EXPECT_EQ(copy->newPageAfter, 1);
    EXPECT_EQ(m_detail->getDesignOptions().newPageAfter, 0);
    m_detail->leaveInstanceMode();
    EXPECT_EQ(&m_detail->getSectionOptions(), &m_detail->getDesignOptions());
}

TEST_F(SectionTest, ObjectInstanceValuesGoWhenTheSectionLeavesInstanceMode)
{
    RDReportObject* object = place(m_detail, RECT{100, 100, 200, 200});
    m_detail->enterInstanceMode();
    object->setTop(150);
    EXPECT_TRUE(object->hasInstanceValues());
    EXPECT_EQ(object->getTopLeft().y, 150);
    m_detail->leaveInstanceMode();
    EXPECT_FALSE(object->hasInstanceValues());
    EXPECT_EQ(object->getTopLeft().y, 100);
}

TEST_F(SectionTest, GrowingFitsEveryObjectButDrawingObjectsAndNeverShrinks)
{
    m_detail->setHeight(500);
    place(m_detail, RECT{0, 100, 50, 450});
    place(m_detail, RECT{0, 100, 50, 2000}, TestObject::Kind::box);
    EXPECT_EQ(m_detail->growToFitObjects(), 0u);
    EXPECT_EQ(m_detail->getHeight(), 500);
    auto* bordered = place(m_detail, RECT{0, 100, 50, 600});
    bordered->setBorder(20);
    EXPECT_EQ(m_detail->growToFitObjects(), 0u);
    EXPECT_EQ(m_detail->getHeight(), 620);
    EXPECT_EQ(m_detail->getLowestObjectBottom(), 2000);
    // In instance mode the instance height grows.
    m_detail->enterInstanceMode();
    bordered->setHeight(900);
    EXPECT_EQ(m_detail->growToFitObjects(), 0u);
    EXPECT_EQ(m_detail->getHeight(), 1020);
    EXPECT_EQ(m_detail->getDesignHeight(), 620);
    m_detail->leaveInstanceMode();
}

TEST_F(SectionTest, ChartAndDrawingObjectListsAnswerByKind)
{
    using Kind = TestObject::Kind;
    place(m_detail, RECT{0, 0, 10, 10}, Kind::line);
    RDReportObject* box = place(m_detail, RECT{0, 0, 10, 10}, Kind::box);
    place(m_detail, RECT{0, 0, 10, 10}, Kind::line);
    CSObArray lines;
    CSObArray boxes;
    EXPECT_TRUE(m_detail->collectLineObjects(lines));
    EXPECT_TRUE(m_detail->collectBoxObjects(boxes));
    EXPECT_EQ(lines.getSize(), 2);
    ASSERT_EQ(boxes.getSize(), 1);
    EXPECT_EQ(boxes.getAt(0), box);
    // Without charts nothing is deleted.
    EXPECT_EQ(m_detail->deleteChartObjects(), 0u);
    EXPECT_EQ(m_detail->getObjectCount(), 3);
    EXPECT_EQ(m_detail->getChartIndex(box), 0);

    RDSection* pageHeader = m_report.definition->getSection(RDAreaPairCode::PageKind, 0, 0, true);
    EXPECT_EQ(pageHeader->addDrawingObjectRef(box), 1);
    CSObArray refs;
    EXPECT_TRUE(pageHeader->copyDrawingObjectRefs(refs));
    EXPECT_EQ(refs.getSize(), 1);
    EXPECT_EQ(pageHeader->removeDrawingObjectRef(box), 1);
    EXPECT_EQ(pageHeader->getDrawingObjectRefs().getSize(), 0);
}

TEST_F(SectionTest, ConditionFormulasGoToTheOptionsTheSectionAnswersWithOnlySectionIds)
{
    RDFormulaFieldDefinition* suppress = m_report.addFormula(u"hide", u"true");
    struct Case {
        int32_t id;
        bool taken;
    };
    const Case cases[] = {{58, false}, {59, true}, {68, true}, {69, false}, {87, false}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.id);
        m_detail->setConditionFormula(suppress, entry.id);
        EXPECT_EQ(m_detail->getConditionFormula(entry.id) == suppress, entry.taken);
        EXPECT_EQ(m_detail->getDesignOptions().getConditionFormula(entry.id) == suppress, entry.taken);
        m_detail->setConditionFormula(nullptr, entry.id);
    }
    EXPECT_FALSE(m_detail->hasSuppressFormula());
    // In instance mode the instance copy takes it; the design keeps none.
    m_detail->enterInstanceMode();
    ASSERT_EQ(m_detail->setSectionOptions(m_detail->getDesignOptions()), Status::Ok);
    m_detail->setConditionFormula(suppress, RDSectionOptions::PrintedFormula);
    EXPECT_EQ(m_detail->getConditionFormula(RDSectionOptions::PrintedFormula), suppress);
    EXPECT_FALSE(m_detail->hasSuppressFormula());
    m_detail->leaveInstanceMode();
    EXPECT_EQ(m_detail->getConditionFormula(RDSectionOptions::PrintedFormula), nullptr);
    // The area's suppress formula counts as the section's.
    m_detail->getArea()->setConditionFormula(suppress, RDSectionOptions::PrintedFormula);
    EXPECT_TRUE(m_detail->hasSuppressFormula());
    m_detail->getArea()->setConditionFormula(nullptr, RDSectionOptions::PrintedFormula);
}

TEST_F(SectionTest, ThePageRecordCarriesTheGeneratedName)
{
    RDSection* sibling = m_detail->createSibling(1);
    ASSERT_NE(sibling, nullptr);
    std::unique_ptr<RDSection> owned(sibling);
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        return sibling->writePageRecord(archive);
    });
    auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
    uint16_t version = RDSection::PageRecordVersion;
    uint32_t length = 0;
    ASSERT_EQ(reader->findRecord(RDSection::PageRecordTag, version, 0xFFFE, length), Status::Ok);
    EXPECT_EQ(version, RDSection::PageRecordVersion);
    CString name;
    ASSERT_EQ(reader->readString(name), Status::Ok);
    EXPECT_EQ(name, CString(u"DetailSection2"));
}

TEST_F(SectionTest, AnObjectPathNamesTheObjectsIndex)
{
    place(m_detail, RECT{0, 0, 10, 10});
    RDReportObject* second = place(m_detail, RECT{0, 0, 10, 10});
    RDObjectIdentity identity;
    EXPECT_EQ(m_detail->findObjectPath(second, identity), 1);
    EXPECT_EQ(identity.words[1], 1);
    EXPECT_EQ(m_detail->resolveObject(identity), second);
    RDSection* pageHeader = m_report.definition->getSection(RDAreaPairCode::PageKind, 0, 0, true);
    RDObjectIdentity elsewhere;
    EXPECT_EQ(pageHeader->findObjectPath(second, elsewhere), 0);
    EXPECT_EQ(elsewhere.words[1], 0xFFFF);
}

TEST_F(SectionTest, TheXmlTagIsNamedOnceAndRegisteredWithTheDefinition)
{
    RDDetailSection loose;
    EXPECT_EQ(loose.assignXmlTagName(), Status::NotSupported);

    RDArea* detail = withSectionCount(m_report.definition->getDetailArea()->getArea(true), 2);
    RDSection* first = detail->getSection(0);
    ASSERT_EQ(first->assignXmlTagName(), Status::Ok);
    EXPECT_EQ(first->getXmlTag()->getName(), CString(u"FormattedSection"));
    EXPECT_EQ(first->getXmlTag()->getFlag(), 0);
    // With descriptive names the description gives the name, cleaned of
    // what XML names cannot hold.
    m_report.definition->setXmlUseObjectNames(true);
    RDSection* second = detail->getSection(1);
    ASSERT_EQ(second->assignXmlTagName(), Status::Ok);
    EXPECT_EQ(second->getXmlTag()->getName(), CString(u"Detailsb"));
    const CSStringArray& names = m_report.definition->getXmlNames();
    EXPECT_GE(names.getSize(), 2);
    // A page section's tag is flagged.
    RDSection* pageHeader = m_report.definition->getSection(RDAreaPairCode::PageKind, 0, 0, true);
    ASSERT_EQ(pageHeader->assignXmlTagName(), Status::Ok);
    EXPECT_EQ(pageHeader->getXmlTag()->getFlag(), 1);
    // A named tag keeps its name.
    ASSERT_EQ(second->assignXmlTagName(), Status::Ok);
    EXPECT_EQ(second->getXmlTag()->getName(), CString(u"Detailsb"));
}

TEST_F(SectionTest, ShownAndWidthFollowTheOptionsAndThePage)
{
    EXPECT_TRUE(m_detail->isShown());
    m_detail->getDesignOptions().visible = 0;
    EXPECT_FALSE(m_detail->isShown());
    m_detail->getDesignOptions().visible = 1;
    m_detail->getArea()->getAreaOptions().visible = 0;
    EXPECT_FALSE(m_detail->isShown());
    m_detail->getArea()->getAreaOptions().visible = 1;

    RDDetailSection loose;
    EXPECT_EQ(loose.getWidth(), static_cast<int32_t>(0x80000000));
    RDReportFooterSection looseFooter;
    EXPECT_EQ(looseFooter.getWidth(), 0);

    SIZE page{0, 0};
    m_report.definition->getPrintablePageWidth(page);
    std::array<int32_t, 4> margins{};
    (void)m_report.definition->getPageMargins(margins);
    EXPECT_EQ(m_detail->getWidth(), page.cx - margins[0] - margins[1]);
    // A multi-column report's detail takes the column width.
    m_report.definition->getMultiColumnInfo().detailWidth = 2500;
    EXPECT_EQ(m_detail->getWidth(), page.cx - margins[0] - margins[1]);
    m_report.definition->setReportKind(2);
    EXPECT_EQ(m_detail->getWidth(), 2500);
    RDSection* pageHeader = m_report.definition->getSection(RDAreaPairCode::PageKind, 0, 0, true);
    EXPECT_EQ(pageHeader->getWidth(), page.cx - margins[0] - margins[1]);
}

} // namespace
