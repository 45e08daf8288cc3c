// The section and object infos of a report instance: both object orders of
// a section, the infos of an area pair's sections and their reset, the
// shared variables of a section's subreports, whether group areas can
// show, and the area's formula summary fields.
#include "formatting/state/PFReportFormatInfo.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/compiler/FLVariableUse.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One object to place in a section. The top and bottom are its vertical bounds, which the split
// order sorts by, and `grows` becomes the can-grow flag of its object format.
struct Placed {
    int32_t top;
    int32_t bottom;
    bool grows;
};

// Objects of the section as given, in that order.
std::vector<RDReportObject*> placeObjects(RDSection& section, const std::vector<Placed>& placed)
{
    // The pointers come back in the order of `placed`, so an index in a test case names the same
    // object in the section, in this vector and in the expected order.
    std::vector<RDReportObject*> objects;
    for (const Placed& p : placed) {
        auto* object = new RDReportObject(&section);
        object->setBounds(RECT{0, p.top, 1440, p.bottom});
        // The object hands out its format as a const interface, while the flag is set on the
        // concrete format class. If the cast yields null the flag is silently left alone, which is
        // why the split order test asserts that a format is present before it trusts its cases.
        if (auto* format = dynamic_cast<RDReportObjectFormat*>(
                const_cast<RDReportObjectFormatInterface*>(object->getObjectFormat())))
            format->setCanGrowFlag(p.grows ? 1 : 0);
        EXPECT_GE(section.addObject(object), 0);
        objects.push_back(object);
    }
    return objects;
}

TEST(ReportFormatInfoTest, TheSplitOrderPutsGrowableObjectsFirstThenTheLowestBottom)
{
    // Each entry of `sortedOrder` is an index into `placed`: the value at position i says which
    // placed object must stand i-th in the split order.
    struct Case {
        const char* name;
        std::vector<Placed> placed;
        std::vector<int32_t> sortedOrder;
    };
    // In the first case object 1 leads because it can grow, although its bottom of 200 is the
    // smallest; the fixed ones follow with bottoms 500 and 300, giving 1, 2, 0. With two growable
    // objects the one ending at 250 precedes the one ending at 100, and the fixed one ending at
    // 400 still comes last. Equal bottoms must not be swapped, so the sort has to be stable.
    const Case cases[] = {
        {"oneTextTwoFields", {{0, 300, false}, {0, 200, true}, {100, 500, false}}, {1, 2, 0}},
        {"allFixed", {{0, 100, false}, {0, 400, false}, {0, 250, false}}, {1, 2, 0}},
        {"twoGrowable", {{0, 100, true}, {0, 400, false}, {0, 250, true}}, {2, 0, 1}},
        {"equalBottomsKeepTheirOrder", {{0, 100, false}, {50, 100, false}}, {0, 1}},
    };
    for (const Case& c : cases) {
        RDSection section;
        const std::vector<RDReportObject*> objects = placeObjects(section, c.placed);
        ASSERT_TRUE(objects[0]->getObjectFormat()) << "object formats are installed for these tests";
        // The info is made directly from the section here, without a report info or an area pair,
        // and its lists are read only after build() has returned 0.
        PFSectionInfo info(section);
        ASSERT_EQ(info.build(), 0u);
        // The argument chooses the list: false gives the section's own order, true the split
        // order. One build() has to fill both.
        const PFReportObjectAndFormatList& inOrder = info.getObjects(false);
        const PFReportObjectAndFormatList& sorted = info.getObjects(true);
        ASSERT_EQ(inOrder.getSize(), static_cast<int32_t>(objects.size())) << c.name;
        ASSERT_EQ(sorted.getSize(), static_cast<int32_t>(objects.size())) << c.name;
        // Both sizes were asserted above, so the indexes used here stay inside the lists. Objects
        // are compared by pointer, as the lists must refer to the section's own objects.
        for (size_t i = 0; i < objects.size(); ++i) {
            EXPECT_EQ(inOrder.getAt(static_cast<int32_t>(i))->object, objects[i]) << c.name << " " << i;
            EXPECT_EQ(sorted.getAt(static_cast<int32_t>(i))->object, objects[static_cast<size_t>(c.sortedOrder[i])])
                << c.name << " " << i;
        }
        // The expected flag is worked out from the case itself: one growable object is enough to
        // set it, and the two cases with fixed objects only must leave it zero.
        bool anyGrows = false;
        for (const Placed& p : c.placed)
            anyGrows = anyGrows || p.grows;
        EXPECT_EQ(info.hasGrowableObjects != 0, anyGrows) << c.name;
    }
}

