#pragma once
// The automation object of a text object (ITextObject), also of the text of
// a cross-tab cell and of a field heading: the text, its font and colour,
// alignment, paragraph spacing and indents, besides what every report
// object carries; the designer's text interfaces (IDTextObject, whose
// editing members succeed without effect, and IDTextObject2, which starts
// in-place editing); and the in-place editing interface IDEditTextObject
// with its outgoing IEditTextObjectNotify.
//
// The text's own puts test the section before they ask the sinks, so a put
// the section refuses is never announced. In instance mode (a section's
// Format event) the text, font, colour, alignment and the two text options
// go to the object's instance values; the spacing and indents need the
// design.
//
// In-place editing: an RVTextEditor (made by the designer's installed
// maker) opened by activation or by a field drag; the editor reports to the
// proxy's EditTextEditorSink. Closing with save makes the edited text one
// undoable command. The proxy's destruction closes the editor unsaved.
#include "automation/reportobjects/RDProxyFontSlot.h"
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "automation/reportobjects/RVTextEditor.h"
#include "typelib/Lumora/IDEditTextObject.h"
#include "typelib/Lumora/IDTextObject.h"
#include "typelib/Lumora/IDTextObject2.h"
#include "typelib/Lumora/IEditTextObjectNotify.h"
#include "typelib/Lumora/ITextObject.h"

#include <memory>

class RDSpecialVarFieldDefinition;
class RDTextObject;

class RDTextObjectProxy : public RDReportObjectProxy {
    DECLARE_DYNAMIC(RDTextObjectProxy)
public:
    explicit RDTextObjectProxy(RDTextObject* object);
    // Closes an open editor without saving.
    ~RDTextObjectProxy() override;

    // Makes every text object hand out an RDTextObjectProxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_ITextObject; }
    const CSConnectionMap* getConnectionMap() const override { return &m_textConnectionMap; }
    RDProxyFontSlot* getFontSlot() override { return &m_fontSlot; }
    // The parts, without a reference.
    ITextObject* getTextObjectInterface() { return &m_xTextObject; }
    IDEditTextObject* getEditTextObjectInterface() { return &m_xDesignerEditTextObject; }
    // The text object; none for an orphan.
    RDTextObject* getTextObject() const;

    // What ends the text's puts: the history cleared, hint 1021 with the
    // object, the document marked modified (also in instance mode).
    HRESULT commitTextChange(RDTextObject& object, RDReportDocument& document);
    // Opens the editor over the host's client rectangle unless one is open;
    // E_OUTOFMEMORY when none can be made.
    HRESULT openEditor(HWND parent, const RECT& client, int16_t magNum, int16_t magDen);
    // The open editor; none.
    RVTextEditor* getEditor() const { return m_editor; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    class XEditTextObjectNotifyConnPt final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override { return IID_IEditTextObjectNotify; }
    };

    // The proxy's side of its editor: resize requests go to the hosts'
    // IEditTextObjectNotify sinks, Ctrl+Enter closes with save.
    class EditTextEditorSink final : public RVTextEditSink {
    public:
        explicit EditTextEditorSink(RDTextObjectProxy& proxy) : m_proxy(proxy) {}
        // While the object can grow, every sink hears OnRequestResize until
        // one answers other than S_OK, whose answer goes back.
        HRESULT requestResize(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
        HRESULT requestDeactivate(int32_t save) override;

    private:
        RDTextObjectProxy& m_proxy;
    };

