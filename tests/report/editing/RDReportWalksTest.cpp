// The report-wide walks: cross-tabs re-validated, grid identifiers kept
// unique, sections checked, field formats re-applied, field headings
// renamed and group conditions changed across the report.
#include "report/definition/RDReportInfo.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

// A grid as far as the walks ask it: its identifier and the status its
// validation answers.
class GridObjectDouble : public TestObject {
public:
    GridObjectDouble(RDSection* section, bool olapGrid) : TestObject(section, RECT{0, 0, 1000, 500}), m_olapGrid(olapGrid) {}
    bool isCrossTabObject() const override { return !m_olapGrid; }
    bool isOlapGridObject() const override { return m_olapGrid; }
    bool isGridObject() const override { return true; }
    int32_t getGridIdentifier() const override { return m_identifier; }
    void setGridIdentifier(uint8_t identifier) override { m_identifier = identifier; }
    void changeGroupConditions(const std::function<void(RDGroupOptions&)>& change) override { change(group); }
    uint32_t validateGridDefinition() override
    {
        ++validations;
        return validation;
    }
    uint32_t validation = 0;
    int32_t validations = 0;
    RDGroupOptions group;

private:
    bool m_olapGrid;
    int32_t m_identifier = -1;
};

// An object of a kind the report information notes.
class KindDouble : public TestObject {
public:
    enum class Shows { chart, map, interpretedField, plainField, interpretedText };
    KindDouble(RDSection* section, Shows shows)
        : TestObject(section, RECT{0, 0, 500, 200},
              shows == Shows::interpretedText ? TestObject::Kind::text : TestObject::Kind::field),
          m_shows(shows)
    {
    }
    bool isChartObject() const override { return m_shows == Shows::chart; }
    bool isMapObject() const override { return m_shows == Shows::map; }
    bool isInterpretedStringField() const override
    {
        return m_shows == Shows::interpretedField || m_shows == Shows::interpretedText;
    }

private:
    Shows m_shows;
};

class ReportWalksTest : public ReportTest {
protected:
    GridObjectDouble* addGrid(EditedReport& report, bool olapGrid)
    {
        auto* grid = new GridObjectDouble(report.detail(), olapGrid);
        report.detail()->addObject(grid);
        if (olapGrid)
            report.definition().addOlapGridObject(grid);
        else
            report.definition().addCrossTabObject(grid);
        return grid;
    }
};

TEST_F(ReportWalksTest, CrossTabsAreRevalidatedUntilTheFirstFailure)
{
    EditedReport report;
    GridObjectDouble* first = addGrid(report, false);
    GridObjectDouble* second = addGrid(report, false);
    GridObjectDouble* olap = addGrid(report, true);
    EXPECT_EQ(report.definition().revalidateCrossTabs(), Status::Ok);
    EXPECT_FALSE(report.definition().anyCrossTabFailsValidation());
    first->validation = Status::NotSupported;
    first->validations = second->validations = 0;
    EXPECT_EQ(report.definition().revalidateCrossTabs(), Status::NotSupported);
    EXPECT_EQ(second->validations, 0);
    EXPECT_TRUE(report.definition().anyCrossTabFailsValidation());
    // OLAP grids are no cross-tabs.
    EXPECT_EQ(olap->validations, 0);
    for (GridObjectDouble* grid : {first, second})
        report.definition().removeCrossTabObject(grid);
    report.definition().removeOlapGridObject(olap);
}

TEST_F(ReportWalksTest, AGridTakesTheFirstFreeIdentifierOfItsKindWrappingAt255)
{
    EditedReport report;
    GridObjectDouble* a = addGrid(report, false);
    GridObjectDouble* b = addGrid(report, false);
    GridObjectDouble* c = addGrid(report, false);
    GridObjectDouble* olap = addGrid(report, true);
    RDReportDefinition& definition = report.definition();
    ASSERT_TRUE(definition.assignGridIdentifier(a, 254));
    ASSERT_TRUE(definition.assignGridIdentifier(b, 254));
    ASSERT_TRUE(definition.assignGridIdentifier(c, 254));
    EXPECT_EQ(a->getGridIdentifier(), 254);
    EXPECT_EQ(b->getGridIdentifier(), 255);
    EXPECT_EQ(c->getGridIdentifier(), 0);
    // Another kind's identifiers do not count, and a grid keeps its own.
    ASSERT_TRUE(definition.assignGridIdentifier(olap, 254));
    EXPECT_EQ(olap->getGridIdentifier(), 254);
    ASSERT_TRUE(definition.assignGridIdentifier(a, 254));
    EXPECT_EQ(a->getGridIdentifier(), 254);
    EXPECT_EQ(definition.findGridByIdentifier(false, 255), b);
    EXPECT_EQ(definition.findGridByIdentifier(true, 254), olap);
    EXPECT_EQ(definition.findGridByIdentifier(true, 0), nullptr);
    TestObject* plain = place(report.detail(), RECT{0, 0, 10, 10});
    EXPECT_FALSE(definition.assignGridIdentifier(plain, 0));
    ASSERT_TRUE(definition.assignGridIdentifier(olap));
    for (GridObjectDouble* grid : {a, b, c})
        definition.removeCrossTabObject(grid);
    definition.removeOlapGridObject(olap);
}

