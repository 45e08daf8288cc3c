// The designer report interface's undo and redo, its batches of moves and
// resizes, and the commands that change several selected objects at once.
#include "automation/designer/CMDesignerReport.h"

#include "commands/formats/RDMultipleObjectAlignmentCommand.h"
#include "commands/formats/RDMultipleObjectFontCommand.h"
#include "commands/formats/RDMultipleObjectFontNameCommand.h"
#include "commands/formats/RDMultipleObjectFontSizeCommand.h"
#include "commands/formats/RDMultipleObjectFontStyleCommand.h"
#include "commands/framework/RDMoveMultipleObjectsCommand.h"
#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "commands/objects/RDClearMultipleObjectCommand.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "platform/com/ComPtr.h"
#include "platform/com/OleFont.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/core/CException.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IReportObject.h"
#include "typelib/Lumora/ISection.h"

#include <new>
#include <vector>

namespace {

// The colour the whole-font change passes for "each object keeps its own".
constexpr uint32_t UnchangedColour = 0xFF000000;

// The names as a one-dimensional BSTR array from 0 in `descriptions`
// (VT_ARRAY | VT_BSTR); E_OUTOFMEMORY when it cannot be built, leaving
// `descriptions` untouched.
HRESULT returnCommandNames(const CSStringArray& names, VARIANT* descriptions)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(names.getSize()));
    if (!array)
        return E_OUTOFMEMORY;
    BSTR* elements = nullptr;
    if (FAILED(SafeArrayAccessData(array, reinterpret_cast<void**>(&elements)))) {
        (void)SafeArrayDestroy(array);
        return E_OUTOFMEMORY;
    }
    bool complete = true;
    for (int32_t i = 0; i < names.getSize() && complete; ++i) {
        const CString& name = names.getAt(i);
        elements[i] = SysAllocStringLen(name.GetString(), static_cast<UINT>(name.GetLength()));
        complete = elements[i] != nullptr;
    }
    (void)SafeArrayUnaccessData(array);
    if (!complete) {
        (void)SafeArrayDestroy(array);
        return E_OUTOFMEMORY;
    }
    descriptions->vt = VT_ARRAY | VT_BSTR;
    descriptions->parray = array;
    return S_OK;
}

// canUndoEx and canRedoEx: 0 and `descriptions` untouched for no names,
// else 1 and the names, the next to undo (redo) first.
template <typename Names>
HRESULT commandNamesAnswer(const CMDesignerReport& part, VARIANT_BOOL* can, VARIANT* descriptions, Names names)
{
    const AutomationLock lock;
    if (!can || !descriptions)
        return E_POINTER;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = part.reachDefinition(definition); FAILED(result))
        return result;
    try {
        CSStringArray collected;
        names(part.getDocument(), collected);
        *can = CMDesignerReport::designerBool(false);
        if (collected.getSize() == 0)
            return S_OK;
        if (const HRESULT result = returnCommandNames(collected, descriptions); FAILED(result))
            return result;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CMemoryException&) {
        return E_OUTOFMEMORY;
    }
    *can = CMDesignerReport::designerBool(true);
    return S_OK;
}

// canUndo and canRedo: 0 and a null description when there is nothing to
// undo (redo), else 1 and the command's name.
template <typename Name>
HRESULT commandNameAnswer(const CMDesignerReport& part, VARIANT_BOOL* can, BSTR* description, Name name)
{
    const AutomationLock lock;
    if (!can || !description)
        return E_POINTER;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = part.reachDefinition(definition); FAILED(result))
        return result;
    *description = nullptr;
    CString text;
    if (!name(part.getDocument(), text)) {
        *can = CMDesignerReport::designerBool(false);
        return S_OK;
    }
    *can = CMDesignerReport::designerBool(true);
    return ReturnBstr(description, text);
}

// The objects of a selection as the commands take them.
std::vector<RDReportObject*> selectionObjects(const RDReportObjectList& list)
{
    std::vector<RDReportObject*> objects;
    objects.reserve(static_cast<size_t>(list.getSize()));
    for (int32_t i = 0; i < list.getSize(); ++i)
        objects.push_back(list.object(i));
    return objects;
}

// Converts the selection, makes its command with `make` (null when it
// cannot be allocated) and runs it with confirmation.
template <typename Make>
HRESULT runOnSelection(CMDesignerReport& part, const VARIANT& objectList, Make make)
{
    const AutomationLock lock;
    RDReportObjectList list;
    if (const HRESULT result = part.selectionFromVariant(objectList, list); FAILED(result))
        return result;
    CSCommand* command = nullptr;
    try {
        command = make(part.getDocument(), list);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CMemoryException&) {
        return E_OUTOFMEMORY;
    }
    return part.runWithConfirmation(command);
}

} // namespace

HRESULT CMDesignerReport::XDesignerReport::canUndo(VARIANT_BOOL* canUndo, BSTR* description)
{
    return commandNameAnswer(*outer(), canUndo, description,
        [](RDReportDocument& document, CString& name) { return document.getUndoCommandName(name); });
}

