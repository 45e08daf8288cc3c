// The options for one record, the applicability tests, the union of an
// area's and its section's options, the page and undo forms, and damaged
// options and XML tag records.
#include "report/sections/RDSectionOptions.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/base/HResult.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/objects/RDXmlTag.h"
#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>
#include <vector>

using namespace reporttest;

namespace {

// A condition formula of the report whose value type suits the option of
// `id` (0 the CSS class's, -1 the numeric option's), attached to `options`;
// the options hold its only use.
RDFormulaFieldDefinition* attachNew(TestReport& report, RDSectionOptions& options, int32_t id, const char16_t* text)
{
    // The value kind follows from the id: 0 gives 23, -1 and the back colour give 24, and the
    // remaining options, which are yes or no, give 22. A wrong kind would not suit the option the
    // formula is attached to.
    const bool number = id == -1 || id == RDSectionOptions::BackColourFormula;
    const uint32_t valueKind = id == 0 ? 23 : number ? 24 : 22;
    RDFormulaFieldDefinition* formula = nullptr;
    // The ids 0 and -1 have a meaning only inside this helper, so both are passed on as 0.
    EXPECT_EQ(CreateConditionFormulaField(report.fields, CString(text), valueKind, id > 0 ? id : 0, nullptr, formula),
        Status::Ok);
    // The CSS class and the numeric option are reached by their slots in the formula table, 11 and
    // 10. The others are attached by their id.
    if (id == 0)
        options.setFormulaAt(11, formula);
    else if (id == -1)
        options.setFormulaAt(10, formula);
    else
        options.setConditionFormula(formula, id);
    // Gives up the use that came with the creation. This has to follow the attaching, when the
    // options already hold a use of their own; done earlier it could release the last one. The
    // returned pointer is therefore good only while the options keep the formula.
    formula->releaseUse();
    return formula;
}

// A row holds the formula, the value it yields, the status computeEffective has to return and the
// values expected in the effective options. With a status other than 0 the fields after it are not
// read, so those rows fill them with zeros.
struct EffectiveCase {
    const char* what;
    int32_t formulaId; // 0: the CSS class formula, -1: the numeric option's
    FormulaValue value;
    uint32_t status;
    int16_t visible;
    int16_t showArea;
    int16_t keepTogether;
    uint32_t backColour;
    int32_t numeric;
    const char16_t* css;
    uint32_t changedMask;
};

class EffectiveOptionsTest : public ReportTest {
protected:
    // A detail section's options with a design CSS class and colour.
    RDSectionOptions designOptions()
    {
        // The arguments are the area pair kind, the header flag and the section flag.
        RDSectionOptions options(RDSectionOptions::DetailKind, 1, 1);
        options.cssClass = u"plain";
        options.backColour = 0x00102030;
        return options;
    }

