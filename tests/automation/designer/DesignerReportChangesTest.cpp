// Undo, redo, batches of moves and resizes and the changes to several
// objects, driven through IDReport on the orders-by-country sample as a
// designer host drives them, with the report's objects looked at after
// each step.
#include "tests/automation/designer/DesignerReportFixture.h"

#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/OleFont.h"
#include "platform/com/SafeArray.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IDReport.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/IReportObject.h"
#include "typelib/Lumora/ISection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the length from the BSTR itself rather than searching for a terminator. A null pointer
// reads as "(null)", which keeps it apart from an empty name in a failed comparison.
std::string text(BSTR value)
{
    return value ? CString(std::u16string_view(value, SysStringLen(value))).ToUtf8() : std::string("(null)");
}

// Gives the tests two sections, the fields of the details section and the automation pointers that
// the designer calls take. The helpers that return raw pointers keep the references in `m_held`,
// so a test uses these pointers without releasing them.
class DesignerReportChangesTest : public DesignerReportFixture {
protected:
    void SetUp() override
    {
        DesignerReportFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the code below would go on with a report that may not be open.
        if (HasFatalFailure())
            return;
        details = section(u"D");
        header = section(u"RH");
        ASSERT_NE(details, nullptr);
        ASSERT_NE(header, nullptr);
        for (int32_t i = 0; i < details->getObjectCount(); ++i) {
            RDReportObject* object = details->getObject(i);
            // Other kinds of objects are left out, because the font and alignment tests need
            // objects that have a text font. The tests use the first two, hence the minimum of two
            // below.
            if (object->isFieldObject())
                fields.push_back(object);
        }
        ASSERT_GE(fields.size(), 2u);
        // Drops messages shown while the report was opened, so that an empty sink later speaks for
        // the test's own calls.
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        // The automation objects must be released while the report they belong to still exists, so
        // this comes before the base TearDown.
        m_held.clear();
        DesignerReportFixture::TearDown();
    }

    // The automation objects of report objects and sections, kept until
    // the report closes.
    IReportObject* objectInterface(RDReportObject* object)
    {
        // TRUE asks for a reference of the caller's own. `adopt` takes that reference over without
        // adding another, and the raw pointer returned stays valid until TearDown.
        auto* made = static_cast<IReportObject*>(object->getProxyInterface(IID_IReportObject, TRUE));
        EXPECT_NE(made, nullptr);
        m_held.push_back(ComPtr<IUnknown>::adopt(made));
        return made;
    }
    ISection* sectionInterface(RDSection* of)
    {
        auto* made = static_cast<ISection*>(of->getProxyInterface(IID_ISection, TRUE));
        EXPECT_NE(made, nullptr);
        m_held.push_back(ComPtr<IUnknown>::adopt(made));
        return made;
    }
    // Returns the pointers in the order of the given objects, with their references kept in
    // `m_held`. The array built from them can be used at any point of the test.
    std::vector<IDispatch*> dispatches(const std::vector<RDReportObject*>& objects)
    {
        std::vector<IDispatch*> result;
        for (RDReportObject* object : objects) {
            IDispatch* made = object->getProxyDispatch(TRUE);
            m_held.push_back(ComPtr<IUnknown>::adopt(made));
            result.push_back(made);
        }
        return result;
    }

    // One batch of two moves inside the details section, undoable as one.
    void moveTwoInBatch()
    {
        // The batch has to be opened before the moves and closed after them, as the moves take
        // effect when it ends. A failed ASSERT in here leaves only this helper, and the calling
        // test continues.
        ASSERT_EQ(designerReport->startChangingReportObjects(lmMoveReportObject), S_OK);
        ASSERT_EQ(designerReport->moveOneReportObject(objectInterface(fields[0]), sectionInterface(details), 2000, 40,
                      nullptr, 0, 0),
            S_OK);
        ASSERT_EQ(designerReport->moveOneReportObject(objectInterface(fields[1]), sectionInterface(details), 4000, 60,
                      nullptr, 0, 0),
            S_OK);
        ASSERT_EQ(designerReport->endChangingReportObjects(), S_OK);
    }

