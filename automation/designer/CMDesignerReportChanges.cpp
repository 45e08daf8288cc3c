// The designer report interface's undo and redo, its batches of moves and
// resizes, and the commands that change several selected objects at once.
#include "automation/designer/CMDesignerReport.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/core/CException.h"
#include "report/document/RDReportDocument.h"

#include <new>

namespace {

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

HRESULT CMDesignerReport::XDesignerReport::deleteReportObjects(VARIANT)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::changeMultipleObjectFont(VARIANT, IDispatch*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::changeMultipleObjectAlignment(VARIANT, LMAlignment)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::startChangingReportObjects(LMChangeObjectType)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::endChangingReportObjects()
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::moveOneReportObject(IReportObject*, ISection*, LONG, LONG, ISection*, LONG,
    LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::resizeOneReportObject(IReportObject*, LONG, LONG, LONG, LONG, ISection*,
    ISection*, LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::changeMultipleObjectFontName(VARIANT, BSTR)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::changeMultipleObjectFontSize(VARIANT, SHORT)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::changeMultipleObjectFontStyle(VARIANT, LMChangeFontStyle, VARIANT_BOOL)
{
    return E_NOTIMPL;
}
