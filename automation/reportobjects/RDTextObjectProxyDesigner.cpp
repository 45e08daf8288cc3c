// The designer's first text interface IDTextObject, whose editing members
// succeed without effect, and the queries IDTextObject2 shares with it.
#include "automation/reportobjects/RDTextObjectProxy.h"

#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationResults.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "typelib/Lumora/ICrossTabObject.h"
#include "typelib/Lumora/IFieldDefinition.h"

// Runs the shared editing model with an empty body, so the proxy is still locked and the object
// still looked up before S_OK goes back. The members that end here drop their arguments: an output
// pointer given to them is neither tested for null nor written.
HRESULT RDTextObjectProxy::answerWithoutEffect()
{
    return runEditing([](RDTextObject&, RDReportDocument&) { return S_OK; });
}

// Shared by insertSpecialVarField and by dropSpecialVarField of the editing interface. Each passes
// the IID of its own interface, so that the error information set for a field-manager status
// belongs to the interface the host called.
HRESULT RDTextObjectProxy::findSpecialVarField(RDTextObject& object, LMSpecialVarType kind, REFIID errorIid,
    RDSpecialVarFieldDefinition*& field)
{
    // Cleared before the first test, so a refused kind or a report without a field manager leaves
    // the caller with null rather than an old pointer.
    field = nullptr;
    // The test names just the two ends of the enumeration, so it holds as long as each value
    // between lmSVTPrintDate and lmSVTPageNofM is a kind too. A kind added outside these ends
    // would be refused here until the bounds move.
    if (kind < lmSVTPrintDate || kind > lmSVTPageNofM)
        return E_INVALIDARG;
    RDReportDefinition* definition = object.getReportDefinition();
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!fields)
        return E_POINTER;
    // Any status other than 0 is a failure and is translated for the host.
    if (const uint32_t status = fields->createSpecialVarField(static_cast<uint32_t>(kind), field))
        return SetAutomationErrorFromStatus(errorIid, status);
    // A status of 0 without a field is reported as lack of memory, so callers may use the field
    // without a null test once this has succeeded.
    return field ? S_OK : E_OUTOFMEMORY;
}

