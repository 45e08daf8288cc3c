// The OLAP report build's record selection: each dimension an OLAP grid
// takes from a parameter becomes "DIMENSION = PARAMETER", joined to the
// formula there with " and\r\n", once however often the build runs; a
// parameter the report lacks is refused and changes nothing.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/style/RDOlapGridStyle.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace objectcommandstest;

// Sets up a report with a cube, an OLAP grid in its header section and an empty record selection
// formula, so that the text found there later comes from the build under test. A test binds
// dimensions to parameter names with bind, creates the parameters it wants with parameter, runs
// insertOlapParameterConditions and compares the text that selection returns. The two helpers are
// independent: bind stores just a name, so a test can bind a parameter that it never creates.
class ReportWizardOlapBuildTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        RDOLAPCubeManager* cubes = definition().getOlapCubeManager();
        ASSERT_NE(cubes, nullptr);
        // The cube comes back through the last argument and must exist before the grid, which is
        // created on it. A failed assertion here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(cubes->findOrCreate(nullptr, nullptr,
            {u"LMOLAP", nullptr, nullptr, u"sales.xml", u"Sales", nullptr, nullptr}, cube));
        RDSection* header = report.section(RDAreaPairCode::ReportKind, true);
        grid = RDOlapGridObject::createNew(header, cube, new RDOlapGridStyle, nullptr, nullptr, nullptr);
        ASSERT_NE(grid, nullptr);
        // Here 0 counts as success and a negative result as failure, while the calls compared with
        // 0u succeed on 0 alone.
        ASSERT_GE(header->addObject(grid), 0);
        ASSERT_EQ(definition().createEmptySelectionFormula(RDFieldDefinitionInterface::RecordSelection), 0u);
    }
    RDReportDefinition& definition() { return report.definition(); }
    RDFieldManager& fields() { return *static_cast<RDFieldManager*>(definition().getFieldManager()); }
    RDFieldDefinitionInterface* selection()
    {
        return definition().getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    }
    // A condition of the grid taking `dimension` from the parameter `name`.
    RDOlapDimensionFieldDefinition* bind(const char16_t* dimension, const char16_t* name)
    {
        // For "Time" this gives "[Time]", which goes in beside the plain name.
        const CString matching = CString(u"[") + CString(dimension) + CString(u"]");
        RDOlapDimensionFieldDefinition* field = nullptr;
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void
        // and this one returns the field.
        EXPECT_EQ(fields().findOrCreateDimensionField(cube, CString(dimension), &matching, field), 0u);
        auto* condition = new RDOlapGridQualifyDimCondition;
        condition->setDimension(field);
        condition->setParameterName(CString(name));
        EXPECT_TRUE(grid->getOlapGridDefinition()->getQualifyDimConditions().add(condition));
        return field;
    }
    RDPromptingVarFieldDefinition* parameter(const char16_t* name)
    {
        RDPromptingVarFieldDefinition* made = nullptr;
        EXPECT_EQ(fields().findOrCreatePromptingVarField(CString(name), made, RDFieldDefinition::StringType, u""), 0u);
        return made;
    }

    EditedReport report{0};
    // Null until SetUp fills them; the fixture does not delete either one.
    RDOlapCubeInfo* cube = nullptr;
    RDOlapGridObject* grid = nullptr;
};

TEST_F(ReportWizardOlapBuildTest, ParameterBoundDimensionsJoinTheRecordSelectionOnce)
{
    // The order of these two calls matters: the expected text has Time's condition before
    // Geography's.
    RDOlapDimensionFieldDefinition* time = bind(u"Time", u"Year");
    RDOlapDimensionFieldDefinition* geography = bind(u"Geography", u"Country");
    RDPromptingVarFieldDefinition* year = parameter(u"Year");
    RDPromptingVarFieldDefinition* country = parameter(u"Country");
    // Built from the fields' own formula names, with the joiner between the two conditions and
    // none after the last.
    const CString expected = time->getFormulaName() + CString(u" = ") + year->getFormulaName() + CString(u" and\r\n")
        + geography->getFormulaName() + CString(u" = ") + country->getFormulaName();

    ReportWizardBuilder builder(*report.report.document, definition());
    ASSERT_EQ(builder.insertOlapParameterConditions(), 0u);
    EXPECT_EQ(selection()->getFormulaText(), expected);
    // A second build finds both conditions there and adds nothing.
    ASSERT_EQ(builder.insertOlapParameterConditions(), 0u);
    EXPECT_EQ(selection()->getFormulaText(), expected);
}

TEST_F(ReportWizardOlapBuildTest, AParameterTheReportLacksIsRefusedAndTheFormulaStays)
{
    // No parameter named Year is created, so this binding has nothing to refer to.
    bind(u"Time", u"Year");
    ReportWizardBuilder builder(*report.report.document, definition());
    EXPECT_EQ(builder.insertOlapParameterConditions(), Status::NotSupported);
    ClearCurrentError();
    // SetUp left the formula empty, so any text here would mean the refused build had written to
    // it.
    EXPECT_TRUE(selection()->getFormulaText().IsEmpty());
}

} // namespace
