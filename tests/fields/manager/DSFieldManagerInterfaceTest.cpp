/*
 * Checks the working set, a DSFieldManagerInterface laid over a report's own field manager,
 * against small reports built in memory. The shared fixture makes a report with one group and two
 * database fields; tests then add, remove or reorder fields in a set and read its lists back in
 * order. The set and the report's manager refer to the same field objects, so results are compared
 * by pointer, and several tests also ask the manager afterwards whether a field that left the set
 * is still there. Extra summaries are the exception to this loose tie: the set holds a use on
 * them, and ending that use can delete the summary.
 */
#include "fields/manager/DSFieldManagerInterface.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "tests/report/ReportTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

// Tells which state word the top-level document had when the summary it
// watches went away.
class SummaryDeletionProbe : public CSObject {
public:
    // Only stores the two pointers. The test has to register the probe with addDependent itself,
    // and must keep it alive for as long as the summary may still send notices.
    SummaryDeletionProbe(CSObject* watched, RDReportDocument* document) : m_watched(watched), m_document(document) {}
    void update(CSObject* sender, int32_t hint, void*) override
    {
        // The sender is compared by address and not looked into, because at hint 2 the summary is
        // already going away. Other hints are passed over, so an ordinary change notice does not
        // count as a deletion.
        if (sender == m_watched && hint == 2) {
            deleted = true;
            // Read at the moment of the notice, since the word may be put back before the test
            // gets to look at it.
            stateWordThen = m_document->getStateWord();
        }
    }
    bool deleted = false;
    // Differs from the 1 and the 7 used below, so a probe that was never called cannot pass for
    // one that saw the expected word.
    uint16_t stateWordThen = 0xFFFF;

private:
    CSObject* m_watched;
    RDReportDocument* m_document;
};

class WorkingSetTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // A failed ASSERT in SetUp keeps googletest from running the test body, so the tests use
        // m_group without checking it.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_group = new RDGroupAreaPair(0, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(m_group));
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        m_amount->addUse();
        m_region->addUse();
    }

    // A formula of `useKind` listed by the report's manager, in use.
    RDFormulaFieldDefinition* formula(const CString& name, uint32_t useKind = RDFieldDefinition::ReportFormula)
    {
        // Built directly and not through createFormulaField, so a repeated name still gives a new
        // object. EXPECT is used because googletest's ASSERT macros cannot stand in a function
        // that returns a value.
        auto* made = new RDFormulaFieldDefinition(m_report.fields, name, useKind);
        EXPECT_TRUE(m_report.fields->addField(made));
        made->addUse();
        return made;
    }

    // The order given here matters: adding or removing with recursion follows these references,
    // and the expected lists below depend on it.
    static void refer(RDFormulaFieldDefinition* formula, std::initializer_list<RDFieldDefinition*> fields)
    {
        CSObjectArray list;
        for (RDFieldDefinition* field : fields)
            EXPECT_TRUE(list.add(field));
        EXPECT_TRUE(formula->setReferencedFields(list));
    }

    // A summary of `field` on the group, listed and used once.
    RDSummaryFieldDefinition* summary(RDFieldDefinition* field, int32_t operation = 0)
    {
        // Constructing directly skips the search for an equal summary that createSummaryField
        // makes. All summaries from here share one name, so tests tell them apart by pointer.
        auto* made = new RDSummaryFieldDefinition(m_report.fields, u"s", field, m_group);
        made->setKey(operation, nullptr, 0, -1, 0);
        EXPECT_TRUE(m_report.fields->addField(made));
        made->addUse();
        return made;
    }

    // Copies one list in its own order. The common base pointer lets fields of different classes
    // be compared with a single vector type, and a failed comparison covers count, members and
    // order at once.
    static std::vector<const CSObject*> listed(const DSFieldManagerInterface& set, int32_t kind)
    {
        std::vector<const CSObject*> fields;
        for (int32_t i = 0; i < set.getNFields(kind); ++i)
            fields.push_back(set.getField(kind, i));
        return fields;
    }

    TestReport m_report;
    RDGroupAreaPair* m_group = nullptr;
    RDDatabaseFieldDefinition* m_amount = nullptr;
    RDDatabaseFieldDefinition* m_region = nullptr;
};

TEST_F(WorkingSetTest, TakesOnlyTheFormulasOfTheUseKindsARunComputes)
{
    for (uint32_t useKind = 0; useKind < RDFieldDefinition::UseKindCount; ++useKind) {
        // A fresh set each turn keeps the expected count at 0 or 1, although the formulas of
        // earlier turns, all named f, stay listed in the report's manager. Use kind 0 gives a
        // count of 1, for example, and use kind 1 gives 0.
        DSFieldManagerInterface set(m_report.fields);
        RDFormulaFieldDefinition* made = formula(u"f", useKind);
        set.addField(made, false, false);
        const bool taken = useKind == 0 || useKind == 5 || useKind == 6 || useKind == 8 || useKind == 9;
        EXPECT_EQ(set.getNFields(RDFieldDefinition::FormulaKind), taken ? 1 : 0) << useKind;
        EXPECT_EQ(set.containsField(made), taken) << useKind;
    }
}

