// What a formatted section knows of the records it prints: its own record
// context made over the binding's source, the group path text and the
// drill-down its objects answer, and the object that shows its group.
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "formatting/objects/PFFormattedFieldObject.h"
#include "formatting/objects/PFFormattedTextObject.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFGroupNodePath.h"
#include "formatting/pages/PFPrintTimeState.h"
#include "foundation/errors/ErrorReporting.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"
#include "tests/foundation/errors/ErrorChainHelpers.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/formatting/formatter/OneRecordDataContext.h"
#include "tests/report/FormattingContextDouble.h"
#include "totals/summaries/DSRunningTotalSummaryUnion.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A record context that notes where it was moved and what it was given.
class NotingDataContext : public OneRecordDataContext {
public:
    PFFormattingContext& getFormattingContext() override { return m_context; }
    bool checkCancel() override { return false; }
    uint32_t moveToRecord(const PFRecordPosition& position, FLFormulaState*, uint16_t, uint16_t) override
    {
        // The mark is noted before the failure is answered, so a refused move still leaves its
        // target here.
        movedTo = position.currentMark;
        return moveFailure ? ReportError(moveFailure) : 0;
    }
    const DSRunningTotalSummaryUnion* getRunningTotals() const override { return totals.get(); }
    void setRunningTotals(const DSRunningTotalSummaryUnion& given) override
    {
        // Keeps a copy for later reading and, apart from it, the address of the argument, so a
        // test can tell which object the totals came from. The address is for comparing only.
        totals = std::make_unique<DSRunningTotalSummaryUnion>(given);
        totalsFrom = &given;
    }

    uint32_t moveFailure = 0;
    uint32_t movedTo = 0xFFFFFFFF;
    std::unique_ptr<DSRunningTotalSummaryUnion> totals;
    const DSRunningTotalSummaryUnion* totalsFrom = nullptr;

private:
    formattingtest::FormattingContextDouble m_context;
};

// Makes noting contexts and answers group path texts from a table of
// (level, record) -> text.
class RecordSourceDouble : public PFDataContextSource {
public:
    // Counts each request, also a failing one, and hands the new context over to the caller.
    // `last` is a plain pointer to it, usable only while the receiver keeps that context.
    // moveFailure is copied into the context here, so changing it on the source later affects only
    // contexts made after that.
    uint32_t createDataContext(std::unique_ptr<PFFormattingDataContext>& made) override
    {
        ++madeCount;
        if (createFailure)
            return ReportError(createFailure);
        auto context = std::make_unique<NotingDataContext>();
        context->moveFailure = moveFailure;
        last = context.get();
        made = std::move(context);
        return 0;
    }
    uint16_t getPendingGroupLevel() const override { return 1; }
    FLFormulaState* getInitialSharedState() override { return nullptr; }
    // An unknown pair gives an empty text and still succeeds; the request is noted either way.
    uint32_t getGroupPathText(uint16_t level, uint32_t recordNumber, CString& text) override
    {
        asked.emplace_back(level, recordNumber);
        const auto found = texts.find({level, recordNumber});
        text = found == texts.end() ? CString() : CString(found->second.c_str());
        return 0;
    }

    int32_t madeCount = 0;
    uint32_t createFailure = 0;
    uint32_t moveFailure = 0;
    NotingDataContext* last = nullptr;
    std::map<std::pair<uint16_t, uint32_t>, std::u16string> texts;
    std::vector<std::pair<uint16_t, uint32_t>> asked;
};

// A counted section released at the end of the test.
struct PlacedSection {
    // The constructor takes one use and the destructor gives it back; a copy would release the
    // same use twice, so copying is deleted. Tests declare it after the source and page, so it is
    // destroyed before them and the section does not outlive what it points to.
    PlacedSection(RDSection* printed, uint16_t notPrinted = 0) : section(new PFFormattedSection(printed, notPrinted))
    {
        section->addRef();
    }
    ~PlacedSection() { section->release(); }
    PlacedSection(const PlacedSection&) = delete;
    PlacedSection& operator=(const PlacedSection&) = delete;
    PFFormattedSection* section;
};

// Binds a single record: first, current and last are the same. The position's mark is one lower
// than the record number, so record 12 is at mark 11; a record of 0 would wrap round. Both source
// pointers lead to the same double, so all requests are noted in one place.
PFSectionDataBinding bindingAt(RecordSourceDouble& source, uint32_t record)
{
    PFSectionDataBinding binding;
    binding.dataSource = &source;
    binding.records = &source;
    binding.firstRecord = binding.currentRecord = binding.lastRecord = record;
    binding.position.currentMark = record - 1;
    return binding;
}

