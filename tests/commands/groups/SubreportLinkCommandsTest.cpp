// The subreport-link commands as the links dialog runs them: executed
// through the main report's history, undone and redone, with the links of
// the subreport object checked after each step; the fields a link names
// are made again from the command's images when they went meanwhile.
#include "commands/groups/RDChangeSubreportLinkCommand.h"
#include "commands/groups/RDDeleteSubreportLinkCommand.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <string>
#include <vector>

using namespace reporttest;

namespace {

// The links as "target <- main / subreport" ("" for a field that is none).
using SubreportLinkList = std::vector<std::string>;

// A main report with a subreport object in its detail, and fields on both sides of a link: the
// parameter Wanted and the formula Side in the child, the formulas First and Second in the main
// report. The commands run through the main document's history, though the link's target belongs
// to the child.
class SubreportLinkCommandsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The order follows the constructors: the definition is built on its document and the
        // field manager on its definition, and each is then set in its owner. The child's fields
        // need the finished manager, so they are made last.
        m_child = new RDReportDocument(document(), 0);
        auto* childDefinition = new RDReportDefinition(m_child);
        m_child->setReportDefinition(childDefinition);
        m_childFields = new RDFieldManager(childDefinition);
        childDefinition->setFieldManager(m_childFields);
        m_subreport = new RDSubreportObject(m_report.detail(), m_child->getNumber());
        m_report.detail()->addObject(m_subreport);
        // The definition's list is asked first, so the subreport object is not entered twice if
        // adding it to the section has already done that. The link commands need an object that
        // shows the child; without one they fail in setup.
        if (!m_report.definition().findSubreportObject(m_child))
            m_report.definition().addSubreportObject(m_subreport);
        m_wanted = new RDPromptingVarFieldDefinition(m_childFields, u"Wanted", 4401, RDFieldDefinition::NumberType);
        ASSERT_TRUE(m_childFields->addField(m_wanted));
        m_first = m_report.report.addFormula(u"First", u"2");
        m_second = m_report.report.addFormula(u"Second", u"3");
        m_childSide = new RDFormulaFieldDefinition(m_childFields, u"Side", RDFormulaFieldDefinition::ReportFormula);
        ASSERT_TRUE(m_childFields->addField(static_cast<RDFieldDefinition*>(m_childSide)));
    }
    void TearDown() override
    {
        // The subreport object is taken off the definition's list before the base class tears
        // down, the reverse of the order in SetUp.
        m_report.definition().removeSubreportObject(m_subreport);
        ReportTest::TearDown();
    }

    RDReportDocument* document() { return m_report.report.document; }
    uint32_t execute(CSCommand* command) { return document()->executeCommand(command); }
    uint32_t undo() { return document()->undoCommand(); }
    uint32_t redo() { return document()->redoCommand(); }

    // A main field sets or replaces the link to Wanted, and a null main field removes it. The
    // child side is optional and shows as an empty name after the slash.
    RDChangeSubreportLinkCommand* change(RDFieldDefinitionInterface* main, RDFieldDefinitionInterface* side = nullptr)
    {
        return new RDChangeSubreportLinkCommand(document(), m_wanted, main, side, m_child, nullptr, nullptr);
    }

    static std::string nameOf(const RDFieldDefinitionInterface* field)
    {
        return field ? field->getName().ToUtf8() : std::string();
    }
    SubreportLinkList links() const
    {
        // A subreport without a link object and one whose link object holds no items both give an
        // empty list. A link from First with no child field reads "Wanted <- First / ", with the
        // trailing space kept, so expected strings must have it too.
        SubreportLinkList listed;
        const RDSubreportPromptingVarLinkObject* object = m_subreport->getLinkObject();
        for (int32_t i = 0; object && i < object->getLinks().getSize(); ++i) {
            const RDPromptingVarLinkItem* item = object->getLinks().item(i);
            listed.push_back(nameOf(item->getParameterField()) + " <- " + nameOf(item->getMainField()) + " / "
                + nameOf(item->getSubreportField()));
        }
        return listed;
    }

    EditedReport m_report;
    RDReportDocument* m_child = nullptr;
    RDFieldManager* m_childFields = nullptr;
    RDSubreportObject* m_subreport = nullptr;
    RDPromptingVarFieldDefinition* m_wanted = nullptr;
    RDFormulaFieldDefinition* m_first = nullptr;
    RDFormulaFieldDefinition* m_second = nullptr;
    RDFormulaFieldDefinition* m_childSide = nullptr;
};

