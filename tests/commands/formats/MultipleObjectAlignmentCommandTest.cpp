// One alignment for a selection of field and text objects, as one step of
// the history; anything else in the selection refuses the whole change.
#include "commands/formats/RDMultipleObjectAlignmentCommand.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "tests/commands/formats/TextObjectCommandsTestSupport.h"

using namespace textcommandstest;

namespace {

// Checks that one alignment call reaches both the paragraphs of a text object and the format of a
// field, and that a selection holding a line is turned down as a whole. The tests place objects in
// the detail section, gather them in a list and hand the list to changeMultipleObjectAlignment,
// then read the alignments back from the objects themselves. The same object pointers are read
// again after undo and redo.
int32_t multiAlignFieldAlignment(const RDReportObject* object)
{
    return dynamic_cast<const RDReportObjectFormat*>(object->getObjectFormat())->getHorAlignment();
}

using MultipleObjectAlignmentCommandTest = TextObjectCommandsTest;

TEST_F(MultipleObjectAlignmentCommandTest, FieldsAndTextsTakeTheAlignmentAsOneStep)
{
    RDTextObject* text = mixedText(report.detail(), RECT{120, 0, 2000, 250});
    // The second paragraph starts centred while the field has its own alignment, so undo has to
    // bring back a separate value for each paragraph and object.
    text->getParagraph(1)->setHorAlignment(RDParagraph::AlignCentre);
    RDFieldObject* number = field(report.detail(), RECT{2200, 0, 4000, 250}, u"Number");
    const int32_t fieldBefore = multiAlignFieldAlignment(number);
    // Taken after the paragraph is centred and before the change, so the comparison after undo
    // covers the report's records and not just the alignments read one by one.
    const Bytes saved = report.records();
    RDReportObjectList selection;
    ASSERT_TRUE(selection.add(text));
    ASSERT_TRUE(selection.add(number));

    ASSERT_EQ(changeMultipleObjectAlignment(document, selection, RDMultipleObjectAlignmentCommand::RightAlignment),
        Status::Ok);
    EXPECT_EQ(text->getParagraph(0)->getHorAlignment(), RDParagraph::AlignRight);
    EXPECT_EQ(text->getParagraph(1)->getHorAlignment(), RDParagraph::AlignRight);
    // Paragraphs are compared with RDParagraph's constants and the field with the command's own,
    // so don't mix the two sets.
    EXPECT_EQ(multiAlignFieldAlignment(number), RDMultipleObjectAlignmentCommand::RightAlignment);
    // Two objects were changed, yet the history counts 1, so the single undo below must restore
    // both.
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 1);
    CString name;
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Alignment"));

    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(text->getParagraph(1)->getHorAlignment(), RDParagraph::AlignCentre);
    EXPECT_EQ(multiAlignFieldAlignment(number), fieldBefore);
    EXPECT_EQ(report.records(), saved);
    ASSERT_EQ(redo(), Status::Ok);
    EXPECT_EQ(text->getParagraph(1)->getHorAlignment(), RDParagraph::AlignRight);
    EXPECT_EQ(multiAlignFieldAlignment(number), RDMultipleObjectAlignmentCommand::RightAlignment);
}

TEST_F(MultipleObjectAlignmentCommandTest, ASelectionHoldingALineIsRefusedAndChangesNothing)
{
    RDTextObject* text = mixedText(report.detail(), RECT{120, 0, 2000, 250});
    RDFieldObject* number = field(report.detail(), RECT{2200, 0, 4000, 250}, u"Number");
    RDReportObject* line = placeLine(report.detail(), RECT{120, 300, 4000, 300});
    const int32_t fieldBefore = multiAlignFieldAlignment(number);
    // Building the objects may have marked the document as modified. Clearing the flag here means
    // a modified document at the end can only come from the refused call.
    document->setModified(FALSE, FALSE);
    RDReportObjectList selection;
    // The line is added last, after two objects that could take the alignment. The casts give the
    // braced list one common pointer type.
    for (RDReportObject* object : {static_cast<RDReportObject*>(text), static_cast<RDReportObject*>(number), line})
        ASSERT_TRUE(selection.add(object));

    EXPECT_EQ(changeMultipleObjectAlignment(document, selection, RDMultipleObjectAlignmentCommand::CentreAlignment),
        Status::NotSupported);
    EXPECT_EQ(text->getParagraph(0)->getHorAlignment(), RDParagraph::AlignLeft);
    EXPECT_EQ(multiAlignFieldAlignment(number), fieldBefore);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
    EXPECT_EQ(changeMultipleObjectAlignment(nullptr, selection, 1), Status::NotSupported);
}

} // namespace