TEST(SectionRecordContextTest, WithoutASourceThereIsNone)
{
    PlacedSection placed(nullptr);
    PFFormattingDataContext* context = nullptr;
    EXPECT_EQ(placed.section->getDataContext(context), 14596u);
    EXPECT_EQ(context, nullptr);
}

TEST(SectionRecordContextTest, MadeOnceStandingOnTheRecordWithThePagesWord)
{
    RecordSourceDouble source;
    PFFormattedPage page(1, 10000, 14000, 0, 10000);
    page.formatterWord = 7;
    PlacedSection placed(nullptr);
    // The section reaches its page through this plain pointer, set by hand here without placing
    // the section; the new context gets its formatter word, 7, from that page.
    placed.section->page = &page;
    const PFSectionDataBinding binding = bindingAt(source, 12);
    placed.section->setDataBinding(&binding);

    PFFormattingDataContext* context = nullptr;
    ASSERT_EQ(placed.section->getDataContext(context), 0u);
    ASSERT_EQ(context, source.last);
    EXPECT_EQ(source.last->movedTo, 11u);
    EXPECT_EQ(context->getFormatterWord(), 7u);
    EXPECT_EQ(source.last->totals, nullptr) << "no node path, no running totaller";

    PFFormattingDataContext* again = nullptr;
    ASSERT_EQ(placed.section->getDataContext(again), 0u);
    EXPECT_EQ(again, context);
    EXPECT_EQ(source.madeCount, 1);

    // A new binding lets the old context go; the next request makes one on
    // the new record.
    const PFSectionDataBinding next = bindingAt(source, 20);
    // `context` must not be used after this, since the section owned what it points to;
    // source.last is replaced when the next context is made.
    placed.section->setDataBinding(&next);
    ASSERT_EQ(placed.section->getDataContext(again), 0u);
    EXPECT_EQ(source.madeCount, 2);
    EXPECT_EQ(source.last->movedTo, 19u);
}

// Follows the use counts along the chain: the section holds the path and the path holds the state
// with the totals. The state stands at 1 from the test, 2 with the path, 1 when the path is gone
// and 0 after the last release.
TEST(SectionRecordContextTest, TheNodePathsRunningTotalsAreCopiedIn)
{
    RecordSourceDouble source;
    PlacedSection placed(nullptr);
    const PFSectionDataBinding binding = bindingAt(source, 3);
    placed.section->setDataBinding(&binding);

    PFPrintTimeState* state = PFPrintTimeState::create();
    ASSERT_NE(state, nullptr);
    state->addRef();
    // Nothing has been added to these totals, but their presence is enough for the section to hand
    // them to its context.
    ASSERT_EQ(state->setRunningTotals(DSRunningTotalSummaryUnion()), 0u);
    GroupPath keys;
    keys.setCount(1);
    keys.setEntry(1, 4);
    PFGroupNodePath* path = PFGroupNodePath::create(keys);
    ASSERT_NE(path, nullptr);
    path->addRef();
    path->setTotals(state);
    EXPECT_EQ(state->getReferenceCount(), 2);
    // Set after the binding, since the path goes away with the binding again below.
    placed.section->setGroupNodePath(path);
    EXPECT_EQ(placed.section->getGroupNodePath(), path);

    PFFormattingDataContext* context = nullptr;
    ASSERT_EQ(placed.section->getDataContext(context), 0u);
    ASSERT_NE(source.last->totals, nullptr);
    // The addresses are equal, so the context was given the state's own totals and not a copy made
    // on the way.
    EXPECT_EQ(source.last->totalsFrom, state->getRunningTotals()) << "from the node path's totals";

    // The section's use of the path goes with its binding; ours stays.
    placed.section->setDataBinding(nullptr);
    EXPECT_EQ(placed.section->getGroupNodePath(), nullptr);
    EXPECT_EQ(path->release(), 0);
    EXPECT_EQ(state->getReferenceCount(), 1) << "the path's use of the totals went with it";
    EXPECT_EQ(state->release(), 0);
}

TEST(SectionRecordContextTest, FailuresAreReportedAndNothingIsKept)
{
    TestModule module;
    struct Case {
        uint32_t createFailure;
        uint32_t moveFailure;
        uint32_t expected;
        std::vector<uint32_t> chain;
    };
    // A failed creation passes on with its own code alone. A failed move is wrapped: 29765 is
    // answered and 29895, its cause, stays in the chain after it.
    const Case cases[] = {{14594, 0, 14594, {14594}}, {0, 29895, 29765, {29765, 29895}}};
    for (const Case& c : cases) {
        RecordSourceDouble source;
        source.createFailure = c.createFailure;
        source.moveFailure = c.moveFailure;
        PlacedSection placed(nullptr);
        const PFSectionDataBinding binding = bindingAt(source, 2);
        placed.section->setDataBinding(&binding);
        PFFormattingDataContext* context = nullptr;
        EXPECT_EQ(placed.section->getDataContext(context), c.expected);
        EXPECT_EQ(context, nullptr);
        EXPECT_EQ(codesOf(GetCurrentError()), c.chain);
        // The first context copied its moveFailure when it was made, so clearing the source's
        // helps only a newly made one. The success and the count of 2 below show that the failed
        // context was not kept.
        source.createFailure = 0;
        source.moveFailure = 0;
        // The next request tries again.
        EXPECT_EQ(placed.section->getDataContext(context), 0u);
        EXPECT_EQ(context, source.last);
        EXPECT_EQ(source.madeCount, 2);
    }
}

