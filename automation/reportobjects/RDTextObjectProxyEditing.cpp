// In-place editing of a text object: IDTextObject2's activation, the
// editing interface IDEditTextObject and the editor's sink.
#include "automation/reportobjects/RDTextObjectProxy.h"

#include "automation/fonts/CMCSFontDescription.h"
#include "commands/formats/RDSetTextObjectDefinitionCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "platform/com/ComPtr.h"
#include "platform/user/FileDialogs.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/ICSFontDescription.h"

#include <memory>
#include <new>

namespace {

// The descriptions of the editor's undo kinds: "Typing", "Delete", "Drag",
// "Cut", "Paste"; any other kind "Editing".
constexpr uint32_t typingString = 17602;
constexpr uint32_t deleteString = 17600;
constexpr uint32_t dragString = 17603;
constexpr uint32_t cutString = 17604;
constexpr uint32_t pasteString = 17526;
constexpr uint32_t editingString = 17601;
constexpr uint32_t noColour = 0xFFFFFFFF;
// "Text Files|*.txt;*.rtf;*.htm;*.html|All Files|*.*||"
constexpr uint32_t insertFilesFilterString = 17290;

// Maps the editor's undo kind to a string resource. The default branch means that a kind added to
// the editor later still gets a description, the general one, until it has a case here.
uint32_t undoDescriptionId(int32_t kind)
{
    switch (kind) {
    case RVTextEditor::TypingUndo:
        return typingString;
    case RVTextEditor::DeleteUndo:
        return deleteString;
    case RVTextEditor::DragUndo:
        return dragString;
    case RVTextEditor::CutUndo:
        return cutString;
    case RVTextEditor::PasteUndo:
        return pasteString;
    default:
        return editingString;
    }
}

// Automation passes window handles as 32-bit LONGs. Going through intptr_t widens the value with
// its sign, which is how Windows extends its handles on 64-bit systems; a direct cast from the
// narrower integer would draw a size warning there.
HWND windowOf(LONG hWnd)
{
    return reinterpret_cast<HWND>(static_cast<intptr_t>(hWnd));
}

// What `canUndo` and `canRedo` answer.
HRESULT describeEdit(bool can, int32_t kind, VARIANT_BOOL* answer, BSTR* description)
{
    *answer = can ? 1 : 0;
    // The kind counts only when there is something to undo or redo. Otherwise the text stays
    // empty, so the host gets 0 with an empty description. For a possible undo of kind CutUndo it
    // gets 1 and string 17604, "Cut".
    CString text;
    if (can)
        (void)text.LoadString(undoDescriptionId(kind));
    return ReturnBstr(description, text);
}

// The field definition or field object behind a dropped variant; E_INVALIDARG
// for anything else.
HRESULT droppedModel(const VARIANT& field, RDFieldDefinition*& definition, RDFieldObject*& fieldObject)
{
    // Takes the interface pointer out of the variant without adding a reference, so the model
    // found is borrowed and is good for as long as the caller's variant keeps its object.
    IUnknown* object = nullptr;
    switch (field.vt) {
    case VT_DISPATCH:
        object = field.pdispVal;
        break;
    case VT_UNKNOWN:
        object = field.punkVal;
        break;
    // By-reference variants, which script hosts may pass for variables, carry a pointer to the
    // interface pointer. Both levels may be null; either way the object stays null and ends as
    // E_INVALIDARG below.
    case VT_DISPATCH | VT_BYREF:
        object = field.ppdispVal ? *field.ppdispVal : nullptr;
        break;
    case VT_UNKNOWN | VT_BYREF:
        object = field.ppunkVal ? *field.ppunkVal : nullptr;
        break;
    default:
        return E_INVALIDARG;
    }
    CSObjectWithProxy* model = object ? GetModelObject(object) : nullptr;
    // Casting a null model gives null, so an empty variant, an object with no model and a model of
    // another class all fall into the same E_INVALIDARG. On success at least one of the two
    // outputs is set, which dropField relies on when it uses the definition because there is no
    // field object.
    definition = dynamic_cast<RDFieldDefinition*>(model);
    fieldObject = dynamic_cast<RDFieldObject*>(model);
    return definition || fieldObject ? S_OK : E_INVALIDARG;
}

// The field of a field object at the editor's selection, in the object's
// current font, colour and field format; false when it has none of them.
bool insertFieldOf(RVTextEditor& editor, const RDFieldObject& fieldObject)
{
    auto* field = dynamic_cast<RDFieldDefinition*>(fieldObject.getFieldDefinition());
    const auto* format = dynamic_cast<const RDFieldFormat*>(fieldObject.getFieldFormat());
    // The field and its format are both needed, since the format is passed by reference. The font
    // colour may be missing and is then passed as null, as dropField does for a bare field
    // definition.
    if (!field || !format)
        return false;
    editor.insertField(field, dynamic_cast<const RDFontColour*>(fieldObject.getFontColour()), *format);
    return true;
}

// A field object the clipboard holds in the report-object format, made for
// `section` and inserted as its field at the selection; the object made is
// discarded. False when the clipboard holds no field object.
bool pasteFieldObject(RVTextEditor& editor, RDSection* section)
{
    const RDClipboardData data = RDClipboardData::fromClipboard();
    RDObjectClipboard::ObjectDescriptor descriptor;
    // The tests run from cheap to costly and stop at the first that fails: the descriptor is read
    // only when the format is on offer, and nothing is made in the section unless the descriptor
    // says it is a field object.
    if (!data.offers(RDObjectClipboard::objectFormat()) || !RDObjectClipboard::readObjectDescriptor(data, descriptor)
        || descriptor.isFieldObject == 0)
        return false;
    RDReportObject* made = nullptr;
    if (RDObjectClipboard::pasteObjectOfFormat(data, RDObjectClipboard::objectFormat(), section, made) != 0 || !made)
        return false;
    // Owns the object from here on, so each later return deletes it. It lives to the end of the
    // function because the field, colour and format are read from it during the insertion.
    std::unique_ptr<RDReportObject> discarded(made);
    // Making the object may already have put it into the section. It has to leave the section
    // before it is deleted, or the section would keep a pointer to a dead object.
    if (section && section->getReportObjectIndex(made) >= 0)
        (void)section->removeObject(made);
    const auto* fieldObject = dynamic_cast<const RDFieldObject*>(made);
    return fieldObject && insertFieldOf(editor, *fieldObject);
}

} // namespace