TEST_F(SubreportLinkCommandsTest, AChangeWithoutMainFieldRemovesTheLinkAndUndoGivesBackItsFields)
{
    const SubreportLinkList none;
    const SubreportLinkList first{"Wanted <- First / "};
    const SubreportLinkList second{"Wanted <- Second / Side"};
    ASSERT_EQ(execute(change(m_first)), Status::Ok);
    EXPECT_EQ(links(), first);
    EXPECT_TRUE(m_child->haveParametersChanged());
    // The target is the same parameter, so this change replaces the link from First and does not
    // add a second one. The list still has one entry, now with Second and Side.
    ASSERT_EQ(execute(change(m_second, m_childSide)), Status::Ok);
    EXPECT_EQ(links(), second);
    ASSERT_EQ(execute(change(nullptr)), Status::Ok);
    EXPECT_EQ(links(), none);

    // Three undos walk back through the states second, first, none, and three redos walk forward
    // again. The first undo has to restore both fields of the removed link, the second has to
    // bring back the earlier link that was replaced.
    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(links(), second);
    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(links(), first);
    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(links(), none);
    ASSERT_EQ(redo(), Status::Ok);
    EXPECT_EQ(links(), first);
    ASSERT_EQ(redo(), Status::Ok);
    EXPECT_EQ(links(), second);
    ASSERT_EQ(redo(), Status::Ok);
    EXPECT_EQ(links(), none);
}

TEST_F(SubreportLinkCommandsTest, ADeletedLinkComesBackForTheSameTargetWithTheSameFields)
{
    const SubreportLinkList linked{"Wanted <- Second / Side"};
    ASSERT_EQ(execute(change(m_second, m_childSide)), Status::Ok);
    ASSERT_EQ(execute(new RDDeleteSubreportLinkCommand(document(), m_subreport, m_wanted)), Status::Ok);
    EXPECT_EQ(links(), SubreportLinkList{});
    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(links(), linked);
    ASSERT_EQ(redo(), Status::Ok);
    EXPECT_EQ(links(), SubreportLinkList{});
    // The second undo runs after a redo, so it shows that the delete can restore the link more
    // than once and that redo leaves it able to do so.
    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(links(), linked);
}

TEST_F(SubreportLinkCommandsTest, FieldsDeletedMeanwhileAreMadeAgainFromTheImages)
{
    ASSERT_EQ(execute(change(m_first)), Status::Ok);
    ASSERT_EQ(execute(change(nullptr)), Status::Ok);
    // Another command's undo took the main field and the parameter away.
    ASSERT_TRUE(m_report.report.fields->deleteField(static_cast<RDFieldDefinition*>(m_first)));
    // Both deletes go straight to the field managers and leave the history as it was, so the next
    // undo still reaches the removal of the link. From here on m_first and m_wanted must not be
    // used; the fields are found by name instead.
    ASSERT_TRUE(m_childFields->deleteField(static_cast<RDFieldDefinition*>(m_wanted)));
    ASSERT_EQ(m_report.report.fields->findFormulaFieldByName(u"First"), nullptr);

    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(links(), (SubreportLinkList{"Wanted <- First / "}));
    RDPromptingVarFieldDefinition* wanted = m_childFields->findPromptingVarFieldByName(u"Wanted");
    ASSERT_NE(wanted, nullptr);
    // A field made from nothing but its name would pass the link check above. The parameter number
    // 4401 and the formula text "2" show that the images carry the fields' contents as well.
    EXPECT_EQ(wanted->getParameterNumber(), 4401);
    RDFieldDefinitionInterface* first = m_report.report.fields->findFormulaFieldByName(u"First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getFormulaText(), CString(u"2"));
}

TEST_F(SubreportLinkCommandsTest, ALinkOfASubreportNoObjectShowsFailsInSetup)
{
    // The stranger is a child document of the main report like m_child, but no subreport object in
    // the main report shows it. The command thus has no object to hold the link, and it fails
    // before the links change.
    RDReportDocument* stranger = new RDReportDocument(document(), 0);
    stranger->setReportDefinition(new RDReportDefinition(stranger));
    EXPECT_EQ(execute(new RDChangeSubreportLinkCommand(document(), m_wanted, m_first, nullptr, stranger, nullptr,
                  nullptr)),
        Status::NotSupported);
    EXPECT_EQ(links(), SubreportLinkList{});
}

} // namespace