TEST(SectionRecordContextTest, AnUnprintedSectionKeepsNoGroupPath)
{
    PFGroupNodePath* path = PFGroupNodePath::create(GroupPath());
    ASSERT_NE(path, nullptr);
    path->addRef();
    {
        // The inner scope releases both sections before the last count is read. A second argument
        // of 1 marks a section as not printed; it ignores the path and takes no use of it.
        PlacedSection printed(nullptr, 0);
        PlacedSection unprinted(nullptr, 1);
        printed.section->setGroupPath(path);
        unprinted.section->setGroupPath(path);
        EXPECT_EQ(printed.section->getGroupPath(), path);
        EXPECT_EQ(unprinted.section->getGroupPath(), nullptr);
    }
    EXPECT_EQ(path->release(), 0) << "the printed section gave its use back";
}

// A report with one group on the formula {@Country}, its header holding
// field objects and texts.
class SectionGroupsTest : public fieldobjecttest::FieldObjectTest {
protected:
    void SetUp() override
    {
        fieldobjecttest::FieldObjectTest::SetUp();
        RDReportDefinition& definition = *m_report.definition;
        m_country = m_report.addFormula(u"Country", u"1");
        m_city = m_report.addFormula(u"City", u"2");
        // Group 0 is on Country and group 1, inside it, on City. Area pairs count from 0 while
        // drill-down levels count from 1, so these are levels 1 and 2. The definition is handed
        // each pair on insertion; nothing here deletes it.
        for (uint16_t n = 0; n < 2; ++n) {
            auto* group = new RDGroupAreaPair(n, &definition);
            group->setGroupOptions(RDGroupOptions(n == 0 ? m_country : m_city, 0, 1));
            ASSERT_TRUE(definition.insertGroupAreaPair(group));
        }
        ASSERT_EQ(definition.getNGroups(), 2);
        m_outer = definition.getGroupAreaPair(0);
        m_header = m_outer->getHeaderArea()->getSection(0);
        ASSERT_NE(m_header, nullptr);
        ASSERT_EQ(m_outer->getGroupOptions().getConditionField(), m_country);
    }

    // Hiding the header and footer areas is what makes the group's sections answer a drill-down.
    // It changes the report's definition, so objects formatted earlier see the change too.
    void hideGroup(RDGroupAreaPair& group)
    {
        group.getHeaderArea()->getAreaOptions().setShowArea(0);
        group.getFooterArea()->getAreaOptions().setShowArea(0);
    }

    RDGroupNameFieldDefinition* groupName(uint16_t group)
    {
        RDGroupNameFieldDefinition* field = nullptr;
        // EXPECT is used because ASSERT works only in functions returning void; a failed lookup is
        // recorded and the test goes on.
        EXPECT_EQ(m_report.fields->getGroupNameField(RDGroupNameFieldDefinition::ReportGroup, group, field), 0u);
        return field;
    }

    // A formatted field object of `field` placed in `section`.
    PFFormattedOtherFieldObject* addField(PlacedSection& placed, RDFieldDefinition* field)
    {
        // The report object goes into the report section first, then the formatted object made
        // over it into the formatted section. `placed` must therefore be made over a real report
        // section, not null.
        RDFieldObject* object = place(field, placed.section->section);
        auto* formatted = new PFFormattedOtherFieldObject(object, placed.section);
        EXPECT_EQ(placed.section->addObject(formatted), 0u);
        return formatted;
    }

    // A formatted text of "Total " and `field` placed in `section`.
    PFFormattedTextObject* addText(PlacedSection& placed, RDFieldDefinition* field)
    {
        auto* object = new RDTextObject(placed.section->section);
        auto* definition = new RDTextDefinition;
        auto* paragraph = new RDParagraph;
        EXPECT_EQ(paragraph->appendElement(RDOwnedParagraphElement<>(
                      new RDTextElement(CString(u"Total "), font(), 0, 0))),
            0u);
        // A null field gives a text without any field embedded.
        if (field) {
            EXPECT_EQ(paragraph->appendElement(RDOwnedParagraphElement<>(new RDFieldElement(field, font(), 0))), 0u);
        }
        EXPECT_TRUE(definition->insertParagraph(paragraph, 0));
        object->setTextDefinition(definition);
        placed.section->section->addObject(object);
        auto* formatted = new PFFormattedTextObject(object, placed.section);
        EXPECT_EQ(placed.section->addObject(formatted), 0u);
        return formatted;
    }

