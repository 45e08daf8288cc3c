/*
 * Checks how a section handles the list of objects it holds: deletion, the order by left edge,
 * refresh broadcasts, the search for text objects, questions about assigned variables and the walk
 * over formulas. Two test object classes drive it. One writes the calls it receives into a log
 * string shared through the fixture, the other poses as a field, a text or an assigner of
 * print-time variables. The tests put such objects into the detail, page header or page footer
 * section and compare the log, or the section's answers, with what is expected.
 */
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "tests/report/HintListener.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <string>

using namespace reporttest;

namespace {

// An object that writes what the section asks of it into a shared log and
// answers the kind tests a case gives it.
class LoggingObject : public RDReportObject {
public:
    // Each kind except plain makes exactly one of the four kind tests below answer true, so a case
    // can examine one test at a time.
    enum class Kind { plain, fieldInCrossTab, textInCrossTab, inGridSectionHeading, gridSectionHeading };

    LoggingObject(RDSection* section, char letter, std::string& log, Kind kind = Kind::plain)
        : RDReportObject(section), m_letter(letter), m_log(log), m_kind(kind)
    {
    }
    // Destruction is logged too, so a test can see from the log that an object was really deleted,
    // and at which point among the other calls.
    ~LoggingObject() override { m_log += std::string("~") + m_letter; }

    void firstRefresh() override { m_log += std::string("1") + m_letter; }
    void secondRefresh() override { m_log += std::string("2") + m_letter; }
    // Answers false, the failure case, for every kind, so each deletion of such an object runs
    // with a failed discard.
    bool deleteExternalData() override
    {
        m_log += std::string("x") + m_letter;
        return false;
    }
    bool isFieldObjectInCrossTab() const override { return m_kind == Kind::fieldInCrossTab; }
    bool isTextObjectInCrossTab() const override { return m_kind == Kind::textInCrossTab; }
    bool isInGridSectionHeading() const override { return m_kind == Kind::inGridSectionHeading; }
    bool isOlapGridSectionHeadingObject() const override { return m_kind == Kind::gridSectionHeading; }

private:
    char m_letter;
    // A reference and not a copy: one string collects the entries of several objects in the order
    // of the calls.
    std::string& m_log;
    Kind m_kind;
};

// A field or text object, or an object that assigns a print-time variable
// itself (as a subreport does).
class ContentObject : public RDReportObject {
public:
    enum class Kind { field, text, printTimeAssigner };

    ContentObject(RDSection* section, Kind kind) : RDReportObject(section), m_kind(kind) {}

    bool isFieldObject() const override { return m_kind == Kind::field; }
    bool isTextObject() const override { return m_kind == Kind::text; }
    RDFieldDefinitionInterface* getFieldDefinition() const override { return field; }
    // The other kinds pass the question on to the base class, so for field and text objects the
    // real rule is under test.
    bool assignsPrintTimeVariables() const override
    {
        return m_kind == Kind::printTimeAssigner || RDReportObject::assignsPrintTimeVariables();
    }

    // Null until a test sets it. It is handed out for a text object as well, which lets a test
    // show that the section ignores it there.
    RDFieldDefinitionInterface* field = nullptr;

private:
    Kind m_kind;
};

class SectionObjectListTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        m_pageHeader = m_report.definition->getSection(RDAreaPairCode::PageKind, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
        ASSERT_NE(m_pageHeader, nullptr);
    }

    // The left edge is set before the object is added, so the section can sort it in at its proper
    // place. The checks use EXPECT because a fatal ASSERT returns without a value, which a
    // function with a result does not allow.
    LoggingObject* place(RDSection* section, char letter, int32_t left,
        LoggingObject::Kind kind = LoggingObject::Kind::plain)
    {
        auto* object = new LoggingObject(section, letter, m_log, kind);
        object->setLeft(left);
        EXPECT_EQ(section->addObject(object), 1);
        return object;
    }

    // Before the report: the objects write into it while the report goes.
    std::string m_log;
    TestReport m_report;
    RDSection* m_detail = nullptr;
    RDSection* m_pageHeader = nullptr;
};

