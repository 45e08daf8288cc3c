// The designer's text editor as a host drives it through the text object's
// automation: the edit names it gives, and leaving with and without save.
#include "designer/format/VTextEditor.h"

#include "foundation/commands/CSCommandHistory.h"
#include "tests/automation/reportobjects/ReportObjectKindsFixture.h"
#include "tests/designer/format/RichTextTestSupport.h"
#include "typelib/Lumora/IDEditTextObject.h"
#include "typelib/Lumora/IDTextObject2.h"

#include <string>

namespace {

// Activates the in-place editor on a report's text object through its automation interface, types
// into it through the host window, and reads the outcome from the object's text and the document's
// command history. SetUp must run first, since activation needs the interface it fetches. An edit
// session reaches the object only when it ends with save, and then as a single command. The editor
// maker is shared by the whole process, so the fixture puts the earlier one back.
class VTextEditorHostTest : public ReportObjectKindsFixture {
protected:
    // Setting a null maker is how the current one is obtained; install then registers the editor
    // under test. The destructor relies on this saved value.
    VTextEditorHostTest() : m_previousMaker(RVTextEditor::setMaker(nullptr)) { VTextEditor::install(); }
    ~VTextEditorHostTest() override { (void)RVTextEditor::setMaker(m_previousMaker); }
    void SetUp() override
    {
        initialise(0);
        m_text = addText(detailSection(), u"Hello");
        ASSERT_TRUE(m_text);
        m_designer = asInterface<IDTextObject2>(m_text.get(), IID_IDTextObject2);
        ASSERT_TRUE(m_designer);
    }
    // Returns a null pointer if activation fails. EXPECT is used because ASSERT cannot return from
    // a function that has a result.
    ComPtr<IDEditTextObject> activate()
    {
        ComPtr<IDEditTextObject> editing;
        const auto parent = static_cast<LONG>(reinterpret_cast<intptr_t>(m_window.window));
        EXPECT_EQ(m_designer->activateTextObject(parent, 10, 20, 410, 120, 1, 1, editing.out()), S_OK);
        return editing;
    }
    std::u16string objectText() const
    {
        BSTR text = nullptr;
        EXPECT_EQ(m_text->get_Text(&text), S_OK);
        // The length comes from the BSTR itself, and a null one counts as empty text.
        // SysFreeString accepts null.
        std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
        SysFreeString(text);
        return result;
    }
    static std::u16string undoName(IDEditTextObject& editing)
    {
        VARIANT_BOOL can = 0;
        BSTR name = nullptr;
        EXPECT_EQ(editing.canUndo(&can, &name), S_OK);
        std::u16string result = can && name ? std::u16string(name, SysStringLen(name)) : std::u16string();
        SysFreeString(name);
        return result;
    }
    int32_t historyCount() const { return document->getCommandHistory().getCommandCount(); }

    RVTextEditor::Maker m_previousMaker;
    richtexttest::RichTextWindow m_window;
    ComPtr<ITextObject> m_text;
    ComPtr<IDTextObject2> m_designer;
};

TEST_F(VTextEditorHostTest, EditsAreNamedByTheirKindAndSavedAsOneCommand)
{
    ComPtr<IDEditTextObject> editing = activate();
    ASSERT_TRUE(editing);
    EXPECT_EQ(undoName(*editing), u"") << "nothing to undo after loading";
    m_window.key(VK_END);
    m_window.type(u", world");
    EXPECT_EQ(undoName(*editing), u"Typing");
    m_window.key(VK_BACK);
    EXPECT_EQ(undoName(*editing), u"Delete");
    ASSERT_EQ(editing->setSelectionAlignment(static_cast<LMAlignment>(2)), S_OK);
    EXPECT_EQ(undoName(*editing), u"Editing");
    // Counted after the typing, so the later difference of one covers the three edits together.
    const int32_t before = historyCount();
    ASSERT_EQ(editing->deactivateTextObject(VARIANT_TRUE), S_OK);
    // Hello plus the typed text, less the d taken by Backspace.
    EXPECT_EQ(objectText(), u"Hello, worl");
    ASSERT_EQ(historyCount(), before + 1);
    CString name;
    ASSERT_TRUE(document->getCommandHistory().getUndoCommandName(name));
    EXPECT_EQ(richtexttest::text(name), u"Edit Text");
}

TEST_F(VTextEditorHostTest, ControlEnterSavesWhileTheKeyIsHandledAndLeavingWithoutSaveChangesNothing)
{
    ComPtr<IDEditTextObject> editing = activate();
    m_window.type(u"Oh ");
    const int32_t before = historyCount();
    // The last argument holds Control. Text and history are checked right after the key, with no
    // call to deactivate.
    m_window.key(VK_RETURN, false, true);
    EXPECT_EQ(objectText(), u"Oh Hello");
    EXPECT_EQ(historyCount(), before + 1);

    // The saved session has ended, so a second one is opened on the same object.
    editing = activate();
    m_window.type(u"thrown away ");
    ASSERT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);
    EXPECT_EQ(objectText(), u"Oh Hello");
    EXPECT_EQ(historyCount(), before + 1);
}

} // namespace