    RDFormulaFieldDefinition* m_country = nullptr;
    RDFormulaFieldDefinition* m_city = nullptr;
    RDGroupAreaPair* m_outer = nullptr;
    RDSection* m_header = nullptr;
};

TEST_F(SectionGroupsTest, ADrillDownGivesTheGroupLevelAndItsPathText)
{
    RecordSourceDouble source;
    source.texts[{1, 9}] = u"/Country[4]";
    PlacedSection placed(m_header);
    const PFSectionDataBinding binding = bindingAt(source, 9);
    placed.section->setDataBinding(&binding);
    RDFieldDefinition* orderId = m_report.addDatabaseField(u"orders", u"id", 6);
    PFFormattedOtherFieldObject* field = addField(placed, orderId);

    // Shown groups do not drill down.
    uint32_t level = 99;
    // The old text and the 99 above show that both outputs are reset, not left alone, when there
    // is no drill-down.
    CString path(u"old");
    EXPECT_FALSE(field->canDrillDown());
    ASSERT_EQ(field->getDrillDownInfo(0, 0, level, path, 0), 0u);
    EXPECT_EQ(level, 0u);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_TRUE(source.asked.empty());

    // The field object was formatted before the group was hidden, so its answer follows the
    // definition as it stands at each request.
    hideGroup(*m_outer);
    EXPECT_TRUE(field->canDrillDown());
    ASSERT_EQ(field->getDrillDownInfo(0, 0, level, path, 0), 0u);
    EXPECT_EQ(level, 1u);
    EXPECT_EQ(path, CString(u"/Country[4]"));
    ASSERT_EQ(source.asked.size(), 1u);
    // The request carries level 1 and the record number 9, not the mark 8.
    EXPECT_EQ(source.asked[0], std::make_pair(uint16_t{1}, uint32_t{9}));
}

TEST_F(SectionGroupsTest, TheInnerGroupAsksForItsOwnLevel)
{
    RDGroupAreaPair* inner = m_report.definition->getGroupAreaPair(1);
    // Only the inner group is hidden. The outer one stays shown and does not stop the drill-down,
    // and the footer section used below answers just as a header does.
    hideGroup(*inner);
    RecordSourceDouble source;
    source.texts[{2, 5}] = u"/Country[1]/City[2]";
    PlacedSection placed(inner->getFooterArea()->getSection(0));
    const PFSectionDataBinding binding = bindingAt(source, 5);
    placed.section->setDataBinding(&binding);
    uint32_t level = 0;
    CString path;
    ASSERT_EQ(placed.section->getDrillDownInfo(level, path), 0u);
    EXPECT_EQ(level, 2u);
    EXPECT_EQ(path, CString(u"/Country[1]/City[2]"));
    // Without a source the text is empty but the level stands.
    placed.section->setDataBinding(nullptr);
    ASSERT_EQ(placed.section->getDrillDownInfo(level, path), 0u);
    EXPECT_EQ(level, 2u);
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(SectionGroupsTest, TheGroupFieldObjectIsTheFirstShowingTheSectionsGroup)
{
    PlacedSection placed(m_header);
    RDFieldDefinition* orderId = m_report.addDatabaseField(u"orders", u"id", 6);
    addField(placed, orderId);
    addText(placed, orderId);
    EXPECT_EQ(placed.section->findGroupFieldObject(), nullptr);
    addField(placed, groupName(1)); // the inner group's name: not this section's group
    EXPECT_EQ(placed.section->findGroupFieldObject(), nullptr);
    PFFormattedOtherFieldObject* own = addField(placed, groupName(0));
    addField(placed, groupName(0));
    // Both of the last two objects show group 0; the one added first is returned.
    EXPECT_EQ(placed.section->findGroupFieldObject(), own);
}

TEST_F(SectionGroupsTest, ATextWithAGroupFieldEmbeddedIsFoundOutsideTheGroups)
{
    PlacedSection placed(m_detail);
    RDFieldDefinition* orderId = m_report.addDatabaseField(u"orders", u"id", 6);
    addText(placed, nullptr);
    addText(placed, orderId);
    EXPECT_EQ(placed.section->findGroupFieldObject(), nullptr);
    PFFormattedTextObject* city = addText(placed, m_city);
    // The City formula is the condition of group 1, embedded directly and not as a group name
    // field. The text counts through the field inside it, while the two texts before it, one with
    // no field and one with an order field, are passed over.
    EXPECT_EQ(placed.section->findGroupFieldObject(), city);
}

} // namespace
