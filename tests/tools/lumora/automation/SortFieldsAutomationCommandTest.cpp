// lumora automation reaches the report's sort fields through IReport's
// RecordSortFields and GroupSortFields: counted, added, read and refused as
// a script host sees them, and a saved copy keeps what was added.
#include "tests/tools/lumora/automation/SampleReportAutomation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the two sort field lists of a report copy through lumora automation and compares the
// complete output and exit status. Each run loads the copy afresh, so the lists start as the file
// has them unless an earlier `--get` of the same run changed them. One test saves its change to a
// second file and opens that to see what was kept.
class SortFieldsAutomationCommandTest : public SampleReportAutomationTest {};

// The baseline for the other tests: with both lists empty, the first field added becomes item 1,
// and item 1 does not exist before that.
TEST_F(SortFieldsAutomationCommandTest, TheSampleSortsItsRecordsAndGroupsByNoFieldOfItsOwn)
{
    const ProgramRun run = automation("--get RecordSortFields.Count --get GroupSortFields.Count");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
        "RecordSortFields.Count\t0x00000000\t0\n"
        "GroupSortFields.Count\t0x00000000\t0\n");
}

// The group count stays 0 after the add, which shows that the two lists are separate.
TEST_F(SortFieldsAutomationCommandTest, AnAddedRecordSortFieldIsCountedReadAndSaved)
{
    const std::string copy = (m_folder.path() / "by-freight.rpt").string();
    const ProgramRun run = automation(
        "--get 'RecordSortFields.Add(\"{orders.freight}\", 1)' --get RecordSortFields.Count "
        "--get 'RecordSortFields.Item(1).SortDirection' --get 'RecordSortFields.Item(1)' --get GroupSortFields.Count "
        "--save " + storagetest::Quoted(copy));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
        "RecordSortFields.Add(\"{orders.freight}\", 1)\t0x00000000\tEmpty\n"
        "RecordSortFields.Count\t0x00000000\t1\n"
        "RecordSortFields.Item(1).SortDirection\t0x00000000\t1\n"
        "RecordSortFields.Item(1)\t0x00000000\tISortField\n"
        "GroupSortFields.Count\t0x00000000\t0\n"
        "saved " + copy + "\n");

    // A second run reads the saved file, so these answers come from what was stored and not from
    // the first run's objects.
    const ProgramRun saved = automationOf(copy, "--get RecordSortFields.Count "
                                                "--get 'RecordSortFields.Item(1).SortDirection'");
    EXPECT_EQ(saved.status, 0) << saved.output;
    EXPECT_EQ(saved.output,
        "RecordSortFields.Count\t0x00000000\t1\n"
        "RecordSortFields.Item(1).SortDirection\t0x00000000\t1\n");
}

TEST_F(SortFieldsAutomationCommandTest, WhatTheListsRefuseIsReportedAndExitsOne)
{
    struct Refusal {
        const char* path;
        const char* answer;
    };
    // A missing position gets different codes: `Item(1)` answers a bad index, `Delete(1)` an
    // invalid argument. Direction 2 is refused, whereas 1 is accepted above.
    const Refusal refusals[] = {
        {"RecordSortFields.Add(\"{orders.freight}\", 2)", "0x80070057\tE_INVALIDARG"},
        {"RecordSortFields.Add(\"{orders.nowhere}\", 0)", "0x80070057\tE_INVALIDARG"},
        {"GroupSortFields.Add(\"{orders.freight}\", 0)", "0x800478D7\tError in File %1s:\\nInvalid summary field."},
        {"RecordSortFields.Item(1)", "0x8002000B\tDISP_E_BADINDEX"},
        {"RecordSortFields.Delete(1)", "0x80070057\tE_INVALIDARG"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.path);
        // One path per run, so that the exit status 1 belongs to this refusal alone.
        const ProgramRun run = automation(std::string("--get '") + refusal.path + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, std::string(refusal.path) + "\t" + refusal.answer + "\n");
    }
}

} // namespace