TEST(ReportFormatInfoTest, ASectionWithoutAnAreaPairHasNoInfoAndResetEmptiesAll)
{
    // This section is constructed on its own, outside any report, so it belongs to no area pair
    // under which an info could be kept.
    RDSection section;
    placeObjects(section, {{0, 100, false}});
    PFReportFormatInfo report;
    // The status starts at 1 so that the 0 checked below proves that the call wrote it. A null
    // info together with status 0 means there is nothing to give, which is different from a
    // failure.
    uint32_t status = 1;
    EXPECT_EQ(report.findOrCreateSectionInfo(section, status), nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(report.getSectionInfoCount(), 0);
    // No section info exists at this point, so the reset also has to work on a report info that
    // has built none.
    report.reset();
    EXPECT_EQ(report.getAreaInfoCount(), 0);
}

// An object of the kind given; a cross-tab validates as told.
class KindOfObject : public RDReportObject {
public:
    enum class Kind { Chart, Map, CrossTab, Plain };
    KindOfObject(RDSection* section, Kind made, bool valid = true) : RDReportObject(section), kind(made), m_valid(valid)
    {
    }
    // The three kind queries answer from `kind` alone, so the area's sorting can be tested without
    // real chart, map or cross-tab definitions. A plain object answers false to all three.
    bool isChartObject() const override { return kind == Kind::Chart; }
    bool isMapObject() const override { return kind == Kind::Map; }
    bool isCrossTabObject() const override { return kind == Kind::CrossTab; }
    // Zero accepts the grid and any other status refuses it. The test expects a refused cross-tab
    // to be left out of the list while the area's own status stays 0.
    uint32_t validateGridDefinition() override { return m_valid ? 0 : 14596; }

    Kind kind;

private:
    bool m_valid;
};

TEST(ReportFormatInfoTest, AnAreaKeepsItsChartsMapsAndTheCrossTabsThatValidate)
{
    reporttest::TestReport report;
    ASSERT_EQ(report.definition->createDefaultAreaPairs(), 0u);
    // The last argument picks the side of the area pair: true gives the header section, false the
    // footer section. Both belong to the pair whose info is asked for below.
    RDSection* header = report.definition->getSection(2, 0, 0, true);
    RDSection* footer = report.definition->getSection(2, 0, 0, false);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    using Kind = KindOfObject::Kind;
    // The kinds are spread over both sections on purpose. The chart is in the header and the map
    // in the footer, so a list built from one side alone would fail.
    auto* chart = new KindOfObject(header, Kind::Chart);
    auto* invalid = new KindOfObject(header, Kind::CrossTab, false);
    auto* plain = new KindOfObject(header, Kind::Plain);
    auto* crossTab = new KindOfObject(footer, Kind::CrossTab);
    auto* map = new KindOfObject(footer, Kind::Map);
    // Passing the section to the constructor does not replace addObject(), which is what puts the
    // object into the section's list.
    for (KindOfObject* object : {chart, invalid, plain})
        EXPECT_GE(header->addObject(object), 0);
    for (KindOfObject* object : {crossTab, map})
        EXPECT_GE(footer->addObject(object), 0);

    PFReportFormatInfo info;
    uint32_t status = 1;
    // The info is looked up by area pair and not by section, so asking through the header also
    // covers the footer's objects.
    PFAreaFormatInfo* area = info.findOrCreateAreaInfo(*header->getAreaPair(), status);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(status, 0u);
    // Charts and maps share one list, with the header's objects before the footer's. The refused
    // cross-tab and the plain object must appear in neither list.
    EXPECT_EQ(area->getAnalysisObjects(), (std::vector<RDReportObject*>{chart, map}));
    EXPECT_EQ(area->getCrossTabs(), std::vector<RDReportObject*>{crossTab});
    // Another area pair keeps none of them.
    RDSection* details = report.definition->getSection(4, 0, 0, true);
    ASSERT_NE(details, nullptr);
    // The same report info serves a second pair, which shows that the lists are kept per area pair
    // and not for the whole report.
    PFAreaFormatInfo* detailArea = info.findOrCreateAreaInfo(*details->getAreaPair(), status);
    ASSERT_NE(detailArea, nullptr);
    EXPECT_TRUE(detailArea->getAnalysisObjects().empty());
    EXPECT_TRUE(detailArea->getCrossTabs().empty());
}

} // namespace

