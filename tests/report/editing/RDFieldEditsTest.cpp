// Named fields renamed through the definition: the formulas that name the
// field follow it, and a running total hears the rename start and end.
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "report/editing/RDEditHints.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <string>
#include <vector>

using namespace reporttest;

namespace {

class FieldEditsTest : public ReportTest {};

TEST_F(FieldEditsTest, RenamingAFieldRewritesTheFormulasThatNameIt)
{
    EditedReport report;
    RDReportDefinition& definition = report.definition();
    RDFormulaFieldDefinition* price = report.report.addFormula(u"Price", u"10");
    RDFormulaFieldDefinition* user = report.report.addFormula(u"Gross", u"{@price} * 2 + {@Price} + {@Priced}");
    RDFormulaFieldDefinition* selection = nullptr;
    ASSERT_EQ(report.report.fields->createFormulaField(u"", selection, RDFieldDefinitionInterface::RecordSelection),
        Status::Ok);
    selection->setFormulaText(u"{@Price} > 5 and {?Price} = 1", 0);
    definition.setSelectionFormula(RDFieldDefinitionInterface::RecordSelection, selection);

    ASSERT_EQ(definition.renameNamedField(price, u"Cost"), Status::Ok);
    EXPECT_EQ(price->getName(), CString(u"Cost"));
    // Every reference, in any case; a longer name and other kinds stay.
    EXPECT_EQ(user->getFormulaText(), CString(u"{@Cost} * 2 + {@Cost} + {@Priced}"));
    EXPECT_EQ(selection->getFormulaText(), CString(u"{@Cost} > 5 and {?Price} = 1"));

    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(report.report.fields->createSQLExpressionField(u"Upper", expression), Status::Ok);
    user->setFormulaText(u"{%Upper} + {@Upper}", 0);
    ASSERT_EQ(definition.renameNamedField(expression, u"Capitals"), Status::Ok);
    EXPECT_EQ(user->getFormulaText(), CString(u"{%Capitals} + {@Upper}"));
}

// A running total that notes in a log what it hears while it is renamed.
class WatchedRunningTotal : public RDRunningTotalFieldDefinition {
public:
    using RDRunningTotalFieldDefinition::RDRunningTotalFieldDefinition;
    void renameStarting() override { log.push_back("start " + nameNow()); }
    void renameEnded() override { log.push_back("end " + nameNow()); }
    std::string nameNow() const
    {
        std::string name;
        for (char16_t c : getName().str())
            name.push_back(static_cast<char>(c));
        return name;
    }
    std::vector<std::string> log;
};

TEST_F(FieldEditsTest, ARunningTotalHearsItsRenameStartAndEnd)
{
    EditedReport report;
    auto* total = new WatchedRunningTotal(report.report.fields);
    total->setName(u"Balance");
    ASSERT_TRUE(report.report.fields->addField(total));
    RDFormulaFieldDefinition* user = report.report.addFormula(u"Twice", u"{#Balance} * 2");
    report.view.inspect = [total](int32_t hint, CObject*) {
        if (hint == RDEditHints::RunningTotalName)
            total->log.push_back("hint " + total->nameNow());
    };
    total->log.clear();
    ASSERT_EQ(report.definition().renameNamedField(total, u"Cumulative"), Status::Ok);
    EXPECT_EQ(total->log, (std::vector<std::string>{"start Balance", "hint Cumulative", "end Cumulative"}));
    EXPECT_EQ(user->getFormulaText(), CString(u"{#Cumulative} * 2"));
}

} // namespace