TEST_F(ReportWalksTest, FieldFormatsAreReappliedToTheObjectsShowingTheField)
{
    EditedReport report;
    RDFormulaFieldDefinition* shown = report.report.addFormula(u"Shown", u"1");
    RDFormulaFieldDefinition* other = report.report.addFormula(u"Other", u"2");
    std::vector<TestObject*> showing;
    for (RDSection* section : {report.detail(), report.section(RDAreaPairCode::ReportKind, true)}) {
        TestObject* field = place(section, RECT{0, 0, 100, 100}, TestObject::Kind::field);
        field->setField(shown);
        showing.push_back(field);
        place(section, RECT{200, 0, 300, 100}, TestObject::Kind::field)->setField(other);
        // A text is no field object, whatever it names.
        place(section, RECT{400, 0, 500, 100}, TestObject::Kind::text)->setField(shown);
    }
    std::vector<RDReportObject*> applied;
    auto record = [&applied](RDReportObject& object) -> uint32_t {
        applied.push_back(&object);
        return 0;
    };
    ASSERT_EQ(report.definition().reapplyFieldFormat(shown, record), Status::Ok);
    // In section order: the report header comes before the details.
    EXPECT_EQ(applied, (std::vector<RDReportObject*>{showing[1], showing[0]}));
    applied.clear();
    EXPECT_EQ(report.definition().reapplyFieldFormat(shown,
                  [&applied](RDReportObject& object) -> uint32_t {
                      applied.push_back(&object);
                      return Status::NotSupported;
                  }),
        Status::NotSupported);
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(ReportWalksTest, SectionsAreAskedInOrderAndGroupConditionsChangeEverywhere)
{
    EditedReport report(3);
    RDReportDefinition& definition = report.definition();
    EXPECT_EQ(definition.checkSections(), Status::Ok);
    int32_t asked = 0;
    RDSection* detail = report.detail();
    EXPECT_TRUE(definition.anySection([&](const RDSection& section) {
        ++asked;
        return &section == detail;
    }));
    EXPECT_EQ(asked, definition.getSectionIndex(detail) + 1);
    EXPECT_FALSE(definition.anySection([](const RDSection&) { return false; }));

    GridObjectDouble* crossTab = addGrid(report, false);
    definition.applyGroupConditionChange([](RDGroupOptions& options) { options.setSortDirection(1); });
    for (int32_t n = 0; n < definition.getNGroups(); ++n)
        EXPECT_EQ(definition.getGroupAreaPair(n)->getGroupOptions().getSortDirection(), 1);
    EXPECT_EQ(crossTab->group.getSortDirection(), 1);
    definition.removeCrossTabObject(crossTab);
}

// A field heading labelling a field object by name, with a text.
class HeadingDouble : public TestObject {
public:
    HeadingDouble(RDSection* section, const CString& labelled, const CString& text)
        : TestObject(section, RECT{0, 0, 500, 100}, Kind::fieldHeading), m_labelled(labelled), m_text(text)
    {
    }
    CString getFieldObjectName() const override { return m_labelled; }
    bool getPlainText(CString& text) const override
    {
        text = m_text;
        return true;
    }
    uint32_t renameHeading(const CString& newName) override
    {
        m_text = newName;
        return 0;
    }
    const CString& text() const { return m_text; }

private:
    CString m_labelled;
    CString m_text;
};

TEST_F(ReportWalksTest, HeadingsOfARenamedFieldTakeItsNewName)
{
    EditedReport report;
    RDFormulaFieldDefinition* price = report.report.addFormula(u"Price", u"1");
    RDFormulaFieldDefinition* other = report.report.addFormula(u"Other", u"2");
    RDSection* header = report.section(RDAreaPairCode::ReportKind, true);
    TestObject* shown = place(report.detail(), RECT{0, 0, 500, 100}, TestObject::Kind::field);
    shown->setField(price);
    ASSERT_TRUE(shown->setName(u"PriceField"));
    TestObject* elsewhere = place(report.detail(), RECT{600, 0, 900, 100}, TestObject::Kind::field);
    elsewhere->setField(other);
    ASSERT_TRUE(elsewhere->setName(u"OtherField"));
    struct Case {
        const char* name;
        const char16_t* labelled;
        const char16_t* text;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"heads the field, by the old name", u"pricefield", u"Price", u"Cost"},
        {"a text of its own", u"PriceField", u"Unit price", u"Unit price"},
        {"heads another field", u"OtherField", u"Price", u"Price"},
        {"heads no object", u"Missing", u"Price", u"Price"},
    };
    std::vector<HeadingDouble*> headings;
    for (const Case& entry : cases) {
        auto* heading = new HeadingDouble(header, entry.labelled, entry.text);
        header->addObject(heading);
        headings.push_back(heading);
    }
    // Renaming the field renames its headings.
    ASSERT_EQ(report.definition().renameNamedField(price, u"Cost"), Status::Ok);
    EXPECT_EQ(price->getName(), CString(u"Cost"));
    for (size_t i = 0; i < headings.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(headings[i]->text(), CString(cases[i].expected));
    }
}

