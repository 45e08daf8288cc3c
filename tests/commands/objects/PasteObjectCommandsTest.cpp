// The paste commands through the document's history: objects copied as
// clipboard data are pasted, undone and redone; a multiple paste redoes
// from what its own undo saved, whatever became of the caller's data.
#include "commands/objects/RDPasteMultipleObjectsCommand.h"
#include "commands/objects/RDPasteObjectCommand.h"
#include "objects/drawing/RDBoxObject.h"
#include "report/objects/RDObjectClipboard.h"
#include "tests/commands/objects/RealObjectKindsInstalled.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

class PasteObjectCommandsTest : public ReportTest {
protected:
    RDReportDocument* document() { return m_report.report.document; }
    RDSection* detail() { return m_report.detail(); }
    RDSection* header() { return m_report.section(RDAreaPairCode::ReportKind, true); }
    // The section is handed the box by addObject and the tests never delete it; the returned
    // pointer is only for copying.
    RDBoxObject* placeBox(int32_t left, int32_t width)
    {
        auto* box = new RDBoxObject(detail(), left, 10, detail(), left + width, 110, 1, 20, 0, false, 0xFFFFFFFF, false,
            false);
        detail()->addObject(box);
        return box;
    }
    // `count` boxes of the detail section, 300 twips apart and each 100
    // wider than the one before, copied together.
    RDClipboardData copyBoxes(int32_t count)
    {
        // The originals stay in the detail section after the copy, so tests take their first
        // records after calling this. A count of 3 leaves boxes with left edges 0, 300 and 600 and
        // widths 100, 200 and 300.
        std::vector<RDReportObject*> boxes;
        for (int32_t i = 0; i < count; ++i)
            boxes.push_back(placeBox(300 * i, 100 + 100 * i));
        RDClipboardData data;
        EXPECT_EQ(RDObjectClipboard::copyObjectsToDataSource(boxes, data), Status::Ok);
        return data;
    }
    // The left edges and widths of the header's objects.
    std::vector<std::pair<int32_t, int32_t>> headerObjects()
    {
        std::vector<std::pair<int32_t, int32_t>> found;
        for (int32_t i = 0; i < header()->getObjectCount(); ++i)
            found.emplace_back(header()->getObject(i)->getBounds().left, header()->getObject(i)->getWidth());
        return found;
    }
    // Entry i is as wide as box i of copyBoxes but stands at 1000 * i, so a pasted object can be
    // told from its original by its left edge. For i = 2 the rectangle is 2000 to 2300. The
    // command gets the address of the caller's data, so the tests keep that variable alive until
    // the command has run.
    RDPasteMultipleObjectsCommand* pasteIntoHeader(const RDClipboardData& data, int32_t count)
    {
        auto* command = new RDPasteMultipleObjectsCommand(document(), &data, header(), RECT{0, 0, 0, 0});
        for (int32_t i = 0; i < count; ++i) {
            RECT content{1000 * i, 20, 1000 * i + 100 + 100 * i, 120};
            command->addEntry(header(), content, header(), POINT{content.right, content.bottom});
        }
        return command;
    }

    // Declared before the report so that the real kinds are in place when it is built and are
    // removed only after it is destroyed.
    commandsobjectstest::RealObjectKindsInstalled m_kinds;
    EditedReport m_report;
};

TEST_F(PasteObjectCommandsTest, PastingThreeWithTheSecondPassedOverInsertsTheOthersAndRedoesFromItsOwnData)
{
    RDClipboardData data = copyBoxes(3);
    Bytes before = m_report.records();
    RDPasteMultipleObjectsCommand* command = pasteIntoHeader(data, 3);
    // Indexes count from 0, so this passes over the box of width 200 meant for 1000. The others
    // keep their own entries: the third still lands at 2000 and does not move up.
    command->addSkippedIndex(1);
    ASSERT_EQ(document()->executeCommand(command), Status::Ok);
    using Placed = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(headerObjects(), (Placed{{0, 100}, {2000, 300}}));
    Bytes after = m_report.records();
    ASSERT_EQ(document()->undoCommand(), Status::Ok);
    EXPECT_EQ(header()->getObjectCount(), 0);
    EXPECT_EQ(m_report.records(), before);
    // The clipboard the paste came from has changed since.
    data = RDClipboardData();
    // The command was given the address of the variable just emptied, so a redo that read it again
    // would find no objects.
    ASSERT_EQ(document()->redoCommand(), Status::Ok);
    EXPECT_EQ(headerObjects(), (Placed{{0, 100}, {2000, 300}}));
    EXPECT_EQ(m_report.records(), after);
    ASSERT_EQ(document()->undoCommand(), Status::Ok);
    EXPECT_EQ(m_report.records(), before);
    ASSERT_EQ(document()->redoCommand(), Status::Ok);
    EXPECT_EQ(m_report.records(), after);
}