TEST_F(WorkingSetTest, AnUnusedFieldIsLeftOutAndAFieldAddedTwiceIsListedOnce)
{
    DSFieldManagerInterface set(m_report.fields);
    RDFieldDefinition* unused = m_report.addDatabaseField(u"Orders", u"Weight", RDFieldDefinition::NumberType);
    set.addField(unused, true, true);
    // A null field may be passed: the call returns normally and lists nothing.
    set.addField(nullptr, true, true);
    EXPECT_EQ(set.getNDatabaseFields(), 0);
    set.addField(m_amount, false, false);
    // The second call differs in both flags and still adds no second entry, so the check for
    // duplicates does not depend on them.
    set.addField(m_amount, true, true);
    EXPECT_EQ(listed(set, RDFieldDefinition::DatabaseKind), std::vector<const CSObject*>{m_amount});
}

TEST_F(WorkingSetTest, RecursionCollectsEveryFieldAFormulaRefersToAndRemovalMirrorsIt)
{
    RDFormulaFieldDefinition* inner = formula(u"inner");
    RDFormulaFieldDefinition* outer = formula(u"outer");
    refer(inner, {m_amount});
    refer(outer, {inner, m_region});

    DSFieldManagerInterface flat(m_report.fields);
    // The first flag asks for recursion. With false, only the formula itself is taken and neither
    // inner nor the database fields follow.
    flat.addField(outer, false, true);
    EXPECT_EQ(listed(flat, RDFieldDefinition::FormulaKind), std::vector<const CSObject*>{outer});
    EXPECT_EQ(flat.getNDatabaseFields(), 0);

    DSFieldManagerInterface set(m_report.fields);
    set.addField(outer, true, true);
    // A formula is listed before what it refers to, and its references are followed in order. The
    // walk goes outer, inner, Amount, then Region, which gives outer before inner and Amount
    // before Region.
    EXPECT_EQ(listed(set, RDFieldDefinition::FormulaKind), (std::vector<const CSObject*>{outer, inner}));
    EXPECT_EQ(listed(set, RDFieldDefinition::DatabaseKind), (std::vector<const CSObject*>{m_amount, m_region}));

    // Without recursion only inner leaves; the Amount it brought in stays behind.
    set.removeField(inner, false, true);
    EXPECT_EQ(listed(set, RDFieldDefinition::FormulaKind), std::vector<const CSObject*>{outer});
    EXPECT_TRUE(set.containsField(m_amount));
    // Amount is reachable only through inner, which is already out of the set. It still has to go,
    // so the removal must follow the formulas' references and not stop at a formula that is no
    // longer listed.
    set.removeField(outer, true, true);
    EXPECT_EQ(set.getNFields(RDFieldDefinition::FormulaKind), 0);
    EXPECT_EQ(set.getNDatabaseFields(), 0);
    EXPECT_FALSE(set.containsField(m_region));
    // Nothing was deleted: the report still lists them.
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::FormulaKind), 2);
    EXPECT_EQ(m_report.fields->getNDatabaseFields(), 2);
}

TEST_F(WorkingSetTest, AValueGridSummaryStaysOutWhileTheFieldItSummarizesComesIn)
{
    RDSummaryFieldDefinition* grid = summary(m_amount);
    // The location is what keeps this summary out. The recursive add still goes on to its
    // summarized field, so Amount is listed although the summary is not.
    grid->setLocationKind(RDSummaryFieldDefinition::ValueGridLocation);
    RDSummaryFieldDefinition* group = summary(m_region);

    DSFieldManagerInterface set(m_report.fields);
    set.addField(grid, true, true);
    EXPECT_EQ(set.getNSummaryFields(), 0);
    EXPECT_FALSE(set.containsField(grid));
    EXPECT_EQ(listed(set, RDFieldDefinition::DatabaseKind), std::vector<const CSObject*>{m_amount});
    set.addField(group, true, true);
    EXPECT_EQ(listed(set, RDFieldDefinition::SummaryKind), std::vector<const CSObject*>{group});
    // The grid summary was given a use as well, but it is not in the set and so does not count.
    EXPECT_EQ(set.countGroupSummariesInUse(), 1);
}

