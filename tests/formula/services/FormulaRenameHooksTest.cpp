// The field manager renames a custom function, an alert and a grid group's
// alias through the formula services: the formula language rewrites only
// the places that call or name them, in the formulas the manager lists,
// and stores only the texts that change. Without the formula language
// nothing can be renamed.
#include "formula/services/FormulaLanguageServices.h"
#include "report/alerts/RDReportAlert.h"
#include "report/formulas/FLFormulaInterface.h"
#include "tests/formula/renamers/RenamerTestSupport.h"
#include "tests/report/FormulaServicesDouble.h"

#include <vector>

using namespace renamertest;

namespace {

// Compiles as the test says; renames through the formula language.
class RenamingServices final : public reporttest::FormulaServicesDouble {
public:
    // Notes the list the field manager passed before handing the rename on, so a test can see both
    // which formulas were offered and what became of their texts. The result is the language's
    // own.
    bool renameCustomFunctionCalls(RDFieldDefinitionInterface& function, const CString& newName,
        const std::vector<RDFieldDefinitionInterface*>& formulas) override
    {
        listed = formulas;
        return m_language.renameCustomFunctionCalls(function, newName, formulas);
    }
    bool renameAlertReferences(RDReportAlert& alert, const CString& newName,
        const std::vector<RDFieldDefinitionInterface*>& formulas) override
    {
        listed = formulas;
        return m_language.renameAlertReferences(alert, newName, formulas);
    }
    // Takes the aliases as texts, since an alias has no object here as a function or an alert has.
    bool renameGridGroupAliasReferences(const CString& oldAlias, const CString& newAlias,
        const std::vector<RDFieldDefinitionInterface*>& formulas) override
    {
        listed = formulas;
        return m_language.renameGridGroupAliasReferences(oldAlias, newAlias, formulas);
    }

    // The formulas of the last rename.
    std::vector<RDFieldDefinitionInterface*> listed;

private:
    // Called directly by the three overrides, while compiling stays with the base double.
    FormulaLanguageServices m_language;
};

// The owner of a grid's formulas.
class GridObject final : public CSObject, public FormulaObjectQueries {
public:
    // This answer is what marks the owner, and so the formulas it owns, as belonging to a grid.
    bool hasGridDefinition() const override { return true; }
};

class FormulaRenameHooksTest : public FormulaReferenceTest<RenamingServices> {
protected:
    // Looks for the very field, by pointer, and not for one of the same name or text.
    static bool lists(const std::vector<RDFieldDefinitionInterface*>& formulas, RDFieldDefinitionInterface* formula)
    {
        return std::find(formulas.begin(), formulas.end(), formula) != formulas.end();
    }
};

TEST_F(FormulaRenameHooksTest, ACustomFunctionIsRenamedAtItsCallsInEveryFormulaThatMayCallIt)
{
    m_function->setFormulaText(u"Function (numberVar x) x * 2", 0);
    ASSERT_EQ(m_function->compile(), Status::Ok);
    // The text holds the name in four places: two calls, one with a space before the parenthesis,
    // a string and a comment. Only the two calls may change.
    RDFormulaFieldDefinition* caller =
        formulaReferring(u"Caller", u"Tax(1) + Tax (2) & \"Tax(3)\" // Tax(4)", 0, {m_function});
    // Only a comment names the function: its text does not change, so it
    // is not stored again and keeps its compiled form.
    RDFormulaFieldDefinition* commented = formulaReferring(u"Commented", u"1 // Tax(5)", 0, {m_function});
    RDFormulaFieldDefinition* selection = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"", selection, RDFieldDefinitionInterface::RecordSelection),
        Status::Ok);
    // The double compiles as it is told, so the result for this text is set up before compile()
    // and names the function among the fields it uses. The selection formula needs this by hand
    // because it is created with a kind of its own.
    FormulaCompilation selecting;
    selecting.fields = {m_function};
    m_services.compilesTo(u"Tax({Orders.Amount}) > 5", selecting);
    selection->setFormulaText(u"Tax({Orders.Amount}) > 5", 0);
    m_report.definition->setSelectionFormula(RDFieldDefinitionInterface::RecordSelection, selection);
    selection->addUse();
    ASSERT_EQ(selection->compile(), Status::Ok);
    ASSERT_EQ(m_function->compile(), Status::Ok);

    // Renaming to the present name succeeds at once. The list is still empty, which shows that the
    // services were not asked at all.
    EXPECT_TRUE(m_report.fields->renameCustomFunction(u"Tax", m_function)) << "equal names";
    EXPECT_TRUE(m_services.listed.empty());

    EXPECT_TRUE(m_report.fields->renameCustomFunction(u"Duty", m_function));

    // The function itself is among the formulas offered, next to the selection formula and the
    // ordinary one.
    EXPECT_TRUE(lists(m_services.listed, m_function));
    EXPECT_TRUE(lists(m_services.listed, selection));
    EXPECT_TRUE(lists(m_services.listed, caller));
    EXPECT_EQ(utf8(caller->getFormulaText()), "Duty(1) + Duty (2) & \"Tax(3)\" // Tax(4)");
    EXPECT_EQ(utf8(selection->getFormulaText()), "Duty({Orders.Amount}) > 5");
    EXPECT_EQ(utf8(commented->getFormulaText()), "1 // Tax(5)");
    EXPECT_TRUE(commented->isCompiled());
    EXPECT_FALSE(caller->isCompiled()) << "a rewritten text is stored, which drops its compiled form";
}

