// Every report command runs through the document's command history: undo
// gives back the definition's records as they were before it, redo those
// after it.
#include "commands/formats/RDChangeObjectFormatCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "tests/objects/drawing/RealFormatsInstalled.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <functional>

using namespace reporttest;

namespace {

struct CommandCase {
    const char* name;
    // Prepares the report and makes the command.
    std::function<CSCommand*(EditedReport&)> make;
};

const std::vector<CommandCase>& commandCases()
{
    static const std::vector<CommandCase> cases = {
        {"object format",
            [](EditedReport& r) -> CSCommand* {
                TestObject* object = place(r.detail(), RECT{0, 0, 100, 100});
                RDReportObjectFormat format;
                format.setToolTipTextValue(CString(u"new tip"));
                format.setCanGrow(true);
                return new RDChangeObjectFormatCommand(r.report.document, object, format);
            }},
    };
    return cases;
}

class ReportCommandsTest : public ReportTest {};

TEST_F(ReportCommandsTest, UndoGivesBackTheRecordsBeforeAndRedoThoseAfter)
{
    for (const CommandCase& entry : commandCases()) {
        SCOPED_TRACE(entry.name);
        // The format commands keep stored images of the real formats.
        drawingtest::RealFormatsInstalled formats;
        EditedReport report;
        CSCommand* command = entry.make(report);
        ASSERT_NE(command, nullptr);
        Bytes before = report.records();
        ASSERT_FALSE(before.empty());
        ASSERT_EQ(report.report.document->executeCommand(command), Status::Ok);
        Bytes after = report.records();
        EXPECT_NE(after, before);
        ASSERT_EQ(report.report.document->getCommandHistory().getCurrentIndex(), 0);
        ASSERT_EQ(report.report.document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), before);
        ASSERT_EQ(report.report.document->redoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), after);
        ASSERT_EQ(report.report.document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), before);
        // The section list is in the report's order again.
        std::vector<RDSection*> listed;
        for (int32_t i = 0; i < report.definition().getSections().getSize(); ++i)
            listed.push_back(report.definition().getSections().section(i));
        report.definition().rebuildSectionList();
        ASSERT_EQ(report.definition().getSections().getSize(), static_cast<int32_t>(listed.size()));
        for (int32_t i = 0; i < report.definition().getSections().getSize(); ++i)
            EXPECT_EQ(report.definition().getSections().section(i), listed[i]);
    }
}

} // namespace