HRESULT CMDesignerReport::XDesignerReport::canRedo(VARIANT_BOOL* canRedo, BSTR* description)
{
    return commandNameAnswer(*outer(), canRedo, description,
        [](RDReportDocument& document, CString& name) { return document.getRedoCommandName(name); });
}

// A failed undo has emptied the history, a failed redo cut its redo tail.
HRESULT CMDesignerReport::XDesignerReport::performUndo()
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = outer()->reachDefinition(definition); FAILED(result))
        return result;
    if (const uint32_t status = outer()->getDocument().undoCommand())
        return SetAutomationErrorFromStatus(IID_IDReport, status);
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::performRedo()
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = outer()->reachDefinition(definition); FAILED(result))
        return result;
    if (const uint32_t status = outer()->getDocument().redoCommand())
        return SetAutomationErrorFromStatus(IID_IDReport, status);
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::canUndoEx(VARIANT_BOOL* canUndo, VARIANT* descriptions)
{
    return commandNamesAnswer(*outer(), canUndo, descriptions,
        [](RDReportDocument& document, CSStringArray& names) { (void)document.getUndoNames(names); });
}

HRESULT CMDesignerReport::XDesignerReport::canRedoEx(VARIANT_BOOL* canRedo, VARIANT* descriptions)
{
    return commandNamesAnswer(*outer(), canRedo, descriptions,
        [](RDReportDocument& document, CSStringArray& names) { (void)document.getRedoNames(names); });
}

// Each step is a full call of its own; the counter is 16 bits wide, as the
// history's index is.
HRESULT CMDesignerReport::XDesignerReport::performUndoEx(LONG Count)
{
    const AutomationLock lock;
    for (int16_t done = 0; done < Count && done < INT16_MAX; ++done)
        if (const HRESULT result = performUndo(); result != S_OK)
            return result;
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::performRedoEx(LONG Count)
{
    const AutomationLock lock;
    for (int16_t done = 0; done < Count && done < INT16_MAX; ++done)
        if (const HRESULT result = performRedo(); result != S_OK)
            return result;
    return S_OK;
}

// ---- batches of moves and resizes ----

HRESULT CMDesignerReport::addToBatch(CSCommand* command)
{
    if (!command)
        return E_OUTOFMEMORY;
    if (!m_openBatch) {
        delete command;
        return S_OK;
    }
    return m_openBatch->addCommand(command) ? S_OK : E_OUTOFMEMORY;
}

// A batch left open is deleted with its moves; a change type of neither
// kind is refused and leaves the open batch as it was.
HRESULT CMDesignerReport::XDesignerReport::startChangingReportObjects(LMChangeObjectType changeType)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = outer()->reachDefinition(definition); FAILED(result))
        return result;
    if (changeType != lmMoveReportObject && changeType != lmResizeReportObject)
        return E_INVALIDARG;
    const auto kind =
        changeType == lmMoveReportObject ? RDMoveMultipleObjectsCommand::Move : RDMoveMultipleObjectsCommand::Resize;
    outer()->m_openBatch.reset(new (std::nothrow) RDMoveMultipleObjectsCommand(&outer()->getDocument(), kind));
    return outer()->m_openBatch ? S_OK : E_OUTOFMEMORY;
}

// The batch is closed whatever its run gives.
HRESULT CMDesignerReport::XDesignerReport::endChangingReportObjects()
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = outer()->reachDefinition(definition); FAILED(result))
        return result;
    if (!outer()->m_openBatch)
        return S_OK;
    return outer()->runWithConfirmation(outer()->m_openBatch.release());
}

// Into the object's own section the object keeps its size; into another
// one it takes only the new top-left corner there.
HRESULT CMDesignerReport::XDesignerReport::moveOneReportObject(IReportObject* object, ISection* section,
    LONG xOffset, LONG yOffset, ISection* endSection, LONG xEndOffset, LONG yEndOffset)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = outer()->reachDefinition(definition); FAILED(result))
        return result;
    RDReportObject* moved = outer()->reportObjectOf(object);
    RDSection* target = outer()->sectionOf(section);
    RDSection* end = outer()->sectionOf(endSection);
    if (!moved || !target || (endSection && !end))
        return E_INVALIDARG;
    const int32_t endX = end ? xEndOffset : 0;
    const int32_t endY = end ? yEndOffset : 0;
    RDReportDocument* document = &outer()->getDocument();
    if (target == moved->getSection()) {
        const RECT bounds{xOffset, yOffset, xOffset + moved->getWidth(), yOffset + moved->getHeight()};
        return outer()->addToBatch(new (std::nothrow) RDMoveObjectInSectionForMultiSelectionCommand(document, moved,
            bounds, end, endX, endY, 1, 0, 0, 0));
    }
    return outer()->addToBatch(new (std::nothrow) RDMoveObjectForMultiSelectionCommand(document, moved, target,
        xOffset, yOffset, end, endX, endY));
}