TEST_F(SectionObjectListTest, DeletingAnObjectDropsItsExternalDataTellsItsDependantsAndAnswersZero)
{
    LoggingObject* kept = place(m_detail, 'A', 0);
    LoggingObject* deleted = place(m_detail, 'B', 100);
    HintListener listener;
    listener.watched = deleted;
    deleted->addDependent(&listener);

    // A failing discard of the external data does not keep the object.
    EXPECT_EQ(m_detail->deleteObject(deleted), 0);
    // The x entry stands before the ~ entry: the external data goes first, while the object still
    // exists. The object A, which stays, has written nothing.
    EXPECT_EQ(m_log, "xB~B");
    EXPECT_EQ(listener.hints, std::vector<int32_t>{2});
    EXPECT_EQ(m_detail->getObjectCount(), 1);
    EXPECT_EQ(m_detail->getObjectByLeftOrder(0), kept);
    EXPECT_EQ(m_detail->getObjectByLeftOrder(1), nullptr);

    // An object of another section is neither touched nor deleted.
    LoggingObject* foreign = place(m_pageHeader, 'C', 0);
    m_log.clear();
    // Zero is also the answer for a successful deletion, so the return value does not tell whether
    // anything was deleted. The empty log and the index in the other section do.
    EXPECT_EQ(m_detail->deleteObject(foreign), 0);
    EXPECT_EQ(m_log, "");
    EXPECT_EQ(m_pageHeader->getReportObjectIndex(foreign), 0);
}

