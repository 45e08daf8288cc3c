// lumora automation reaches a report's parameter fields by member names,
// late-bound through IReport's ParameterFields, as a scripting host does.
#include "tests/tools/lumora/automation/SampleReportAutomation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the parameter fields of the orders-by-country sample through single lumora automation
// commands and compares the whole printed output, one line per step with its path, result code and
// value. One test reads through the ParameterFields collection, the other starts at the field
// itself with --field. Both end on a step that is meant to fail.
class ParameterFieldsAutomationCommandTest : public SampleReportAutomationTest {
protected:
    ParameterFieldsAutomationCommandTest() : SampleReportAutomationTest("orders-by-country.rpt") {}
};

TEST_F(ParameterFieldsAutomationCommandTest, TheFirstParameterFieldAnswersItsNamesTypeAndPrompt)
{
    // The sample has one parameter field and items count from 1, so Item(2) is the first index out
    // of range. Its failure alone turns the exit status to 1.
    const ProgramRun run = automation("--get 'ParameterFields.Item(1).Name' --get ParameterFields.Count"
                                      " --get 'ParameterFields.Item(1).ParameterFieldName'"
                                      " --get 'ParameterFields.Item(1).ValueType'"
                                      " --get 'ParameterFields.Item(1).Prompt'"
                                      " --get 'ParameterFields.Item(1).NumberOfDefaultValues'"
                                      " --get 'ParameterFields.Item(2)'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output,
        "ParameterFields.Item(1).Name\t0x00000000\t{?Year}\n"
        "ParameterFields.Count\t0x00000000\t1\n"
        "ParameterFields.Item(1).ParameterFieldName\t0x00000000\tYear\n"
        "ParameterFields.Item(1).ValueType\t0x00000000\t7\n"
        "ParameterFields.Item(1).Prompt\t0x00000000\tOrders of the year\n"
        "ParameterFields.Item(1).NumberOfDefaultValues\t0x00000000\t1\n"
        "ParameterFields.Item(2)\t0x8002000B\tDISP_E_BADINDEX\n");
}

TEST_F(ParameterFieldsAutomationCommandTest, ACurrentValueGivenByCallIsTheParametersOnlyOneAndTextIsRefused)
{
    // The steps share one loaded report, so the gets see the value set just before them. The
    // quotes keep "a year" a single argument.
    const ProgramRun run = automation("--field {?Year} --call SetCurrentValue 2022 --get NumberOfCurrentValues"
                                      " --get CurrentValue --call SetCurrentValue 'a year'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output,
        "SetCurrentValue 2022\t0x00000000\tEmpty\n"
        "NumberOfCurrentValues\t0x00000000\t1\n"
        "CurrentValue\t0x00000000\t2022\n"
        "SetCurrentValue a year\t0x80020005\tDISP_E_TYPEMISMATCH\n");
}

} // namespace
