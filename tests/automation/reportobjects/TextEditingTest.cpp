// In-place editing of a text object as a designer host drives it: through
// IDTextObject2's activation and IDEditTextObject, with the editor the
// designer would install replaced by a double the test types into.
#include "automation/reportobjects/RVTextEditor.h"
#include "foundation/commands/CSCommandHistory.h"
#include "fields/objects/RDFieldObject.h"
#include "platform/user/Clipboard.h"
#include "report/objects/RDObjectClipboard.h"
#include "platform/user/FileDialogs.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/automation/reportobjects/ReportObjectKindsFixture.h"
#include "tests/automation/reportobjects/TextEditorDouble.h"
#include "typelib/Lumora/ICSFontDescription.h"
#include "typelib/Lumora/IDEditTextObject.h"
#include "typelib/Lumora/IDTextObject.h"
#include "typelib/Lumora/IDTextObject2.h"
#include "typelib/Lumora/IEditTextObjectNotify.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A host's IEditTextObjectNotify that keeps the sizes asked for.
class EditingResizeSink final : public sinktest::CountedSink<IEditTextObjectNotify> {
public:
    EditingResizeSink() : CountedSink(IID_IEditTextObjectNotify) {}
    HRESULT OnRequestResize(LONG width, LONG height) override
    {
        // Width and height are kept as one pair per request, so the tests can check both the sizes
        // and how often the host was asked.
        asked.emplace_back(width, height);
        return S_OK;
    }
    std::vector<std::pair<LONG, LONG>> asked;
};

class TextEditingTest : public ReportObjectKindsFixture {
protected:
    // The maker is shared by all editors, not held per object. setMaker returns the one it
    // replaces, and the destructor puts that back so that later tests do not get the double.
    TextEditingTest() : m_previousMaker(RVTextEditor::setMaker(&TextEditorDouble::make)) {}
    ~TextEditingTest() override { (void)RVTextEditor::setMaker(m_previousMaker); }
    void SetUp() override
    {
        initialise(0);
        m_text = addText(detailSection(), u"Hello");
        ASSERT_TRUE(m_text);
        // A borrowed pointer: the report holds the object. It dangles once the object is deleted,
        // as the orphan test does on purpose.
        m_model = modelOf<RDTextObject>(m_text.get());
        m_designer = asInterface<IDTextObject2>(m_text.get(), IID_IDTextObject2);
        ASSERT_TRUE(m_designer);
    }
    // Opens the editor over the rectangle from (10, 20) to (410, 120), which is 400 wide and 100
    // high. S_OK alone does not show that an editor was made, so the double's `current` pointer is
    // checked as well.
    ComPtr<IDEditTextObject> activate()
    {
        ComPtr<IDEditTextObject> editing;
        EXPECT_EQ(m_designer->activateTextObject(0, 10, 20, 410, 120, 1, 1, editing.out()), S_OK);
        EXPECT_NE(TextEditorDouble::current, nullptr);
        return editing;
    }
    std::u16string objectText() const
    {
        BSTR text = nullptr;
        EXPECT_EQ(m_text->get_Text(&text), S_OK);
        // The length comes from the BSTR and not from a terminator, so embedded nulls would
        // survive; a null BSTR reads as empty text.
        std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
        SysFreeString(text);
        return result;
    }
    // Tests compare this before and after a step, so the commands run during setup do not matter.
    int32_t historyCount() const { return document->getCommandHistory().getCommandCount(); }

    RVTextEditor::Maker m_previousMaker;
    ComPtr<ITextObject> m_text;
    RDTextObject* m_model = nullptr;
    ComPtr<IDTextObject2> m_designer;
};