// Makes the editor, creates its window, loads the object's text and only then stores it in
// m_editor, so a failure on the way leaves the proxy without an editor. It does not touch
// m_editing: the caller decides whether this is an editing session or just a field drag.
HRESULT RDTextObjectProxy::openEditor(HWND parent, const RECT& client, int16_t magNum, int16_t magDen)
{
    // An open editor is kept with the window, rectangle and scale it was made with; the new
    // arguments are ignored.
    if (m_editor)
        return S_OK;
    RDTextObject* object = getTextObject();
    RDReportDocument* document = nullptr;
    RDReportObject* reached = nullptr;
    // The object fetched above is not used until this has succeeded, because an orphan has none.
    if (const HRESULT found = reachObject(reached, document); FAILED(found))
        return found;
    RVTextEditor* editor = RVTextEditor::make();
    if (!editor)
        return E_OUTOFMEMORY;
    // The editor gets the object's own width apart from the client rectangle. Bounds from 240 to
    // 2640, for example, give a width of 2400.
    const RECT bounds = object->getBounds();
    const RDAdornmentTypeInterface* border = object->getAdornmentType();
    // A window that cannot be made leaves an editor without one: its saves
    // build nothing.
    (void)editor->create(parent, document, client, magNum, magDen, bounds.right - bounds.left,
        border ? border->getBackgroundColour() : noColour);
    if (const RDTextDefinition* definition = object->getTextDefinition())
        editor->loadTextDefinition(*definition);
    m_editor = editor;
    return S_OK;
}

// Also reached through deactivate when no editor is open; destroy then receives null.
void RDTextObjectProxy::closeEditor()
{
    RVTextEditor* editor = m_editor;
    // Cleared before the editor is destroyed, so a call that comes back to the proxy meanwhile
    // finds no editor and does nothing to the one going away.
    m_editor = nullptr;
    m_editing = 0;
    // The editor may be handling the key that asked to close it: it goes
    // once that handler has returned.
    RVTextEditor::destroy(editor);
    // The sink goes last, so that it still exists while destroy works on the editor that points to
    // it.
    m_editorSink.reset();
}