// A line or box given another section than its own is moved there with
// its top-left corner; every other resize stays in the object's section.
HRESULT CMDesignerReport::XDesignerReport::resizeOneReportObject(IReportObject* object, LONG Left, LONG Top,
    LONG Right, LONG Bottom, ISection* section, ISection* endSection, LONG xEndOffset, LONG yEndOffset)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = outer()->reachDefinition(definition); FAILED(result))
        return result;
    RDReportObject* resized = outer()->reportObjectOf(object);
    RDSection* target = outer()->sectionOf(section);
    RDSection* end = outer()->sectionOf(endSection);
    if (!resized || (section && !target) || (endSection && !end))
        return E_INVALIDARG;
    const int32_t endX = end ? xEndOffset : 0;
    const int32_t endY = end ? yEndOffset : 0;
    RDReportDocument* document = &outer()->getDocument();
    if ((resized->isLineObject() || resized->isBoxObject()) && target && target != resized->getSection())
        return outer()->addToBatch(new (std::nothrow) RDMoveObjectForMultiSelectionCommand(document, resized,
            target, Left, Top, end, endX, endY));
    return outer()->addToBatch(new (std::nothrow) RDMoveObjectInSectionForMultiSelectionCommand(document, resized,
        RECT{Left, Top, Right, Bottom}, end, endX, endY, 1, 0, 0, 0));
}

// ---- commands on a selection ----

HRESULT CMDesignerReport::XDesignerReport::deleteReportObjects(VARIANT objectList)
{
    return runOnSelection(*outer(), objectList, [](RDReportDocument& document, const RDReportObjectList& list) {
        return new (std::nothrow) RDClearMultipleObjectCommand(&document, selectionObjects(list));
    });
}

HRESULT CMDesignerReport::XDesignerReport::changeMultipleObjectAlignment(VARIANT objectList, LMAlignment alignment)
{
    return runOnSelection(*outer(), objectList,
        [alignment](RDReportDocument& document, const RDReportObjectList& list) {
            return new (std::nothrow) RDMultipleObjectAlignmentCommand(&document, list, alignment);
        });
}

// Not undoable: the run empties the history, without asking.
HRESULT CMDesignerReport::XDesignerReport::changeMultipleObjectFontSize(VARIANT objectList, SHORT fontSize)
{
    return runOnSelection(*outer(), objectList, [fontSize](RDReportDocument& document, const RDReportObjectList& list) {
        return new (std::nothrow) RDMultipleObjectFontSizeCommand(&document, selectionObjects(list), fontSize);
    });
}

// Any non-zero bl switches the style on.
HRESULT CMDesignerReport::XDesignerReport::changeMultipleObjectFontStyle(VARIANT objectList, LMChangeFontStyle style,
    VARIANT_BOOL bl)
{
    return runOnSelection(*outer(), objectList,
        [style, bl](RDReportDocument& document, const RDReportObjectList& list) {
            return new (std::nothrow) RDMultipleObjectFontStyleCommand(&document, selectionObjects(list),
                static_cast<uint16_t>(style), bl != 0 ? 1 : 0);
        });
}

HRESULT CMDesignerReport::XDesignerReport::changeMultipleObjectFontName(VARIANT objectList, BSTR fontName)
{
    const CString faceName = fontName ? CString(fontName) : CString();
    return runOnSelection(*outer(), objectList,
        [&faceName](RDReportDocument& document, const RDReportObjectList& list) {
            return new (std::nothrow) RDMultipleObjectFontNameCommand(&document, selectionObjects(list), faceName);
        });
}

// The font argument is read through IFont into the report's font manager;
// each object keeps its colour. A null font, or one whose properties
// cannot be read, is refused.
HRESULT CMDesignerReport::XDesignerReport::changeMultipleObjectFont(VARIANT objectList, IFontDisp* font)
{
    const AutomationLock lock;
    RDReportObjectList list;
    if (const HRESULT result = outer()->selectionFromVariant(objectList, list); FAILED(result))
        return result;
    if (!font)
        return E_POINTER;
    ComPtr<IFont> oleFont;
    if (const HRESULT result = font->QueryInterface(IID_IFont, reinterpret_cast<void**>(oleFont.out()));
        FAILED(result))
        return result;
    FontManager* fonts = outer()->getDocument().getReportDefinition()->getFontManager();
    LogicalFont* logical = fonts ? fonts->getFontFromOleFont(oleFont.get()) : nullptr;
    oleFont = ComPtr<IFont>();
    CSFontDescription description;
    if (!logical || !logical->getFontDescription(description))
        return E_INVALIDARG;
    CSCommand* command = nullptr;
    try {
        command = new (std::nothrow)
            RDMultipleObjectFontCommand(&outer()->getDocument(), selectionObjects(list), description, UnchangedColour);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CMemoryException&) {
        return E_OUTOFMEMORY;
    }
    return outer()->runWithConfirmation(command);
}
