/*
 * Checks how section and area options become export records and how a section's objects are
 * divided into lines. Options are set on an RDSectionOptions, turned into a record by a create
 * call, then read back by field or through the text decoder. The line tests pass plain object
 * lists and need no report. ExportRecordContext carries the depth limit and, for the area codes,
 * also remembers the areas already asked for, so there the order of calls is part of the input.
 */
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportRecordContext.h"
#include "export/records/ExportSectionRecords.h"
#include "fields/formulas/ConditionFormulas.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include "tests/export/records/FieldRecordDump.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"

#include <gtest/gtest.h>

using recordtest::FieldRecordDump;

namespace {

using Kind = SectionLineObject::Kind;

class SectionRecordsTest : public fieldobjecttest::FieldObjectTest {
protected:
    // Callers pass the same id again to setConditionFormula. A failed creation is reported without
    // ending the test, and the result is then null unless the call set it.
    RDFieldDefinitionInterface* formula(const char16_t* text, int32_t id)
    {
        RDFormulaFieldDefinition* made = nullptr;
        EXPECT_EQ(CreateConditionFormulaField(m_report.fields, CString(text), 22, id, nullptr, made), Status::Ok);
        return made;
    }
    // Absent text reads as "-", so one comparison in the tables can tell a missing formula from an
    // empty one.
    static std::u16string textAt(const ExportRecord& record, uint32_t offset)
    {
        const std::u16string* text = record.getText(offset);
        return text ? *text : u"-";
    }
};

} // namespace

// With depth 3, the report area, page section and group 1 area are hidden and lose the visible
// formula. The areas of groups 2 and 3, and the detail area when its level is 3, get showArea 1
// and lose that formula. The group 4 area and the group and detail sections keep their own
// options. The formula of the option that is not forced stays in each case.
TEST_F(SectionRecordsTest, ADrillDownHidesWhatLiesAboveItsDepthAndShowsTheAreasWithin)
{
    constexpr uint32_t Report = RDSectionOptionsInstance::ReportKind;
    constexpr uint32_t Page = RDSectionOptionsInstance::PageKind;
    constexpr uint32_t Group = RDSectionOptionsInstance::GroupKind;
    constexpr uint32_t Detail = RDSectionOptionsInstance::DetailKind;
    struct Case {
        const char* what;
        ExportSectionPlace place;
        uint16_t depth;
        uint32_t visible, showArea;
        const char16_t* visibleFormula;
        const char16_t* showAreaFormula;
    };
    const Case cases[] = {
        {"report area", {Report, 0, true, 4}, 3, 0, 0, u"-", u"hide"},
        {"page section", {Page, 0, false, 4}, 3, 0, 0, u"-", u"hide"},
        {"group 1 area", {Group, 1, true, 4}, 3, 0, 0, u"-", u"hide"},
        {"group 2 area", {Group, 2, true, 4}, 3, 1, 1, u"shown", u"-"},
        {"group 3 area", {Group, 3, true, 4}, 3, 1, 1, u"shown", u"-"},
        {"group 4 area", {Group, 4, true, 4}, 3, 1, 0, u"shown", u"hide"},
        {"group 2 section keeps its options", {Group, 2, false, 4}, 3, 1, 0, u"shown", u"hide"},
        {"detail area below the detail level", {Detail, 0, true, 4}, 3, 1, 0, u"shown", u"hide"},
        {"detail area at the detail level", {Detail, 0, true, 3}, 3, 1, 1, u"shown", u"-"},
        {"detail section", {Detail, 0, false, 3}, 3, 1, 0, u"shown", u"hide"},
        {"no drill-down", {Report, 0, true, 4}, 0, 1, 0, u"shown", u"hide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDSectionOptions options(c.place.areaPairKind, 1, c.place.areaRecord ? 0 : 1);
        // These start values are the opposite of what a drill-down forces, so a forced value can't
        // be mistaken for the option's own: visible 1 becomes 0 for group 1, showArea 0 becomes 1
        // for group 2.
        options.setVisible(1);
        options.setShowArea(0);
        options.setConditionFormula(formula(u"shown", RDSectionOptions::PrintedFormula), RDSectionOptions::PrintedFormula);
        options.setConditionFormula(
            formula(u"hide", RDSectionOptions::DrillDownVisibleFormula), RDSectionOptions::DrillDownVisibleFormula);
        ExportRecordContext context;
        // Depth 0 turns the drill-down off: the report area then keeps visible 1 and both
        // formulas.
        context.groupDepthLimit = c.depth;
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateSectionOptionsRecord(record, &options, c.place, context), Status::Ok);
        EXPECT_EQ(record->get(XR_ExportSectionOptionsRecord_visible, 4), c.visible);
        EXPECT_EQ(record->get(XR_ExportSectionOptionsRecord_showArea, 4), c.showArea);
        EXPECT_EQ(textAt(*record, XR_ExportSectionOptionsRecord_visibleFormula), c.visibleFormula);
        EXPECT_EQ(textAt(*record, XR_ExportSectionOptionsRecord_showAreaFormula), c.showAreaFormula);
    }
    std::unique_ptr<ExportRecord> none;
    EXPECT_EQ(CreateSectionOptionsRecord(none, nullptr, {}, ExportRecordContext()),
        static_cast<uint32_t>(XR_BAD_ARGUMENT));
}