// Takes the whole text of the editor, not just the latest change, and leaves the editor open.
// Called on closing with save and after each dropped field, so one editing session can produce
// several commands.
HRESULT RDTextObjectProxy::saveEditorText(RVTextEditor& editor, RDTextObject& object, RDReportDocument& document)
{
    RDTextDefinition* definition = editor.buildTextDefinition();
    // Nothing built means nothing to save, which is not an error.
    if (!definition)
        return S_OK;
    auto* command = new (std::nothrow) RDSetTextObjectDefinitionCommand(&document, &object, definition);
    // The command holds its own use.
    definition->release();
    if (!command)
        return SetAutomationErrorFromStatus(IID_IDEditTextObject, Status::MemoryFull);
    // The flag is not looked at: a status of 0 gives S_OK whether or not the command was carried
    // out.
    bool executed = false;
    if (const uint32_t status = document.executeCommandWithConfirmation(command, executed))
        return SetAutomationErrorFromStatus(IID_IDEditTextObject, status);
    return S_OK;
}

// The editor is closed after the save even when that failed, and the save's result is what the
// host hears. Closing comes second because the save reads the text from the editor. With no editor
// open the result is S_OK.
HRESULT RDTextObjectProxy::deactivate(bool save)
{
    return runEditing([&](RDTextObject& object, RDReportDocument& document) {
        HRESULT saved = S_OK;
        if (m_editor && save)
            saved = saveEditorText(*m_editor, object, document);
        closeEditor();
        return saved;
    });
}

// Hosts get a size, not a rectangle: left 100, top 50, right 2500, bottom 350 become
// OnRequestResize(2400, 300). An orphan, or an object that cannot grow, answers S_OK without
// asking anyone.
HRESULT RDTextObjectProxy::EditTextEditorSink::requestResize(int32_t left, int32_t top, int32_t right,
    int32_t bottom)
{
    RDReportObject* object = m_proxy.getReportObject();
    if (!object || !object->isGrowable())
        return S_OK;
    // The sinks are gathered before the first is called, so the walk over the connections is
    // finished by the time a host connects or disconnects from within OnRequestResize.
    std::vector<ComPtr<IEditTextObjectNotify>> sinks;
    POSITION position = m_proxy.m_xEditTextObjectNotifyConnPt.getStartPosition();
    while (position)
        if (IUnknown* sink = m_proxy.m_xEditTextObjectNotifyConnPt.getNextConnection(position))
            sinks.emplace_back(static_cast<IEditTextObjectNotify*>(sink));
    // Any answer but S_OK ends the round, S_FALSE included, although that is a success code; the
    // remaining sinks are not asked.
    for (const ComPtr<IEditTextObjectNotify>& sink : sinks)
        if (const HRESULT answer = sink->OnRequestResize(right - left, bottom - top); answer != S_OK)
            return answer;
    return S_OK;
}

// Closing the editor deletes this sink while the function is still running. Nothing of the sink
// may be touched after the call returns, so keep this a plain return of its result.
HRESULT RDTextObjectProxy::EditTextEditorSink::requestDeactivate(int32_t save)
{
    return m_proxy.m_xDesignerEditTextObject.deactivateTextObject(save != 0 ? VARIANT_TRUE : VARIANT_FALSE);
}

HRESULT RDTextObjectProxy::XDesignerTextObject2::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDTextObjectProxy::XDesignerTextObject2::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDTextObjectProxy::XDesignerTextObject2::Release()
{
    return outer()->ExternalRelease();
}

// Opens or keeps the editor, then binds it to a fresh sink. Activating again is allowed: the text
// being edited stays and just the sink is replaced. An editor opened by startTracking becomes a
// full editing session this way, and stopTracking will no longer close it.
HRESULT RDTextObjectProxy::XDesignerTextObject2::activateTextObject(LONG hWnd, LONG clientLeft, LONG clientTop,
    LONG clientRight, LONG clientBottom, SHORT magNum, SHORT magDen, IDEditTextObject** ppEditTextObject)
{
    RDTextObjectProxy* proxy = outer();
    return proxy->runEditing([&](RDTextObject&, RDReportDocument&) {
        if (!ppEditTextObject)
            return E_POINTER;
        *ppEditTextObject = nullptr;
        const RECT client{clientLeft, clientTop, clientRight, clientBottom};
        if (const HRESULT opened = proxy->openEditor(windowOf(hWnd), client, magNum, magDen); FAILED(opened))
            return opened;
        // The reference obtained here is the caller's to release.
        if (const HRESULT asked
            = proxy->queryInterfaceAndLock(IID_IDEditTextObject, reinterpret_cast<void**>(ppEditTextObject));
            FAILED(asked))
            return asked;
        auto sink = std::unique_ptr<EditTextEditorSink>(new (std::nothrow) EditTextEditorSink(*proxy));
        if (!sink)
            return E_OUTOFMEMORY;
        // Set before the sink, since setSink calls out to the hosts and they may call back into
        // the proxy.
        proxy->m_editing = 1;
        // The editor is pointed at the new sink before the member takes it over, because that
        // assignment deletes the sink of an earlier activation. Moving the unique_ptr does not
        // change the address the editor was given.
        proxy->m_editor->setSink(sink.get());
        proxy->m_editorSink = std::move(sink);
        return S_OK;
    });
}