    struct XTextObject final : RDReportObjectPart<RDTextObjectProxy, ITextObject> {
        using RDReportObjectPart::RDReportObjectPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        HRESULT get_Kind(LMObjectKind* kind) override;
        HRESULT get_Left(LONG* left) override;
        HRESULT put_Left(LONG left) override;
        HRESULT get_Top(LONG* top) override;
        HRESULT put_Top(LONG top) override;
        HRESULT get_Width(LONG* width) override;
        HRESULT put_Width(LONG width) override;
        HRESULT get_Height(LONG* height) override;
        HRESULT put_Height(LONG height) override;
        HRESULT get_LeftLineStyle(LMLineStyle* style) override;
        HRESULT put_LeftLineStyle(LMLineStyle style) override;
        HRESULT get_RightLineStyle(LMLineStyle* style) override;
        HRESULT put_RightLineStyle(LMLineStyle style) override;
        HRESULT get_TopLineStyle(LMLineStyle* style) override;
        HRESULT put_TopLineStyle(LMLineStyle style) override;
        HRESULT get_BottomLineStyle(LMLineStyle* style) override;
        HRESULT put_BottomLineStyle(LMLineStyle style) override;
        HRESULT get_HasDropShadow(VARIANT_BOOL* shadow) override;
        HRESULT put_HasDropShadow(VARIANT_BOOL shadow) override;
        HRESULT get_BackColor(LONG* colour) override;
        HRESULT put_BackColor(LONG colour) override;
        HRESULT get_BorderColor(LONG* colour) override;
        HRESULT put_BorderColor(LONG colour) override;
        HRESULT get_Parent(ISection** section) override;
        HRESULT get_Suppress(VARIANT_BOOL* suppress) override;
        HRESULT put_Suppress(VARIANT_BOOL suppress) override;
        HRESULT get_CloseAtPageBreak(VARIANT_BOOL* close) override;
        HRESULT put_CloseAtPageBreak(VARIANT_BOOL close) override;
        HRESULT get_KeepTogether(VARIANT_BOOL* keep) override;
        HRESULT put_KeepTogether(VARIANT_BOOL keep) override;
        HRESULT get_TextColor(LONG* colour) override;
        HRESULT put_TextColor(LONG colour) override;
        // The same font object until it is detached; a text without a font
        // hands out a new text object's font.
        HRESULT get_Font(IFontDisp** font) override;
        HRESULT putref_Font(IFontDisp* font) override;
        // Paragraphs joined by "\r\n", fields in braces, no-break spaces as
        // spaces; the instance text in instance mode when set.
        HRESULT get_Text(BSTR* text) override;
        HRESULT get_HorAlignment(LMAlignment* alignment) override;
        // 0 is left; above 4 or negative: 30482.
        HRESULT put_HorAlignment(LMAlignment alignment) override;
        HRESULT get_SuppressIfDuplicated(VARIANT_BOOL* suppress) override;
        HRESULT put_SuppressIfDuplicated(VARIANT_BOOL suppress) override;
        HRESULT get_MaxNumberOfLines(SHORT* lines) override;
        HRESULT put_MaxNumberOfLines(SHORT lines) override;
        HRESULT get_CanGrow(VARIANT_BOOL* canGrow) override;
        HRESULT put_CanGrow(VARIANT_BOOL canGrow) override;
        // The whole text, cut into paragraphs at line breaks; the embedded
        // fields go with the old text only when the new one is complete.
        HRESULT SetText(BSTR pText) override;
        HRESULT get_CharacterSpacing(LONG* spacing) override;
        HRESULT put_CharacterSpacing(LONG spacing) override;
        HRESULT get_LineSpacing(double* spacing) override;
        HRESULT get_LineSpacingType(LMLineSpacingType* type) override;
        // A multiple of the line height, or an exact distance.
        HRESULT SetLineSpacing(double LineSpacing, LMLineSpacingType LineSpacingType) override;
        HRESULT get_TextRotationAngle(LMRotationAngle* angle) override;
        HRESULT put_TextRotationAngle(LMRotationAngle angle) override;
        // Twips, 0 up to the object's width (its height when rotated).
        HRESULT get_FirstLineIndent(LONG* indent) override;
        HRESULT put_FirstLineIndent(LONG indent) override;
        HRESULT get_LeftIndent(LONG* indent) override;
        HRESULT put_LeftIndent(LONG indent) override;
        HRESULT get_RightIndent(LONG* indent) override;
        HRESULT put_RightIndent(LONG indent) override;
        // The border's formulas 40 to 47 and the object format's 60 to 62,
        // 64, 65 and 67.
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
        // Not implemented: E_NOTIMPL at once, also for an orphan.
        HRESULT get_FieldElements(IDispatch** elements) override;
        HRESULT get_CssClass(BSTR* cssClass) override;
        HRESULT put_CssClass(BSTR cssClass) override;
        HRESULT get_HyperlinkType(LMHyperlinkType* type) override;
        HRESULT put_HyperlinkType(LMHyperlinkType type) override;
        HRESULT get_HyperlinkText(BSTR* text) override;
        HRESULT put_HyperlinkText(BSTR text) override;
    };

