// The general object editor and the line and box editor, opened on a
// selection through the editor factory: what each is given, and what
// reaches the report when the user confirms or cancels.
#include "automation/designer/ObjectFormatEditors.h"
#include "tests/automation/designer/DesignerEditorDouble.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace objectformateditorstest {

using namespace formatcommandstest;

class ObjectFormatEditorsTest : public FormatCommandsTest {
protected:
    static std::unique_ptr<RDReportObjectList> listOf(std::initializer_list<RDReportObject*> objects)
    {
        auto list = std::make_unique<RDReportObjectList>();
        for (RDReportObject* object : objects)
            EXPECT_TRUE(list->add(object));
        return list;
    }
    static int32_t alignmentOf(const RDReportObject& object)
    {
        return dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat())->getHorAlignment();
    }
    RDTextObject* words = placeText(report.detail(), RECT{0, 0, 1440, 240}, u"Words");
    RDReportObject* box = placeBox(report.detail(), RECT{0, 300, 1440, 600});
    RDReportObject* line = placeLine(report.detail(), RECT{0, 700, 1440, 700});
    RDReportObject* secondBox = placeBox(report.detail(), RECT{2000, 300, 3440, 600});
    DesignerEditorDouble editors;
};

TEST_F(ObjectFormatEditorsTest, TheGeneralEditorGetsTheMergedRecordsAndItsConfirmedCommandRunsThroughTheHistory)
{
    editors.alignment = 3;
    const auto list = listOf({words, box});
    ASSERT_EQ(openObjectFormatEditor(*document, *list, 0, nullptr), Status::Ok);
    ASSERT_EQ(editors.editors.size(), 1u);
    const DesignerEditorDouble::Opened& opened = editors.editors[0];
    EXPECT_EQ(opened.editor, FormatEditorKind::Object);
    EXPECT_EQ(opened.captionId, FormatEditorCaptionId);
    EXPECT_EQ(opened.objects, (std::vector<RDReportObject*>{words, box}));
    // A text can grow, a box cannot.
    EXPECT_EQ(opened.canGrowState, 2);
    EXPECT_EQ(opened.flag, 1);
    EXPECT_EQ(alignmentOf(*words), 3);
    EXPECT_EQ(alignmentOf(*box), 3);
    EXPECT_FALSE(undoName().empty());
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_NE(alignmentOf(*words), 3);

    ASSERT_EQ(openObjectFormatEditor(*document, *list, 1, nullptr), Status::Ok);
    EXPECT_EQ(editors.editors.back().flag, 0);
}

TEST_F(ObjectFormatEditorsTest, CancellingAppliesNothingEvenAfterAValueWasChanged)
{
    const int32_t before = alignmentOf(*words);
    editors.alignment = before == 3 ? 1 : 3;
    editors.answer = IDCANCEL;
    ASSERT_EQ(openObjectFormatEditor(*document, *listOf({words}), 0, nullptr), Status::Ok);
    EXPECT_EQ(alignmentOf(*words), before);
    EXPECT_TRUE(undoName().empty());
    // Nothing changed: OK brings no command and nothing runs.
    editors.answer = IDOK;
    editors.alignment.reset();
    ASSERT_EQ(openLineBoxEditor(*document, *listOf({box}), nullptr), Status::Ok);
    EXPECT_TRUE(undoName().empty());
}

TEST_F(ObjectFormatEditorsTest, TheLineAndBoxEditorOpensTheSheetThatFitsTheSelection)
{
    const struct {
        const char* selection;
        std::unique_ptr<RDReportObjectList> list;
        FormatEditorKind editor;
        int32_t pageTemplateId;
        int32_t pageCaptionId;
    } cases[] = {
        {"boxes", listOf({box, secondBox}), FormatEditorKind::Box, 0, 0},
        {"a line", listOf({line}), FormatEditorKind::Line, 0, 0},
        {"a box and a line", listOf({box, line}), FormatEditorKind::LineAndBox, LineBoxPageTemplateId,
            LineAndBoxCaptionId},
        {"a line and a box", listOf({line, box}), FormatEditorKind::LineAndBox, LineBoxPageTemplateId,
            LineAndBoxCaptionId},
    };
    for (const auto& entry : cases) {
        editors.editors.clear();
        ASSERT_EQ(openLineBoxEditor(*document, *entry.list, nullptr), Status::Ok) << entry.selection;
        ASSERT_EQ(editors.editors.size(), 1u) << entry.selection;
        EXPECT_EQ(editors.editors[0].editor, entry.editor) << entry.selection;
        EXPECT_EQ(editors.editors[0].captionId, FormatEditorCaptionId) << entry.selection;
        EXPECT_EQ(editors.editors[0].pageTemplateId, entry.pageTemplateId) << entry.selection;
        EXPECT_EQ(editors.editors[0].pageCaptionId, entry.pageCaptionId) << entry.selection;
    }
}

TEST_F(ObjectFormatEditorsTest, TheHeadlessEditorsAnswerCancel)
{
    DesignerEditorFactory* double_ = SetDesignerEditorFactory(nullptr);
    const int32_t before = alignmentOf(*words);
    EXPECT_EQ(openObjectFormatEditor(*document, *listOf({words}), 0, nullptr), Status::Ok);
    EXPECT_EQ(openLineBoxEditor(*document, *listOf({box}), nullptr), Status::Ok);
    EXPECT_EQ(alignmentOf(*words), before);
    EXPECT_TRUE(undoName().empty());
    EXPECT_TRUE(editors.editors.empty());
    (void)SetDesignerEditorFactory(double_);
}

} // namespace objectformateditorstest
