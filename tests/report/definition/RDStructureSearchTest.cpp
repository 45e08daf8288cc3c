/*
 * Checks how a report definition searches, walks and rewrites its structure: object searches,
 * field and XML tag visits, renames in group conditions and the test formula for specified groups.
 * The fixture builds a report with the default area pairs plus one group pair on a region field.
 * Tests place stub objects in the first section of an area and set their public members, so what a
 * search sees can change between two calls. Field visits go into a collector, whose pointers are
 * compared with the fields the test set up.
 */
#include "report/sections/RDAreaPair.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/fields/RDValueRange.h"
#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <set>

using namespace reporttest;

namespace {

// An object with the answers the searches look at: a text, a field and a
// selection mark.
class SearchObject : public RDReportObject {
public:
    explicit SearchObject(RDSection* section) : RDReportObject(section) {}
    bool isTextObject() const override { return m_isText; }
    // Derived from the pointer, so setting m_field alone turns the stub into a field object, and
    // leaving it null keeps it out of field searches.
    bool isFieldObject() const override { return m_field != nullptr; }
    RDFieldDefinition* getFieldDefinition() const override { return m_field; }
    // The text is filled in even when the answer is false. A test can thus give an object a text
    // that a search must ignore.
    bool getPlainText(CString& text) const override
    {
        text = m_text;
        return m_isText;
    }
    bool isSelected() const override { return m_selected; }

    bool m_isText = false;
    CString m_text;
    // Borrowed from the report or the test; the stub never deletes it.
    RDFieldDefinition* m_field = nullptr;
    bool m_selected = false;
};

// Keeps the visited fields in call order and with duplicates, so tests can check the first, the
// last and how often a field came up.
class Collector : public RDFieldReferenceVisitor {
public:
    void visitField(RDFieldDefinitionInterface* field) override
    {
        // The downcast is unchecked and relies on the visited fields being RDFieldDefinition
        // objects.
        seen.push_back(static_cast<RDFieldDefinition*>(field));
    }
    std::vector<RDFieldDefinition*> seen;
};

bool isFormula(const RDFieldDefinitionInterface* field)
{
    return field->isFormulaField();
}

class StructureSearchTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The default pairs come first because the group pair is inserted among them. ASSERT ends
        // the set-up here if they can't be made, before anything uses them.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_region = m_report.addDatabaseField(u"Customer", u"Region", RDFieldDefinition::StringType);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_group = new RDGroupAreaPair(0, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(m_group));
        // Makes Region the field the group is formed on. Tests that need specified order replace
        // these options with their own.
        m_group->setGroupOptions(RDGroupOptions(m_region, 0, 0));
    }

    // Appends a new stub to section 0 of the chosen area; true picks the header, false the footer.
    // The area must exist: the detail pair has no footer, so callers pass true for it.
    SearchObject* placeIn(RDAreaPair* pair, bool header)
    {
        RDSection* section = pair->getArea(header)->getSection(0);
        auto* object = new SearchObject(section);
        section->addObject(object);
        return object;
    }

    TestReport m_report;
    RDFieldDefinition* m_region = nullptr;
    RDFieldDefinition* m_amount = nullptr;
    RDGroupAreaPair* m_group = nullptr;
};

TEST_F(StructureSearchTest, TextSearchPrefersTheHeaderAndFallsBackToTheFooter)
{
    SearchObject* footer = placeIn(m_group, false);
    footer->m_isText = true;
    footer->m_text = u"Total";
    EXPECT_EQ(m_group->findTextObject(u"Total"), footer);

    // Added after the footer object with the same text, yet found first. The result depends on the
    // area order and not on the order of insertion.
    SearchObject* header = placeIn(m_group, true);
    header->m_isText = true;
    header->m_text = u"Total";
    EXPECT_EQ(m_group->findTextObject(u"Total"), header);
    // Exact text only: neither case nor a part matches.
    EXPECT_EQ(m_group->findTextObject(u"total"), nullptr);
    EXPECT_EQ(m_group->findTextObject(u"Tot"), nullptr);

    // A field object is no text object even when it answers a text.
    SearchObject* field = placeIn(m_report.definition->getDetailArea(), true);
    // m_isText stays false, so the stub hands out "Amount" but answers that it has no plain text.
    field->m_field = m_amount;
    field->m_text = u"Amount";
    EXPECT_EQ(m_report.definition->getDetailArea()->findTextObject(u"Amount"), nullptr);
}

