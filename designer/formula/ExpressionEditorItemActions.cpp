// What the expression editors do with their trees' items besides a pick:
// Browse Data on the selected database field, dragging an item's text into
// the code editor, and the help context of a help request.
#include "designer/formula/ExpressionEditorBase.h"

#include "designer/format/FieldValueBrowseRequest.h"
#include "designer/formula/VOpItemSourceBase.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFormulaExampleListItem.h"
#include "foundation/module/PEApp.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/WindowFromPoint.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/editor/CSSECEditController.h"

#include <algorithm>
#include <cstring>

namespace {

// Does nothing when the application object is not a `PEApp`.
void showApplicationHelp(DWORD context)
{
    if (auto* module = dynamic_cast<PEApp*>(AfxGetApp()))
        module->WinHelp(context, 1);
}

// One handler serves every editor in the process; `setHelpHandler` swaps it.
VExpressionEditorBase::HelpHandler g_helpHandler = showApplicationHelp;

// `IsChild` accepts descendants at any depth, so focus in a nested child counts too. A null handle
// on either side gives false. The drop test uses it as well, with the window under the pointer in
// place of the focus.
bool isWithinWindow(HWND window, HWND focus)
{
    return window && focus && (focus == window || ::IsChild(window, focus));
}

} // namespace

// The window handle is tested as well as the pointer because a tree object can exist without its
// window, and the selection can only be asked of a real one.
bool VExpressionEditorBase::isDatabaseFieldSelected() const
{
    VItemTree* tree = hasFieldTree() ? getTree(FieldBarId) : nullptr;
    const RDFieldDefinition* field =
        tree && tree->m_hWnd ? getItemField(FieldBarId, tree->getSelectedItem()) : nullptr;
    return field && field->isDatabaseField();
}

void VExpressionEditorBase::browseData()
{
    VItemTree* tree = hasFieldTree() && m_treesReady ? getTree(FieldBarId) : nullptr;
    RDFieldDefinition* field = tree && tree->m_hWnd ? getItemField(FieldBarId, tree->getSelectedItem()) : nullptr;
    if (!field)
        return;
    FieldValueBrowseRequest request;
    request.owner = this;
    request.definition = field->getReportDefinition();
    request.field = field;
    // A read-only editor may still browse the values, but asks for none back and leaves right
    // after the dialog.
    request.wantValue = !m_readOnly;
    if (!BrowseFieldValuesFor(request) || m_readOnly)
        return;
    const CString text = getValueText(request.chosenValueType, request.chosenValue.data());
    // The base `getValueText` gives an empty text, so an editor that does not override it browses
    // without inserting.
    if (!text.IsEmpty())
        insertText(text, false);
}

void VExpressionEditorBase::addBrowseDataItem(UINT barId, CMenu& menu)
{
    if (barId != FieldBarId || !isDatabaseFieldSelected())
        return;
    CString text;
    (void)text.LoadString(BrowseDataMenuText);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, BrowseDataCommand, text.GetString());
}

// The prepared text is kept in `m_dragText`, which also serves as the flag that a drag is running;
// that is why an empty text cannot start one.
bool VExpressionEditorBase::beginItemDrag(UINT barId, HTREEITEM item)
{
    CString text;
    // Assumed true unless `getItemInsertText` says otherwise.
    bool hasCaretMark = true;
    if (!item || !getItemInsertText(barId, item, text, hasCaretMark) || text.IsEmpty())
        return false;
    // Dropped as it would be picked: the mark taken out, a long literal cut.
    const ExpressionInsertion insertion = PrepareExpressionInsertion(text, hasCaretMark, m_currentSyntax);
    m_dragText = insertion.text;
    // The caret is held within the text, as the prepared text may be shorter than the place the
    // mark had; -1 stays the sign for no mark.
    m_dragCaret = insertion.caret >= 0 ? std::min<int>(insertion.caret, m_dragText.GetLength()) : -1;
    return !m_dragText.IsEmpty();
}

// The pointer must be over the code editor or one of its children, and the controller must accept
// Unicode text. The offered data is empty because only its format is being asked about.
bool VExpressionEditorBase::canDropItemAt(POINT screenPoint)
{
    CWnd* editor = m_codeEditor.getWnd();
    CSSECEditController* controller = m_codeEditor.controller();
    if (!isDraggingItem() || !editor || !editor->m_hWnd || !controller)
        return false;
    if (!isWithinWindow(editor->m_hWnd, WindowFromPoint(screenPoint)))
        return false;
    return controller->canAcceptDrop(CSEditDropData{{CF_UNICODETEXT, {}}});
}