    // Returns an empty string when nothing can be undone. The name is freed in both cases, which
    // is allowed because SysFreeString accepts null.
    std::string undoName()
    {
        VARIANT_BOOL can = 0;
        BSTR name = nullptr;
        EXPECT_EQ(designerReport->canUndo(&can, &name), S_OK);
        std::string result = can ? text(name) : std::string();
        SysFreeString(name);
        return result;
    }
    // Reads the undo or redo list in the order the interface gives it, with the step that would be
    // taken next in front. An empty result means that the call reported nothing to list.
    std::vector<std::string> names(bool undo)
    {
        VARIANT_BOOL can = 0;
        VARIANT list;
        VariantInit(&list);
        EXPECT_EQ(undo ? designerReport->canUndoEx(&can, &list) : designerReport->canRedoEx(&can, &list), S_OK);
        std::vector<std::string> result;
        if (!can) {
            // When there is nothing to list, the VARIANT must come back as it went in, here empty,
            // and so needs no clearing.
            EXPECT_EQ(list.vt, VT_EMPTY);
            return result;
        }
        // The flag is a plain 1 and not VARIANT_TRUE, which is -1. Code that compares it with
        // VARIANT_TRUE would read it as false.
        EXPECT_EQ(can, 1);
        EXPECT_EQ(list.vt, VT_ARRAY | VT_BSTR);
        LONG lower = -1;
        LONG upper = -1;
        EXPECT_EQ(SafeArrayGetLBound(list.parray, 1, &lower), S_OK);
        EXPECT_EQ(SafeArrayGetUBound(list.parray, 1, &upper), S_OK);
        EXPECT_EQ(lower, 0);
        for (LONG i = lower; i <= upper; ++i) {
            BSTR name = nullptr;
            EXPECT_EQ(SafeArrayGetElement(list.parray, &i, &name), S_OK);
            result.push_back(text(name));
            // SafeArrayGetElement hands out a copy of the string, which is freed here. The array's
            // own strings go with the VariantClear after the loop.
            SysFreeString(name);
        }
        (void)VariantClear(&list);
        return result;
    }
    int32_t historySize() { return document->getCommandHistory().getCommandCount(); }

    RDSection* details = nullptr;
    RDSection* header = nullptr;
    std::vector<RDReportObject*> fields;

private:
    // Each entry owns one reference to an automation object.
    std::vector<ComPtr<IUnknown>> m_held;
};

TEST_F(DesignerReportChangesTest, OnAnOpenedReportNothingCanBeUndoneOrRedone)
{
    for (bool undo : {true, false}) {
        // Neither 0 nor 1, so a 0 afterwards must have been written by the call.
        VARIANT_BOOL can = 5;
        BSTR name = SysAllocString(u"stale");
        // The call sets the caller's pointer to null without freeing the old string. The second
        // pointer is what still allows the test to free it.
        BSTR stale = name;
        ASSERT_EQ(undo ? designerReport->canUndo(&can, &name) : designerReport->canRedo(&can, &name), S_OK);
        EXPECT_EQ(can, 0);
        EXPECT_EQ(name, nullptr);
        SysFreeString(stale);
        VARIANT descriptions;
        // The list behaves differently from the name: with nothing to list, the old content, here
        // the number 77, is left in place rather than cleared.
        VariantInit(&descriptions);
        descriptions.vt = VT_I4;
        descriptions.lVal = 77;
        can = 5;
        ASSERT_EQ(undo ? designerReport->canUndoEx(&can, &descriptions) : designerReport->canRedoEx(&can, &descriptions),
            S_OK);
        EXPECT_EQ(can, 0);
        EXPECT_EQ(descriptions.vt, VT_I4);
        EXPECT_EQ(descriptions.lVal, 77);
    }
    // An undo or redo with an empty history is no error.
    EXPECT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(designerReport->performRedo(), S_OK);
}

TEST_F(DesignerReportChangesTest, TwoMovesInOneBatchAreUndoneByOneUndo)
{
    const RECT first = fields[0]->getBounds();
    const RECT second = fields[1]->getBounds();
    // After this the two fields stand at 2000/40 and 4000/60, four different numbers, so mixed up
    // objects or coordinates would show.
    moveTwoInBatch();
    EXPECT_EQ(fields[0]->getBounds().left, 2000);
    EXPECT_EQ(fields[0]->getBounds().top, 40);
    EXPECT_EQ(fields[1]->getBounds().left, 4000);
    EXPECT_EQ(fields[1]->getBounds().top, 60);
    // A move in the object's own section keeps its size.
    EXPECT_EQ(fields[0]->getWidth(), first.right - first.left);
    EXPECT_EQ(fields[0]->getHeight(), first.bottom - first.top);
    // Two moves, but one entry, because the history receives the batch as a whole.
    EXPECT_EQ(historySize(), 1);
    EXPECT_EQ(undoName(), "Move Objects");

    // Both objects must be back after this one call, which is why both old rectangles were saved.
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(fields[0]->getBounds().left, first.left);
    EXPECT_EQ(fields[0]->getBounds().top, first.top);
    EXPECT_EQ(fields[1]->getBounds().left, second.left);
    EXPECT_EQ(fields[1]->getBounds().top, second.top);
    VARIANT_BOOL can = 0;
    BSTR name = nullptr;
    ASSERT_EQ(designerReport->canRedo(&can, &name), S_OK);
    EXPECT_EQ(can, 1);
    EXPECT_EQ(text(name), "Move Objects");
    SysFreeString(name);
    ASSERT_EQ(designerReport->performRedo(), S_OK);
    EXPECT_EQ(fields[1]->getBounds().left, 4000);
}