TEST_F(PasteObjectCommandsTest, AHundredObjectsUndoAndRedo)
{
    RDClipboardData data = copyBoxes(100);
    const RDClipboardBlock* descriptors = data.getBlock(RDObjectClipboard::multiObjectDescriptorsFormat());
    ASSERT_NE(descriptors, nullptr);
    EXPECT_EQ(descriptors->size(), 5002u);
    Bytes before = m_report.records();
    auto* command = new RDPasteMultipleObjectsCommand(document(), &data, header(), RECT{0, 0, 0, 0});
    // The entries overlap on purpose or not without effect on the result: the checks look at the
    // number of objects and the records, not at positions. Each rectangle is 100 wide although the
    // last copied box is 10000 wide.
    for (int32_t i = 0; i < 100; ++i)
        command->addEntry(header(), RECT{10 * i, 0, 10 * i + 100, 100}, nullptr, POINT{10 * i + 100, 100});
    ASSERT_EQ(document()->executeCommand(command), Status::Ok);
    EXPECT_EQ(header()->getObjectCount(), 100);
    Bytes after = m_report.records();
    ASSERT_EQ(document()->undoCommand(), Status::Ok);
    EXPECT_EQ(m_report.records(), before);
    ASSERT_EQ(document()->redoCommand(), Status::Ok);
    EXPECT_EQ(m_report.records(), after);
}

TEST_F(PasteObjectCommandsTest, ACopyThatClaimsMoreObjectsThanItHoldsPastesNothing)
{
    RDClipboardData data = copyBoxes(2);
    RDClipboardBlock block = *data.getBlock(RDObjectClipboard::multiObjectsFormat());
    // The copy holds two boxes, and its first element is raised to claim three.
    block[0] = 3;
    data.setBlock(RDObjectClipboard::multiObjectsFormat(), block);
    Bytes before = m_report.records();
    // Three entries are passed to match the claimed count, so the missing third object is what
    // makes the paste fail.
    EXPECT_NE(document()->executeCommand(pasteIntoHeader(data, 3)), Status::Ok);
    // The two boxes that could be read must not be left in the header either.
    EXPECT_EQ(m_report.records(), before);
    EXPECT_EQ(document()->getCommandHistory().getCommandCount(), 0);
}

TEST_F(PasteObjectCommandsTest, TheDescriptorsGiveEachObjectsSizeAndOffset)
{
    RDClipboardData data = copyBoxes(3);
    std::vector<RDObjectClipboard::ObjectDescriptor> descriptors;
    ASSERT_TRUE(RDObjectClipboard::readObjectDescriptors(data, descriptors));
    ASSERT_EQ(descriptors.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(descriptors[i].size.cx, 100 + 100 * i);
        // The first box stands at 0, so the offsets equal the left edges 0, 300 and 600; a
        // difference of one unit is accepted.
        EXPECT_NEAR(descriptors[i].point.x, 300 * i, 1);
    }
    RDClipboardBlock shortBlock = *data.getBlock(RDObjectClipboard::multiObjectDescriptorsFormat());
    shortBlock.resize(shortBlock.size() - 1);
    data.setBlock(RDObjectClipboard::multiObjectDescriptorsFormat(), shortBlock);
    // The vector still holds the three descriptors of the first read, so finding it empty shows
    // that a failed read clears it.
    EXPECT_FALSE(RDObjectClipboard::readObjectDescriptors(data, descriptors));
    EXPECT_TRUE(descriptors.empty());
}

TEST_F(PasteObjectCommandsTest, OneObjectPastesUndoesAndRedoes)
{
    RDClipboardData data;
    ASSERT_EQ(RDObjectClipboard::copyToDataSource(*placeBox(0, 400), data, nullptr), Status::Ok);
    Bytes before = m_report.records();
    // The target rectangle, 500 to 900, keeps the copied box's width of 400.
    ASSERT_EQ(document()->executeCommand(new RDPasteObjectCommand(document(), &data, header(), RECT{500, 30, 900, 130},
                  header(), 900, 130)),
        Status::Ok);
    ASSERT_EQ(header()->getObjectCount(), 1);
    EXPECT_TRUE(header()->getObject(0)->isBoxObject());
    EXPECT_EQ(header()->getObject(0)->getBounds().left, 500);
    Bytes after = m_report.records();
    ASSERT_EQ(document()->undoCommand(), Status::Ok);
    EXPECT_EQ(m_report.records(), before);
    data = RDClipboardData();
    ASSERT_EQ(document()->redoCommand(), Status::Ok);
    EXPECT_EQ(m_report.records(), after);
}

TEST_F(PasteObjectCommandsTest, ObjectIOfACopyIsReadAlone)
{
    RDClipboardData data = copyBoxes(3);
    RDReportObject* object = nullptr;
    ASSERT_EQ(RDObjectClipboard::createFromDataObject(data, 2, header(), object), Status::Ok);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getWidth(), 300);
    // The object was made for the header but never added to it, so the test has to delete it.
    delete object;
    // Index 3 is one past the last of three. The variable still holds the deleted object's
    // address, so the null check below proves that a failed call resets it.
    EXPECT_EQ(RDObjectClipboard::createFromDataObject(data, 3, header(), object), Status::NotSupported);
    EXPECT_EQ(object, nullptr);
}

} // namespace