TEST_F(StructureSearchTest, SummarySearchNeedsEverySixKeyValues)
{
    auto* summary = new RDSummaryFieldDefinition(m_report.fields, u"Sum", m_amount, m_group);
    ASSERT_TRUE(m_report.fields->addField(summary));
    // The key values follow the order of RDSummaryKey without its first member: operation 1,
    // second field Region, parameter 7, percentage group 0, percentage flag 1. The summarized
    // field, Amount, was given to the constructor.
    summary->setKey(1, m_region, 7, 0, 1);
    SearchObject* object = placeIn(m_group, false);
    object->m_field = summary;

    const RDSummaryKey exact{m_amount, 1, m_region, 7, 0, 1};
    EXPECT_EQ(m_group->findSummaryFieldObject(exact), object);
    struct Case {
        const char* what;
        RDSummaryKey key;
    };
    // Each key differs from the exact one in a single value, so a search that skipped that value
    // would find the object and fail the case named by it.
    const Case misses[] = {
        {"summarized field", {m_region, 1, m_region, 7, 0, 1}},
        {"operation", {m_amount, 2, m_region, 7, 0, 1}},
        {"second field", {m_amount, 1, nullptr, 7, 0, 1}},
        {"parameter", {m_amount, 1, m_region, 8, 0, 1}},
        {"percentage group", {m_amount, 1, m_region, 7, -1, 1}},
        {"percentage flag", {m_amount, 1, m_region, 7, 0, 0}},
    };
    for (const Case& miss : misses)
        EXPECT_EQ(m_group->findSummaryFieldObject(miss.key), nullptr) << miss.what;
}

TEST_F(StructureSearchTest, FlaggedFormulaTestsLookAtOneAreaEach)
{
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Flagged", u"1");
    SearchObject* plain = placeIn(m_group, true);
    // A database field makes isFormula answer false, so the header holds a field object but no
    // match.
    plain->m_field = m_amount;
    EXPECT_FALSE(m_group->headerHasFlaggedFormulaFields(isFormula));
    SearchObject* flagged = placeIn(m_group, false);
    flagged->m_field = formula;
    // Still false with a formula in the footer: the header test must not look across to the other
    // area of the pair.
    EXPECT_FALSE(m_group->headerHasFlaggedFormulaFields(isFormula));
    EXPECT_TRUE(m_group->footerHasFlaggedFormulaFields(isFormula));
}

TEST_F(StructureSearchTest, FirstSelectedObjectFollowsThePairOrder)
{
    SearchObject* detail = placeIn(m_report.definition->getDetailArea(), true);
    SearchObject* groupFooter = placeIn(m_group, false);
    EXPECT_EQ(m_report.definition->findFirstSelectedObject(), nullptr);
    detail->m_selected = true;
    EXPECT_EQ(m_report.definition->findFirstSelectedObject(), detail);
    // The group pair comes before the detail pair.
    groupFooter->m_selected = true;
    // The detail object is still selected here, so the answer changes through the pair order
    // alone.
    EXPECT_EQ(m_report.definition->findFirstSelectedObject(), groupFooter);
}