TEST_F(DesignerReportChangesTest, AResizeBatchIsNamedResizeObjects)
{
    const RECT before = fields[0]->getBounds();
    ASSERT_EQ(designerReport->startChangingReportObjects(lmResizeReportObject), S_OK);
    // The four numbers are the left, top, right and bottom edges, not a width and a height: a
    // right edge of 1900 comes back as 1900 although the left is 100. The null sections leave the
    // object where it is.
    ASSERT_EQ(designerReport->resizeOneReportObject(objectInterface(fields[0]), 100, 20, 1900, 220, nullptr, nullptr,
                  0, 0),
        S_OK);
    ASSERT_EQ(designerReport->endChangingReportObjects(), S_OK);
    EXPECT_EQ(fields[0]->getBounds().left, 100);
    EXPECT_EQ(fields[0]->getBounds().right, 1900);
    EXPECT_EQ(fields[0]->getBounds().bottom, 220);
    EXPECT_EQ(undoName(), "Resize Objects");
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(fields[0]->getBounds().right, before.right);
}

TEST_F(DesignerReportChangesTest, AMoveIntoAnotherSectionTakesOnlyTheNewCorner)
{
    const int32_t width = fields[0]->getWidth();
    const int32_t height = fields[0]->getHeight();
    ASSERT_EQ(designerReport->startChangingReportObjects(lmMoveReportObject), S_OK);
    // The last two arguments are far too large on purpose. The width and height compared below
    // stay the same, so these arguments have no say in a move.
    ASSERT_EQ(designerReport->moveOneReportObject(objectInterface(fields[0]), sectionInterface(header), 300, 10,
                  nullptr, 9999, 9999),
        S_OK);
    ASSERT_EQ(designerReport->endChangingReportObjects(), S_OK);
    EXPECT_EQ(fields[0]->getSection(), header);
    EXPECT_EQ(fields[0]->getBounds().left, 300);
    EXPECT_EQ(fields[0]->getBounds().top, 10);
    EXPECT_EQ(fields[0]->getWidth(), width);
    EXPECT_EQ(fields[0]->getHeight(), height);
    // The undo has to restore the section as well as the place.
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(fields[0]->getSection(), details);
}

TEST_F(DesignerReportChangesTest, AResizeOfALineIntoAnotherSectionMovesIt)
{
    IDispatch* made = nullptr;
    VARIANT missing;
    VariantInit(&missing);
    // This pair of VT_ERROR and DISP_E_PARAMNOTFOUND is how COM marks an optional argument that
    // was left out.
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    ASSERT_EQ(sectionInterface(details)->AddLineObject(100, 20, 1500, 20, missing, &made), S_OK);
    const auto line = ComPtr<IDispatch>::adopt(made);
    // Gets from the automation object to the report's own object, whose section and bounds can be
    // read directly.
    RDReportObject* model = modelOf(line.get());
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->isLineObject());
    ASSERT_EQ(designerReport->startChangingReportObjects(lmResizeReportObject), S_OK);
    // Both section arguments name the header, so the line starts and ends there. The test pins
    // down the new section and the upper left corner, and makes no statement about the right end.
    ASSERT_EQ(designerReport->resizeOneReportObject(objectInterface(model), 200, 30, 5000, 30,
                  sectionInterface(header), sectionInterface(header), 1600, 30),
        S_OK);
    ASSERT_EQ(designerReport->endChangingReportObjects(), S_OK);
    EXPECT_EQ(model->getSection(), header);
    EXPECT_EQ(model->getBounds().left, 200);
    EXPECT_EQ(model->getBounds().top, 30);
}

