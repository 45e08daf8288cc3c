// An insert into a section laid out in lines, redone after its undo: the
// object made again from its clipboard form must find the guideline its
// line was fitted to, so that the redo gives back what the first perform
// made: section height, guidelines, their connections and the object's
// bounds, record for record.
#include "commands/formats/RDInsertTextObjectCommand.h"
#include "commands/groups/RDInsertSummaryCommand.h"
#include "commands/objects/RDInsertFieldObjectCommand.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/NewObjectFonts.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

#include <memory>
#include <vector>

using namespace objectcommandstest;

namespace {

enum class LinedInsertRedoKind { Field, Text, Summary };

struct LinedInsertRedoCase {
    const char* name;
    LinedInsertRedoKind kind;
};

class LinedInsertRedoTest : public ObjectCommandsTest, public testing::WithParamInterface<LinedInsertRedoCase> {
protected:
    // Where the object goes: the detail with one guideline for a field or a
    // text, an empty group footer, whose line the summary lays itself.
    RDSection* target()
    {
        return GetParam().kind == LinedInsertRedoKind::Summary ? report.section(RDAreaPairCode::GroupKind, false, 0)
                                                               : report.detail();
    }
    // An insert at `top`; a 0 by 0 rectangle takes the object's own size.
    RDInsertObjectCommand* insertAt(int32_t top)
    {
        const RECT rectangle{300, top, 300, top};
        if (GetParam().kind == LinedInsertRedoKind::Text)
            return new RDInsertTextObjectCommand(document, target(), rectangle);
        LOGFONTW font{};
        if (LogicalFont* shared = NewObjectFonts::getFont(&report.definition(), NewObjectFonts::FieldKind))
            shared->getLogFont(font, false);
        return new RDInsertFieldObjectCommand(document, m_field, font, target(), rectangle, 0, 0);
    }
    // The baseline offset of the object that an insert makes.
    int32_t baselineOfNewObject()
    {
        std::unique_ptr<RDInsertObjectCommand> probe(insertAt(0));
        RDReportObject* made = nullptr;
        EXPECT_EQ(probe->createObject(made), Status::Ok);
        std::unique_ptr<RDReportObject> object(made);
        int32_t baseline = 0;
        EXPECT_TRUE(object && object->getBaseline(baseline));
        return baseline;
    }
    CSCommand* lineInsert()
    {
        if (GetParam().kind == LinedInsertRedoKind::Summary)
            return new RDInsertSummaryCommand(document, 1, m_field, 0, nullptr, 0, RDSummaryFieldOptions());
        // The guideline sits lower than the object's line needs: the
        // perform raises it to the object's height above its baseline.
        const int32_t baseline = baselineOfNewObject();
        const int32_t guideline = baseline + 150;
        target()->addGuideline(guideline);
        return insertAt(guideline - baseline);
    }
    // What a reader of the section sees, in one list: its height; each
    // guideline's position, line height and connected objects with their
    // anchors; each object's bounds.
    std::vector<int32_t> linedLayout()
    {
        RDSection* section = target();
        std::vector<int32_t> layout{section->getHeight(), section->getGuidelineCount()};
        for (int32_t i = 0; i < section->getGuidelineCount(); ++i) {
            const RDGuideline* guideline = section->getGuidelineAt(i);
            layout.insert(layout.end(), {guideline->getPosition(), guideline->getLineHeight(),
                guideline->getConnectionCount()});
            for (int32_t j = 0; j < guideline->getConnectionCount(); ++j) {
                const RDGuidelineConnection* connection = guideline->getConnections().connection(j);
                layout.insert(layout.end(), {section->getReportObjectIndex(connection->getObject()),
                    connection->getHorizontalAttachment(), connection->getVerticalAttachment()});
            }
        }
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            const RECT bounds = section->getObject(i)->getBounds();
            layout.insert(layout.end(), {bounds.left, bounds.top, bounds.right, bounds.bottom});
        }
        return layout;
    }

    RDFieldDefinition* m_field = report.report.addFormula(u"Lined", u"2");
};

TEST_P(LinedInsertRedoTest, RedoGivesBackWhatThePerformMade)
{
    target()->getDesignOptions().freeFormPlacement = 0;
    CSCommand* command = lineInsert();
    const Bytes before = report.records();
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    const std::vector<int32_t> performed = linedLayout();
    const Bytes after = report.records();
    // The object hangs on a guideline by its baseline.
    RDReportObject* object = target()->getObject(target()->getObjectCount() - 1);
    int32_t baseline = 0;
    ASSERT_TRUE(object->getBaseline(baseline));
    ASSERT_GT(target()->getGuidelineCount(), 0);
    EXPECT_EQ(object->getBounds().top + baseline, target()->getGuidelineAt(0)->getPosition());
    for (int32_t round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.records(), before);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
        EXPECT_EQ(linedLayout(), performed);
        EXPECT_EQ(report.records(), after);
    }
}

INSTANTIATE_TEST_SUITE_P(Inserts, LinedInsertRedoTest,
    testing::Values(LinedInsertRedoCase{"Field", LinedInsertRedoKind::Field},
        LinedInsertRedoCase{"Text", LinedInsertRedoKind::Text},
        LinedInsertRedoCase{"Summary", LinedInsertRedoKind::Summary}),
    [](const testing::TestParamInfo<LinedInsertRedoCase>& info) { return std::string(info.param.name); });

} // namespace