// References taken here count on the proxy, not on the editor. A host may keep this interface
// after the editor has closed; its members then find no editor instead of a dead one.
HRESULT RDTextObjectProxy::XDesignerEditTextObject::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDTextObjectProxy::XDesignerEditTextObject::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDTextObjectProxy::XDesignerEditTextObject::Release()
{
    return outer()->ExternalRelease();
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::deactivateTextObject(VARIANT_BOOL blSave)
{
    return outer()->deactivate(blSave != 0);
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::setFocus()
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        editor.setFocus();
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::changeZoom(LONG clientLeft, LONG clientTop, LONG clientRight,
    LONG clientBottom, SHORT magNum, SHORT magDen)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        editor.changeZoom(RECT{clientLeft, clientTop, clientRight, clientBottom}, magNum, magDen);
        return S_OK;
    });
}

// The null tests belong to the body, so they run only with an editor open. Without one the result
// is S_OK and neither output is written; the other queries built on runWithEditor behave the same
// way.
HRESULT RDTextObjectProxy::XDesignerEditTextObject::canUndo(VARIANT_BOOL* pBool, BSTR* ppCommandDescription)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        if (!pBool || !ppCommandDescription)
            return E_POINTER;
        int32_t kind = 0;
        const bool can = editor.canUndo(kind);
        return describeEdit(can, kind, pBool, ppCommandDescription);
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::canRedo(VARIANT_BOOL* pBool, BSTR* ppCommandDescription)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        if (!pBool || !ppCommandDescription)
            return E_POINTER;
        int32_t kind = 0;
        const bool can = editor.canRedo(kind);
        return describeEdit(can, kind, pBool, ppCommandDescription);
    });
}

// Asks the editor first, so an empty history is S_OK with no change. The kind is required by the
// query and not used.
HRESULT RDTextObjectProxy::XDesignerEditTextObject::performUndo()
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        int32_t kind = 0;
        if (editor.canUndo(kind))
            editor.undo();
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::performRedo()
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        int32_t kind = 0;
        if (editor.canRedo(kind))
            editor.redo();
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::canCopy(VARIANT_BOOL* pBool)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        if (!pBool)
            return E_POINTER;
        *pBool = editor.canCopy() ? 1 : 0;
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::performCopy()
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        if (editor.canCopy())
            editor.copy();
        return S_OK;
    });
}

// Cutting needs just what copying needs, so both queries give one answer, and performCut tests
// canCopy as well.
HRESULT RDTextObjectProxy::XDesignerEditTextObject::canCut(VARIANT_BOOL* pBool)
{
    return canCopy(pBool);
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::performCut()
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        if (editor.canCopy())
            editor.cut();
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::canPaste(SHORT cf, VARIANT_BOOL* pBool)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        if (!pBool)
            return E_POINTER;
        *pBool = editor.canPaste(static_cast<UINT>(static_cast<uint16_t>(cf))) ? 1 : 0;
        return S_OK;
    });
}