TEST_F(TextEditingTest, ActivationAsksTheHostsForAFirstResizeWhileTheObjectCanGrow)
{
    // This has to come before the activation, because the first resize request is sent while the
    // editor opens.
    ASSERT_EQ(m_text->put_CanGrow(VARIANT_TRUE), S_OK);
    EditingResizeSink host;
    const auto advice = adviseSectionSink(m_text.get(), IID_IEditTextObjectNotify, &host);
    ComPtr<IDEditTextObject> editing = activate();
    ASSERT_TRUE(editing);
    // The host is asked for the size of the activation rectangle: 410 - 10 = 400 by 120 - 20 =
    // 100.
    EXPECT_EQ(host.asked, (std::vector<std::pair<LONG, LONG>>{{400, 100}}));
    EXPECT_EQ(TextEditorDouble::current->text, u"Hello") << "the object's text is loaded";
    // The editor itself is created with the object's own width, not with the width of the
    // rectangle it was given.
    EXPECT_EQ(TextEditorDouble::current->createdWidth, m_model->getWidth());
    TextEditorDouble::current->type(u"!");
    EXPECT_EQ(host.asked.size(), 2u) << "each change asks again";

    // Changed while the editor is open: the setting is read again at each edit and not remembered
    // from the activation.
    ASSERT_EQ(m_text->put_CanGrow(VARIANT_FALSE), S_OK);
    TextEditorDouble::current->type(u"?");
    EXPECT_EQ(host.asked.size(), 2u) << "an object that cannot grow asks nobody";
    EXPECT_EQ(TextEditorDouble::current->lastResizeAnswer, S_OK);
    EXPECT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);
}

TEST_F(TextEditingTest, ControlEnterSavesTheEditsAsOneUndoableCommand)
{
    ComPtr<IDEditTextObject> editing = activate();
    TextEditorDouble* editor = TextEditorDouble::current;
    // An empty selection behind the five letters of "Hello", so the typed text is appended and
    // replaces nothing.
    editor->select(5, 5);
    editor->type(u", world");
    const int32_t before = historyCount();
    // The counter is static and runs on across tests, so only its difference means something.
    const int destroyedBefore = TextEditorDouble::destroyed;
    // The editor is still handling the key when it is asked to go.
    editor->pressControlEnter();
    // `editor` points to a destroyed object by now. Only the static members may be used from here
    // on.
    EXPECT_EQ(TextEditorDouble::destroyed, destroyedBefore + 1) << "gone once the key was handled";
    EXPECT_EQ(TextEditorDouble::current, nullptr);
    EXPECT_EQ(objectText(), u"Hello, world");
    // An assertion that ends the test, because the undo below must hit this very command and not
    // an earlier one.
    ASSERT_EQ(historyCount(), before + 1);
    CString name;
    ASSERT_TRUE(document->getCommandHistory().getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Edit Text")) << "the text command's name";
    ASSERT_EQ(document->getCommandHistory().undoCommand(), Status::Ok);
    EXPECT_EQ(objectText(), u"Hello") << "one undo brings the old text back";

    // 7 is neither VARIANT_FALSE (0) nor VARIANT_TRUE (-1), so it shows whether the call wrote an
    // answer. The interface outlives its editor and still succeeds, but leaves both out parameters
    // alone.
    VARIANT_BOOL can = 7;
    BSTR description = nullptr;
    EXPECT_EQ(editing->canUndo(&can, &description), S_OK) << "without an editor nothing is written";
    EXPECT_EQ(can, 7);
    EXPECT_EQ(description, nullptr);
}

TEST_F(TextEditingTest, DeactivatingWithoutSaveDropsTheEdits)
{
    ComPtr<IDEditTextObject> editing = activate();
    TextEditorDouble::current->type(u"lost ");
    const int32_t before = historyCount();
    // The argument says whether to save. With VARIANT_FALSE the typed text, which so far exists
    // only in the editor, goes away with it.
    EXPECT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);
    EXPECT_EQ(TextEditorDouble::current, nullptr);
    EXPECT_EQ(objectText(), u"Hello");
    EXPECT_EQ(historyCount(), before) << "no command ran";
}