    // No test hands this object to the options: it serves the evaluation merely by existing beside
    // them. The test on the plain ReportTest fixture further down has none, and there the same
    // call ends with NotImplemented.
    FormulaServicesDouble m_services;
    TestDataContext m_context;
};

TEST_F(EffectiveOptionsTest, EachFormulaSetsItsOptionAndItsChangedBit)
{
    // Numbers come in hundredths: 25500 gives colour 255 and -300 gives the numeric option -3. So
    // 250 would be colour 2.5 and -100 colour -1, and both end with 28931, as does a text for a
    // yes or no option. Suppress and hide are the negated options, so true turns visible or
    // showArea to 0. The changed bit marks a result that differs from the design: suppress false
    // leaves visible at 1 and the mask at 0.
    const EffectiveCase cases[] = {
        {"suppress true", RDSectionOptions::PrintedFormula, FormulaValue::ofBoolean(true), 0, 0, 1, 1, 0x00102030, 0,
            u"plain", RDSectionOptionsInstance::VisibleChanged},
        {"suppress false", RDSectionOptions::PrintedFormula, FormulaValue::ofBoolean(false), 0, 1, 1, 1, 0x00102030,
            0, u"plain", 0},
        {"hide has no bit", RDSectionOptions::DrillDownVisibleFormula, FormulaValue::ofBoolean(true), 0, 1, 0, 1,
            0x00102030, 0, u"plain", 0},
        {"keep together off", RDSectionOptions::KeepTogetherFormula, FormulaValue::ofBoolean(false), 0, 1, 1, 0,
            0x00102030, 0, u"plain", RDSectionOptionsInstance::KeepTogetherChanged},
        {"colour 255", RDSectionOptions::BackColourFormula, FormulaValue::ofNumber(25500), 0, 1, 1, 1, 255, 0,
            u"plain", RDSectionOptionsInstance::BackColourChanged},
        {"numeric -3", -1, FormulaValue::ofNumber(-300), 0, 1, 1, 1, 0x00102030, -3, u"plain",
            RDSectionOptionsInstance::NumericOptionChanged},
        {"css class", 0, FormulaValue::ofText(u"loud"), 0, 1, 1, 1, 0x00102030, 0, u"loud",
            RDSectionOptionsInstance::CssClassChanged},
        {"no value keeps the default", RDSectionOptions::PrintedFormula, FormulaValue(), 0, 1, 1, 1, 0x00102030, 0,
            u"plain", 0},
        {"fractional colour", RDSectionOptions::BackColourFormula, FormulaValue::ofNumber(250), 28931, 0, 0, 0, 0, 0,
            u"", 0},
        {"negative colour", RDSectionOptions::BackColourFormula, FormulaValue::ofNumber(-100), 28931, 0, 0, 0, 0, 0,
            u"", 0},
        {"text for a flag", RDSectionOptions::UnderlayFormula, FormulaValue::ofText(u"yes"), 28931, 0, 0, 0, 0, 0,
            u"", 0},
    };
    for (const EffectiveCase& entry : cases) {
        SCOPED_TRACE(entry.what);
        // A new report for each row keeps the formulas of earlier rows out. It is declared before
        // the options, so it is destroyed after them and after their hold on the formula has
        // ended.
        TestReport report;
        // The value is scripted for the formula's text and not for a certain formula object, so
        // the formula attached below with the same text yields it.
        m_services.evaluatesTo(u"scripted", entry.value);
        RDSectionOptions options = designOptions();
        attachNew(report, options, entry.formulaId, u"scripted");
        RDSectionOptionsInstance* effective = nullptr;
        ASSERT_EQ(options.computeEffective(&m_context, effective), entry.status);
        // The design options never change, whatever the formulas give.
        EXPECT_EQ(options.visible, 1);
        EXPECT_EQ(options.showArea, 1);
        EXPECT_EQ(options.backColour, 0x00102030u);
        EXPECT_EQ(options.changedMask, 0u);
        if (entry.status) {
            // A failure hands out no half-computed copy, so there is nothing to release and the
            // loop can simply go on.
            EXPECT_EQ(effective, nullptr);
            continue;
        }
        ASSERT_NE(effective, nullptr);
        // The values for one record must land in a separate object. Written into the design
        // options, they would carry over to the next record.
        ASSERT_NE(effective, &options);
        // The new copy carries no use for the caller yet. This one makes the release at the end of
        // the loop the last.
        effective->addUse();
        EXPECT_EQ(effective->visible, entry.visible);
        EXPECT_EQ(effective->showArea, entry.showArea);
        EXPECT_EQ(effective->keepTogether, entry.keepTogether);
        EXPECT_EQ(effective->backColour, entry.backColour);
        EXPECT_EQ(effective->numericOption, entry.numeric);
        EXPECT_EQ(effective->cssClass, CString(entry.css));
        EXPECT_EQ(effective->changedMask, entry.changedMask);
        EXPECT_EQ(m_services.lastContext, &m_context);
        // The last release deletes the copy (the sanitizer sees a leak).
        effective->releaseUse();
    }
}

TEST_F(EffectiveOptionsTest, TheDesignOptionsAnswerWithoutFormulasOrWithoutAContext)
{
    TestReport report;
    RDSectionOptions plain = designOptions();
    RDSectionOptionsInstance* effective = nullptr;
    ASSERT_EQ(plain.computeEffective(&m_context, effective), Status::Ok);
    // Without formulas no copy is made and the result is the design object itself. A caller must
    // therefore treat the result as read-only, since a change would alter the design.
    EXPECT_EQ(effective, &plain);

    RDSectionOptions withFormula = designOptions();
    attachNew(report, withFormula, RDSectionOptions::PrintedFormula, u"scripted");
    m_services.evaluatesTo(u"scripted", FormulaValue::ofBoolean(true));
    // A null context means that there is no record to evaluate for. The scripted value would
    // suppress the section, but the count of zero shows that the formula was not even tried.
    ASSERT_EQ(withFormula.computeEffective(nullptr, effective), Status::Ok);
    EXPECT_EQ(effective, &withFormula);
    EXPECT_EQ(m_services.evaluations, 0);
}

TEST_F(EffectiveOptionsTest, SuppressAndHideFormulasReadTheNegatedOptionsAsDefaults)
{
    TestReport report;
    RDSectionOptions options = designOptions();
    // Visible stays 1 while showArea becomes 0, so the two negated defaults differ: the suppress
    // formula is offered false and the hide formula true. With equal values a mix-up of the two
    // would go unnoticed.
    options.showArea = 0;
    attachNew(report, options, RDSectionOptions::PrintedFormula, u"suppress");
    attachNew(report, options, RDSectionOptions::DrillDownVisibleFormula, u"hide");
    attachNew(report, options, RDSectionOptions::BackColourFormula, u"colour");
    RDSectionOptionsInstance* effective = nullptr;
    ASSERT_EQ(options.computeEffective(&m_context, effective), Status::Ok);
    ASSERT_NE(effective, nullptr);
    effective->addUse();
    EXPECT_FALSE(m_services.defaultsSeen[u"suppress"].boolean);
    EXPECT_TRUE(m_services.defaultsSeen[u"hide"].boolean);
    // Defaults are handed to a formula in hundredths too: 0x00102030 is 1056816, so the formula
    // sees 105681600.
    EXPECT_EQ(m_services.defaultsSeen[u"colour"].number, 0x00102030 * 100.0);
    // Without values the defaults come back unchanged.
    EXPECT_EQ(effective->visible, 1);
    EXPECT_EQ(effective->showArea, 0);
    EXPECT_EQ(effective->changedMask, 0u);
    EXPECT_EQ(options.showArea, 0);
    effective->releaseUse();
}

TEST_F(EffectiveOptionsTest, AFailingEvaluationStopsAtOnceAndLeavesTheDesignAsItWas)
{
    TestReport report;
    RDSectionOptions options = designOptions();
    attachNew(report, options, RDSectionOptions::PrintedFormula, u"broken");
    attachNew(report, options, RDSectionOptions::KeepTogetherFormula, u"later");
    m_services.failsToEvaluate(u"broken", 28930);
    // Starts out non-null, so the null afterwards proves that a failure resets the pointer and
    // does not just leave it alone.
    RDSectionOptionsInstance* effective = &options;
    // The status of the failed evaluation is passed on unchanged.
    EXPECT_EQ(options.computeEffective(&m_context, effective), 28930u);
    EXPECT_EQ(effective, nullptr);
    // The suppress formula is evaluated before the one for keep together, so its failure keeps the
    // second from running at all.
    EXPECT_EQ(m_services.evaluations, 1);
    EXPECT_EQ(options.visible, 1);
}

// Runs on the plain fixture, without formula services. A formula that cannot be run is an error
// here: the options do not quietly fall back to the design values, as they do without a context.
TEST_F(ReportTest, WithoutTheFormulaLanguageAFormulaCannotBeRun)
{
    TestReport report;
    RDSectionOptions options(RDSectionOptions::DetailKind, 1, 1);
    options.setConditionFormula(report.addFormula(u"s", u"true"), RDSectionOptions::PrintedFormula);
    RDSectionOptionsInstance* effective = nullptr;
    TestDataContext context;
    EXPECT_EQ(options.computeEffective(&context, effective), Status::NotImplemented);
    EXPECT_EQ(effective, nullptr);
}

// The options of every area and section kind, the locks, and what the
// designer may offer for them: visible, show area, new page before, new
// page after, keep together, suppress blank, reset page number, print at
// bottom, underlay, colour, area extra, free form, relative positions,
// section extra, reserve minimum page footer.
struct ApplicabilityCase {
    const char* what;
    // As the row names below show, 1 is the page pair, 2 the report pair, 3 a group pair and 4 the
    // detail pair.
    uint32_t kind;
    int16_t header;
    int16_t section;
    int16_t readOnly;
    int16_t areaReadOnly;
    const char* answers;
};

// The calls stand in the order of the digits in the expected strings, 1 for allowed. A test
// inserted in the middle would shift the later digits in every row.
std::string applicabilityOf(const RDSectionOptionsInstance& options)
{
    const bool answers[] = {options.canSetVisible(), options.canSetShowArea(), options.canSetNewPageBefore(),
        options.canSetNewPageAfter(), options.canSetKeepTogether(), options.canSetSuppressBlankSection(),
        options.canSetResetPageNumberAfter(), options.canSetPrintAtBottomOfPage(), options.canSetUnderlaySection(),
        options.canSetBackColour(), options.canSetAreaExtraOption(), options.canSetFreeFormPlacement(),
        options.canSetRelativePositions(), options.canSetSectionExtraOption2(),
        options.canSetReserveMinimumPageFooter()};
    std::string text;
    for (bool answer : answers)
        text += answer ? '1' : '0';
    return text;
}

TEST_F(ReportTest, ApplicabilityTestsFollowTheAreaTheSectionFlagAndTheLocks)
{
    // In the first row the third digit, new page before, is 0 and the fourth, new page after, is
    // 1; the report footer area has them the other way round. The last digit is 1 for the page
    // footer area alone. The locks differ in strength: a section that is read-only itself still
    // allows visible, while a section of a read-only area allows nothing. A read-only group area
    // keeps visible and show area.
    const ApplicabilityCase cases[] = {
        {"report header area", 2, 1, 0, 0, 0, "110110110010000"},
        {"report header section", 2, 1, 1, 0, 0, "101111111101110"},
        {"report footer area", 2, 0, 0, 0, 0, "111010110010000"},
        {"page header area", 1, 1, 0, 0, 0, "100000100010000"},
        {"page footer area", 1, 0, 0, 0, 0, "100000100010001"},
        {"page footer section", 1, 0, 1, 0, 0, "100001101101110"},
        {"group footer area", 3, 0, 0, 0, 0, "111110110010000"},
        {"detail section", 4, 1, 1, 0, 0, "101111111101110"},
        {"read-only section", 4, 1, 1, 1, 0, "100000000000000"},
        {"section of a read-only area", 4, 1, 1, 0, 1, "000000000000000"},
        {"read-only group area", 3, 1, 0, 1, 0, "110000000000000"},
    };
    for (const ApplicabilityCase& entry : cases) {
        SCOPED_TRACE(entry.what);
        // The fourth constructor argument is the lock of the enclosing area. The lock of the
        // options themselves is set separately, so a row can test either one alone.
        RDSectionOptions options(entry.kind, entry.header, entry.section, entry.areaReadOnly);
        options.setReadOnly(entry.readOnly);
        EXPECT_EQ(applicabilityOf(options), entry.answers);
    }
}

TEST_F(ReportTest, UnionOptionsAnswerTheTestsWithTheFlagFixedPerTest)
{
    // The union is a copy of the area's options (section flag 0), yet the
    // section-level tests answer as for a section.
    RDSectionOptions area(1, 0, 0);
    RDSectionOptions section(1, 0, 1);
    RDAreaSectionUnionOptions unionOptions(area, section);
    EXPECT_TRUE(unionOptions.isUnionOptions());
    EXPECT_FALSE(area.isUnionOptions());
    // This is the page footer area's row above, 100000100010001, joined digit by digit with the
    // page footer section's, 100001101101110: a test passes for the union when it passes for
    // either side.
    EXPECT_EQ(applicabilityOf(unionOptions), "100001101111111");
    RDSectionOptions groupArea(3, 1, 0);
    RDSectionOptions groupSection(3, 1, 1);
    // For a group header everything is allowed except the last test, reserve minimum page footer,
    // which needs a page footer.
    EXPECT_EQ(applicabilityOf(RDAreaSectionUnionOptions(groupArea, groupSection)), "111111111111110");
}

// A condition formula of a format: never shared by name.
RDFormulaFieldDefinition* formatFormula(TestReport& report, const CString& text)
{
    RDFormulaFieldDefinition* formula = nullptr;
    EXPECT_EQ(report.fields->createFormulaField(u"condition", formula, RDFieldDefinitionInterface::FormatFormula),
        Status::Ok);
    // The formulas made here all carry the name condition, so the tests tell them apart by this
    // text or by their pointers.
    formula->setFormulaText(text, 0);
    return formula;
}

TEST_F(ReportTest, UnionTakesEachOptionFromItsSideAndSplitGivesEachSideItsOwn)
{
    TestReport report;
    RDSectionOptions area(3, 0, 0);
    area.newPageAfter = 1;
    area.printAtBottomOfPage = 1;
    area.numericOption = 4;
    area.cssClass = u"group";
    // The area is suppressed by value and, below, by formula, but the union takes visibility from
    // the section. There it is 1 and has no formula, so both.visible has to be 1 and its suppress
    // formula null.
    area.visible = 0;
    area.setConditionFormula(formatFormula(report, u"area after"), RDSectionOptions::NewPageAfterFormula);
    area.setConditionFormula(formatFormula(report, u"area suppress"), RDSectionOptions::PrintedFormula);
    RDSectionOptions section(3, 0, 1);
    section.keepTogether = 0;
    section.underlaySection = 1;
    section.backColour = 0x0000FF;
    section.freeFormPlacement = 0;
    section.relativePositions = 1;
    section.setConditionFormula(formatFormula(report, u"section colour"), RDSectionOptions::BackColourFormula);

    RDAreaSectionUnionOptions both(area, section);
    EXPECT_EQ(both.visible, 1);
    EXPECT_EQ(both.keepTogether, 0);
    EXPECT_EQ(both.underlaySection, 1);
    EXPECT_EQ(both.backColour, 0x0000FFu);
    EXPECT_EQ(both.freeFormPlacement, 0);
    EXPECT_EQ(both.relativePositions, 1);
    EXPECT_EQ(both.newPageAfter, 1);
    EXPECT_EQ(both.printAtBottomOfPage, 1);
    EXPECT_EQ(both.numericOption, 4);
    EXPECT_EQ(both.cssClass, CString(u"group"));
    EXPECT_EQ(both.getConditionFormula(RDSectionOptions::PrintedFormula), nullptr);
    ASSERT_NE(both.getConditionFormula(RDSectionOptions::BackColourFormula), nullptr);
    // Formulas are duplicated, never shared.
    EXPECT_NE(both.getConditionFormula(RDSectionOptions::BackColourFormula),
        section.getConditionFormula(RDSectionOptions::BackColourFormula));
    EXPECT_EQ(both.getConditionFormula(RDSectionOptions::BackColourFormula)->getFormulaText(),
        CString(u"section colour"));
    ASSERT_NE(both.getConditionFormula(RDSectionOptions::NewPageAfterFormula), nullptr);

    // Starts with 9 for the kind and both flags, values that neither side has, so the checks below
    // show that the split also sets what the target is, and not just its options.
    RDSectionOptions areaOut(9, 9, 9);
    RDSectionOptions sectionOut;
    splitUnionOptions(both, areaOut, sectionOut);
    EXPECT_EQ(areaOut.isSectionOptions, 0);
    EXPECT_EQ(areaOut.areaPairKind, 3u);
    // What belongs to the other side is reset and not copied. The union holds underlay 1 and
    // colour 0x0000FF, but the area gets 0 and NoColour; likewise the section gets the numeric
    // option 0 where the union holds 4.
    EXPECT_EQ(areaOut.underlaySection, 0);
    EXPECT_EQ(areaOut.backColour, RDSectionOptionsInstance::NoColour);
    EXPECT_EQ(areaOut.relativePositions, 0);
    EXPECT_EQ(areaOut.newPageAfter, 1);
    EXPECT_EQ(areaOut.cssClass, CString(u"group"));
    EXPECT_EQ(areaOut.getConditionFormula(RDSectionOptions::BackColourFormula), nullptr);
    EXPECT_NE(areaOut.getConditionFormula(RDSectionOptions::NewPageAfterFormula), nullptr);
    EXPECT_EQ(sectionOut.isSectionOptions, 1);
    EXPECT_EQ(sectionOut.newPageAfter, 0);
    EXPECT_EQ(sectionOut.printAtBottomOfPage, 0);
    EXPECT_EQ(sectionOut.numericOption, 0);
    EXPECT_TRUE(sectionOut.cssClass.IsEmpty());
    EXPECT_EQ(sectionOut.underlaySection, 1);
    EXPECT_EQ(sectionOut.backColour, 0x0000FFu);
    EXPECT_EQ(sectionOut.freeFormPlacement, 0);
    EXPECT_EQ(sectionOut.getConditionFormula(RDSectionOptions::NewPageAfterFormula), nullptr);
    EXPECT_NE(sectionOut.getConditionFormula(RDSectionOptions::BackColourFormula), nullptr);
}

// Keeps the fields in the order of the visits, repeats included, so a formula visited twice would
// fail the comparison.
class FormulaCollector : public RDFieldReferenceVisitor {
public:
    void visitField(RDFieldDefinitionInterface* field) override { seen.push_back(field); }
    std::vector<RDFieldDefinitionInterface*> seen;
};

TEST_F(ReportTest, EveryPresentFormulaIsVisitedInTheFormulaTablesOrder)
{
    TestReport report;
    RDSectionOptions options(4, 1, 1);
    RDFormulaFieldDefinition* css = formatFormula(report, u"'loud'");
    RDFormulaFieldDefinition* colour = formatFormula(report, u"crRed");
    RDFormulaFieldDefinition* suppress = formatFormula(report, u"true");
    // The formulas are attached in the reverse of the expected order, so a walk in the order of
    // attaching would give css, colour, suppress and fail.
    options.setFormulaAt(11, css);
    options.setConditionFormula(colour, RDSectionOptions::BackColourFormula);
    options.setConditionFormula(suppress, RDSectionOptions::PrintedFormula);
    FormulaCollector collector;
    options.visitConditionFormulas(collector, false, false, true);
    const std::vector<RDFieldDefinitionInterface*> expected = {suppress, colour, css};
    EXPECT_EQ(collector.seen, expected);
}

TEST_F(ReportTest, PageBreakAfterOptionsMoveWithTheirFormulas)
{
    TestReport report;
    RDFormulaFieldDefinition* after = report.addFormula(u"a", u"after");
    RDSectionOptions source(3, 0, 1);
    source.newPageAfter = 1;
    source.resetPageNumberAfter = 1;
    source.setConditionFormula(after, RDSectionOptions::NewPageAfterFormula);
    RDSectionOptions target(3, 0, 0);
    transferPageBreakAfterOptions(target, source);
    EXPECT_EQ(target.newPageAfter, 1);
    EXPECT_EQ(target.resetPageNumberAfter, 1);
    // The very same formula object arrives at the target, unlike in the union above, where
    // formulas are duplicated.
    EXPECT_EQ(target.getConditionFormula(RDSectionOptions::NewPageAfterFormula), after);
    // The options are moved, not copied: the source ends with zeros and no formula, so the target
    // alone still asks for the page break and the new page number.
    EXPECT_EQ(source.newPageAfter, 0);
    EXPECT_EQ(source.resetPageNumberAfter, 0);
    EXPECT_EQ(source.getConditionFormula(RDSectionOptions::NewPageAfterFormula), nullptr);
}

TEST_F(ReportTest, ConditionFormulaNamesGiveTheirIndexWithoutRegardToCase)
{
    // The name for the colour option is BackColor, while the identifiers in the code spell it
    // BackColour.
    const std::pair<const char16_t*, int32_t> cases[] = {{u"Suppress", 0}, {u"printatbottomofpage", 1},
        {u"NEWPAGEAFTER", 2}, {u"NewPageBefore", 3}, {u"KeepTogether", 4}, {u"suppressifblank", 5},
        {u"ResetPageNumberAfter", 6}, {u"UnderlaySection", 7}, {u"BackColor", 8}, {u"ShowArea", 9}};
    for (const auto& [name, expected] : cases) {
        // Starts at -1 because 0 is a real result, that of Suppress; a call that wrote nothing
        // would otherwise pass the first row.
        int32_t index = -1;
        EXPECT_EQ(SectionConditionFormulaKindFromName(name, index), S_OK);
        EXPECT_EQ(index, expected);
    }
    // CssClass is refused although the options do have a formula for the CSS class. The name with
    // a blank at its end shows that names are compared whole, without trimming.
    for (const char16_t* name : {u"CssClass", u"HideForDrillDown", u"", u"Suppress "}) {
        // None of the names above yields 77, so finding it again shows that a refused name leaves
        // the caller's index untouched.
        int32_t index = 77;
        EXPECT_EQ(SectionConditionFormulaKindFromName(name, index), E_INVALIDARG);
        EXPECT_EQ(index, 77);
    }
}

TEST_F(ReportTest, PageRecordHoldsTheCssClassIndexAndTheChangedMask)
{
    // The record names the CSS class by its place in this array, not by its text. The entry loud
    // is the second and gives index 1, and a class that is not in the array is written as 0xFFFF.
    CSStringArray strings;
    ASSERT_TRUE(strings.add(u"first"));
    ASSERT_TRUE(strings.add(u"loud"));
    struct Case {
        const char16_t* css;
        uint8_t index[2];
    };
    for (const Case& entry : {Case{u"loud", {0x00, 0x01}}, Case{u"absent", {0xFF, 0xFF}}}) {
        RDSectionOptionsInstance options;
        options.cssClass = entry.css;
        options.changedMask = 0x00000501;
        Bytes bytes = writeRecords(ArchiveKind::plain, nullptr,
            [&](CSRecordArchive& archive) { return options.writePageRecord(archive, strings); });
        auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
        uint16_t version = RDSectionOptionsInstance::PageRecordVersion;
        uint32_t length = 0;
        ASSERT_EQ(reader->findRecord(RDSectionOptionsInstance::PageRecordTag, version, 101, length), Status::Ok);
        EXPECT_EQ(version, 0x550);
        // Two bytes for the index and four for the mask.
        EXPECT_EQ(length, 6u);
        int16_t index = 0;
        uint32_t mask = 0;
        ASSERT_EQ(reader->readShort(index), Status::Ok);
        ASSERT_EQ(reader->readDword(mask), Status::Ok);
        // The table gives the high byte first: 0x00 and 0x01 make 1, while 0xFF and 0xFF make
        // 0xFFFF, which is -1 as a signed short. The cast is needed for that second case, as the
        // joined value is the int 65535.
        EXPECT_EQ(index, static_cast<int16_t>(entry.index[0] << 8 | entry.index[1]));
        EXPECT_EQ(mask, 0x501u);
    }
}

TEST_F(ReportTest, UndoSnapshotRestoresOptionsWithTheirFormulas)
{
    TestReport report;
    RDFormulaFieldDefinition* formula = report.addFormula(u"u", u"underlay");
    RDSectionOptions options(4, 1, 1);
    options.freeFormPlacement = 0;
    options.cssClass = u"kept";
    options.setConditionFormula(formula, RDSectionOptions::UnderlayFormula);
    CSMemFile file(4096);
    ASSERT_EQ(saveSectionOptions(options, file), Status::Ok);
    // Saving moves the file position forward. Without going back to the start, the restore would
    // begin reading behind the data.
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    // The restore returns a new object that the caller has to delete, hence the smart pointer.
    std::unique_ptr<RDSectionOptions> restored(restoreSectionOptions(file, report.fields));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->areaPairKind, 4u);
    EXPECT_EQ(restored->freeFormPlacement, 0);
    EXPECT_EQ(restored->cssClass, CString(u"kept"));
    // The restored options point to the same formula object as before, not to a duplicate. The
    // restore can reach it through the field manager it is given.
    EXPECT_EQ(restored->getConditionFormula(RDSectionOptions::UnderlayFormula), formula);