TEST_F(WorkingSetTest, SpecialVariablesAndParametersReachTheirListsOnlyByCopying)
{
    RDFieldDefinitionInterface* page = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(7, page), Status::Ok);
    page->addUse();
    auto* parameter = new RDPromptingVarFieldDefinition(m_report.fields, u"p", 40000, RDFieldDefinition::StringType);
    ASSERT_TRUE(m_report.fields->addField(parameter));
    parameter->addUse();

    DSFieldManagerInterface set(m_report.fields);
    set.addField(page, false, false);
    set.addField(parameter, false, false);
    // Membership and listing differ for these two kinds: after addField the set says it contains
    // the field, while the list for its kind is still empty.
    EXPECT_TRUE(set.containsField(page));
    EXPECT_TRUE(set.containsField(parameter));
    EXPECT_EQ(set.getNFields(RDFieldDefinition::SpecialVarKind), 0);
    EXPECT_EQ(set.getNFields(RDFieldDefinition::ParameterKind), 0);

    // Fills both lists from the report's manager. The special variables must then match the
    // manager's complete list in its order, not just the one that was added above.
    ASSERT_TRUE(set.copySpecialVarsAndParameters());
    std::vector<const CSObject*> specials;
    for (int32_t i = 0; i < m_report.fields->getNSpecialFields(); ++i)
        specials.push_back(m_report.fields->getSpecialField(i));
    EXPECT_EQ(listed(set, RDFieldDefinition::SpecialVarKind), specials);
    EXPECT_EQ(listed(set, RDFieldDefinition::ParameterKind), std::vector<const CSObject*>{parameter});
    // 40000 is the number given to the parameter's constructor, not a position in the list.
    EXPECT_EQ(set.getParameterField(40000), parameter);
    EXPECT_EQ(set.getNPromptingVarFields(true, false), 1);
}

TEST_F(WorkingSetTest, OrderLikeReportRestoresTheReportManagersOrderOfEveryKind)
{
    RDFormulaFieldDefinition* a = formula(u"a");
    RDFormulaFieldDefinition* b = formula(u"b");
    RDSummaryFieldDefinition* first = summary(m_amount);
    RDSummaryFieldDefinition* second = summary(m_region);

    DSFieldManagerInterface set(m_report.fields);
    // Within each kind the fields go in against the order in which the report lists them. The
    // check that follows makes sure the lists really start out reversed, so the reordering has
    // something to do.
    for (RDFieldDefinition* field : std::initializer_list<RDFieldDefinition*>{b, a, second, first, m_region, m_amount})
        set.addField(field, false, false);
    ASSERT_EQ(listed(set, RDFieldDefinition::FormulaKind), (std::vector<const CSObject*>{b, a}));

    ASSERT_TRUE(set.orderLikeReport());
    EXPECT_EQ(listed(set, RDFieldDefinition::FormulaKind), (std::vector<const CSObject*>{a, b}));
    EXPECT_EQ(listed(set, RDFieldDefinition::SummaryKind), (std::vector<const CSObject*>{first, second}));
    EXPECT_EQ(listed(set, RDFieldDefinition::DatabaseKind), (std::vector<const CSObject*>{m_amount, m_region}));
    // Index lookups have to follow the new order too: Region was added first of the two but is at
    // 1 again after Amount.
    EXPECT_EQ(set.indexOfDatabaseField(m_region), 1);
    EXPECT_EQ(set.getReportDatabaseField(1), m_region);
}

TEST_F(WorkingSetTest, AnExtraSummaryHoldsAUseWhileListedAndGoesWithItsLastUse)
{
    RDSummaryFieldDefinition* kept = summary(m_amount);
    RDSummaryFieldDefinition* added = nullptr;
    // No equal summary exists on the report's area pair, so moving makes a new one there and
    // leaves kept in place.
    ASSERT_EQ(m_report.fields->moveSummaryField(kept, m_report.definition->getReportAreaPair(), added),
        Status::Ok);
    ASSERT_NE(added, kept);
    SummaryDeletionProbe probe(added, m_report.document);
    added->addDependent(&probe);

    DSFieldManagerInterface set(m_report.fields);
    set.addField(kept, false, false);
    ASSERT_TRUE(set.addExtraSummaryField(added));
    // The one use comes from the set, as nothing else here has used the new summary.
    EXPECT_EQ(added->getUseCount(), 1);
    // The flag set to true leaves the extra summaries out. With one ordinary and one extra summary
    // the counts are 2 and 1, and the extra one follows the ordinary ones at index 1.
    EXPECT_EQ(set.getNSummaryFieldsWithExtra(false), 2);
    EXPECT_EQ(set.getNSummaryFieldsWithExtra(true), 1);
    EXPECT_EQ(set.getSummaryFieldWithExtra(1, false), added);
    EXPECT_EQ(set.getSummaryFieldWithExtra(1, true), nullptr);

    // Clearing empties the ordinary lists but keeps the extra summaries together with their use.
    set.clearWorkingSet();
    EXPECT_EQ(set.getNSummaryFields(), 0);
    EXPECT_EQ(added->getUseCount(), 1);
    EXPECT_FALSE(probe.deleted);

    // Gives back the last use, at which the summary deletes itself. The pointer added is dead from
    // here on, so only the probe is asked.
    set.releaseExtraSummaryFields();
    EXPECT_TRUE(probe.deleted);
    EXPECT_EQ(set.getNSummaryFieldsWithExtra(false), 0);
    EXPECT_EQ(m_report.fields->getNSummaryFields(), 1);
    EXPECT_EQ(kept->getUseCount(), 1);
}