TEST_F(TextEditingTest, UndoDescriptionsNameTheLastEdit)
{
    ComPtr<IDEditTextObject> editing = activate();
    VARIANT_BOOL can = 7;
    BSTR description = nullptr;
    ASSERT_EQ(editing->canUndo(&can, &description), S_OK);
    EXPECT_EQ(can, 0);
    // SysStringLen is 0 for a null BSTR as well as for an empty one, and SysFreeString takes
    // either.
    EXPECT_EQ(SysStringLen(description), 0u);
    SysFreeString(description);
    struct Case {
        const char* name;
        void (*edit)(TextEditorDouble&);
        std::u16string expected;
    };
    // The cases share one editor and build on each other: "Hello" with the typed "x" has six
    // characters, so the range 0 to 2 gives the cut something to remove. The second case also
    // shows that the description follows the latest edit.
    const Case cases[] = {
        {"typing", [](TextEditorDouble& editor) { editor.type(u"x"); }, u"Typing"},
        {"a cut", [](TextEditorDouble& editor) {
             editor.select(0, 2);
             editor.cut();
         }, u"Cut"},
    };
    for (const Case& c : cases) {
        c.edit(*TextEditorDouble::current);
        // The previous string has been freed, and an out parameter is overwritten without
        // releasing what it held. Starting from null keeps a failed call from leaving a stale
        // pointer.
        description = nullptr;
        ASSERT_EQ(editing->canUndo(&can, &description), S_OK) << c.name;
        // The yes is the number 1, not VARIANT_TRUE, which is -1.
        EXPECT_EQ(can, 1) << c.name;
        EXPECT_EQ(std::u16string(description, SysStringLen(description)), c.expected) << c.name;
        SysFreeString(description);
    }
    EXPECT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);
}

TEST_F(TextEditingTest, ADroppedFieldIsInsertedAndCommittedAtOnce)
{
    // The interface is queried from the text object without activating it; startTracking opens the
    // editor itself, which decides later that stopTracking closes it.
    ComPtr<IDEditTextObject> editing = asInterface<IDEditTextObject>(m_text.get(), IID_IDEditTextObject);
    ASSERT_EQ(editing->startTracking(0, 10, 20, 410, 120, 1, 1), S_OK);
    TextEditorDouble* editor = TextEditorDouble::current;
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->dropTargetRevoked);
    EXPECT_TRUE(editor->focused);
    // The point (2, 0) places the double's caret at 2, the position the host is hovering over.
    ASSERT_EQ(editing->tracking(2, 0), S_OK);
    EXPECT_EQ(editor->caret, 2u);

    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    // A string is refused even when it is written like a field reference; the drop wants an
    // object. This variant owns its string, so it has to be cleared.
    text.bstrVal = SysAllocString(u"{orders.id}");
    EXPECT_EQ(editing->dropField(text), E_INVALIDARG);
    VariantClear(&text);
    VARIANT object;
    VariantInit(&object);
    object.vt = VT_DISPATCH;
    // The pointer is only borrowed, without a reference of its own. Clearing this variant would
    // release one that belongs to `m_text`, so it is simply overwritten further down.
    object.pdispVal = m_text.get();
    EXPECT_EQ(editing->dropField(object), E_INVALIDARG) << "a text object is no field";

    ComPtr<IDispatch> pageNumber;
    ASSERT_EQ(sectionAt(positionOf(detailSection()))->AddSpecialVarFieldObject(lmSVTPageNumber, 0, 300,
                  pageNumber.out()),
        S_OK);
    object.pdispVal = pageNumber.get();
    // Taken after the page number object was added, so that only the drop itself can raise the
    // count.
    const int32_t before = historyCount();
    ASSERT_EQ(editing->dropField(object), S_OK) << "a field object's field";
    EXPECT_EQ(m_model->countFieldElements(), 1) << "the text holds the field at once";
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(TextEditorDouble::current, editor) << "the editor stays open";
    // The commit above left the editor open; ending the tracking is what closes it.
    ASSERT_EQ(editing->stopTracking(), S_OK);
    EXPECT_EQ(TextEditorDouble::current, nullptr) << "a tracking editor closes";
}