TEST_F(StructureSearchTest, GroupPairHandsItsOptionsFieldsBeforeTheAreas)
{
    RDFormulaFieldDefinition* printed = m_report.addFormula(u"Printed", u"true");
    // Works on a copy of the options, so the formula takes effect only once setAreaOptions hands
    // them back.
    RDSectionOptions areaOptions = m_group->getFooterArea()->getAreaOptions();
    areaOptions.setConditionFormula(printed, RDSectionOptions::PrintedFormula);
    m_group->getFooterArea()->setAreaOptions(areaOptions);
    SearchObject* object = placeIn(m_group, true);
    object->m_field = m_amount;

    Collector withoutSections;
    m_group->visitFieldReferences(withoutSections, false);
    ASSERT_FALSE(withoutSections.seen.empty());
    // Region, the group's own field, leads the list, and the footer area's print condition closes
    // it further down.
    EXPECT_EQ(withoutSections.seen.front(), m_region);
    // The area keeps its own copy of the formula.
    auto* kept = static_cast<RDFormulaFieldDefinition*>(
        m_group->getFooterArea()->getAreaOptions().getConditionFormula(RDSectionOptions::PrintedFormula));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getFormulaText(), printed->getFormulaText());
    EXPECT_EQ(withoutSections.seen.back(), kept);
    // Amount is used just by the object in the header section, so a count of 0 shows that false
    // leaves the section contents out.
    EXPECT_EQ(std::count(withoutSections.seen.begin(), withoutSections.seen.end(), m_amount), 0);

    Collector withSections;
    m_group->visitFieldReferences(withSections, true);
    EXPECT_EQ(std::count(withSections.seen.begin(), withSections.seen.end(), m_amount), 1);
    EXPECT_EQ(withSections.seen.front(), m_region);
}

TEST_F(StructureSearchTest, OrderFormulaIsVisitedOnlyWhenTheOthersAnswerMatches)
{
    RDValueRangeList list;
    ASSERT_TRUE(list.addRange(u"North", u"{Customer.Region} = \"N\""));
    RDGroupOptions options(m_region, 0, RDGroupOptions::SpecifiedOrder);
    options.setValueRangeList(&list);
    m_group->setGroupOptions(options);
    // Taken from the group's options and not from the local ones, because the visitor results
    // below are compared by pointer.
    auto* order = static_cast<RDFormulaFieldDefinition*>(m_group->getGroupOptions().getOrderFormulaField());
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(m_group->getGroupOptions().hasOthersGroup());

    Collector others;
    // The flag has to equal hasOthersGroup(), which is true here: true visits the order formula,
    // false visits nothing.
    m_group->visitOrderFormula(others, true);
    EXPECT_EQ(others.seen, std::vector<RDFieldDefinition*>{order});
    Collector noOthers;
    m_group->visitOrderFormula(noOthers, false);
    EXPECT_TRUE(noOthers.seen.empty());
}

TEST_F(StructureSearchTest, EveryXmlTagIsVisitedInOrderAndAFailureStopsTheWalk)
{
    placeIn(m_report.definition->getDetailArea(), true);
    std::vector<RDXmlTag*> visited;
    ASSERT_EQ(m_report.definition->forEachXmlTag([&visited](RDXmlTag& tag) {
        // Returning 0 lets the walk go on; another value ends it and becomes the result, as the
        // 777 below shows.
        visited.push_back(&tag);
        return 0u;
    }),
        Status::Ok);
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited.front(), m_report.definition->getXmlTag());
    // Sections in display order, each followed by its objects.
    const RDSectionList& sections = m_report.definition->getSections();
    RDSection* detail = m_report.definition->getDetailArea()->getHeaderArea()->getSection(0);
    auto at = std::find(visited.begin(), visited.end(), detail->getXmlTag());
    ASSERT_NE(at, visited.end());
    // Guards the dereference of at + 1 in the next check, should the detail section's tag be the
    // last one visited.
    ASSERT_NE(at + 1, visited.end());
    EXPECT_EQ(*(at + 1), detail->getObject(0)->getXmlTag());
    // The last section holds no object, so its own tag ends the walk. Placing an object there
    // would change this.
    EXPECT_EQ(visited.back(), sections.section(sections.getSize() - 1)->getXmlTag());
    // Each tag once.
    EXPECT_EQ(std::set<RDXmlTag*>(visited.begin(), visited.end()).size(), visited.size());
    // Report, four pairs with a header each and a footer for all but the
    // detail pair, seven sections, one object.
    EXPECT_EQ(visited.size(), 1u + 4u + 4u + 3u + 7u + 1u);

    // The third call returns 777. A count that stays at 3 proves that no further tag was handed
    // out after it.
    size_t calls = 0;
    EXPECT_EQ(m_report.definition->forEachXmlTag([&calls](RDXmlTag&) { return ++calls == 3 ? 777u : 0u; }), 777u);
    EXPECT_EQ(calls, 3u);
}