TEST_F(WorkingSetTest, DestructionReleasesTheExtraSummariesWhileTheStateWordIsOne)
{
    RDSummaryFieldDefinition* kept = summary(m_amount);
    RDSummaryFieldDefinition* added = nullptr;
    ASSERT_EQ(m_report.fields->moveSummaryField(kept, m_report.definition->getReportAreaPair(), added),
        Status::Ok);
    SummaryDeletionProbe probe(added, m_report.document);
    added->addDependent(&probe);
    m_report.document->setStateWord(7);
    {
        // The inner block ends the set's life before the checks. Its destructor has to set the
        // word to 1, release the extra summary, and then put back the 7 set above.
        DSFieldManagerInterface set(m_report.fields);
        ASSERT_TRUE(set.addExtraSummaryField(added));
    }
    EXPECT_TRUE(probe.deleted);
    EXPECT_EQ(probe.stateWordThen, 1);
    EXPECT_EQ(m_report.document->getStateWord(), 7);
}

TEST_F(WorkingSetTest, TheUsedMemoAndBlobFieldsComeFromTheReportManager)
{
    RDFieldDefinition* memo = m_report.addDatabaseField(u"Orders", u"Notes", RDFieldDefinition::PersistentMemoType);
    RDFieldDefinition* idle =
        new RDDatabaseFieldDefinition(m_report.fields, u"Orders", u"Photo", RDFieldDefinition::BlobType);
    ASSERT_TRUE(m_report.fields->addField(idle));
    RDFieldDefinition* blob = m_report.addDatabaseField(u"Orders", u"Scan", RDFieldDefinition::BlobType);

    DSFieldManagerInterface set(m_report.fields);
    // Nothing was added to the set, so the answers come from the report's manager. The index
    // counts used fields only: Notes is 0, Photo has no use and is passed over, and Scan is 1.
    EXPECT_EQ(set.getUsedBlobOrMemoField(0), memo);
    EXPECT_EQ(set.getUsedBlobOrMemoField(1), blob);
    EXPECT_EQ(set.getUsedBlobOrMemoField(2), nullptr);
    EXPECT_EQ(set.getUsedBlobOrMemoField(-1), nullptr);
}

TEST_F(WorkingSetTest, QueriesPastTheEndAnswerNone)
{
    DSFieldManagerInterface set(m_report.fields);
    set.addField(m_amount, false, false);
    // One field is listed, so 0 is the only valid index. Positions outside a list and unknown
    // kinds must both give null.
    EXPECT_EQ(set.getDatabaseField(1), nullptr);
    EXPECT_EQ(set.getDatabaseField(-1), nullptr);
    EXPECT_EQ(set.getField(RDFieldDefinition::OlapDimensionKind, 0), nullptr);
    EXPECT_EQ(set.getField(99, 0), nullptr);
    EXPECT_EQ(set.getListEntry(65535), nullptr);
    EXPECT_EQ(set.getFormulaField(70000, false, false), nullptr);
    // The report definition's record selection, by its use-kind index.
    EXPECT_EQ(set.getFormulaField(0x8001, false, false),
        m_report.definition->getSelectionFormula(RDFieldDefinition::RecordSelection));
}

TEST_F(WorkingSetTest, RemovingGroupAndSectionFormulasKeepsTheReportFormulas)
{
    RDFormulaFieldDefinition* shown = formula(u"shown");
    RDFormulaFieldDefinition* condition = formula(u"", RDFieldDefinition::FormatFormula);
    RDSection* header = m_report.definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true);
    ASSERT_NE(header, nullptr);
    // Ties the formula to the report header, which is how the removal below can tell it from an
    // ordinary report formula.
    header->setConditionFormula(condition, RDSectionOptions::PrintedFormula);

    DSFieldManagerInterface set(m_report.fields);
    set.addField(shown, false, false);
    set.addField(condition, false, false);
    ASSERT_EQ(set.getNFields(RDFieldDefinition::FormulaKind), 2);
    set.removeGroupAndSectionFormulas();
    EXPECT_EQ(listed(set, RDFieldDefinition::FormulaKind), std::vector<const CSObject*>{shown});
}

} // namespace
