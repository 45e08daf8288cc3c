// The workshop tree's groups without a window: the group each field is
// shown in by its kind and use kind, and the kind a root's caption gives,
// an error root's by its start only.
#include "designer/formula/VGeneralEditItemSource.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "tests/designer/format/FormatEditorTestSupport.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace formateditortest;

namespace {

using Kind = WorkshopNodeKind;

class VGeneralEditItemSourceTest : public FormatEditorTest {
protected:
    reporttest::TestReport itemSourceReport;
};

TEST_F(VGeneralEditItemSourceTest, EachFieldIsShownInTheGroupOfItsKindAndUseKind)
{
    const Kind byUseKind[] = {Kind::FormulaFields, Kind::SelectionFormulas, Kind::SelectionFormulas,
        Kind::CurrentFormula, Kind::CurrentFormula, Kind::CurrentFormula, Kind::FormattingFormulas,
        Kind::CurrentFormula, Kind::CurrentFormula, Kind::CurrentFormula, Kind::SelectionFormulas,
        Kind::CurrentFormula, Kind::AlertingFormulas, Kind::AlertingFormulas, Kind::CurrentFormula};
    for (uint32_t useKind = 0; useKind < 15; ++useKind) {
        RDFormulaFieldDefinition* formula = nullptr;
        const std::u16string name = u"kind" + std::u16string(1, static_cast<char16_t>(u'a' + useKind));
        ASSERT_EQ(itemSourceReport.fields->createFormulaField(name.c_str(), formula, useKind), 0u);
        ASSERT_EQ(formula->getUseKind(), useKind);
        EXPECT_EQ(VGeneralEditItemSource::getNodeKindForObject(formula), byUseKind[useKind]) << "use kind " << useKind;
    }
    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(itemSourceReport.fields->createSQLExpressionField(u"Upper", expression), 0u);
    EXPECT_EQ(VGeneralEditItemSource::getNodeKindForObject(expression), Kind::SQLExpressionFields);
    EXPECT_EQ(VGeneralEditItemSource::getNodeKindForObject(
                  itemSourceReport.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType)),
        Kind::None);
    EXPECT_EQ(VGeneralEditItemSource::getNodeKindForObject(nullptr), Kind::None);
}

TEST_F(VGeneralEditItemSourceTest, ARootsCaptionGivesTheKindOfEveryNodeBelowIt)
{
    const FormulaWorkshopRequest request;
    const VGeneralEditItemSource source(itemSourceReport.document, request);
    const struct {
        const char16_t* caption;
        Kind kind;
    } cases[] = {
        {u"Repository Custom Functions", Kind::RepositoryCustomFunctions},
        {u"Report Custom Functions", Kind::ReportCustomFunctions},
        {u"Formula Fields", Kind::FormulaFields},
        {u"SQL Expression Fields", Kind::SQLExpressionFields},
        {u"Selection Formulas", Kind::SelectionFormulas},
        {u"Formatting Formulas", Kind::FormattingFormulas},
        {u"Current Formula", Kind::CurrentFormula},
        {u"Alerting Formulas", Kind::AlertingFormulas},
        {u"Error : Division by zero in @Total", Kind::ErrorCallStack},
        {u"Error :", Kind::ErrorCallStack},
        {u"Error", Kind::None},
        {u"formula fields", Kind::None},
        {u"Formula Fields ", Kind::None},
        {u"", Kind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(source.getKindOfCaption(CString(c.caption)), c.kind) << CString(c.caption).ToUtf8();
}

} // namespace