TEST_F(DesignerReportChangesTest, MovesWithoutAnOpenBatchChangeNothing)
{
    const RECT before = fields[0]->getBounds();
    // The call answers S_OK although no batch is open, so a caller cannot learn from the result
    // that nothing was moved.
    ASSERT_EQ(designerReport->moveOneReportObject(objectInterface(fields[0]), sectionInterface(details), 5000, 90,
                  nullptr, 0, 0),
        S_OK);
    ASSERT_EQ(designerReport->resizeOneReportObject(objectInterface(fields[0]), 0, 0, 10, 10, nullptr, nullptr, 0, 0),
        S_OK);
    EXPECT_EQ(designerReport->endChangingReportObjects(), S_OK);
    EXPECT_EQ(fields[0]->getBounds().left, before.left);
    EXPECT_EQ(fields[0]->getBounds().right, before.right);
    // Ending without an open batch adds no entry. An open batch that is merely empty does add one,
    // as the test of refused arguments shows.
    EXPECT_EQ(historySize(), 0);
}

// A second start deletes the first batch with its moves (the leak check of
// the sanitizer sees one left behind); only the second batch's move runs.
TEST_F(DesignerReportChangesTest, AReplacedBatchIsDroppedWithItsMoves)
{
    const RECT first = fields[0]->getBounds();
    ASSERT_EQ(designerReport->startChangingReportObjects(lmMoveReportObject), S_OK);
    // This move waits in the first batch. It is lost when the next start replaces that batch, so
    // the field must still be at its old left edge in the end.
    ASSERT_EQ(designerReport->moveOneReportObject(objectInterface(fields[0]), sectionInterface(details), 5000, 90,
                  nullptr, 0, 0),
        S_OK);
    // Starts again without ending the first batch. The other change type also makes the surviving
    // batch recognisable by its name.
    ASSERT_EQ(designerReport->startChangingReportObjects(lmResizeReportObject), S_OK);
    ASSERT_EQ(designerReport->resizeOneReportObject(objectInterface(fields[1]), 10, 0, 1010, 200, nullptr, nullptr,
                  0, 0),
        S_OK);
    ASSERT_EQ(designerReport->endChangingReportObjects(), S_OK);
    EXPECT_EQ(fields[0]->getBounds().left, first.left);
    EXPECT_EQ(fields[1]->getBounds().right, 1010);
    EXPECT_EQ(undoName(), "Resize Objects");
    // A change type of neither kind opens nothing.
    EXPECT_EQ(designerReport->startChangingReportObjects(static_cast<LMChangeObjectType>(2)), E_INVALIDARG);
    // The refused start left no batch behind, so this end adds nothing and the count stays at the
    // one resize.
    EXPECT_EQ(designerReport->endChangingReportObjects(), S_OK);
    EXPECT_EQ(historySize(), 1);
}