TEST_F(SectionRecordsTest, TheDecoderReadsASectionOptionsRecord)
{
    RDSectionOptions options(RDSectionOptionsInstance::GroupKind, 1, 1);
    options.setVisible(1);
    options.setNewPageBefore(1);
    options.setKeepTogether(1);
    options.setPrintAtBottomOfPage(1);
    options.setUnderlaySection(1);
    options.setBackColour(0x00C0FFEE);
    options.setConditionFormula(
        formula(u"PageNumber > 1", RDSectionOptions::NewPageAfterFormula), RDSectionOptions::NewPageAfterFormula);
    options.setConditionFormula(formula(u"crYellow", RDSectionOptions::BackColourFormula),
        RDSectionOptions::BackColourFormula);
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateSectionOptionsRecord(record, &options, {}, ExportRecordContext()), Status::Ok);
    // Refilled from computed options: values only.
    RDSectionOptionsInstance computed(options);
    // Set on the computed copy alone, so the second decoded record must read suppressIfBlank=1
    // while the first keeps 0.
    computed.setSuppressBlankSection(1);
    std::unique_ptr<ExportRecord> refilled;
    ASSERT_EQ(CreateSectionOptionsRecord(refilled, &options, {}, ExportRecordContext()), Status::Ok);
    FillSectionOptionsRecord(*refilled, computed, {}, 0);
    FieldRecordDump dump;
    dump.add(FieldRecordDump::SectionOptions, *record);
    dump.add(FieldRecordDump::SectionOptions, *refilled);
    bool failed = false;
    // Expected for both records: the refilled one must still carry the two texts it got at
    // creation, so a refill that cleared them would fail.
    const std::string formulas = "visibleF=- newPageBeforeF=- newPageAfterF='PageNumber > 1' keepTogetherF=- "
                                 "suppressIfBlankF=- resetPageNumberF=- printAtBottomF=- showAreaF=- underlayF=- "
                                 "backColourF='crYellow'\n";
    // The test does not set newPageAfter, so the expected value is read from the options instead
    // of being fixed here.
    EXPECT_EQ(dump.decode(failed),
        "sectionoptions zero=0 visible=1 newPageBefore=1 newPageAfter=" + std::to_string(options.newPageAfter)
            + " keepTogether=1 suppressIfBlank=0 resetPageNumber=0 printAtBottom=1 showArea=1 underlay=1 "
              "backColour=12648430 "
            + formulas + "sectionoptions zero=0 visible=1 newPageBefore=1 newPageAfter="
            + std::to_string(options.newPageAfter)
            + " keepTogether=1 suppressIfBlank=1 resetPageNumber=0 printAtBottom=1 showArea=1 underlay=1 "
              "backColour=12648430 "
            + formulas);
    EXPECT_FALSE(failed);
}