    // A cut snapshot gives nothing rather than half the options.
    CSMemFile cut(4096);
    // Takes the first five bytes of the good snapshot, so the restore meets a proper beginning and
    // then runs out of data.
    ASSERT_EQ(cut.write(file.data(), 5), Status::Ok);
    ASSERT_EQ(cut.seekToBegin(), Status::Ok);
    EXPECT_EQ(restoreSectionOptions(cut, report.fields), nullptr);
}

} // namespace

namespace {

// Options with formulas in record 255 and a defined XML tag with two
// attributes, cut at every byte and with every header byte forged: each
// read ends with a status and the error that names it, never a crash.
struct DamagedForm {
    const char* what;
    std::function<uint32_t(CSRecordArchive&)> write;
    std::function<uint32_t(CSRecordArchive&)> read;
};

TEST_F(ReportTest, DamagedOptionsAndTagRecordsEndWithAStatus)
{
    TestReport report;
    RDSectionOptions options(3, 1, 1);
    options.cssClass = u"css";
    options.setConditionFormula(report.addFormula(u"s", u"suppress"), RDSectionOptions::PrintedFormula);
    options.setConditionFormula(report.addFormula(u"c", u"colour"), RDSectionOptions::BackColourFormula);
    RDXmlTag tag;
    tag.setName(u"Band");
    tag.setDefined(true);
    for (const char16_t* name : {u"first", u"second"}) {
        // Created with new and not deleted here: the tag owns the attribute once it has been
        // added.
        auto* attribute = new RDXmlAttribute;
        attribute->name = name;
        attribute->value = u"value";
        ASSERT_TRUE(tag.addAttribute(attribute));
    }
    // The same two targets serve all the reads below, so each read also has to cope with what an
    // earlier, failed one left in them.
    RDSectionOptions readOptions;
    RDXmlTag readTag;
    // The functions capture by reference, so the options, the tag and the read targets have to
    // live as long as this table. The values row calls store and readRecord qualified with
    // RDSectionOptionsInstance, which bypasses virtual dispatch and examines the base class's
    // record by itself.
    const DamagedForm forms[] = {
        {"options", [&](CSRecordArchive& archive) { return options.store(archive); },
            [&](CSRecordArchive& archive) { return readOptions.readRecord(archive); }},
        {"values", [&](CSRecordArchive& archive) { return options.RDSectionOptionsInstance::store(archive); },
            [&](CSRecordArchive& archive) { return readOptions.RDSectionOptionsInstance::readRecord(archive); }},
        {"xml tag", [&](CSRecordArchive& archive) { return tag.store(archive); },
            [&](CSRecordArchive& archive) { return readTag.readRecord(archive); }},
    };
    for (const DamagedForm& form : forms) {
        SCOPED_TRACE(form.what);
        const Bytes whole = writeRecords(ArchiveKind::plain, &report, form.write);
        // The forging loop below overwrites each of the first eight bytes, so the data has to be
        // longer than that.
        ASSERT_GT(whole.size(), 8u);
        {
            // The undamaged bytes have to read well first. Otherwise the failures below would say
            // nothing about the damage.
            auto reader = readerOf(ArchiveKind::plain, &report, whole);
            ASSERT_EQ(form.read(*reader), Status::Ok);
        }
        // Runs from one byte up to one less than the whole, so at least the last byte is always
        // missing and every one of these reads has to fail.
        for (size_t cut = 1; cut < whole.size(); ++cut) {
            SCOPED_TRACE(cut);
            // The current error outlasts a single read. Cleared here, it cannot hold a matching
            // code left by the read before.
            ClearCurrentError();
            auto reader = readerOf(ArchiveKind::plain, &report, Bytes(whole.begin(), whole.begin() + cut));
            const uint32_t status = form.read(*reader);
            EXPECT_NE(status, Status::Ok);
            EXPECT_EQ(GetCurrentError().getCode(), status);
        }
        for (size_t at = 0; at < 8; ++at) {
            for (uint8_t forged : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
                SCOPED_TRACE(at);
                Bytes damaged = whole;
                damaged[at] = forged;
                ClearCurrentError();
                auto reader = readerOf(ArchiveKind::plain, &report, damaged);
                const uint32_t status = form.read(*reader);
                // Success is allowed here, unlike for the cut data: the forged value may equal the
                // byte it replaces, such as 0x00 over 0x00, or leave a record that can still be
                // read. If the read does fail, the current error has to carry the same code.
                if (status != Status::Ok) {
                    EXPECT_EQ(GetCurrentError().getCode(), status);
                }
            }
        }
    }
}

} // namespace