TEST_F(DesignerReportChangesTest, ArgumentsThatAreNoObjectsOfThisReportAreRefusedBeforeAnythingRuns)
{
    // With a batch open, the refusals below are due to the arguments; without one, even valid
    // calls would change nothing.
    ASSERT_EQ(designerReport->startChangingReportObjects(lmMoveReportObject), S_OK);
    IReportObject* object = objectInterface(fields[0]);
    ISection* inside = sectionInterface(details);
    EXPECT_EQ(designerReport->moveOneReportObject(nullptr, inside, 0, 0, nullptr, 0, 0), E_INVALIDARG);
    EXPECT_EQ(designerReport->moveOneReportObject(object, nullptr, 0, 0, nullptr, 0, 0), E_INVALIDARG);
    // A section passed as the object, an object passed as the section.
    EXPECT_EQ(designerReport->moveOneReportObject(reinterpret_cast<IReportObject*>(inside), inside, 0, 0, nullptr, 0,
                  0),
        E_INVALIDARG);
    // The casts get past the compiler with a pointer of the wrong kind. The declared parameter
    // type proves nothing, so the designer has to find out for itself what each pointer stands
    // for.
    EXPECT_EQ(designerReport->resizeOneReportObject(object, 0, 0, 9, 9, reinterpret_cast<ISection*>(object), nullptr,
                  0, 0),
        E_INVALIDARG);
    // None of the refused calls was recorded, so the batch that ends here is empty and the field
    // stays in its section.
    ASSERT_EQ(designerReport->endChangingReportObjects(), S_OK);
    EXPECT_EQ(fields[0]->getSection(), details);

    ObjectListArgument empty({});
    EXPECT_EQ(designerReport->deleteReportObjects(empty.get()), E_INVALIDARG);
    // A valid object stands before the null. The whole list must be checked before the first
    // deletion, or this field would be gone when the error is returned.
    ObjectListArgument withNull({dispatches({fields[0]}).front(), nullptr});
    EXPECT_EQ(designerReport->deleteReportObjects(withNull.get()), E_INVALIDARG);
    EXPECT_EQ(designerReport->changeMultipleObjectFontSize(withNull.get(), 20), E_INVALIDARG);
    EXPECT_EQ(fields[0]->getSection(), details);
    VARIANT single;
    VariantInit(&single);
    single.vt = VT_DISPATCH;
    single.pdispVal = dispatches({fields[0]}).front();
    // An object that is not wrapped in an array is a wrong type, not a wrong value, hence the
    // different status.
    EXPECT_EQ(designerReport->deleteReportObjects(single), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(fields[0]->getSection(), details);
    // An empty batch still counts as one step; nothing else entered the history.
    EXPECT_EQ(historySize(), 1);
    VARIANT_BOOL can = 0;
    // The name is required too: a null pointer for either result is an error and not a way of
    // saying that it is not wanted.
    EXPECT_EQ(designerReport->canUndo(&can, nullptr), E_POINTER);
    EXPECT_EQ(designerReport->canRedoEx(nullptr, &single), E_POINTER);
}

TEST_F(DesignerReportChangesTest, ADeletionIsOneUndoableStep)
{
    const int32_t before = details->getObjectCount();
    ObjectListArgument selection(dispatches({fields[0], fields[1]}));
    ASSERT_EQ(designerReport->deleteReportObjects(selection.get()), S_OK);
    // Both fields are gone, and the one undo below brings the count back to `before`.
    EXPECT_EQ(details->getObjectCount(), before - 2);
    EXPECT_EQ(undoName(), "Clear Objects");
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(details->getObjectCount(), before);
    // Deleting through the designer must not ask for confirmation; a box would have been recorded
    // in the sink.
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
}

TEST_F(DesignerReportChangesTest, UndoExAndRedoExListAndTakeBackSeveralSteps)
{
    moveTwoInBatch();
    ObjectListArgument selection(dispatches({fields[0], fields[1]}));
    ASSERT_EQ(designerReport->changeMultipleObjectAlignment(selection.get(), lmRightAlign), S_OK);
    ASSERT_NE(fields[0]->getObjectFormat(), nullptr);
    // lmRightAlign is stored in the object's format as 3.
    EXPECT_EQ(fields[0]->getObjectFormat()->getHorizontalAlignment(), 3);
    // The latest step comes first: the alignment was made after the moves and would be undone
    // before them.
    EXPECT_EQ(names(true), (std::vector<std::string>{"Alignment", "Move Objects"}));
    EXPECT_TRUE(names(false).empty());

    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(names(false), (std::vector<std::string>{"Alignment"}));
    // Brings both steps back into the undo list for the counted undos that follow.
    ASSERT_EQ(designerReport->performRedo(), S_OK);

    // Zero and negative counts succeed without doing anything, so the two steps must still be
    // listed.
    EXPECT_EQ(designerReport->performUndoEx(0), S_OK);
    EXPECT_EQ(designerReport->performUndoEx(-3), S_OK);
    EXPECT_EQ(names(true).size(), 2u);
    // Five asked, two done: the rest find nothing to undo.
    ASSERT_EQ(designerReport->performUndoEx(5), S_OK);
    EXPECT_TRUE(names(true).empty());
    // The redo list also starts with the next step. The moves were undone last and would be redone
    // first, the reverse of the undo list above.
    EXPECT_EQ(names(false), (std::vector<std::string>{"Move Objects", "Alignment"}));
    EXPECT_NE(fields[0]->getObjectFormat()->getHorizontalAlignment(), 3);
    ASSERT_EQ(designerReport->performRedoEx(5), S_OK);
    EXPECT_EQ(fields[0]->getObjectFormat()->getHorizontalAlignment(), 3);
    EXPECT_EQ(fields[1]->getBounds().left, 4000);
}

// A command that refuses its selection (an alignment for a box) is the
// engine's status as error information for IDReport; nothing changes and
// the history stays as it was.
TEST_F(DesignerReportChangesTest, AFailingCommandIsErrorInformationForTheDesignerInterface)
{
    IDispatch* made = nullptr;
    VARIANT missing;
    VariantInit(&missing);
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    ASSERT_EQ(sectionInterface(details)->AddBoxObject(100, 20, 900, 180, missing, &made), S_OK);
    const auto box = ComPtr<IDispatch>::adopt(made);
    // Puts one step into the history, so that the last check can tell an untouched history from an
    // emptied one.
    moveTwoInBatch();
    const int32_t alignment = fields[0]->getObjectFormat()->getHorizontalAlignment();
    // The field comes first and could take the alignment, the box second and cannot. The field
    // must still have its old alignment afterwards, so half of the selection is not left changed.
    ObjectListArgument selection({dispatches({fields[0]}).front(), box.get()});
    (void)SetErrorInfo(0, nullptr);
    const HRESULT result = designerReport->changeMultipleObjectAlignment(selection.get(), lmRightAlign);
    // 0x8004 in the high word marks a failure whose code is defined by the interface itself; the
    // engine's status sits in the low word.
    EXPECT_EQ(static_cast<uint32_t>(result) & 0xFFFF0000u, 0x80040000u);
    // 14596 + 0x200 is 15108, or 0x3B04.
    EXPECT_EQ(static_cast<uint32_t>(result) & 0xFFFFu, 14596u + 0x200u);
    IErrorInfo* info = nullptr;
    // Fetching the error information also takes it away from the thread, so the test owns the
    // object and releases it below. S_OK means there was one; S_FALSE would mean none.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    ASSERT_NE(info, nullptr);
    GUID guid{};
    EXPECT_EQ(info->GetGUID(&guid), S_OK);
    // The error names the designer interface as its source, not the report's main interface.
    EXPECT_EQ(guid, IID_IDReport);
    info->Release();
    EXPECT_EQ(fields[0]->getObjectFormat()->getHorizontalAlignment(), alignment);
    EXPECT_EQ(names(true), (std::vector<std::string>{"Move Objects"}));
}

// The size, style and name changes cannot be undone: they run without a
// confirmation box and empty the history.
TEST_F(DesignerReportChangesTest, FontPartChangesEmptyTheHistoryWithoutAsking)
{
    // The same list serves all the changes below, since none of them replaces the field objects.
    ObjectListArgument selection(dispatches({fields[0], fields[1]}));
    // Without a step in the history, the count of 0 after the change would prove nothing.
    moveTwoInBatch();
    ASSERT_EQ(designerReport->changeMultipleObjectFontSize(selection.get(), 14), S_OK);
    EXPECT_EQ(historySize(), 0);
    VARIANT_BOOL can = 7;
    BSTR name = nullptr;
    ASSERT_EQ(designerReport->canUndo(&can, &name), S_OK);
    EXPECT_EQ(can, 0);
    for (RDReportObject* object : {fields[0], fields[1]}) {
        ASSERT_NE(object->getTextFont(), nullptr);
        // The interface takes points, while the font stores twentieths of a point: 14 becomes 280.
        EXPECT_EQ(object->getTextFont()->getSize(), 14 * 20);
    }

    // The size change emptied the history, so it is filled again before the style change is tried.
    moveTwoInBatch();
    // Neither VARIANT_TRUE nor 1. Here 2 switches bold on and further down 1 switches italic on,
    // so the value must not be compared with VARIANT_TRUE.
    const VARIANT_BOOL on = 2;
    ASSERT_EQ(designerReport->changeMultipleObjectFontStyle(selection.get(), lmFontStyleBold, on), S_OK);
    EXPECT_EQ(historySize(), 0);
    EXPECT_GE(fields[0]->getTextFont()->getWeight(), 700);
    // Changing the style must leave the size set before untouched.
    EXPECT_EQ(fields[0]->getTextFont()->getSize(), 14 * 20);
    ASSERT_EQ(designerReport->changeMultipleObjectFontStyle(selection.get(), lmFontStyleItalic, 1), S_OK);
    EXPECT_NE(fields[1]->getTextFont()->getItalic(), 0);
    ASSERT_EQ(designerReport->changeMultipleObjectFontStyle(selection.get(), lmFontStyleBold, 0), S_OK);
    // Switching bold off lowers the weight below 700; the italic check after the name change shows
    // that the other style was not lost.
    EXPECT_LT(fields[0]->getTextFont()->getWeight(), 700);

    BSTR face = SysAllocString(u"Liberation Serif");
    ASSERT_EQ(designerReport->changeMultipleObjectFontName(selection.get(), face), S_OK);
    SysFreeString(face);
    EXPECT_EQ(fields[0]->getTextFont()->getFace()->getName(), CString(u"Liberation Serif"));
    // The new face name replaces only the name, and the style set earlier stays.
    EXPECT_NE(fields[1]->getTextFont()->getItalic(), 0);
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
}

TEST_F(DesignerReportChangesTest, AWholeFontChangeIsUndoable)
{
    const CString oldFace = fields[0]->getTextFont()->getFace()->getName();
    FONTDESC description{};
    // OleCreateFontIndirect reads this field to know which structure it was given, so it has to be
    // filled in.
    description.cbSizeofstruct = sizeof(FONTDESC);
    description.lpstrName = const_cast<LPOLESTR>(u"Liberation Mono");
    // The size is a currency value scaled by 10000, so 12 points are 120000. The report's font
    // stores the same size as 12 * 20 = 240.
    description.cySize.int64 = 12 * 10000;
    description.sWeight = 700;
    IFontDisp* font = nullptr;
    ASSERT_EQ(OleCreateFontIndirect(&description, IID_IFontDisp, reinterpret_cast<void**>(&font)), S_OK);
    const auto held = ComPtr<IFontDisp>::adopt(font);
    ObjectListArgument selection(dispatches({fields[0]}));
    // Replacing the whole font is an ordinary step in the history, unlike changing its size, style
    // or name one at a time.
    ASSERT_EQ(designerReport->changeMultipleObjectFont(selection.get(), font), S_OK);
    EXPECT_EQ(fields[0]->getTextFont()->getFace()->getName(), CString(u"Liberation Mono"));
    EXPECT_EQ(fields[0]->getTextFont()->getSize(), 12 * 20);
    EXPECT_EQ(undoName(), "Change Font");
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(fields[0]->getTextFont()->getFace()->getName(), oldFace);
    // Something that is no font.
    IDispatch* notAFont = nullptr;
    // The report itself serves as a valid automation object that does not have the font interface.
    ASSERT_EQ(designerReport->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&notAFont)), S_OK);
    const auto heldReport = ComPtr<IDispatch>::adopt(notAFont);
    EXPECT_EQ(designerReport->changeMultipleObjectFont(selection.get(), notAFont), E_NOINTERFACE);
    // A null font gets a status of its own, different from an object of the wrong kind.
    EXPECT_EQ(designerReport->changeMultipleObjectFont(selection.get(), nullptr), E_POINTER);
}