TEST_F(TextEditingTest, StopTrackingKeepsAnActivatedEditor)
{
    ComPtr<IDEditTextObject> editing = activate();
    // The counterpart to the tracked editor: one opened by activateTextObject belongs to the
    // activation and needs deactivateTextObject to close it.
    ASSERT_EQ(editing->stopTracking(), S_OK);
    EXPECT_NE(TextEditorDouble::current, nullptr);
    VARIANT_BOOL editingAnswer = 7;
    ComPtr<IDTextObject> first = asInterface<IDTextObject>(m_text.get(), IID_IDTextObject);
    ASSERT_EQ(first->isCurrentEditing(&editingAnswer), S_OK);
    // IDTextObject answers no although an editor is open at this moment, so its answer cannot be
    // used to find out whether one is. The 7 set before shows that the 0 was written.
    EXPECT_EQ(editingAnswer, 0);
    EXPECT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);
}

TEST_F(TextEditingTest, PastedHtmlBecomesParagraphsWithoutFetchingWhatItNames)
{
    const std::string markup = "<html><body><p>First <img src=\"http://example.invalid/logo.png\"></p>"
                               "<p>Second <img src=\"file:///etc/hostname\"></p></body></html>";
    char header[160];
    // The header has to state its own length before it is built. Padding each offset to ten digits
    // fixes the size whatever the values: 13 + 22 + 20 + 26 + 24 = 105 bytes for the five lines.
    const int headerLength = 105;
    const int written = std::snprintf(header, sizeof header,
        "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n",
        headerLength, headerLength + static_cast<int>(markup.size()), headerLength,
        headerLength + static_cast<int>(markup.size()));
    // The offsets count bytes from the start of the block, so they are right only if the header
    // came out at the assumed length.
    ASSERT_EQ(written, headerLength);
    const std::string block = std::string(header) + markup;
    const UINT html = RVTextEditor::getHtmlClipboardFormat();
    // Only the HTML: report objects an earlier copy left would paste first.
    EmptyClipboard();
    ASSERT_TRUE(SetClipboardBytes(html, block.data(), block.size()));

    ComPtr<IDEditTextObject> editing = activate();
    VARIANT_BOOL can = 0;
    // The interface takes the format as a signed SHORT. A number above 32767 arrives negative and
    // matches again only when read as unsigned 16 bits.
    ASSERT_EQ(editing->canPaste(static_cast<SHORT>(html), &can), S_OK);
    EXPECT_EQ(can, 1);
    // The caret goes before "Hello", so the pasted text starts at 0. "First " (6), a line break
    // (1) and "Second " (7) make the 14 characters compared below; the images add none.
    TextEditorDouble::current->select(0, 0);
    ASSERT_EQ(editing->performPaste(static_cast<SHORT>(html)), S_OK);
    EXPECT_EQ(TextEditorDouble::current->text.substr(0, 14), u"First \nSecond ");
    EXPECT_EQ(objectText(), u"Hello") << "a paste is saved only with the edits";
    EXPECT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);
    // The clipboard is shared between tests, so the block is not left for the next one.
    EmptyClipboard();
}

TEST_F(TextEditingTest, AClipboardHeaderWithOffsetsOutsideItsBlockGivesNoHtml)
{
    // The block is 63 bytes long: 55 of header and 8 of markup. Start 40 lies inside it, but end
    // 9999 lies far beyond, and the result is empty instead of being cut to fit.
    EXPECT_EQ(HtmlClipboardFragment("Version:0.9\r\nStartHTML:0000000040\r\nEndHTML:0000009999\r\n<p>x</p>"),
        std::string_view());
    // Both offsets lie inside the 63 bytes here, but the end, 10, comes before the start, 50.
    EXPECT_EQ(HtmlClipboardFragment("Version:0.9\r\nStartHTML:0000000050\r\nEndHTML:0000000010\r\n<p>x</p>"),
        std::string_view());
    // Text without a header is taken whole as the markup.
    EXPECT_EQ(HtmlClipboardFragment("<p>plain</p>"), std::string_view("<p>plain</p>"));
}