TEST_F(StructureSearchTest, RenamingRewritesOnlyTheMatchingBracedNames)
{
    struct Case {
        const char* what;
        std::function<void(RDGroupOptions&)> rename;
        const char16_t* before;
        const char16_t* after;
    };
    // Names match without regard to case but as a whole: {@old} becomes {@New}, while {@Older}
    // stays. A table rename touches just the part before the dot, so {orders.Amount} becomes
    // {Sales.Amount} and {OrdersX.Amount} stays.
    const Case cases[] = {
        {"field", [](RDGroupOptions& o) { o.renameInConditions(u"@Old", u"@New"); }, u"{@old} > 1 and {@Older} > 2",
            u"{@New} > 1 and {@Older} > 2"},
        {"database field", [](RDGroupOptions& o) { o.renameInConditions(u"Orders", u"Amount", u"Total"); },
            u"{Orders.Amount} + {Orders.AmountDue}", u"{Orders.Total} + {Orders.AmountDue}"},
        {"table", [](RDGroupOptions& o) { o.renameTableInConditions(u"Orders", u"Sales"); },
            u"{orders.Amount} + {OrdersX.Amount} + {Orders.Date}", u"{Sales.Amount} + {OrdersX.Amount} + {Sales.Date}"},
        {"unclosed brace kept", [](RDGroupOptions& o) { o.renameInConditions(u"@Old", u"@New"); }, u"{@Old} + {@Old",
            u"{@New} + {@Old"},
    };
    for (const Case& c : cases) {
        RDValueRangeList list;
        ASSERT_TRUE(list.addRange(u"G", c.before));
        RDGroupOptions options(m_region, 0, RDGroupOptions::SpecifiedOrder);
        options.setValueRangeList(&list);
        m_group->setGroupOptions(options);
        // A reference, so the rename changes the options the group holds and not the local copy
        // built above.
        RDGroupOptions& live = m_group->getGroupOptions();
        c.rename(live);
        ASSERT_NE(live.getValueRangeList(), nullptr) << c.what;
        EXPECT_EQ(live.getValueRangeList()->ranges.range(0)->condition, CString(c.after)) << c.what;
        EXPECT_EQ(live.getValueRangeList()->ranges.range(0)->name, CString(u"G")) << c.what;
        // The order formula follows the rewritten condition.
        ASSERT_NE(live.getOrderFormulaField(), nullptr) << c.what;
        // The formula wraps the condition in further text, so it is searched and not compared.
        // Find gives -1 when the text is absent.
        EXPECT_GE(live.getOrderFormulaField()->getFormulaText().Find(c.after), 0) << c.what;
    }
}

TEST_F(StructureSearchTest, SpecifiedGroupsTestFormulaIsCompiledOrRefused)
{
    RDValueRangeList list;
    ASSERT_TRUE(list.addRange(u"North", u"{Customer.Region} = 'N'"));
    RDGroupOptions options(m_region, 0, RDGroupOptions::SpecifiedOrder);
    options.setValueRangeList(&list);
    m_group->setGroupOptions(options);
    // One range gives one if with CR LF between the lines. The same text is the key for the
    // compile failure below, so it must match to the character.
    const CString expected = u"if {Customer.Region} = 'N'\r\nthen TRUE\r\nelse FALSE";

    auto* test = static_cast<RDFormulaFieldDefinition*>(m_group->getGroupOptions().makeSpecifiedGroupsTestFormula());
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->getUseKind(), RDFormulaFieldDefinition::GroupSelection);
    EXPECT_EQ(test->getName(), CString(u"Group Selection"));
    EXPECT_EQ(test->getFormulaText(), expected);
    EXPECT_TRUE(test->isCompiled());

    FormulaServicesDouble services;
    // Set up after the successful compile above, so the failure applies to the second call for the
    // same text.
    services.failsToCompile(std::u16string(static_cast<const char16_t*>(expected)), 29134);
    // Clears what earlier calls may have left, so the code checked at the end must come from the
    // refused compile.
    ClearCurrentError();
    EXPECT_EQ(m_group->getGroupOptions().makeSpecifiedGroupsTestFormula(), nullptr);
    EXPECT_EQ(currentErrorCode(), 29134u);
}

} // namespace
