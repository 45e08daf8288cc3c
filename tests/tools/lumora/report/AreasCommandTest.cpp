// lumora areas prints a report's areas in layout order as IAreas hands them
// out, and an area's change through IArea loses nothing of the report when
// the command history cannot be emptied first.
#include "automation/areas/AreasAutomation.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/FailingAllocations.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IArea.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AreasCommandTest, TheSampleGroupedByCountryAndCustomerListsItsNineAreasInLayoutOrder)
{
    const TestModule module;
    const TemporaryFolder folder;
    // Points the registry at the temporary folder, so neither this process nor the program it runs
    // depends on the user's settings.
    const ScopedEnvironment registry("LUMORA_REGISTRY_DIR", (folder.path() / "registry").c_str());
    InstallSampleDatabaseLayer();
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    const std::string report = (folder.path() / "orders.rpt").string();
    const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
    ASSERT_NE(sample, nullptr);
    // The program reads the report from disk, so the sample must be fully written, with status 0,
    // before the run.
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report)), 0u);
    const ProgramRun run = RunLumora("areas " + storagetest::Quoted(report));
    EXPECT_EQ(run.status, 0) << run.output;
    // The whole output is compared, so order, tabs and wording all count. Footers mirror the
    // headers around the detail: GH1, GH2, D, GF2, GF1. The noun follows the count, as in "1
    // section" and "3 sections".
    EXPECT_EQ(run.output,
        "RH\treport header\t1 section\n"
        "PH\tpage header\t1 section\n"
        "GH1\tgroup header\t1 section\n"
        "GH2\tgroup header\t1 section\n"
        "D\tdetail\t1 section\n"
        "GF2\tgroup footer\t1 section\n"
        "GF1\tgroup footer\t1 section\n"
        "RF\treport footer\t3 sections\n"
        "PF\tpage footer\t1 section\n");
}

TEST(AreasCommandTest, AReportThatCannotBeOpenedFails)
{
    const ProgramRun run = RunLumora("areas no-such.rpt");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("lumora: areas: no-such.rpt"), std::string::npos) << run.output;
}

// An undoable step, so that the history has something to lose.
class AreasCommandKeptStep final : public CSCommand {
public:
    using CSCommand::CSCommand;
    // This is what gets the step into the history; performing and undoing it do nothing but
    // succeed.
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return Status::Ok; }
    uint32_t undo() override { return Status::Ok; }
};

// Without memory for the step that empties the history, a put answers
// E_OUTOFMEMORY and the area keeps its options, the history its steps.
TEST(AreasCommandTest, APutThatCannotEmptyTheHistoryChangesNothing)
{
    const TestModule module;
    reporttest::TestReport report;
    ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
    ASSERT_EQ(report.document->executeCommand(new AreasCommandKeptStep(report.document)), Status::Ok);
    // Running the step may have marked the document as modified. Clearing the flag lets the later
    // check speak for the failed puts alone.
    report.document->SetModifiedFlag(FALSE);
    InstallAreaAutomation();
    RDArea* detail = report.definition->getDetailArea()->getHeaderArea();
    IArea* made = nullptr;
    ASSERT_EQ(detail->queryProxyInterface(IID_IArea, reinterpret_cast<void**>(&made)), S_OK);
    // The query returned a counted reference, which adopt takes over without adding one.
    const ComPtr<IArea> area = ComPtr<IArea>::adopt(made);
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = 4;
    // Allocated ahead of the block below, where allocations fail.
    BSTR text = SysAllocString(u"true");
    // Results are collected and checked after the block, since the test macros may need memory
    // themselves. The initial zeros equal S_OK, so a result left unset would fail the check.
    HRESULT results[3] = {};
    {
        // Lets no allocation succeed until the block ends, which confines the shortage to the
        // three puts.
        const FailingAllocations none(0);
        results[0] = area->put_KeepTogether(VARIANT_TRUE);
        results[1] = area->put_Suppress(VARIANT_TRUE);
        results[2] = area->put_ConditionFormula(index, text);
    }
    SysFreeString(text);
    for (HRESULT result : results)
        EXPECT_EQ(result, E_OUTOFMEMORY);
    // A reference to the area's own options, not a copy, so the later checks also see what the
    // final put changes.
    const RDSectionOptions& options = detail->getAreaOptions();
    EXPECT_EQ(options.keepTogether, 0);
    // Suppress is the reverse of visible: had the second put taken effect, this would be 0.
    EXPECT_EQ(options.visible, 1);
    EXPECT_EQ(options.getConditionFormula(RDSectionOptions::KeepTogetherFormula), nullptr);
    CString name;
    EXPECT_TRUE(report.document->getUndoCommandName(name)) << "the history keeps its step";
    EXPECT_FALSE(report.document->IsModified());
    // With memory the same put goes through and empties the history.
    EXPECT_EQ(area->put_KeepTogether(VARIANT_TRUE), S_OK);
    EXPECT_EQ(options.keepTogether, 1);
    // The kept step is gone, which shows that a successful put empties the history and that the
    // earlier refusals came from the lack of memory.
    EXPECT_FALSE(report.document->getUndoCommandName(name));
}

} // namespace