    // The first designer interface: only its queries answer.
    struct XDesignerTextObject final : IDTextObject, CInterfacePart<RDTextObjectProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // Writes 0, also while IDTextObject2 edits.
        HRESULT isCurrentEditing(VARIANT_BOOL* pBool) override;
        HRESULT startEditing(LONG hWnd, LONG clientLeft, LONG clientTop, LONG clientRight, LONG clientBottom) override;
        HRESULT endEditing() override;
        HRESULT startInsertingEmbeddedField(LONG hWnd, LONG hDC, SHORT num, SHORT den, LONG clientLeft,
            LONG clientTop, LONG clientRight, LONG clientBottom) override;
        HRESULT endInsertingEmbeddedField() override;
        HRESULT activateTextObject(LONG hWnd) override;
        HRESULT deactivateTextObject() override;
        HRESULT handleOnChar(SHORT nChar) override;
        HRESULT handleOnKeyDown(SHORT nChar, VARIANT_BOOL shiftDown, VARIANT_BOOL controlDown,
            VARIANT_BOOL altDown) override;
        HRESULT handleLButtonDown(LONG hWnd, SHORT nFlags, LONG pointX, LONG pointY) override;
        HRESULT handleLButtonUp(SHORT nFlags, LONG pointX, LONG pointY) override;
        HRESULT handleMouseMove(SHORT nFlags, LONG pointX, LONG pointY) override;
        HRESULT handleDoubleClick(SHORT nFlags, LONG pointX, LONG pointY) override;
        HRESULT handleOnScroll(SHORT num, SHORT den, LONG clientLeft, LONG clientTop, LONG clientRight,
            LONG clientBottom) override;
        HRESULT getSelection(LONG* pStart, LONG* pEnd) override;
        HRESULT getCurrentSelectionOffset(LONG* pXOffset, LONG* pYOffset) override;
        HRESULT getSelectedText(BSTR* ppText) override;
        HRESULT performPaste(BSTR pText) override;
        HRESULT insertEmbeddedField(LONG hWnd, IFieldDefinition* pFieldDefinition) override;
        // The report's special field of that kind, made when missing; the
        // text does not change.
        HRESULT insertSpecialVarField(LONG hWnd, LMSpecialVarType specialVarType) override;
        HRESULT setSelectionByPoint(LONG pointX, LONG pointY) override;
        HRESULT copyTextToClipboard() override;
        HRESULT getSelectedEmbeddedField(VARIANT_BOOL* pBool, BSTR* ppFieldName) override;
        HRESULT formatEmbededField(LONG hWnd) override;
        // 1 (not -1) for a cross-tab cell's text, else 0.
        HRESULT isTextObjectInCrossTab(VARIANT_BOOL* pBool) override;
        HRESULT hasEmbeddedFieldSelected(VARIANT_BOOL* pBool) override;
        HRESULT getSelectedEmbededFieldRect(LONG* pLeft, LONG* pTop, LONG* pRight, LONG* pBottom) override;
        HRESULT changeEmbeddedFieldSize(LONG Width) override;
        // The cross-tab holding the text; none (S_OK) for a section's text.
        HRESULT getTextObjectInCrossTabParent(IDispatch** ppCrossTabObject) override;
        HRESULT insertFromFile(LONG hWnd) override;
    };

