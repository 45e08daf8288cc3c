/*
 * Checks the containers that refer to field definitions: a map from a definition to a word, sets
 * that keep each pointer once, and lists that take a use for each non-null entry. LoggedField
 * overrides the use calls and appends to a log shared through the fixture, so a test can compare
 * the exact order of takes and releases as one string. Several tests clear that log first, so that
 * the string covers just the step they examine.
 */
#include "fields/definitions/RDFieldDefinitionMap.h"
#include "fields/formulas/RDFormulaFieldDefinitionSet.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "fields/definitions/RDUseFieldDefinitionList.h"
#include "tests/report/HintListener.h"
#include "tests/report/ReportTestSupport.h"

#include <string>

using namespace reporttest;

namespace {

// A field that writes its use changes to a shared log, so that the order of
// releases and takes shows.
class LoggedField : public RDFieldDefinition {
public:
    LoggedField(char name, std::string& log) : m_name(name), m_log(log) {}
    void addUse() override
    {
        m_log += '+';
        m_log += m_name;
        RDFieldDefinition::addUse();
    }
    void releaseUse() override
    {
        m_log += '-';
        m_log += m_name;
        RDFieldDefinition::releaseUse();
    }

private:
    char m_name;
    std::string& m_log;
};

class FieldDefinitionSetsTest : public ReportTest {
protected:
    // Must stay declared before the three fields. They keep a reference to it, and members are
    // destroyed in reverse order, so the log outlives them.
    std::string m_log;
    LoggedField m_a{'a', m_log};
    LoggedField m_b{'b', m_log};
    LoggedField m_c{'c', m_log};
};

TEST_F(FieldDefinitionSetsTest, TheMapKeepsOneWordPerDefinition)
{
    RDFieldDefinitionMap map;
    EXPECT_FALSE(map.containsField(&m_a));
    ASSERT_TRUE(map.setField(&m_a, 7));
    ASSERT_TRUE(map.setField(&m_b, 0));
    // Setting a listed definition again replaces its word, 7 by 9, and the count stays at 2.
    ASSERT_TRUE(map.setField(&m_a, 9));
    EXPECT_EQ(map.getCount(), 2);
    WORD value = 0;
    ASSERT_TRUE(map.lookupField(&m_a, value));
    EXPECT_EQ(value, 9);
    // A word of 0 is still a member.
    EXPECT_TRUE(map.containsField(&m_b));
    EXPECT_FALSE(map.lookupField(&m_c, value));
    EXPECT_TRUE(map.removeField(&m_a));
    EXPECT_FALSE(map.removeField(&m_a));
    EXPECT_FALSE(map.containsField(&m_a));
    EXPECT_TRUE(map.containsField(&m_b));
}

TEST_F(FieldDefinitionSetsTest, SetsAddEachDefinitionOnceAndCopyThePointers)
{
    TestReport report;
    RDFormulaFieldDefinition* first = report.addFormula(u"first");
    RDFormulaFieldDefinition* second = report.addFormula(u"second");

    RDFormulaFieldDefinitionSet formulas;
    EXPECT_EQ(formulas.addUnique(first), 1);
    EXPECT_EQ(formulas.addUnique(second), 1);
    EXPECT_EQ(formulas.addUnique(first), 0);
    // A null pointer gives 0 just as a duplicate does, so the size stays at 2.
    EXPECT_EQ(formulas.addUnique(nullptr), 0);
    ASSERT_EQ(formulas.getSize(), 2);
    RDFormulaFieldDefinitionSet formulaCopy(formulas);
    ASSERT_EQ(formulaCopy.getSize(), 2);
    EXPECT_EQ(formulaCopy.formula(0), first);
    EXPECT_EQ(formulaCopy.formula(1), second);

    RDFieldDefinitionSet fields;
    EXPECT_EQ(fields.addUnique(&m_b), 1);
    EXPECT_EQ(fields.addUnique(&m_a), 1);
    EXPECT_EQ(fields.addUnique(&m_b), 0);
    RDFieldDefinitionSet fieldCopy(fields);
    ASSERT_EQ(fieldCopy.getSize(), 2);
    EXPECT_EQ(fieldCopy.field(0), &m_b);
    EXPECT_EQ(fieldCopy.field(1), &m_a);
    // The copy is a set of its own.
    EXPECT_EQ(fieldCopy.addUnique(&m_c), 1);
    EXPECT_EQ(fields.getSize(), 2);
    // Unlike the use lists below, a set takes no use: m_a is in both sets and its count is still
    // 0.
    EXPECT_EQ(m_a.getUseCount(), 0);
}

TEST_F(FieldDefinitionSetsTest, AUseListHoldsOneUsePerEntryUntilItLetsGo)
{
    {
        RDUseFieldDefinitionList list;
        EXPECT_EQ(list.add(&m_a), 1);
        EXPECT_EQ(list.add(&m_a), 1);
        EXPECT_EQ(list.add(&m_b), 1);
        // A null entry is accepted, but there is nothing to take a use of, so it leaves no mark in
        // the log.
        EXPECT_EQ(list.add(nullptr), 1);
        EXPECT_EQ(m_a.getUseCount(), 2);
        EXPECT_EQ(m_b.getUseCount(), 1);
        list.removeAll();
        EXPECT_EQ(list.getSize(), 0);
        EXPECT_EQ(m_a.getUseCount(), 0);
        EXPECT_EQ(m_b.getUseCount(), 0);
        // The releases run in list order, one for each entry, so m_a is released twice.
        EXPECT_EQ(m_log, "+a+a+b-a-a-b");
        m_log.clear();
        EXPECT_EQ(list.add(&m_c), 1);
    }
    // The destructor gave the last use back.
    EXPECT_EQ(m_c.getUseCount(), 0);
    EXPECT_EQ(m_log, "+c-c");
}

TEST_F(FieldDefinitionSetsTest, SetAtReleasesTheOldMemberBeforeTakingTheNewOne)
{
    RDUseFieldDefinitionList list;
    ASSERT_EQ(list.add(&m_a), 1);
    ASSERT_EQ(list.add(nullptr), 1);
    m_log.clear();
    struct Case {
        RDFieldDefinition* field;
        int32_t index;
        bool stored;
        const char* log;
    };
    // The cases build on each other. Entry 0 goes from m_a to m_b to null, and entry 1 from null
    // to m_c. Index 2 equals the size and is refused like -1, without touching any use.
    const Case cases[] = {
        {&m_b, 0, true, "-a+b"},
        {&m_c, 1, true, "+c"},
        {nullptr, 0, true, "-b"},
        {&m_a, 2, false, ""},
        {&m_a, -1, false, ""},
    };
    for (const Case& c : cases) {
        m_log.clear();
        EXPECT_EQ(list.setAt(c.field, c.index), c.stored) << c.index;
        EXPECT_EQ(m_log, c.log) << c.index;
        if (c.stored) {
            EXPECT_EQ(list.field(c.index), c.field);
        }
    }
    EXPECT_EQ(m_a.getUseCount(), 0);
    EXPECT_EQ(m_b.getUseCount(), 0);
    EXPECT_EQ(m_c.getUseCount(), 1);
}

TEST_F(FieldDefinitionSetsTest, CopyFromMovesTheUsesToTheOthersMembers)
{
    RDUseFieldDefinitionList source;
    RDUseFieldDefinitionList target;
    ASSERT_EQ(source.add(&m_a), 1);
    ASSERT_EQ(source.add(&m_b), 1);
    ASSERT_EQ(target.add(&m_c), 1);
    ASSERT_EQ(target.add(&m_a), 1);
    m_log.clear();
    EXPECT_EQ(target.copyFrom(source), 1);
    // All old members are released before the new ones are taken. The source still holds its own
    // use of m_a, so the count goes from 2 to 1 and back to 2 and never reaches 0.
    EXPECT_EQ(m_log, "-c-a+a+b");
    ASSERT_EQ(target.getSize(), 2);
    EXPECT_EQ(target.field(0), &m_a);
    EXPECT_EQ(target.field(1), &m_b);
    EXPECT_EQ(m_a.getUseCount(), 2);
    EXPECT_EQ(m_b.getUseCount(), 2);
    EXPECT_EQ(m_c.getUseCount(), 0);
    // Copying a list onto itself changes nothing.
    m_log.clear();
    EXPECT_EQ(target.copyFrom(target), 1);
    EXPECT_EQ(m_log, "");
    EXPECT_EQ(target.getSize(), 2);
}

TEST_F(FieldDefinitionSetsTest, ADependencyListsOwnerHearsItsMembersOnlyWhileTheyAreListed)
{
    HintListener owner;
    owner.watched = &m_a;
    {
        RDDependencyUseFieldDefinitionList list(&owner);
        ASSERT_EQ(list.add(&m_a), 1);
        EXPECT_EQ(m_a.getUseCount(), 1);
        m_a.setValueType(RDFieldDefinition::NumberType);
        // One change of type sends two hints, the type first and the description second.
        EXPECT_EQ(owner.hints, (std::vector<int32_t>{RDFieldDefinition::ValueTypeChangedHint,
                                   RDFieldDefinition::DescriptionChangedHint}));
        list.removeAll();
        EXPECT_EQ(m_a.getUseCount(), 0);
        owner.hints.clear();
        // This again changes the type, from number to string, so an empty hint list means that
        // removeAll also unregistered the owner.
        m_a.setValueType(RDFieldDefinition::StringType);
        EXPECT_TRUE(owner.hints.empty());
        ASSERT_EQ(list.add(&m_a), 1);
    }
    // The destructor of the dependency list unregisters the owner too.
    EXPECT_EQ(m_a.getUseCount(), 0);
    m_a.setValueType(RDFieldDefinition::NumberType);
    EXPECT_TRUE(owner.hints.empty());
}

} // namespace