// Each kind sets its own flag of the report information, and only a field
// object counts as interpreted text.
TEST_F(ReportWalksTest, TheReportInformationNotesTheKindsOfObjectTheReportHolds)
{
    using Shows = KindDouble::Shows;
    struct Case {
        std::vector<Shows> objects;
        uint16_t charts;
        uint16_t maps;
        uint16_t interpreted;
    };
    for (const Case& entry : {Case{{}, 0, 0, 0}, Case{{Shows::plainField, Shows::interpretedText}, 0, 0, 0},
             Case{{Shows::chart}, 1, 0, 0}, Case{{Shows::map, Shows::plainField}, 0, 1, 0},
             Case{{Shows::plainField, Shows::interpretedField}, 0, 0, 1},
             Case{{Shows::interpretedField, Shows::map, Shows::chart}, 1, 1, 1}}) {
        SCOPED_TRACE(entry.objects.size());
        EditedReport report;
        for (Shows shows : entry.objects)
            report.detail()->addObject(new KindDouble(report.detail(), shows));
        RDReportInfo info;
        report.definition().noteObjectKinds(info);
        EXPECT_EQ(info.getHasCharts(), entry.charts);
        EXPECT_EQ(info.getHasMaps(), entry.maps);
        EXPECT_EQ(info.getHasInterpretedText(), entry.interpreted);
    }
}

// The gathering visits the report and then each subreport: a kind held
// only by a subreport is noted, and a flag once set stays set.
TEST_F(ReportWalksTest, TheGatheredReportInformationCountsWhatOnlyASubreportHolds)
{
    using Shows = KindDouble::Shows;
    struct Case {
        const char* what;
        std::vector<Shows> main;
        std::vector<Shows> subreport;
        uint16_t charts;
        uint16_t maps;
        uint16_t interpreted;
    };
    const Case cases[] = {
        {"a chart only in the subreport", {Shows::plainField}, {Shows::chart}, 1, 0, 0},
        {"a map only in the subreport", {}, {Shows::plainField, Shows::map}, 0, 1, 0},
        {"the main's chart, a subreport without", {Shows::chart}, {Shows::plainField}, 1, 0, 0},
        {"both add their own", {Shows::interpretedField}, {Shows::map, Shows::interpretedText}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditedReport report;
        for (Shows shows : c.main)
            report.detail()->addObject(new KindDouble(report.detail(), shows));
        auto* child = new RDReportDocument(report.report.document, 0);
        auto* childDefinition = new RDReportDefinition(child);
        child->setReportDefinition(childDefinition);
        ASSERT_EQ(childDefinition->initNew(std::make_unique<UnPrinter>(), true, true), Status::Ok);
        ASSERT_EQ(childDefinition->endChangingStructure(0), Status::Ok);
        RDSection* childDetail = childDefinition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        ASSERT_NE(childDetail, nullptr);
        for (Shows shows : c.subreport)
            childDetail->addObject(new KindDouble(childDetail, shows));

        RDReportInfo info;
        ASSERT_EQ(report.report.document->collectReportInfo(info), Status::Ok);
        EXPECT_EQ(info.getHasCharts(), c.charts);
        EXPECT_EQ(info.getHasMaps(), c.maps);
        EXPECT_EQ(info.getHasInterpretedText(), c.interpreted);
    }
}

TEST_F(ReportWalksTest, AfterALoadTheFieldsFinishAndTheCrossTabsAreRevalidated)
{
    EditedReport report;
    GridObjectDouble* grid = addGrid(report, false);
    EXPECT_EQ(report.definition().finishAfterLoad(), Status::Ok);
    EXPECT_EQ(grid->validations, 1);
    grid->validation = Status::NotSupported;
    EXPECT_EQ(report.definition().finishAfterLoad(), Status::NotSupported);
    EXPECT_EQ(grid->validations, 2);
    report.definition().removeCrossTabObject(grid);
}

} // namespace