namespace {

// A subreport document of `main` whose one formula in use keeps a use of
// each of `variables`.
RDReportDocument* subreportUsing(RDReportDocument& main, const std::vector<FLFormulaVariable*>& variables)
{
    // OnNewDocument() comes first because the new document's report definition and field manager
    // are used right after it.
    auto* child = new RDReportDocument(&main, 0);
    EXPECT_TRUE(child->OnNewDocument());
    auto* fields = static_cast<RDFieldManager*>(child->getReportDefinition()->getFieldManager());
    RDFormulaFieldDefinition* formula = nullptr;
    // The new formula is handed back through the reference argument, which is null until the call
    // succeeds; the lines below use it without a further check.
    EXPECT_EQ(fields->createFormulaField(u"Exchange", formula, RDFormulaFieldDefinition::ReportFormula), 0u);
    formula->addUse();
    FLVariableUses uses;
    // The variables are passed on exactly as listed, repeats included, so a caller can test how
    // the section info treats a variable that is used twice.
    EXPECT_EQ(MakeVariableUses(variables, uses), 0u);
    formula->setReferencedVariables(FormulaVariableUses(uses.begin(), uses.end()));
    return child;
}

std::vector<std::string> variableNames(const FLFormulaVariableSet* set)
{
    std::vector<std::string> names;
    // The set is tested in the loop condition, so a null set gives an empty list of names instead
    // of a crash.
    for (int32_t i = 0; set && i < set->getSize(); ++i)
        names.push_back(set->variableAt(i)->getName().ToUtf8());
    return names;
}

} // namespace