// The part has no reference count or interface table of its own. Queries and references go to the
// proxy, so a host holding just this interface keeps the whole proxy alive, and queries from any
// of these parts are answered by the same object.
HRESULT RDTextObjectProxy::XDesignerTextObject::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDTextObjectProxy::XDesignerTextObject::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDTextObjectProxy::XDesignerTextObject::Release()
{
    return outer()->ExternalRelease();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::isCurrentEditing(VARIANT_BOOL* pBool)
{
    return outer()->runEditing([&](RDTextObject&, RDReportDocument&) {
        if (!pBool)
            return E_POINTER;
        *pBool = 0;
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerTextObject::startEditing(LONG, LONG, LONG, LONG, LONG)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::endEditing()
{
    return outer()->answerWithoutEffect();
}

// Drops the device context and the scale and passes the window and rectangle on, so it always
// answers exactly as startEditing does.
HRESULT RDTextObjectProxy::XDesignerTextObject::startInsertingEmbeddedField(LONG hWnd, LONG, SHORT, SHORT,
    LONG clientLeft, LONG clientTop, LONG clientRight, LONG clientBottom)
{
    return startEditing(hWnd, clientLeft, clientTop, clientRight, clientBottom);
}

HRESULT RDTextObjectProxy::XDesignerTextObject::endInsertingEmbeddedField()
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::activateTextObject(LONG)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::deactivateTextObject()
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::handleOnChar(SHORT)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::handleOnKeyDown(SHORT, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::handleLButtonDown(LONG, SHORT, LONG, LONG)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::handleLButtonUp(SHORT, LONG, LONG)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::handleMouseMove(SHORT, LONG, LONG)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::handleDoubleClick(SHORT, LONG, LONG)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::handleOnScroll(SHORT, SHORT, LONG, LONG, LONG, LONG)
{
    return outer()->answerWithoutEffect();
}

// The selection bounds are not written. A host that reads them after S_OK sees whatever its
// variables held before the call.
HRESULT RDTextObjectProxy::XDesignerTextObject::getSelection(LONG*, LONG*)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::getCurrentSelectionOffset(LONG*, LONG*)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::getSelectedText(BSTR*)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::performPaste(BSTR)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::insertEmbeddedField(LONG, IFieldDefinition*)
{
    return outer()->answerWithoutEffect();
}

// Finds or makes the field, wraps it as an IFieldDefinition and hands it to insertEmbeddedField.
// That member runs the editing model again inside this one, so the automation lock is taken twice
// on the same thread and has to allow it.
HRESULT RDTextObjectProxy::XDesignerTextObject::insertSpecialVarField(LONG hWnd, LMSpecialVarType specialVarType)
{
    return outer()->runEditing([&](RDTextObject& object, RDReportDocument&) {
        RDSpecialVarFieldDefinition* special = nullptr;
        if (const HRESULT found = findSpecialVarField(object, specialVarType, IID_IDTextObject, special); FAILED(found))
            return found;
        IFieldDefinition* field = nullptr;
        // The query gives a counted reference, which is released below once the insertion has
        // returned, whatever its result.
        if (const HRESULT asked = special->queryProxyInterface(IID_IFieldDefinition, reinterpret_cast<void**>(&field));
            FAILED(asked))
            return asked;
        const HRESULT inserted = insertEmbeddedField(hWnd, field);
        field->Release();
        return inserted;
    });
}

HRESULT RDTextObjectProxy::XDesignerTextObject::setSelectionByPoint(LONG, LONG)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::copyTextToClipboard()
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::getSelectedEmbeddedField(VARIANT_BOOL*, BSTR*)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::formatEmbededField(LONG)
{
    return outer()->answerWithoutEffect();
}

// Writes 1 or 0 rather than VARIANT_TRUE, which is -1, so a host should test for nonzero instead
// of comparing with VARIANT_TRUE.
HRESULT RDTextObjectProxy::XDesignerTextObject::isTextObjectInCrossTab(VARIANT_BOOL* pBool)
{
    return outer()->runEditing([&](RDTextObject& object, RDReportDocument&) {
        if (!pBool)
            return E_POINTER;
        *pBool = object.isTextObjectInCrossTab() ? 1 : 0;
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerTextObject::hasEmbeddedFieldSelected(VARIANT_BOOL*)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::getSelectedEmbededFieldRect(LONG*, LONG*, LONG*, LONG*)
{
    return outer()->answerWithoutEffect();
}

HRESULT RDTextObjectProxy::XDesignerTextObject::changeEmbeddedFieldSize(LONG)
{
    return outer()->answerWithoutEffect();
}

// The output is cleared before the container is looked up, so a text outside a cross-tab gives
// S_OK with null, and a host has to test the pointer as well as the result.
HRESULT RDTextObjectProxy::XDesignerTextObject::getTextObjectInCrossTabParent(IDispatch** ppCrossTabObject)
{
    return outer()->runEditing([&](RDTextObject& object, RDReportDocument&) {
        if (!ppCrossTabObject)
            return E_POINTER;
        *ppCrossTabObject = nullptr;
        RDReportObject* grid = object.getContainingGrid();
        // A text can lie in a grid that is not a cross-tab; that counts as having no parent here.
        if (!grid || !grid->isCrossTabObject())
            return S_OK;
        // The pointer stored is the ICrossTabObject one, written through an IDispatch pointer.
        // This relies on ICrossTabObject deriving from IDispatch. The reference belongs to the
        // caller.
        return grid->queryProxyInterface(IID_ICrossTabObject, reinterpret_cast<void**>(ppCrossTabObject));
    });
}

HRESULT RDTextObjectProxy::XDesignerTextObject::insertFromFile(LONG)
{
    return outer()->answerWithoutEffect();
}

// Both designer interfaces sit on the same proxy, so the first one's part answers for this one,
// with the same lock, orphan test and 1 or 0 result.
HRESULT RDTextObjectProxy::XDesignerTextObject2::isTextObjectInCrossTab(VARIANT_BOOL* pBool)
{
    return outer()->m_xDesignerTextObject.isTextObjectInCrossTab(pBool);
}

HRESULT RDTextObjectProxy::XDesignerTextObject2::getTextObjectInCrossTabParent(IDispatch** ppCrossTabObject)
{
    return outer()->m_xDesignerTextObject.getTextObjectInCrossTabParent(ppCrossTabObject);
}
