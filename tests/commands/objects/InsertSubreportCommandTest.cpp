// Inserting a subreport through the document's history: its object goes
// into the section and the caller's follow-up runs after it; undo takes the
// OLE objects out of the subreport, detaches its document, undoes the
// follow-up and the object; redo attaches the same document again, puts the
// object and the follow-up back and restores the OLE objects.
#include "commands/objects/RDInsertSubreportCommand.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "report/objects/RDSubreportObject.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"

#include <functional>
#include <string>

using namespace objectcommandstest;

namespace {

// A follow-up that writes down each of its steps with what the report
// shows at that moment.
class InsertSubreportCommandFollowUp : public CSCommand {
public:
    InsertSubreportCommandFollowUp(CSDoc* document, std::vector<std::string>& steps,
        std::function<std::string()> state)
        : CSCommand(document), m_steps(steps), m_state(std::move(state))
    {
    }
    BOOL isUndoable() const override { return TRUE; }
    uint32_t setup() override { return note("setup"); }
    uint32_t perform() override { return note("perform"); }
    uint32_t undo() override { return note("undo"); }
    uint32_t redo() override { return note("redo"); }

private:
    uint32_t note(const char* step)
    {
        m_steps.push_back(std::string(step) + " " + m_state());
        return 0;
    }

    std::vector<std::string>& m_steps;
    std::function<std::string()> m_state;
};

class InsertSubreportCommandTest : public ObjectCommandsTest {
protected:
    void SetUp() override
    {
        // The subreport's OLE items live in its own storage inside the
        // report's.
        oletest::standOnNewFile(*document, m_folder.path() / "report.rpt");
        child = new RDReportDocument(document, 0);
        child->setReportDefinition(new RDReportDefinition(child));
        ASSERT_EQ(child->getReportDefinition()->createDefaultAreaPairs(), Status::Ok);
        ASSERT_EQ(child->openOrCreateSubDocumentStorage(), Status::Ok);
        childDetail = child->getReportDefinition()->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        ASSERT_NE(childDetail, nullptr);
        placeText(childDetail, RECT{0, 0, 500, 200}, u"Before");
        CSDIB dib;
        ASSERT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, 0xFF, 0xFF00)));
        auto* item = new RDOleItem(child);
        ASSERT_EQ(item->createStaticFromDIB(dib), Status::Ok);
        auto* ole = new RDOleObject(childDetail, item);
        childDetail->addObject(ole);
        ole->setBounds(RECT{1000, 100, 1800, 500});
        placeText(childDetail, RECT{2000, 0, 2500, 200}, u"After");
        oleBounds = ole->getBounds();
        olePicture = item->getPresentation()->bytes;
    }
    LOGFONTW captionFont()
    {
        LOGFONTW font{};
        report.definition().getFontManager()->getFont(CString(u"Arial"), 0x20, 2, 200, 0, 0, 0, 400)->getLogFont(font,
            false);
        return font;
    }
    RDSubreportObject* subreportIn(RDSection* section)
    {
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            if (auto* object = dynamic_cast<RDSubreportObject*>(section->getObject(i)))
                return object;
        }
        return nullptr;
    }
    bool attached() const { return document->findSubDocument(child->getNumber()) == child; }
    int32_t oleObjects() const
    {
        int32_t count = 0;
        for (int32_t i = 0; i < childDetail->getObjectCount(); ++i)
            count += childDetail->getObject(i)->isOleObject() ? 1 : 0;
        return count;
    }
    // Whether the subreport object is in the report, whether its document
    // is attached, and how many OLE objects the subreport holds.
    std::string state()
    {
        return std::string("object=") + (subreportIn(report.detail()) ? "1" : "0") + " attached="
            + (attached() ? "1" : "0") + " ole=" + std::to_string(oleObjects());
    }
    // The subreport's OLE object is back as itself, between its texts.
    void expectOleObjectInPlace()
    {
        ASSERT_EQ(childDetail->getObjectCount(), 3);
        auto* ole = dynamic_cast<RDOleObject*>(childDetail->getObject(1));
        ASSERT_NE(ole, nullptr);
        EXPECT_EQ(ole->getBounds().left, oleBounds.left);
        EXPECT_EQ(ole->getBounds().top, oleBounds.top);
        EXPECT_EQ(ole->getBounds().right, oleBounds.right);
        EXPECT_EQ(ole->getBounds().bottom, oleBounds.bottom);
        ASSERT_NE(ole->getItem(), nullptr);
        ASSERT_NE(ole->getItem()->getPresentation(), nullptr);
        EXPECT_EQ(ole->getItem()->getPresentation()->bytes, olePicture) << "the same picture";
    }

    RDReportDocument* child = nullptr;
    RDSection* childDetail = nullptr;
    RECT oleBounds{};
    std::vector<uint8_t> olePicture;
};

TEST_F(InsertSubreportCommandTest, UndoDetachesTheDocumentAndRedoAttachesTheSameOneWithItsOleObject)
{
    std::vector<std::string> steps;
    auto* followUp = new InsertSubreportCommandFollowUp(document, steps, [this] { return state(); });
    const int32_t subDocuments = document->getSubDocumentCount();
    ASSERT_EQ(document->executeCommand(new RDInsertSubreportCommand(document, report.detail(),
                  RECT{100, 0, 2100, 300}, child, captionFont(), 0, followUp)),
        Status::Ok);
    RDSubreportObject* inserted = subreportIn(report.detail());
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->getSubreportDocument(), child);
    CString name;
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Insert Subreport"));
    const Bytes after = report.records();

    for (int32_t round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(subreportIn(report.detail()), nullptr) << "the object is gone";
        EXPECT_EQ(document->getSubDocumentCount(), subDocuments - 1);
        EXPECT_EQ(document->getDetachedSubDocumentCount(), 1) << "the document waits, detached";
        EXPECT_EQ(oleObjects(), 0) << "the OLE objects leave with the document";
        EXPECT_EQ(childDetail->getObjectCount(), 2);

        ASSERT_EQ(document->redoCommand(), Status::Ok);
        RDSubreportObject* back = subreportIn(report.detail());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getSubreportDocument(), child) << "the same document";
        EXPECT_EQ(document->getSubDocumentCount(), subDocuments);
        EXPECT_EQ(document->getDetachedSubDocumentCount(), 0);
        expectOleObjectInPlace();
        EXPECT_EQ(report.records(), after);
    }
    // The follow-up is undone once the OLE objects and the document have
    // left but before the object goes, and redone once the document and the
    // object are back but before the OLE objects return.
    const std::vector<std::string> expected{
        "setup object=1 attached=1 ole=1",
        "perform object=1 attached=1 ole=1",
        "undo object=1 attached=0 ole=0",
        "redo object=1 attached=1 ole=0",
        "undo object=1 attached=0 ole=0",
        "redo object=1 attached=1 ole=0",
    };
    EXPECT_EQ(steps, expected);
}

} // namespace