TEST_F(TextEditingTest, AFontDescriptionReachesNoEditorOnceItIsClosed)
{
    ComPtr<IDEditTextObject> editing = activate();
    TextEditorDouble::current->selectionFont.faceName = CString(u"Liberation Serif");
    ComPtr<ICSFontDescription> font;
    ASSERT_EQ(editing->getFontDesc(font.out()), S_OK);
    ASSERT_TRUE(font);
    // The size reaches the editor's selection at once and unscaled, 240 in and 240 out, as a
    // single font application.
    ASSERT_EQ(font->put_Size(240), S_OK);
    EXPECT_EQ(TextEditorDouble::current->fontApplications, 1);
    EXPECT_EQ(TextEditorDouble::current->selectionFont.size, 240);
    ASSERT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);
    // The host may keep the description longer than the editor lives, so each put has to find out
    // whether the editor still exists before it uses it.
    EXPECT_EQ(font->put_Size(480), E_POINTER) << "the editor is gone";
}

TEST_F(TextEditingTest, AnOrphanAnswersEPointer)
{
    // Queried while the model object is still there; the calls below then go through interfaces a
    // host obtained earlier.
    ComPtr<IDEditTextObject> editing = asInterface<IDEditTextObject>(m_text.get(), IID_IDEditTextObject);
    // Taken out of the section first, so that the section no longer refers to the object when the
    // test deletes it.
    detailSection()->removeObject(m_model);
    delete m_model;
    ComPtr<IDEditTextObject> made;
    EXPECT_EQ(m_designer->activateTextObject(0, 0, 0, 10, 10, 1, 1, made.out()), E_POINTER);
    EXPECT_EQ(editing->deactivateTextObject(VARIANT_TRUE), E_POINTER);
    EXPECT_EQ(editing->stopTracking(), E_POINTER);
}

} // namespace

namespace {

TEST_F(TextEditingTest, TheFirstDesignerInterfaceOnlyAnswersItsQueries)
{
    ComPtr<IDTextObject> first = asInterface<IDTextObject>(m_text.get(), IID_IDTextObject);
    LONG start = 7;
    LONG end = 9;
    // The call succeeds without writing a selection, which the two different starting values, 7
    // and 9, make visible.
    ASSERT_EQ(first->getSelection(&start, &end), S_OK);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 9);
    VARIANT_BOOL inCrossTab = 7;
    ASSERT_EQ(first->isTextObjectInCrossTab(&inCrossTab), S_OK);
    EXPECT_EQ(inCrossTab, 0);
    inCrossTab = 7;
    ASSERT_EQ(m_designer->isTextObjectInCrossTab(&inCrossTab), S_OK);
    EXPECT_EQ(inCrossTab, 0);
    // A marker that must be replaced by null. It is a plain pointer because a ComPtr would try to
    // release the address 0x1.
    IDispatch* parent = reinterpret_cast<IDispatch*>(0x1);
    ASSERT_EQ(first->getTextObjectInCrossTabParent(&parent), S_OK);
    EXPECT_EQ(parent, nullptr);
    // The character is accepted with S_OK and goes nowhere: neither an editor nor the object's
    // text changes.
    EXPECT_EQ(first->handleOnChar(u'x'), S_OK);
    EXPECT_EQ(TextEditorDouble::current, nullptr) << "no editor opens through this interface";
    EXPECT_EQ(objectText(), u"Hello");
}

} // namespace