// The line height is the smallest non-zero height among fields and texts, or 240 with no objects
// or just a picture. The count is the section height divided by it, rounded down, plus one for a
// picture: 1000 / 240 gives 4, and the chart makes 5. Picture heights and zero heights don't lower
// it, so 900 with 300, a picture and a 0 gives 3 + 1.
TEST(ExportSectionLinesTest, ASectionIsDividedIntoLinesByItsObjects)
{
    struct Case {
        const char* what;
        int32_t height;
        std::vector<SectionLineObject> objects;
        SectionLines expected;
    };
    // 100 / 240 would give 0 lines, but a section without objects has at least one. A section with
    // just an Other object gets neither the 240 nor that minimum: 500 / 99999 leaves 0 lines.
    const Case cases[] = {
        {"600 twips without objects", 600, {}, {240, 2, 0}},
        {"100 twips without objects", 100, {}, {240, 1, 0}},
        {"1000 twips with a chart only", 1000, {{Kind::Picture, 0, 0, 800}}, {240, 5, 1}},
        {"900 twips with heights 300 and 200", 900,
            {{Kind::FieldOrText, 0, 0, 300}, {Kind::FieldOrText, 2000, 300, 200}}, {200, 4, 0}},
        {"a picture adds a line", 900,
            {{Kind::FieldOrText, 0, 0, 300}, {Kind::Picture, 0, 0, 100}, {Kind::FieldOrText, 0, 0, 0}},
            {300, 4, 1}},
        {"only a line object", 500, {{Kind::Other, 0, 0, 20}}, {99999, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SectionLines lines = DivideSectionIntoLines(c.height, c.objects);
        EXPECT_EQ(lines.lineHeight, c.expected.lineHeight);
        EXPECT_EQ(lines.lineCount, c.expected.lineCount);
        EXPECT_EQ(lines.pictureCount, c.expected.pictureCount);
    }
}

// Objects are taken in list order: one that overlaps no earlier leader leads with its own top, and
// any other takes a leader's top. Just the vertical extent counts. Since an object at 500 to 600
// comes first and leads, a later one at 0 to 600 gets 500, not 0.
TEST(ExportSectionLinesTest, ObjectsTakeTheLineOfTheirFirstOverlappingLeader)
{
    struct Case {
        const char* what;
        std::vector<SectionLineObject> objects;
        int32_t offset;
        std::vector<int32_t> expected;
    };
    // Leaders are tried by their tops, not in the order they were found: the object at 50 to 450
    // overlaps the leaders at 400 and 0 and gets 0. An extent excludes its end, so 0 to 240 and
    // 240 to 480 don't overlap.
    const Case cases[] = {
        {"overlapping objects share the first one's top",
            {{Kind::FieldOrText, 0, 0, 300}, {Kind::FieldOrText, 500, 100, 200}}, 0, {0, 0}},
        {"touching objects do not overlap",
            {{Kind::FieldOrText, 0, 0, 240}, {Kind::FieldOrText, 500, 240, 240}}, 0, {0, 240}},
        {"the offset moves every top",
            {{Kind::FieldOrText, 0, 0, 240}, {Kind::FieldOrText, 500, 240, 240}}, 1000, {1000, 1240}},
        {"a later tall object is no leader and takes the earlier's top",
            {{Kind::FieldOrText, 0, 500, 100}, {Kind::FieldOrText, 0, 0, 600}}, 0, {500, 500}},
        {"leaders in order of their tops",
            {{Kind::FieldOrText, 0, 400, 100}, {Kind::FieldOrText, 0, 0, 100}, {Kind::FieldOrText, 0, 50, 400}},
            0, {400, 0, 0}},
        {"pictures, others and zero heights keep -1",
            {{Kind::Picture, 0, 0, 300}, {Kind::Other, 0, 0, 300}, {Kind::FieldOrText, 0, 100, 0}}, 0,
            {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AssignLinePositions(c.objects, c.offset), c.expected);
    }
}

// Group headers and footers are counted separately, and a limit of n leaves out the objects of the
// first n - 1 of each: limit 2 skips one header and one footer, limit 3 two headers, limit 1 none.
// Report and page areas carry objects at limit 0 but not at limit 2.
TEST(ExportOlderAreasTest, AreasGetTheirKindCodesAndObjectsByTheDepthLimit)
{
    constexpr uint32_t Report = RDSectionOptionsInstance::ReportKind;
    constexpr uint32_t Page = RDSectionOptionsInstance::PageKind;
    constexpr uint32_t Group = RDSectionOptionsInstance::GroupKind;
    constexpr uint32_t Detail = RDSectionOptionsInstance::DetailKind;
    struct Step {
        uint32_t kind;
        bool header;
        uint16_t code;
        bool built;
    };
    struct Case {
        const char* what;
        uint16_t limit;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the report footer is 5 once, then 7", 0,
            {{Report, true, 0, true}, {Report, false, 5, true}, {Report, false, 7, true}, {Page, true, 1, true},
                {Page, false, 6, true}}},
        {"depth 2: the first group header and footer carry no objects", 2,
            {{Group, true, 2, false}, {Group, true, 2, true}, {Group, false, 4, false}, {Group, false, 4, true},
                {Detail, true, 3, true}, {Report, true, 0, false}, {Page, false, 6, false}}},
        {"depth 1: every group area carries its objects", 1,
            {{Group, true, 2, true}, {Group, true, 2, true}, {Group, false, 4, true}}},
        {"depth 3: the first two", 3, {{Group, true, 2, false}, {Group, true, 2, false}, {Group, true, 2, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One context serves the steps of a case: the second report footer gets 7 because this
        // context has already given out 5. A new context for each step would give 5 again, and one
        // for the whole table would carry counts from case to case.
        ExportRecordContext context;
        context.groupDepthLimit = c.limit;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const OlderAreaKind kind = OlderAreaKindOf(c.steps[i].kind, c.steps[i].header, context);
            EXPECT_EQ(kind.code, c.steps[i].code);
            EXPECT_EQ(kind.objectsBuilt, c.steps[i].built);
        }
    }
}

TEST_F(SectionRecordsTest, ASectionsObjectsAreSeenByKind)
{
    RDFieldObject* number = place(m_report.addDatabaseField(u"orders", u"lineA", 6));
    number->setTopLeft(POINT{300, 120});
    RDFieldObject* blob = place(m_report.addDatabaseField(u"orders", u"lineB", 14));
    blob->setTopLeft(POINT{2000, 0});
    const std::vector<SectionLineObject> objects = SectionLineObjectsOf(*m_detail);
    ASSERT_EQ(objects.size(), static_cast<size_t>(m_detail->getObjectCount()));
    // Fatal, because size() - 2 is unsigned and would wrap round for a shorter list.
    ASSERT_GE(objects.size(), 2u);
    // The section may hold objects from the fixture, so the two placed here are read from the end
    // of the list.
    const SectionLineObject& first = objects[objects.size() - 2];
    const SectionLineObject& second = objects.back();
    EXPECT_EQ(first.kind, Kind::FieldOrText);
    EXPECT_EQ(first.left, 300);
    EXPECT_EQ(first.top, 120);
    EXPECT_EQ(first.height, 240);
    EXPECT_EQ(second.kind, Kind::Picture) << "a BLOB field is a picture";
}

TEST_F(SectionRecordsTest, AUnionRecordJoinsTheSectionsAndTheirArea)
{
    RDSectionOptions& own = m_detail->getDesignOptions();
    RDSectionOptions& area = m_detail->getArea()->getAreaOptions();
    own.setVisible(0);
    own.setKeepTogether(1);
    // The section says 0 and the area 1, so the newPageAfter of 1 expected below can come from the
    // area alone.
    own.setNewPageAfter(0);
    own.setUnderlaySection(1);
    own.setBackColour(0x123456);
    own.setConditionFormula(formula(u"keep", RDSectionOptions::KeepTogetherFormula), RDSectionOptions::KeepTogetherFormula);
    area.setNewPageAfter(1);
    area.setShowArea(1);
    area.setConditionFormula(formula(u"area only", RDSectionOptions::NewPageAfterFormula),
        RDSectionOptions::NewPageAfterFormula);
    // A section given beside the list makes the record visible even though its own option is 0;
    // without it the record takes that 0. The empty flag yields a record of zeros whatever the
    // list holds, as an empty list does.
    struct Case {
        const char* what;
        const RDSection* section;
        std::vector<const RDSection*> sections;
        bool empty;
        uint32_t visible, keepTogether, newPageAfter, underlay, colour;
        const char16_t* keepFormula;
    };
    const Case cases[] = {
        {"the flag leaves it empty", nullptr, {m_detail}, true, 0, 0, 0, 0, 0, u"-"},
        {"no sections leave it empty", nullptr, {}, false, 0, 0, 0, 0, 0, u"-"},
        {"a hidden section alone", nullptr, {m_detail}, false, 0, 1, 1, 1, 0x123456, u"keep"},
        {"a section given is visible", m_detail, {m_detail}, false, 1, 1, 1, 1, 0x123456, u"keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateUnionSectionOptionsRecord(record, c.section, c.sections, c.empty), Status::Ok);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->get(XR_ExportSectionOptionsRecord_visible, 4), c.visible);
        EXPECT_EQ(record->get(XR_ExportSectionOptionsRecord_keepTogether, 4), c.keepTogether);
        EXPECT_EQ(record->get(XR_ExportSectionOptionsRecord_newPageAfter, 4), c.newPageAfter)
            << "the area's own option counts";
        EXPECT_EQ(record->get(XR_ExportSectionOptionsRecord_showArea, 4), c.empty || c.sections.empty() ? 0u : 1u);
        EXPECT_EQ(record->get(XR_ExportSectionOptionsRecord_underlaySection, 4), c.underlay);
        EXPECT_EQ(record->get(XR_ExportSectionOptionsRecord_backColour, 4), c.colour);
        EXPECT_EQ(textAt(*record, XR_ExportSectionOptionsRecord_keepTogetherFormula), c.keepFormula);
        EXPECT_EQ(textAt(*record, XR_ExportSectionOptionsRecord_newPageAfterFormula), u"-")
            << "the area's formulas are not used";
    }
}