// Every member answers E_POINTER while the document has no report
// definition.
TEST_F(DesignerReportChangesTest, WithoutADefinitionEveryMemberAnswersEPointer)
{
    // A document that was created but never opened.
    auto* bare = new RDReportDocument;
    IDReport* designer = nullptr;
    ASSERT_EQ(bare->queryInterfaceAndActivate(IID_IDReport, reinterpret_cast<void**>(&designer)), S_OK);
    // These objects belong to the fixture's report and would normally be refused as foreign.
    // Getting E_POINTER instead shows that the missing definition is noticed before the arguments
    // are looked at.
    ObjectListArgument selection(dispatches({fields[0]}));
    VARIANT_BOOL can = 0;
    BSTR name = nullptr;
    VARIANT names;
    VariantInit(&names);
    // The calls run in the order written, as the elements of a braced list are evaluated from left
    // to right. The start therefore comes before the end and the move.
    const HRESULT results[] = {
        designer->canUndo(&can, &name),
        designer->canRedo(&can, &name),
        designer->canUndoEx(&can, &names),
        designer->canRedoEx(&can, &names),
        designer->performUndo(),
        designer->performRedo(),
        designer->performUndoEx(2),
        designer->performRedoEx(2),
        designer->startChangingReportObjects(lmMoveReportObject),
        designer->endChangingReportObjects(),
        designer->moveOneReportObject(objectInterface(fields[0]), sectionInterface(details), 0, 0, nullptr, 0, 0),
        designer->resizeOneReportObject(objectInterface(fields[0]), 0, 0, 9, 9, nullptr, nullptr, 0, 0),
        designer->deleteReportObjects(selection.get()),
        designer->changeMultipleObjectAlignment(selection.get(), lmLeftAlign),
        designer->changeMultipleObjectFont(selection.get(), nullptr),
        designer->changeMultipleObjectFontName(selection.get(), nullptr),
        designer->changeMultipleObjectFontSize(selection.get(), 9),
        designer->changeMultipleObjectFontStyle(selection.get(), lmFontStyleBold, 1),
    };
    // The index in the message finds the call in the list above, counted from 0: member 8 is
    // startChangingReportObjects.
    for (size_t i = 0; i < std::size(results); ++i)
        EXPECT_EQ(results[i], E_POINTER) << "member " << i;
    // The interface is given back before the document that provided it is released.
    designer->Release();
    bare->ExternalRelease();
    EXPECT_EQ(fields[0]->getSection(), details);
}

} // namespace