namespace {

// A host's file dialog that chooses one file.
class EditingFileChoice final : public IHostFileDialogSink {
public:
    explicit EditingFileChoice(std::u16string path) : m_path(std::move(path)) {}
    bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override
    {
        // The request is copied, so its filter can be checked after the dialog call has returned.
        asked.push_back(request);
        chosen = m_path;
        return true;
    }
    std::vector<FileDialogRequest> asked;

private:
    std::u16string m_path;
};

TEST_F(TextEditingTest, InsertedFilesAreReadAsHtmlRtfOrTextWithoutFetchingWhatTheyName)
{
    const TemporaryFolder folder;
    struct Case {
        const char* name;
        const char* file;
        std::string contents;
        std::u16string inserted;
    };
    // Each format marks the break in its own way, as the end of a paragraph in HTML, as \par in
    // RTF and as a carriage return with line feed in text, and all three arrive in the editor as a
    // single line feed.
    const Case cases[] = {
        {"HTML", "page.htm",
            "<!DOCTYPE html><html><body><p>Top <img src=\"http://example.invalid/logo.png\"></p>"
            "<p>End <img src=\"file:///etc/hostname\"></p></body></html>",
            u"Top \nEnd "},
        {"RTF", "note.rtf", "{\\rtf1\\ansi Bold\\par Plain}", u"Bold\nPlain"},
        {"text", "note.txt", "one\r\ntwo", u"one\ntwo"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = folder.path() / c.file;
        {
            // The block closes the stream, so the contents are on disk before the editor reads
            // them. Binary mode keeps "\r\n" exactly as written.
            std::ofstream out(path, std::ios::binary);
            out << c.contents;
        }
        EditingFileChoice choice(CString::FromUtf8(path.string()).GetString());
        // `choice` lives for one round only. The previous sink is put back right after the insert
        // and before the assertion that can leave the test, so no pointer to a dead object stays
        // installed.
        IHostFileDialogSink* previous = SetHostFileDialogSink(&choice);
        ComPtr<IDEditTextObject> editing = activate();
        TextEditorDouble::current->select(0, 0);
        EXPECT_EQ(editing->performInsertFiles(0), S_OK) << c.name;
        (void)SetHostFileDialogSink(previous);
        ASSERT_EQ(choice.asked.size(), 1u) << c.name;
        EXPECT_EQ(choice.asked[0].filter, u"Text Files|*.txt;*.rtf;*.htm;*.html|All Files|*.*||") << c.name;
        // Only the beginning is compared, because the object's own "Hello" follows the inserted
        // text.
        EXPECT_EQ(TextEditorDouble::current->text.substr(0, c.inserted.size()), c.inserted) << c.name;
        // Dropping the edits gives the next case the unchanged "Hello" to start from.
        EXPECT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);
    }
}

} // namespace

namespace {

TEST_F(TextEditingTest, APastedFieldObjectGivesItsFieldToTheText)
{
    ComPtr<IDispatch> pageNumber;
    ASSERT_EQ(sectionAt(positionOf(detailSection()))->AddSpecialVarFieldObject(lmSVTPageNumber, 0, 300,
                  pageNumber.out()),
        S_OK);
    auto* fieldObject = modelOf<RDFieldObject>(pageNumber.get());
    ASSERT_NE(fieldObject, nullptr);
    RDClipboardData copied;
    ASSERT_EQ(RDObjectClipboard::copyToDataSource(*fieldObject, copied, nullptr), Status::Ok);
    ASSERT_TRUE(copied.putOnClipboard());
    // Counted with the page number object already in the section, so the paste must leave exactly
    // this number.
    const int32_t objects = detailSection()->getObjectCount();

    ComPtr<IDEditTextObject> editing = activate();
    // Format 0 names no particular format, and the report object on the clipboard is taken before
    // the editor's own paste gets a turn.
    ASSERT_EQ(editing->performPaste(0), S_OK);
    TextEditorDouble* editor = TextEditorDouble::current;
    ASSERT_EQ(editor->fields.size(), 1u);
    // The cast brings both sides to the same interface type, so the addresses can be compared.
    // Equal addresses mean the text refers to the very definition of the copied object and not to
    // a duplicate.
    EXPECT_EQ(static_cast<RDFieldDefinitionInterface*>(editor->fields[0].second), fieldObject->getFieldDefinition());
    EXPECT_TRUE(editor->pastedFormats.empty()) << "the editor's own paste is not asked";
    EXPECT_EQ(detailSection()->getObjectCount(), objects) << "the object made from the clipboard is discarded";
    // With the report object gone from the clipboard, the same call falls through to the editor,
    // which receives the 0 unchanged.
    EmptyClipboard();
    ASSERT_EQ(editing->performPaste(0), S_OK);
    EXPECT_EQ(editor->pastedFormats, std::vector<UINT>{0}) << "other data goes to the editor's paste";
    EXPECT_EQ(editing->deactivateTextObject(VARIANT_FALSE), S_OK);
}

} // namespace