// The drag ends here whatever the outcome. Text and caret are copied first, and `canDropItemAt` is
// asked before the cancel, because it answers false once `m_dragText` is empty.
bool VExpressionEditorBase::dropItemAt(POINT screenPoint)
{
    const CString text = m_dragText;
    const int caret = m_dragCaret;
    const bool taken = canDropItemAt(screenPoint);
    cancelItemDrag();
    if (!taken)
        return false;
    // The text with its terminator, as a copy offers it.
    std::vector<uint8_t> bytes((static_cast<size_t>(text.GetLength()) + 1) * sizeof(char16_t), 0);
    // The buffer is zeroed and one character longer than the text, so the terminator is already
    // there: three characters make 8 bytes, of which 6 are copied.
    std::memcpy(bytes.data(), text.GetString(), static_cast<size_t>(text.GetLength()) * sizeof(char16_t));
    POINT client = screenPoint;
    ::ScreenToClient(m_codeEditor.getWnd()->m_hWnd, &client);
    if (!m_codeEditor.controller()->drop(client, CSEditDropData{{CF_UNICODETEXT, std::move(bytes)}}))
        return false;
    if (caret >= 0) {
        // The drop leaves the caret after the text.
        int start = 0;
        int end = 0;
        m_codeEditor.getSel(&start, &end);
        // Counts back from the end of the dropped text. With 5 characters, a mark at 2 and the
        // caret left at 12, the text began at 7 and the caret goes to 9.
        const int at = end - text.GetLength() + caret;
        m_codeEditor.setSel(at, at);
    }
    focusCodeEditor();
    return true;
}

// Returns the old handler so that a caller can put it back. A null handler makes `requestHelp` do
// nothing.
VExpressionEditorBase::HelpHandler VExpressionEditorBase::setHelpHandler(HelpHandler handler)
{
    const HelpHandler previous = g_helpHandler;
    g_helpHandler = handler;
    return previous;
}

void VExpressionEditorBase::requestHelp(DWORD context)
{
    if (g_helpHandler)
        g_helpHandler(context);
}

// The focus decides: the code editor first, then the function and operator trees, then
// `requested`. Once the focus is in one of those windows, a failed lookup gives the editor's own
// context and `requested` is ignored.
DWORD VExpressionEditorBase::getHelpContext(DWORD requested)
{
    const DWORD fallback = EditorHelpBase + m_helpId;
    const HWND focus = ::GetFocus();
    auto* functions = dynamic_cast<VOpItemSourceBase*>(getSource(FunctionBarId));
    auto* operators = dynamic_cast<VOpItemSourceBase*>(getSource(OperatorBarId));
    CWnd* editor = m_codeEditor.getWnd();
    if (editor && isWithinWindow(editor->m_hWnd, focus)) {
        int start = 0;
        int end = 0;
        m_codeEditor.getSel(&start, &end);
        CString word;
        if (start != end) {
            // The selection's ends may come in either order: 9 and 4 give the 5 characters from 4.
            word = getCodeEditorText().Mid(std::min(start, end), std::abs(end - start));
        } else {
            int offset = 0;
            (void)m_codeEditor.getWordAtCaret(word, &offset);
        }
        word.MakeUpper();
        if (word.IsEmpty())
            return fallback;
        // Zero means the word is unknown. Functions are asked first, so a word known to both
        // sources gets the function's help. Number 12 gives 0xF80C; function numbers below 0x400
        // stay clear of the operators' range.
        if (const uint32_t number = functions ? functions->lookupHelpNumber(word) : 0)
            return FunctionHelpBase + number;
        if (const uint32_t number = operators ? operators->lookupHelpNumber(word) : 0)
            return OperatorHelpBase + number;
        return fallback;
    }
    for (const UINT barId : {FunctionBarId, OperatorBarId}) {
        VItemTree* tree = getTree(barId);
        if (!tree || !tree->m_hWnd || !isWithinWindow(tree->m_hWnd, focus))
            continue;
        const HTREEITEM item = tree->getSelectedItem();
        // Item data is read as a `CObject` pointer, so whatever fills these trees must store such
        // a pointer or zero. An item of another class, or one without a help number, gets the
        // editor's context.
        auto* example = item ? dynamic_cast<VFormulaExampleListItem*>(
                                   reinterpret_cast<CObject*>(tree->getItemData(item)))
                             : nullptr;
        if (!example || !example->getHelpNumber())
            return fallback;
        return (barId == FunctionBarId ? FunctionHelpBase : OperatorHelpBase) + example->getHelpNumber();
    }
    // Reached with the focus elsewhere, the field tree included; zero stands for no requested
    // context.
    return requested ? requested : fallback;
}