TEST(ReportFormatInfoTest, ASubreportListsTheSharedVariablesItsFormulasExchange)
{
    TestModule module;
    FLFormulaVariableManager manager;
    // Two variables are shared and one is global. Scope is what must decide whether a variable is
    // listed, so `count` has the same number type as `total` and differs from it in scope.
    FLFormulaVariable* total = manager.createVariable(u"total", FLType::Number, FLVariableScope::Shared, nullptr);
    FLFormulaVariable* region = manager.createVariable(u"region", FLType::String, FLVariableScope::Shared, nullptr);
    FLFormulaVariable* count = manager.createVariable(u"count", FLType::Number, FLVariableScope::Global, nullptr);
    ASSERT_TRUE(total && region && count);
    reporttest::TestReport report;
    ASSERT_EQ(report.definition->createDefaultAreaPairs(), 0u);
    RDSection* header = report.definition->getSection(2, 0, 0, true);
    RDSection* footer = report.definition->getSection(2, 0, 0, false);
    ASSERT_TRUE(header && footer);
    // The header's subreport shares two variables (one of them used twice)
    // besides a global one; the footer's uses only the global one.
    RDReportDocument* sharing = subreportUsing(*report.document, {total, count, region, total});
    RDReportDocument* quiet = subreportUsing(*report.document, {count});
    // A subreport object refers to its document by number. The assertion below checks that this
    // number leads back to the child's definition before any info relies on it.
    auto* shares = new RDSubreportObject(header, sharing->getNumber());
    auto* plain = new RDReportObject(header);
    auto* keepsToItself = new RDSubreportObject(footer, quiet->getNumber());
    header->addObject(shares);
    header->addObject(plain);
    footer->addObject(keepsToItself);
    ASSERT_EQ(shares->getSubreportDefinition(), sharing->getReportDefinition());

    PFReportFormatInfo info;
    uint32_t status = 1;
    PFSectionInfo* headerInfo = info.findOrCreateSectionInfo(*header, status);
    ASSERT_NE(headerInfo, nullptr);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(headerInfo->hasSubreportSharedVariables, 1);
    EXPECT_EQ(variableNames(headerInfo->getSubreportVariables(shares)), (std::vector<std::string>{"total", "region"}));
    // An object that is no subreport has no variable set, and it is also absent from the list of
    // subreport objects checked next.
    EXPECT_EQ(headerInfo->getSubreportVariables(plain), nullptr);
    EXPECT_EQ(headerInfo->getSubreportObjects(), std::vector<RDReportObject*>{shares});

    PFSectionInfo* footerInfo = info.findOrCreateSectionInfo(*footer, status);
    ASSERT_NE(footerInfo, nullptr);
    EXPECT_EQ(footerInfo->hasSubreportSharedVariables, 0);
    // A subreport without shared variables yields null and not an empty set, so callers must test
    // the pointer. It still counts as a subreport object of its section.
    EXPECT_EQ(footerInfo->getSubreportVariables(keepsToItself), nullptr);
    EXPECT_EQ(footerInfo->getSubreportObjects(), std::vector<RDReportObject*>{keepsToItself});
    // The sets name the variables, not copies of them.
    EXPECT_EQ(headerInfo->getSubreportVariables(shares)->variableAt(0), total);
}

namespace {

// A field object showing `field`.
class ShowingObject : public RDReportObject {
public:
    // The object keeps only the pointer to the field and does not delete it, so the field has to
    // outlive the object.
    ShowingObject(RDSection* section, RDFieldDefinitionInterface* shown) : RDReportObject(section), m_field(shown) {}
    bool isFieldObject() const override { return true; }
    RDFieldDefinitionInterface* getFieldDefinition() const override { return m_field; }

private:
    RDFieldDefinitionInterface* m_field;
};

} // namespace