namespace {

// A subreport's designer part opens batches of its own and runs them
// through the main report's history.
class DesignerSubreportChangesTest : public DesignerReportFixture {
protected:
    // Set in the constructor, which runs before SetUp, so that the base fixture already finds this
    // name.
    DesignerSubreportChangesTest() { sampleName = "customer-orders.rpt"; }
};

TEST_F(DesignerSubreportChangesTest, ASubreportsChangesEnterTheMainReportsHistory)
{
    BSTR name = SysAllocString(u"Orders");
    IReport* opened = nullptr;
    ASSERT_EQ(report->OpenSubreport(name, &opened), S_OK);
    SysFreeString(name);
    const auto subreport = ComPtr<IReport>::adopt(opened);
    IDReport* designer = nullptr;
    ASSERT_EQ(subreport->QueryInterface(IID_IDReport, reinterpret_cast<void**>(&designer)), S_OK);
    const auto subreportDesigner = ComPtr<IDReport>::adopt(designer);
    // The subreport has a designer object of its own, and that is what lets it hold an open batch
    // separate from the main report's.
    ASSERT_NE(subreportDesigner.get(), designerReport.get());

    RDReportDefinition* inner = nullptr;
    // Looks through all the main report's sections for the subreport object named Orders. Both
    // loops stop as soon as `inner` is set; for any other object the cast gives null and the
    // search goes on.
    for (int32_t s = 0; s < definition().getSections().getSize() && !inner; ++s) {
        RDSection* each = definition().getSections().section(s);
        for (int32_t i = 0; i < each->getObjectCount() && !inner; ++i)
            if (auto* object = dynamic_cast<RDSubreportObject*>(each->getObject(i));
                object && object->getSubreportName() == CString(u"Orders"))
                inner = object->getSubreportDefinition();
    }
    ASSERT_NE(inner, nullptr);
    RDSection* innerDetails = nullptr;
    RDReportObject* moved = nullptr;
    // Takes the first object in the first section that has one. The loop ends before
    // `innerDetails` moves on, so it remains the section that holds `moved`.
    for (int32_t s = 0; s < inner->getSections().getSize() && !moved; ++s) {
        innerDetails = inner->getSections().section(s);
        if (innerDetails->getObjectCount() > 0)
            moved = innerDetails->getObject(0);
    }
    ASSERT_NE(moved, nullptr);
    const RECT before = moved->getBounds();
    // This fixture has no list of held references, so the test holds them itself and they are
    // released when it returns, before TearDown.
    const auto object = ComPtr<IReportObject>::adopt(
        static_cast<IReportObject*>(moved->getProxyInterface(IID_IReportObject, TRUE)));
    const auto within =
        ComPtr<ISection>::adopt(static_cast<ISection*>(innerDetails->getProxyInterface(IID_ISection, TRUE)));

    // The main report's open batch is not the subreport's.
    ASSERT_EQ(designerReport->startChangingReportObjects(lmResizeReportObject), S_OK);
    // Both batches are now open, with different types. The subreport's start must not replace the
    // main report's batch, as a second start on the same designer would.
    ASSERT_EQ(subreportDesigner->startChangingReportObjects(lmMoveReportObject), S_OK);
    // An object of the subreport is foreign to the main report's part.
    EXPECT_EQ(designerReport->moveOneReportObject(object.get(), within.get(), 0, 0, nullptr, 0, 0), E_INVALIDARG);
    // Shifts the object by 360 from where it is and stays in its section, so the check needs no
    // fixed position from the sample.
    ASSERT_EQ(subreportDesigner->moveOneReportObject(object.get(), within.get(), before.left + 360, before.top,
                  nullptr, 0, 0),
        S_OK);
    ASSERT_EQ(subreportDesigner->endChangingReportObjects(), S_OK);
    EXPECT_EQ(moved->getBounds().left, before.left + 360);

    VARIANT_BOOL can = 0;
    BSTR undo = nullptr;
    // Asks the main report's designer, although the subreport's designer ran the move.
    ASSERT_EQ(designerReport->canUndo(&can, &undo), S_OK);
    EXPECT_EQ(can, 1);
    EXPECT_EQ(text(undo), "Move Objects");
    SysFreeString(undo);
    // The undo of the main report moves the object inside the subreport back.
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(moved->getBounds().left, before.left);
    // The main report's batch is still open and empty.
    ASSERT_EQ(designerReport->endChangingReportObjects(), S_OK);
    ASSERT_EQ(designerReport->canUndo(&can, &undo), S_OK);
    // The empty batch still enters the history under its own type's name, which shows that it
    // stayed open through the subreport's move and the undo.
    EXPECT_EQ(text(undo), "Resize Objects");
    SysFreeString(undo);
}

} // namespace