// Uses runEditing rather than runWithEditor because it needs the object's section. A field object
// on the clipboard goes in first, whatever format the host asked for; the format counts only when
// there is no such object to insert.
HRESULT RDTextObjectProxy::XDesignerEditTextObject::performPaste(SHORT cf)
{
    return outer()->runEditing([&](RDTextObject& object, RDReportDocument&) {
        RVTextEditor* editor = outer()->m_editor;
        if (editor && !pasteFieldObject(*editor, object.getSection()))
            editor->paste(static_cast<UINT>(static_cast<uint16_t>(cf)));
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::performInsertFiles(LONG hWnd)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        FileDialogRequest request;
        request.owner = windowOf(hWnd);
        CString filter;
        (void)filter.LoadString(insertFilesFilterString);
        request.filter = std::u16string(filter.GetString(), filter.GetLength());
        request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        std::u16string chosen;
        // When no file is chosen the text stays as it is, and the host still gets S_OK.
        if (GetHostFileDialogSink()->showFileDialog(request, chosen))
            editor.insertFile(CString(chosen.c_str()));
        return S_OK;
    });
}

// Built on runEditing because the description made needs the document as well as the editor. It
// starts from the font at the selection, copied at the time of the call.
HRESULT RDTextObjectProxy::XDesignerEditTextObject::getFontDesc(ICSFontDescription** ppFont)
{
    return outer()->runEditing([&](RDTextObject&, RDReportDocument& document) {
        RVTextEditor* editor = outer()->m_editor;
        if (!editor)
            return S_OK;
        if (!ppFont)
            return E_POINTER;
        *ppFont = nullptr;
        CSFontDescription description;
        editor->readSelectionFont(description);
        auto* made = new (std::nothrow) CMCSFontDescription(&document, *editor, description);
        if (!made)
            return E_OUTOFMEMORY;
        // The object starts without references: the one taken here goes
        // once the caller holds its own.
        made->addRefAndLock();
        const HRESULT asked = made->queryInterfaceAndLock(IID_ICSFontDescription, reinterpret_cast<void**>(ppFont));
        made->ExternalRelease();
        return asked;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::setFontDesc(ICSFontDescription* pFont)
{
    // Copies the properties of the host's object into a plain description and applies that.
    // Reading stops at the first property that fails, and nothing is applied then, so the
    // selection never gets half a font.
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        if (!pFont)
            return E_POINTER;
        CSFontDescription description;
        BSTR face = nullptr;
        BYTE pitchAndFamily = 0;
        LONG fontType = 0;
        LONG size = 0;
        LONG effects = 0;
        LONG weight = 0;
        HRESULT read = pFont->get_faceName(&face);
        if (SUCCEEDED(read))
            read = pFont->get_PitchAndFamily(&pitchAndFamily);
        if (SUCCEEDED(read))
            read = pFont->get_FontType(&fontType);
        if (SUCCEEDED(read))
            read = pFont->get_Size(&size);
        if (SUCCEEDED(read))
            read = pFont->get_Effects(&effects);
        if (SUCCEEDED(read))
            read = pFont->get_Weight(&weight);
        if (SUCCEEDED(read)) {
            // The length comes from the BSTR itself, and a null one, which is a valid empty BSTR,
            // becomes an empty face name.
            description.faceName = face ? CString(std::u16string_view(face, SysStringLen(face))) : CString();
            description.pitchAndFamily = pitchAndFamily;
            description.size = size;
            description.effects = static_cast<uint32_t>(effects);
            description.weight = weight;
        }
        // The face name belongs to this function from get_faceName on, so it is freed before the
        // failure return; SysFreeString accepts null.
        SysFreeString(face);
        if (FAILED(read))
            return read;
        editor.applySelectionFont(description);
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::toggleSelectionBold()
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        editor.toggleBold();
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::toggleSelectionUnderline()
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        editor.toggleUnderline();
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::toggleSelectionItalics()
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        editor.toggleItalic();
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::getSelectionAlignment(LMAlignment* pAlignment)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        if (!pAlignment)
            return E_POINTER;
        *pAlignment = static_cast<LMAlignment>(editor.getAlignment());
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::setSelectionAlignment(LMAlignment alignment)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        // An alignment outside this range is ignored and still answers S_OK, unlike
        // put_HorAlignment of the text object, which reports an error.
        if (alignment >= lmLeftAlign && alignment <= lmJustified)
            editor.setAlignment(alignment);
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::setSize(LONG Width, LONG Height)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        editor.setSize(Width, Height);
        return S_OK;
    });
}

// Opens an editor for the length of a field drag. The host then sends tracking calls, perhaps
// dropField, and stopTracking at the end. If an editor is already open the drag uses it as it is.
HRESULT RDTextObjectProxy::XDesignerEditTextObject::startTracking(LONG hWnd, LONG clientLeft, LONG clientTop,
    LONG clientRight, LONG clientBottom, SHORT magNum, SHORT magDen)
{
    RDTextObjectProxy* proxy = outer();
    return proxy->runEditing([&](RDTextObject&, RDReportDocument&) {
        if (proxy->m_editor)
            return S_OK;
        const RECT client{clientLeft, clientTop, clientRight, clientBottom};
        if (const HRESULT opened = proxy->openEditor(windowOf(hWnd), client, magNum, magDen); FAILED(opened))
            return opened;
        // Applies only to the editor opened for the drag; the fields reach it through dropField.
        proxy->m_editor->revokeDragDrop();
        proxy->m_editor->setFocus();
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::tracking(LONG xScreenPos, LONG yScreenPos)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        editor.trackPoint(xScreenPos, yScreenPos);
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::dropField(VARIANT Field)
{
    RDTextObjectProxy* proxy = outer();
    return proxy->runEditing([&](RDTextObject& object, RDReportDocument& document) {
        RDFieldDefinition* definition = nullptr;
        RDFieldObject* fieldObject = nullptr;
        // The variant is judged before the editor is looked for, so a wrong one gives E_INVALIDARG
        // even when no editor is open, while a proper field then gives S_OK without effect.
        if (const HRESULT accepted = droppedModel(Field, definition, fieldObject); FAILED(accepted))
            return accepted;
        RVTextEditor* editor = proxy->m_editor;
        if (!editor)
            return S_OK;
        // A field object brings its own colour and format. A bare definition has neither, so it
        // takes the default format for its value type, or a plain RDFieldFormat when there are no
        // settings for it.
        if (fieldObject) {
            if (!insertFieldOf(*editor, *fieldObject))
                return E_INVALIDARG;
        } else {
            const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
            const RDFieldFormat* defaults = settings ? settings->getSettingsForValueType(definition->getValueType())
                                                     : nullptr;
            const RDFieldFormat plain;
            editor->insertField(definition, nullptr, defaults ? *defaults : plain);
        }
        // Saved at once, because stopTracking closes an editor opened for the drag without saving.
        // In a running editing session this also commits what was typed before the drop.
        return proxy->saveEditorText(*editor, object, document);
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::stopTracking()
{
    RDTextObjectProxy* proxy = outer();
    return proxy->runEditing([&](RDTextObject&, RDReportDocument&) {
        // m_editing is 0 when the editor was opened just for the drag. An editor from
        // activateTextObject has it at 1 and stays open, so a drag into a text being edited does
        // not end the editing.
        if (proxy->m_editing == 0 && proxy->m_editor)
            proxy->closeEditor();
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::hasEmbeddedFieldSelected(VARIANT_BOOL* pBool, BSTR* pFieldName)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        if (!pBool || !pFieldName)
            return E_POINTER;
        *pFieldName = nullptr;
        const RDFieldDefinition* field = editor.getSelectedField();
        *pBool = field ? VARIANT_TRUE : VARIANT_FALSE;
        return field ? ReturnBstr(pFieldName, field->getFormulaName()) : S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::canClear(VARIANT_BOOL* pBool)
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        if (!pBool)
            return E_POINTER;
        *pBool = editor.hasText() != 0 ? 1 : 0;
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::performClear()
{
    return outer()->runWithEditor([&](RVTextEditor& editor) {
        editor.clear();
        return S_OK;
    });
}

// The field is found or made before dropField looks for an editor, so the report may gain the
// field even when there is no editor to insert it into.
HRESULT RDTextObjectProxy::XDesignerEditTextObject::dropSpecialVarField(LMSpecialVarType specialVarType)
{
    return outer()->runEditing([&](RDTextObject& object, RDReportDocument&) {
        RDSpecialVarFieldDefinition* special = nullptr;
        if (const HRESULT found = findSpecialVarField(object, specialVarType, IID_IDEditTextObject, special);
            FAILED(found))
            return found;
        VARIANT field;
        VariantInit(&field);
        field.vt = VT_DISPATCH;
        // The variant just carries the pointer to dropField. It is not cleared afterwards, so no
        // reference is given back here; adding a VariantClear would release one.
        field.pdispVal = special->getProxyDispatch(FALSE);
        if (!field.pdispVal)
            return E_OUTOFMEMORY;
        return dropField(field);
    });
}