TEST_F(FormulaRenameHooksTest, AnAlertIsRenamedInTheFormulaFieldsThatAskAboutIt)
{
    RDReportAlert* late = alertNamed(u"Late");
    // The alert's name appears as "late" and "Late" in the two calls, and both match because case
    // is ignored. The last "Late" is a plain string that is compared with the message, so it
    // stays.
    RDFormulaFieldDefinition* checks = formulaReferring(u"Checks",
        u"IsAlertTriggered(\"late\") and AlertMessage(\"Late\") <> \"Late\"", 0, {}, {late});
    // Made without the alert among its references, unlike the formula above, so it keeps its text
    // and its compiled form although the name stands in it.
    RDFormulaFieldDefinition* unrelated = formulaReferring(u"Unrelated", u"IsAlertEnabled(\"Late\")", 0, {});

    EXPECT_TRUE(m_report.fields->renameAlert(u"Late", late));
    EXPECT_TRUE(m_services.listed.empty());
    // The new name contains quotes. Inside a string literal each has to be doubled, so Very "late"
    // is written as "Very ""late""" and the formula can still be parsed.
    EXPECT_TRUE(m_report.fields->renameAlert(u"Very \"late\"", late));

    EXPECT_EQ(utf8(checks->getFormulaText()),
        "IsAlertTriggered(\"Very \"\"late\"\"\") and AlertMessage(\"Very \"\"late\"\"\") <> \"Late\"");
    EXPECT_EQ(utf8(unrelated->getFormulaText()), "IsAlertEnabled(\"Late\")");
    EXPECT_TRUE(unrelated->isCompiled());
}

TEST_F(FormulaRenameHooksTest, AGridAliasIsRenamedOnlyInTheFormulasOfAGrid)
{
    GridObject grid;
    // "REGION" matches the alias Region without regard to case. The second "Region" is no argument
    // of the grid function and must stay.
    RDFormulaFieldDefinition* cell =
        formulaReferring(u"Cell", u"GridRowColumnValue(\"REGION\") & \"Region\"", 0, {});
    // The owner is the one difference that matters between the two formulas: "Outside" makes the
    // same call but has no grid behind it, so it is not even offered.
    cell->setOwnerObject(&grid);
    RDFormulaFieldDefinition* outside = formulaReferring(u"Outside", u"GridRowColumnValue(\"Region\")", 0, {});

    EXPECT_TRUE(m_report.fields->renameGridGroupAlias(u"Region", u"Area"));

    EXPECT_TRUE(lists(m_services.listed, cell));
    EXPECT_FALSE(lists(m_services.listed, outside));
    EXPECT_EQ(utf8(cell->getFormulaText()), "GridRowColumnValue(\"Area\") & \"Region\"");
    EXPECT_EQ(utf8(outside->getFormulaText()), "GridRowColumnValue(\"Region\")");
    // The grid is a local and is destroyed before the report, so the formula must let go of it
    // first.
    cell->setOwnerObject(nullptr);
}

TEST_F(FormulaRenameHooksTest, WithoutTheFormulaLanguageNothingIsRenamed)
{
    // This double has none of the rename overrides of RenamingServices, so a rename that needs
    // formulas rewritten has to answer false.
    reporttest::FormulaServicesDouble builtIn;
    m_function->setFormulaText(u"Function (numberVar x) x", 0);
    RDFormulaFieldDefinition* caller = m_report.addFormula(u"Caller", u"Tax(1)");
    RDReportAlert* late = alertNamed(u"Late");

    EXPECT_FALSE(m_report.fields->renameCustomFunction(u"Duty", m_function));
    EXPECT_FALSE(m_report.fields->renameAlert(u"Early", late));
    EXPECT_FALSE(m_report.fields->renameGridGroupAlias(u"Region", u"Area"));
    // Equal aliases leave nothing to rewrite, so this succeeds even without the formula language.
    EXPECT_TRUE(m_report.fields->renameGridGroupAlias(u"Region", u"Region"));
    // A refused rename must leave the texts of the callers as they were.
    EXPECT_EQ(utf8(caller->getFormulaText()), "Tax(1)");
}

} // namespace
