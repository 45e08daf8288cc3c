// A table's alias renamed in the field manager: its database fields, the
// formulas and selection that name them, the parameters that browse them
// and the conditions of specified groups follow; other tables whose alias
// only begins the same stay as they are.
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/report/ReportTestSupport.h"

namespace {

using namespace reporttest;

class FieldManagerTableRenameTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_region = m_report.addDatabaseField(u"Customer", u"Region", RDFieldDefinition::StringType);
        // The alias CustomerX begins with the whole of Customer, so a rename that compared only
        // the leading characters would change this field too. Both fields are called Region, which
        // leaves the alias as the sole difference.
        m_other = m_report.addDatabaseField(u"CustomerX", u"Region", RDFieldDefinition::StringType);
        m_group = new RDGroupAreaPair(0, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(m_group));
        RDValueRangeList list;
        // One condition names both tables, so the same text shows that the renamed reference
        // changes and that its neighbour stays.
        ASSERT_TRUE(list.addRange(u"North", u"{Customer.Region} = \"North\" or {CustomerX.Region} = \"N\""));
        RDGroupOptions options(m_region, 0, RDGroupOptions::SpecifiedOrder);
        options.setValueRangeList(&list);
        m_group->setGroupOptions(options);
        m_formula = m_report.addFormula(u"Both", u"{Customer.Region} + {CustomerX.Region}");
        m_browsing = new RDPromptingVarFieldDefinition(m_report.fields, u"Pick", 1, RDFieldDefinition::StringType);
        ASSERT_TRUE(m_report.fields->addField(m_browsing));
        // Written with a small c, unlike the alias. The rename still has to find it, so the alias
        // is matched without regard to case.
        m_browsing->setBrowseFieldName(u"customer.Region");
    }
    // Reads through the group's options, as they stand after the rename, and not through the list
    // built in SetUp. Range 0 is the one range added there.
    CString condition() const { return m_group->getGroupOptions().getValueRangeList()->ranges.range(0)->condition; }

    TestReport m_report;
    RDDatabaseFieldDefinition* m_region = nullptr;
    RDDatabaseFieldDefinition* m_other = nullptr;
    RDGroupAreaPair* m_group = nullptr;
    RDFormulaFieldDefinition* m_formula = nullptr;
    RDPromptingVarFieldDefinition* m_browsing = nullptr;
};

TEST_F(FieldManagerTableRenameTest, EveryReferenceToTheTableFollowsItsNewAlias)
{
    ASSERT_EQ(m_report.fields->renameTable(u"Customer", u"Client"), 0u);
    EXPECT_EQ(m_region->getFormulaName(), CString(u"Client.Region"));
    // The lookup under the new alias must give the same object, so the field is renamed in place
    // and pointers to it stay good.
    EXPECT_EQ(m_report.fields->findDatabaseField(u"Client", u"Region"), m_region);
    EXPECT_EQ(m_other->getFormulaName(), CString(u"CustomerX.Region"));
    EXPECT_EQ(m_formula->getFormulaText(), CString(u"{Client.Region} + {CustomerX.Region}"));
    EXPECT_EQ(m_browsing->getBrowseFieldName(), CString(u"Client.Region"));
    EXPECT_EQ(condition(), CString(u"{Client.Region} = \"North\" or {CustomerX.Region} = \"N\""));
    // The group still groups by the same field, now of the new alias.
    EXPECT_EQ(m_group->getGroupOptions().getConditionField(), m_region);
}

TEST_F(FieldManagerTableRenameTest, AnEqualAliasChangesNothing)
{
    // Succeeds with 0 like a real rename. The browse name shows that nothing was rewritten, since
    // its small c survives.
    ASSERT_EQ(m_report.fields->renameTable(u"Customer", u"Customer"), 0u);
    EXPECT_EQ(m_region->getFormulaName(), CString(u"Customer.Region"));
    EXPECT_EQ(m_formula->getFormulaText(), CString(u"{Customer.Region} + {CustomerX.Region}"));
    EXPECT_EQ(m_browsing->getBrowseFieldName(), CString(u"customer.Region"));
}

} // namespace