TEST_F(SectionObjectListTest, ObjectsInsideGridsKeepTheirLeftEdgePlaceWhenRepositioned)
{
    struct Case {
        const char* name;
        LoggingObject::Kind kind;
        const char* order;
    };
    // A starts at 0 and B at 100. Moving A to 500 puts it behind B in the plain row, which gives
    // BA. In the other rows repositionObject answers 1 as well, but A stays first although its
    // left edge now lies beyond B's.
    const Case cases[] = {
        {"plain", LoggingObject::Kind::plain, "BA"},
        {"field in cross-tab", LoggingObject::Kind::fieldInCrossTab, "AB"},
        {"text in cross-tab", LoggingObject::Kind::textInCrossTab, "AB"},
        {"in grid section heading", LoggingObject::Kind::inGridSectionHeading, "AB"},
        {"grid section heading", LoggingObject::Kind::gridSectionHeading, "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears out the objects of the row before. The first object is fetched anew each time,
        // because the list shrinks with every deletion.
        while (m_detail->getObjectCount() > 0)
            EXPECT_EQ(m_detail->deleteObject(m_detail->getObject(0)), 0);
        LoggingObject* moved = place(m_detail, 'A', 0, c.kind);
        LoggingObject* other = place(m_detail, 'B', 100);
        moved->setLeft(500);
        EXPECT_EQ(m_detail->repositionObject(moved), 1);
        std::string order;
        for (int32_t i = 0; i < 2; ++i) {
            RDReportObject* object = m_detail->getObjectByLeftOrder(i);
            // A question mark stands for a null or an unexpected object, so a wrong list shows as
            // readable text in the failure message.
            order += object == moved ? 'A' : (object == other ? 'B' : '?');
        }
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(SectionObjectListTest, TheDefinitionHandsEverySectionsObjectsTheirRefreshesInOrder)
{
    // A is added before B but lies to the right of it. By left edge the log would read 1B1A, so
    // the expected 1A1B tells the two orders apart.
    place(m_detail, 'A', 300);
    place(m_detail, 'B', 0);
    place(m_pageHeader, 'C', 0);
    // The last argument chooses the half of the area pair: false gives the footer here, where
    // SetUp passes true for the header.
    RDSection* pageFooter = m_report.definition->getSection(RDAreaPairCode::PageKind, 0, 0, false);
    ASSERT_NE(pageFooter, nullptr);
    place(pageFooter, 'D', 0);

    // Sections in display order, objects in drawing order (not by left edge).
    m_report.definition->broadcastFirstObjectRefresh();
    EXPECT_EQ(m_log, "1C1A1B1D");
    m_log.clear();
    m_report.definition->broadcastSecondObjectRefresh();
    EXPECT_EQ(m_log, "2C2A2B2D");
    m_log.clear();
    // Asked directly, a section refreshes its own objects alone, so C and D are absent from the
    // log.
    m_detail->broadcastSecondObjectRefresh();
    EXPECT_EQ(m_log, "2A2B");
}

TEST_F(SectionObjectListTest, TextObjectsAreFoundByTheirNameOnly)
{
    auto* field = new ContentObject(m_detail, ContentObject::Kind::field);
    auto* text = new ContentObject(m_detail, ContentObject::Kind::text);
    m_detail->addObject(field);
    m_detail->addObject(text);
    ASSERT_TRUE(field->setName(u"Title"));
    ASSERT_TRUE(text->setName(u"Heading"));
    EXPECT_EQ(m_detail->findTextObjectByName(u"Heading"), text);
    // Title does exist, but on a field object. A search that looked at the name alone would return
    // it.
    EXPECT_EQ(m_detail->findTextObjectByName(u"Title"), nullptr);
    EXPECT_EQ(m_detail->findTextObjectByName(u"Missing"), nullptr);
}

TEST_F(SectionObjectListTest, ASectionAssignsVariablesWhenOneOfItsObjectsDoes)
{
    EXPECT_FALSE(m_detail->anyObjectAssignsSharedVariables());
    EXPECT_FALSE(m_detail->anyObjectAssignsPrintTimeVariables());

    RDFormulaFieldDefinition* formula = m_report.addFormula(u"total");
    ASSERT_NE(formula, nullptr);
    auto* field = new ContentObject(m_detail, ContentObject::Kind::field);
    auto* text = new ContentObject(m_detail, ContentObject::Kind::text);
    field->field = formula;
    text->field = formula;
    m_detail->addObject(text);
    m_detail->addObject(field);
    EXPECT_FALSE(m_detail->anyObjectAssignsSharedVariables());
    // Nothing but this flag changes between the two checks, so the section has to ask the formula
    // at the time of the call and cannot rely on an answer taken when the object was added.
    formula->sharedVariableAssigned = 1;
    EXPECT_TRUE(m_detail->anyObjectAssignsSharedVariables());
    // Only a field object answers for the field it shows.
    EXPECT_EQ(m_detail->deleteObject(field), 0);
    EXPECT_FALSE(m_detail->anyObjectAssignsSharedVariables());

    EXPECT_FALSE(m_detail->anyObjectAssignsPrintTimeVariables());
    // This object shows no field, so the true answer below comes from the object itself and not
    // from a formula.
    m_detail->addObject(new ContentObject(m_detail, ContentObject::Kind::printTimeAssigner));
    EXPECT_TRUE(m_detail->anyObjectAssignsPrintTimeVariables());
}

TEST_F(SectionObjectListTest, TheFormulaWalkTakesTheOptionsFormulasThenTheObjectsWithTheCallersFlags)
{
    RDFormulaFieldDefinition* suppress = m_report.addFormula(u"suppress");
    RDFormulaFieldDefinition* link = m_report.addFormula(u"link");
    ASSERT_NE(suppress, nullptr);
    ASSERT_NE(link, nullptr);
    m_detail->getDesignOptions().setConditionFormula(suppress, RDSectionOptions::PrintedFormula);
    auto* box = new BoxDouble(m_detail);
    m_detail->addObject(box);
    auto* format = static_cast<ObjectFormatDouble*>(box->getDesignObjectFormat());
    ASSERT_NE(format, nullptr);
    link->addUse();
    format->setHyperlinkConditionFormula(link);

    struct Collected : RDFieldReferenceVisitor {
        std::vector<RDFieldDefinitionInterface*> fields;
        void visitField(RDFieldDefinitionInterface* field) override { fields.push_back(field); }
    };
    Collected all;
    // The first flag is the only argument that differs between the two walks: with false both
    // formulas are visited, with true, the walk for printing, neither is.
    m_detail->visitFieldDefinitions(all, false, true, true);
    EXPECT_EQ(all.fields, (std::vector<RDFieldDefinitionInterface*>{suppress, link}));
    // Neither formula is evaluated while printing.
    Collected printTime;
    m_detail->visitFieldDefinitions(printTime, true, true, true);
    EXPECT_TRUE(printTime.fields.empty());
}

} // namespace