TEST(ReportFormatInfoTest, AGroupAreaHiddenForGoodIsNeverShownUntilTheInfosAreBuiltAgain)
{
    enum class Hide { Nothing, HeaderArea, FooterSection, HeaderOutOfDrillDown };
    // `neverShown` is the answer expected for the group's area pair and `allShown` the one for the
    // whole report. They are separate columns because the last case sets both to true.
    const struct {
        const char* name;
        Hide hide;
        bool neverShown;
        bool allShown;
    } cases[] = {
        {"bothShow", Hide::Nothing, false, true},
        {"theHeaderAreaIsOff", Hide::HeaderArea, true, false},
        {"theFootersOnlySectionIsOff", Hide::FooterSection, true, false},
        // A group drill-down does not show does not count.
        {"offAndNotShownInDrillDown", Hide::HeaderOutOfDrillDown, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reporttest::TestReport report;
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), 0u);
        // The group is built on a database field in use and inserted into the definition before
        // its areas are hidden, so allGroupAreasShown() has a real group to find.
        RDDatabaseFieldDefinition* country = report.addDatabaseField(u"Orders", u"Country", RDFieldDefinition::StringType);
        country->addUse();
        auto* group = new RDGroupAreaPair(0, report.definition);
        group->setGroupOptions(RDGroupOptions(country, 0, 0));
        ASSERT_TRUE(report.definition->insertGroupAreaPair(group));
        RDArea* header = group->getHeaderArea();
        RDArea* footer = group->getFooterArea();
        ASSERT_TRUE(header && footer && footer->getSectionCount() > 0);
        if (c.hide == Hide::HeaderArea || c.hide == Hide::HeaderOutOfDrillDown)
            header->getAreaOptions().setVisible(0);
        if (c.hide == Hide::HeaderOutOfDrillDown)
            header->getAreaOptions().setShowArea(0);
        // The header stays visible in this case and all sections of the footer are switched off.
        // One side that cannot show is enough to make the pair count as never shown.
        if (c.hide == Hide::FooterSection) {
            for (int32_t i = 0; i < footer->getSectionCount(); ++i)
                footer->getSection(i)->getDesignOptions().setVisible(0);
        }
        PFReportFormatInfo info;
        uint32_t status = 1;
        // Asking for the answers here fixes them: the options changed further down must not alter
        // what this info has already worked out.
        PFAreaFormatInfo* area = info.findOrCreateAreaInfo(*group, status);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->isNeverShown(), c.neverShown);
        EXPECT_EQ(info.allGroupAreasShown(*report.definition), c.allShown);
        // Worked out once: a change shows only after the infos are reset.
        header->getAreaOptions().setVisible(c.neverShown ? 1 : 0);
        // The changes turn each case into its opposite. In `bothShow` the header is now off, and
        // in the other cases everything that was hidden is visible again. The header is also put
        // back into drill-down, so that a hidden header counts this time.
        header->getAreaOptions().setShowArea(1);
        for (int32_t i = 0; i < footer->getSectionCount(); ++i)
            footer->getSection(i)->getDesignOptions().setVisible(1);
        EXPECT_EQ(area->isNeverShown(), c.neverShown);
        // The area pointer obtained before the reset is not used after it; the next lookup assigns
        // a new one. The report-wide question is asked first, so it must work while no area info
        // has been built yet.
        info.reset();
        // After the swap the report shows all group areas exactly in those cases where the pair
        // was never shown before, so the old expectation serves as the new one.
        EXPECT_EQ(info.allGroupAreasShown(*report.definition), c.neverShown);
        ASSERT_NE(area = info.findOrCreateAreaInfo(*group, status), nullptr);
        EXPECT_EQ(area->isNeverShown(), !c.neverShown);
    }
}

TEST(ReportFormatInfoTest, AnAreaMarksAFormulaOfSummariesThatItShows)
{
    // The three flags are what the formula claims to use. Only `summaries` decides the mark: print
    // time beside it does not prevent the mark, and print time or record data alone does not set
    // it.
    const struct {
        const char* name;
        uint16_t records;
        uint16_t summaries;
        uint16_t printTime;
        bool inFooter;
        bool marked;
    } cases[] = {
        {"summariesInTheHeader", 0, 1, 0, false, true},
        {"summariesInTheFooter", 0, 1, 1, true, true},
        {"recordsOnly", 1, 0, 0, false, false},
        {"printTimeOnly", 0, 0, 1, true, false},
        {"noFlags", 0, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reporttest::TestReport report;
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), 0u);
        RDFormulaFieldDefinition* formula = report.addFormula(u"Share");
        formula->setUsesRecordData(c.records);
        formula->setUsesSummaries(c.summaries);
        formula->setUsesPrintTimeData(c.printTime);
        // The last argument asks for the header section, hence the negation of `inFooter`.
        RDSection* section = report.definition->getSection(2, 0, 0, !c.inFooter);
        ASSERT_NE(section, nullptr);
        // The formula reaches the area through a field object that shows it. The detail area has
        // no such object and must stay unmarked although the same report info serves both.
        section->addObject(new ShowingObject(section, formula));
        PFReportFormatInfo info;
        uint32_t status = 1;
        PFAreaFormatInfo* area = info.findOrCreateAreaInfo(*section->getAreaPair(), status);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->hasFormulaSummaryFields != 0, c.marked);
        // The detail area shows no such field.
        RDSection* details = report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(details, nullptr);
        PFAreaFormatInfo* detailArea = info.findOrCreateAreaInfo(*details->getAreaPair(), status);
        ASSERT_NE(detailArea, nullptr);
        EXPECT_EQ(detailArea->hasFormulaSummaryFields, 0);
    }
}
