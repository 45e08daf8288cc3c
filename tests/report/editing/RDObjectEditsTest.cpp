// Objects placed, moved and removed through the definition.
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/editing/RDEditHints.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace reporttest;

namespace {

// A cross-tab as far as placing it is concerned.
class CrossTabDouble : public TestObject {
public:
    using TestObject::TestObject;
    bool isCrossTabObject() const override { return true; }
    bool isGridObject() const override { return true; }
};

class ObjectEditsTest : public ReportTest {};

TEST_F(ObjectEditsTest, ObjectsPastTheColumnAreClippedAndGridsMovedLeft)
{
    struct Case {
        const char* name;
        int32_t reportKind;
        bool crossTab;
        RECT expected;
    };
    for (const Case& entry : {Case{"multi-column text", 2, false, RECT{1950, 0, 2000, 200}},
             Case{"multi-column cross-tab", 2, true, RECT{1900, 0, 2000, 200}},
             Case{"mailing-label text", 1, false, RECT{1950, 0, 2000, 200}},
             Case{"columnar text", 0, false, RECT{1950, 0, 2050, 200}},
             Case{"columnar cross-tab", 0, true, RECT{1950, 0, 2050, 200}}}) {
        SCOPED_TRACE(entry.name);
        EditedReport report;
        report.definition().setReportKind(entry.reportKind);
        report.definition().getMultiColumnInfo().detailWidth = 2000;
        RDSection* detail = report.detail();
        if (entry.reportKind != 0) {
            ASSERT_EQ(detail->getWidth(), 2000);
        }
        TestObject* object = entry.crossTab ? new CrossTabDouble(detail, RECT{0, 0, 100, 200})
                                            : new TestObject(detail, RECT{0, 0, 100, 200}, TestObject::Kind::text);
        detail->addObject(object);
        ASSERT_EQ(report.definition().changeObjectBounds(object, RECT{1950, 0, 2050, 200}, 0), 0u);
        RECT bounds = object->getBounds();
        EXPECT_EQ(bounds.left, entry.expected.left);
        EXPECT_EQ(bounds.right, entry.expected.right);
    }
}

TEST_F(ObjectEditsTest, ANarrowRemainderKeepsTwoTwipsAndAGridThatWouldLeaveTheColumnStays)
{
    EditedReport report;
    report.definition().setReportKind(2);
    report.definition().getMultiColumnInfo().detailWidth = 2000;
    RDSection* detail = report.detail();
    TestObject* text = place(detail, RECT{0, 0, 100, 100}, TestObject::Kind::text);
    ASSERT_EQ(report.definition().changeObjectBounds(text, RECT{1999, 0, 2100, 100}, 0), 0u);
    EXPECT_EQ(text->getBounds().left, 1998);
    EXPECT_EQ(text->getBounds().right, 2000);

    auto* grid = new CrossTabDouble(detail, RECT{0, 0, 100, 100});
    detail->addObject(grid);
    EXPECT_EQ(report.definition().changeObjectBounds(grid, RECT{0, 0, 2500, 100}, 0), Status::NotSupported);
}

TEST_F(ObjectEditsTest, AMoveGrowsTheTargetSectionExceptForDrawings)
{
    EditedReport report;
    RDSection* header = report.section(RDAreaPairCode::ReportKind, true);
    report.definition().changeSectionHeight(header, 200, true);
    TestObject* text = place(report.detail(), RECT{0, 0, 100, 100}, TestObject::Kind::text);
    ASSERT_EQ(report.definition().moveReportObject(text, header, 10, 600, 0xFFFF, 0), 0u);
    EXPECT_EQ(text->getSection(), header);
    EXPECT_EQ(header->getHeight(), 700);
    EXPECT_EQ(report.detail()->getReportObjectIndex(text), -1);

    TestObject* line = place(report.detail(), RECT{0, 0, 100, 0}, TestObject::Kind::line);
    ASSERT_EQ(report.definition().changeObjectBoundsAndSection(line, header, RECT{0, 900, 100, 900}, 0), 0u);
    EXPECT_EQ(header->getHeight(), 700);
}

TEST_F(ObjectEditsTest, InsertingAtTheLastIndexAppends)
{
    EditedReport report;
    RDSection* detail = report.detail();
    place(detail, RECT{0, 0, 100, 100});
    place(detail, RECT{200, 0, 300, 100});
    auto* appended = new TestObject(nullptr, RECT{});
    ASSERT_EQ(report.definition().insertReportObject(appended, detail, RECT{400, 0, 500, 100}, 0xFFFF), 0u);
    EXPECT_EQ(detail->getReportObjectIndex(appended), 2);
    auto* first = new TestObject(nullptr, RECT{});
    ASSERT_EQ(report.definition().insertReportObject(first, detail, RECT{600, 0, 700, 100}, 0), 0u);
    EXPECT_EQ(detail->getReportObjectIndex(first), 0);
    EXPECT_EQ(first->getBounds().left, 600);
}

TEST_F(ObjectEditsTest, IdentityNamesTheSectionAndTheObject)
{
    EditedReport report;
    RDSection* detail = report.detail();
    place(detail, RECT{0, 0, 100, 100});
    TestObject* second = place(detail, RECT{200, 0, 300, 100});
    RDObjectIdentity identity;
    ASSERT_EQ(report.definition().getObjectLocation(second, identity), 1);
    EXPECT_EQ(identity.words[0], report.definition().getSectionIndex(detail));
    EXPECT_EQ(identity.words[1], 1);
    EXPECT_EQ(report.definition().findObjectAtLocation(identity), second);
    identity.words[0] = 0x7FFF;
    EXPECT_EQ(report.definition().findObjectAtLocation(identity), nullptr);

    TestObject loose(nullptr, RECT{});
    RDObjectIdentity untouched;
    EXPECT_EQ(report.definition().getObjectLocation(&loose, untouched), 0);
    EXPECT_TRUE(untouched.isEmpty());
}

TEST_F(ObjectEditsTest, WalksVisitEveryObjectAndFindTheWidest)
{
    EditedReport report;
    EXPECT_EQ(report.definition().getWidestExtent(), 0);
    place(report.detail(), RECT{0, 0, 100, 100});
    TestObject* wide = place(report.section(RDAreaPairCode::ReportKind, true), RECT{500, 0, 3000, 100});
    wide->setBorder(40);
    EXPECT_EQ(report.definition().getWidestExtent(), 3040);
    int32_t seen = 0;
    EXPECT_EQ(report.definition().forEveryObject([&seen](RDReportObject&) { return ++seen > 0; }), 1);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(report.definition().forEveryObject([](RDReportObject& object) { return object.getWidth() < 1000; }), 0);
}

TEST_F(ObjectEditsTest, SnapPointsTakeTheFirstGuidelineThatMatches)
{
    constexpr int32_t none = RDReportDefinition::NotSet;
    struct Case {
        const char* name;
        std::vector<int32_t> vertical;
        std::vector<int32_t> horizontal;
        int32_t baseline;
        std::array<int32_t, 8> expected;
    };
    // The rectangle runs from (100, 200) to (500, 400).
    for (const Case& entry : {
             Case{"no guidelines", {}, {}, none, {none, none, none, none, none, none, none, none}},
             Case{"left before right", {500, 100}, {}, none, {100, none, none, none, none, none, none, none}},
             Case{"right, then the middle", {300, 500}, {}, none, {none, none, none, 500, none, none, none, none}},
             Case{"middle", {300}, {}, none, {none, 300, none, none, none, none, none, none}},
             Case{"baseline first", {}, {200, 350}, 150, {none, none, none, none, none, none, 350, none}},
             Case{"top without a baseline", {}, {400, 200}, none, {none, none, none, none, 200, none, none, none}},
             Case{"bottom, then the middle", {}, {300, 400}, 60, {none, none, none, none, none, none, none, 400}},
             Case{"vertical middle", {}, {300}, none, {none, none, none, none, none, 300, none, none}},
         }) {
        SCOPED_TRACE(entry.name);
        EditedReport report;
        RDSection* detail = report.detail();
        for (int32_t x : entry.vertical)
            ASSERT_NE(report.definition().addVerticalGuideline(x), nullptr);
        for (int32_t y : entry.horizontal)
            ASSERT_NE(detail->addGuideline(y), nullptr);
        EXPECT_EQ(report.definition().getSnapPoints(RECT{100, 200, 500, 400}, entry.baseline, detail), entry.expected);
    }
}

TEST_F(ObjectEditsTest, SubreportLinksAreAddedUpdatedAndRemoved)
{
    EditedReport report;
    RDReportDefinition& definition = report.definition();
    auto* child = new RDReportDocument(report.report.document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    RDSection* detail = report.detail();
    auto* subreport = new RDSubreportObject(detail, child->getNumber());
    detail->addObject(subreport);
    definition.addSubreportObject(subreport);
    // A link is known by its parameter's number.
    auto* parameter = new RDPromptingVarFieldDefinition(report.report.fields, u"Wanted", 4501,
        RDFieldDefinition::NumberType);
    ASSERT_TRUE(report.report.fields->addField(static_cast<RDFieldDefinition*>(parameter)));
    RDFieldDefinitionInterface* first = report.report.addFormula(u"First", u"2");
    RDFieldDefinitionInterface* second = report.report.addFormula(u"Second", u"3");

    report.view.heard.clear();
    EXPECT_FALSE(child->haveParametersChanged());
    ASSERT_EQ(definition.setSubreportLink(parameter, first, nullptr, subreport), Status::Ok);
    // The subreport takes its parameters again before it next reads.
    EXPECT_TRUE(child->haveParametersChanged());
    EXPECT_FALSE(report.report.document->haveParametersChanged());
    ASSERT_EQ(definition.setSubreportLink(parameter, second, nullptr, subreport), Status::Ok);
    ASSERT_NE(subreport->getLinkObject(), nullptr);
    ASSERT_EQ(subreport->getLinkObject()->getLinks().getSize(), 1);
    EXPECT_EQ(subreport->getLinkObject()->getLinks().item(0)->getMainField(), second);
    ASSERT_EQ(definition.setSubreportLink(parameter, nullptr, nullptr, subreport), Status::Ok);
    EXPECT_EQ(subreport->getLinkObject()->getLinks().getSize(), 0);
    // The fields linked and unlinked tell of their uses on their own.
    std::vector<int32_t> hints = report.view.hints();
    EXPECT_EQ(std::count(hints.begin(), hints.end(), RDEditHints::SubreportLink), 3);
    EXPECT_EQ(hints.back(), RDEditHints::SubreportLink);

    EXPECT_EQ(definition.checkSubreportsLoaded(true), Status::Ok);
    // A subreport object joins the definition's list when it is made.
    auto* orphan = new RDSubreportObject(detail, 999);
    detail->addObject(orphan);
    EXPECT_EQ(definition.setSubreportLink(parameter, first, nullptr, orphan), Status::NotSupported);
    EXPECT_EQ(definition.checkSubreportsLoaded(true), Status::NotSupported);
    EXPECT_EQ(definition.checkSubreportsLoaded(false), Status::Ok);
    definition.removeSubreportObject(orphan);
    definition.removeSubreportObject(subreport);
}

TEST_F(ObjectEditsTest, AResizedSubreportTellsItsOwnDocument)
{
    EditedReport report;
    auto* child = new RDReportDocument(report.report.document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    child->getReportDefinition()->setChangingStructure(false);
    child->SetModifiedFlag(FALSE);
    auto* subreport = new RDSubreportObject(report.detail(), child->getNumber());
    report.detail()->addObject(subreport);
    std::vector<int32_t> childHints;
    report.view.inspect = [&childHints](int32_t, CObject* record) {
        if (auto* change = dynamic_cast<CSChildDocumentChangedData*>(record))
            childHints.push_back(change->getHint());
    };
    ASSERT_EQ(report.definition().changeObjectBounds(subreport, RECT{0, 0, 3000, 100}, 0), Status::Ok);
    EXPECT_EQ(childHints, std::vector<int32_t>{RDEditHints::SubreportResized});
    // The main report hears of the move, then of its subreport's change.
    EXPECT_EQ(report.view.hints(), (std::vector<int32_t>{RDEditHints::ObjectBounds, 3}));
    EXPECT_TRUE(child->IsModified());
}

TEST_F(ObjectEditsTest, AMoveTellsTheObjectOnceItIsInPlace)
{
    EditedReport report;
    TestObject* object = place(report.detail(), RECT{0, 0, 300, 100});
    RDSection* footer = report.section(RDAreaPairCode::ReportKind, false);
    ASSERT_EQ(report.definition().moveReportObject(object, footer, 40, 0, 0xFFFF, 0), Status::Ok);
    EXPECT_EQ(object->movedNotices, 1);
    EXPECT_EQ(object->getSection(), footer);
    // Resizing in place is no move.
    ASSERT_EQ(report.definition().changeObjectBounds(object, RECT{40, 0, 900, 100}, 0), Status::Ok);
    EXPECT_EQ(object->movedNotices, 1);
}

TEST_F(ObjectEditsTest, SelectionFormulasOfASubreportChangeItsParameters)
{
    EditedReport report;
    auto* child = new RDReportDocument(report.report.document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    RDReportDefinition* subreport = child->getReportDefinition();
    subreport->setChangingStructure(false);
    RDFormulaFieldDefinition* plain = report.report.addFormula(u"Plain", u"1");
    RDFormulaFieldDefinition* selection = nullptr;
    ASSERT_EQ(report.report.fields->createFormulaField(u"Chosen", selection, RDFieldDefinitionInterface::GroupSelection),
        Status::Ok);
    (void)subreport->changeFormulaText(plain, u"2", 0);
    EXPECT_FALSE(child->haveParametersChanged());
    (void)subreport->changeFormulaText(selection, u"2", 0);
    EXPECT_TRUE(child->haveParametersChanged());
    child->clearParametersChanged();
    // The main report has no parameters of a parent to change.
    (void)report.definition().changeFormulaText(selection, u"3", 0);
    EXPECT_FALSE(report.report.document->haveParametersChanged());
}

TEST_F(ObjectEditsTest, NaturalGroupOrderNeedsNoGroupSortingAndNoHierarchy)
{
    EditedReport report;
    RDReportDefinition& definition = report.definition();
    EXPECT_FALSE(definition.hasHierarchicalGroupSorting());
    EXPECT_TRUE(definition.mayUseNaturalGroupOrder());
    RDGroupOptions options = definition.getGroupAreaPair(1)->getGroupOptions();
    options.setHierarchicalSorting(1);
    definition.getGroupAreaPair(1)->setGroupOptions(options);
    EXPECT_TRUE(definition.hasHierarchicalGroupSorting());
    EXPECT_FALSE(definition.mayUseNaturalGroupOrder());
}

} // namespace