    struct XDesignerTextObject2 final : IDTextObject2, CInterfacePart<RDTextObjectProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // Opens the editor (or keeps the open one), hands out the editing
        // interface, and sets the editor sink, which asks the hosts for a
        // first resize at once.
        HRESULT activateTextObject(LONG hWnd, LONG clientLeft, LONG clientTop, LONG clientRight, LONG clientBottom,
            SHORT magNum, SHORT magDen, IDEditTextObject** ppEditTextObject) override;
        HRESULT isTextObjectInCrossTab(VARIANT_BOOL* pBool) override;
        HRESULT getTextObjectInCrossTabParent(IDispatch** ppCrossTabObject) override;
    };

    struct XDesignerEditTextObject final : IDEditTextObject, CInterfacePart<RDTextObjectProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // With save, the edited text becomes one undoable command; the
        // editor closes in every case.
        HRESULT deactivateTextObject(VARIANT_BOOL blSave) override;
        HRESULT setFocus() override;
        HRESULT changeZoom(LONG clientLeft, LONG clientTop, LONG clientRight, LONG clientBottom, SHORT magNum,
            SHORT magDen) override;
        // "Typing", "Delete", "Drag", "Cut", "Paste" or "Editing".
        HRESULT canUndo(VARIANT_BOOL* pBool, BSTR* ppCommandDescription) override;
        HRESULT canRedo(VARIANT_BOOL* pBool, BSTR* ppCommandDescription) override;
        HRESULT performUndo() override;
        HRESULT performRedo() override;
        HRESULT canCopy(VARIANT_BOOL* pBool) override;
        HRESULT performCopy() override;
        HRESULT canCut(VARIANT_BOOL* pBool) override;
        HRESULT performCut() override;
        HRESULT canPaste(SHORT cf, VARIANT_BOOL* pBool) override;
        // HTML through the offline HTML import; nothing is committed.
        HRESULT performPaste(SHORT cf) override;
        HRESULT performInsertFiles(LONG hWnd) override;
        // A font description bound to this editor: it reaches nothing once
        // the editor is closed.
        HRESULT getFontDesc(ICSFontDescription** ppFont) override;
        HRESULT setFontDesc(ICSFontDescription* pFont) override;
        HRESULT toggleSelectionBold() override;
        HRESULT toggleSelectionUnderline() override;
        HRESULT toggleSelectionItalics() override;
        HRESULT getSelectionAlignment(LMAlignment* pAlignment) override;
        HRESULT setSelectionAlignment(LMAlignment alignment) override;
        HRESULT setSize(LONG Width, LONG Height) override;
        HRESULT startTracking(LONG hWnd, LONG clientLeft, LONG clientTop, LONG clientRight, LONG clientBottom,
            SHORT magNum, SHORT magDen) override;
        HRESULT tracking(LONG xScreenPos, LONG yScreenPos) override;
        // A field definition's or field object's IDispatch or IUnknown;
        // anything else E_INVALIDARG. Inserted and committed at once.
        HRESULT dropField(VARIANT Field) override;
        HRESULT stopTracking() override;
        HRESULT formatText(LONG hWnd) override;
        HRESULT hasEmbeddedFieldSelected(VARIANT_BOOL* pBool, BSTR* pFieldName) override;
        HRESULT formatEmbeddedField(LONG hWnd) override;
        HRESULT canClear(VARIANT_BOOL* pBool) override;
        HRESULT performClear() override;
        HRESULT dropSpecialVarField(LMSpecialVarType specialVarType) override;
    };

    // The model for a put of the text's own: E_POINTER for an orphan,
    // E_ACCESSDENIED unless the section has one of `accepted`'s bits, then
    // the sinks asked for `dispid` (none for the methods: 0).
    template <typename Body> HRESULT runTextPut(DISPID dispid, uint32_t accepted, Body&& body);
    // The model for a read; E_POINTER for a null out or an orphan.
    template <typename Out, typename Read> HRESULT readText(Out* out, Read&& read);
    HRESULT putIndent(DISPID dispid, int32_t which, LONG indent);
    // The model for an editing member, with the mutex held: E_POINTER for
    // an orphan.
    template <typename Body> HRESULT runEditing(Body&& body)
    {
        const AutomationLock lock;
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = reachObject(object, document); FAILED(reached))
            return reached;
        return body(*getTextObject(), *document);
    }
    // The model for a member of the open editor: as runEditing, then S_OK
    // with nothing done while no editor is open, else the body with it.
    template <typename Body> HRESULT runWithEditor(Body&& body)
    {
        return runEditing([&](RDTextObject&, RDReportDocument&) { return m_editor ? body(*m_editor) : S_OK; });
    }
    // A designer member that does nothing: E_POINTER for an orphan, else
    // S_OK.
    HRESULT answerWithoutEffect();
    // The report's special-variable field of `kind`, made when it has none:
    // E_INVALIDARG for a kind LMSpecialVarType does not name (the field
    // manager would make a field of it), a field-manager status with
    // `errorIid`.
    static HRESULT findSpecialVarField(RDTextObject& object, LMSpecialVarType kind, REFIID errorIid,
        RDSpecialVarFieldDefinition*& field);
    // Builds the editor's text and runs it as one undoable command.
    HRESULT saveEditorText(RVTextEditor& editor, RDTextObject& object, RDReportDocument& document);
    HRESULT deactivate(bool save);
    void closeEditor();

    XTextObject m_xTextObject{this};
    CSSupportErrorInfoPart<RDTextObjectProxy> m_xSupportErrorInfo{this};
    XDesignerTextObject m_xDesignerTextObject{this};
    XEditTextObjectNotifyConnPt m_xEditTextObjectNotifyConnPt{static_cast<CSCOMObject*>(this)};
    XDesignerEditTextObject m_xDesignerEditTextObject{this};
    XDesignerTextObject2 m_xDesignerTextObject2{this};
    CSConnectionMap m_textConnectionMap;
    RDProxyFontSlot m_fontSlot{*this};
    RVTextEditor* m_editor = nullptr;
    std::unique_ptr<EditTextEditorSink> m_editorSink;
    int16_t m_editing = 0;
};
