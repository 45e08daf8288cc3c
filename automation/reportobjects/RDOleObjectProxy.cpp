/*
 * Implements the members in which an OLE object differs from other report objects: the picture or
 * document shown for a single formatted instance, the source of a link, and a narrower set of
 * condition formulas. The instance members first pass reachInstance, which finds the object and
 * tests the section's mode, and only then touch the object. GetLinkSource asks reachObject
 * directly, so it does not depend on that mode.
 */
#include "automation/reportobjects/RDOleObjectProxy.h"

#include "automation/reportobjects/KindMembers.h"
#include "foundation/automation/AutomationResults.h"
#include "objects/pictures/OleLocationFile.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "platform/com/IPicture.h"
#include "report/document/RDReportDocument.h"

#include <new>

IMPLEMENT_DYNAMIC(RDOleObjectProxy, RDReportObjectProxy)

namespace {

// "Invalid file name."
constexpr uint32_t invalidFileNameString = 30409;

CSProxy* makeOleObjectProxy(RDOleObject* object)
{
    return new (std::nothrow) RDOleObjectProxy(object);
}

} // namespace

RDOleObjectProxy::RDOleObjectProxy(RDOleObject* object) : RDReportObjectProxy(object) {}

void RDOleObjectProxy::install()
{
    // The static's initialiser runs once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        (void)RDOleObject::setProxyMaker(&makeOleObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDOleObjectProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ILMOleObject || iid == IID_IDispatch)
        return static_cast<ILMOleObject*>(&m_xOleObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

// object is assigned before the section test, so it can be non-null although the call fails.
// Callers must judge by the HRESULT, not by the pointer.
HRESULT RDOleObjectProxy::reachInstance(RDOleObject*& object)
{
    RDReportObject* reached = nullptr;
    if (const HRESULT found = reachObject(reached); FAILED(found))
        return found;
    // The cast gives null both for a null pointer and for a report object of another class, so one
    // test covers the two cases.
    object = dynamic_cast<RDOleObject*>(reached);
    if (!object)
        return E_POINTER;
    return testSection(*object, InstanceSection);
}

HRESULT RDOleObjectProxy::XOleObject::get_Kind(LMObjectKind* kind)
{
    return AnswerKind(*outer(), lmOleObject, kind);
}

HRESULT RDOleObjectProxy::XOleObject::get_FormattedPicture(IDispatch** picture)
{
    return outer()->runGet([&] {
        if (!picture)
            return E_POINTER;
        *picture = nullptr;
        RDOleObject* object = nullptr;
        if (const HRESULT reached = outer()->reachInstance(object); FAILED(reached))
            return reached;
        IUnknown* held = object->getInstancePicture();
        if (!held)
            return E_NOTIMPL;
        // QueryInterface also adds the reference that the client will release. held itself is not
        // released here.
        return held->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(picture));
    });
}

HRESULT RDOleObjectProxy::XOleObject::putref_FormattedPicture(IDispatch* picture)
{
    return outer()->runGet([&] {
        RDOleObject* object = nullptr;
        if (const HRESULT reached = outer()->reachInstance(object); FAILED(reached))
            return reached;
        // Tested after the reach, so a null picture sent outside instance mode reports the mode
        // error rather than E_INVALIDARG.
        if (!picture)
            return E_INVALIDARG;
        // The picture belongs to this instance alone: the history stays and
        // no change is announced.
        return object->setInstancePicture(picture);
    });
}

HRESULT RDOleObjectProxy::XOleObject::SetOleLocation(BSTR pLocation)
{
    return outer()->runGet([&] {
        RDOleObject* object = nullptr;
        if (const HRESULT reached = outer()->reachInstance(object); FAILED(reached))
            return reached;
        auto* document = dynamic_cast<RDReportDocument*>(outer()->getDocument());
        auto* item = new (std::nothrow) RDOleItem(document);
        if (!item)
            return E_OUTOFMEMORY;
        // The length comes from the BSTR's own prefix and counts characters, not bytes: C:\a.bmp
        // gives 8. A null BSTR is a valid empty string in COM and becomes an empty path.
        const CString location = pLocation ? CString(std::u16string_view(pLocation, SysStringLen(pLocation)))
                                           : CString();
        // Until the item is handed over, this method owns it, so each failure path has to remove
        // it together with its storage.
        if (CreateOleItemFromLocation(*item, location) != 0) {
            item->deleteWithStorage();
            return SetAutomationErrorFromStringId(IID_ILMOleObject, invalidFileNameString);
        }
        const HRESULT given = object->setInstanceOleItem(item);
        // The object holds its own reference now; without one the item goes.
        if (FAILED(given)) {
            item->deleteWithStorage();
            return given;
        }
        // Gives up the reference held since new. Doing this before setInstanceOleItem could
        // destroy the item too early; leaving it out would keep the item alive after the object
        // drops it.
        item->ExternalRelease();
        return S_OK;
    });
}

HRESULT RDOleObjectProxy::XOleObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    // Cleared first because a refused type returns before the shared getter runs, and the client
    // would otherwise be left with an undefined pointer.
    if (text)
        *text = nullptr;
    if (const HRESULT accepted
        = CheckKindConditionFormulaType(*outer(), FormulaType, {HorizontalAlignmentFormulaType, CssClassFormulaType});
        FAILED(accepted))
        return accepted;
    return outer()->getConditionFormula(IID_ILMOleObject, FormulaType, text);
}

HRESULT RDOleObjectProxy::XOleObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    // Keep this list equal to the one in the getter, or a formula could be stored that cannot be
    // read back.
    if (const HRESULT accepted
        = CheckKindConditionFormulaType(*outer(), FormulaType, {HorizontalAlignmentFormulaType, CssClassFormulaType});
        FAILED(accepted))
        return accepted;
    return outer()->putConditionFormula(IID_ILMOleObject, FormulaType, text);
}

HRESULT RDOleObjectProxy::XOleObject::GetLinkSource(BSTR* source)
{
    return outer()->runGet([&] {
        if (!source)
            return E_POINTER;
        *source = nullptr;
        RDReportObject* reached = nullptr;
        if (const HRESULT found = outer()->reachObject(reached); FAILED(found))
            return found;
        const auto* object = dynamic_cast<const RDOleObject*>(reached);
        const RDOleItem* item = object ? object->getItem() : nullptr;
        CString name;
        // The order matters: the null test guards GetType, and the name is asked of links alone.
        // An embedded item stops at the type test and returns S_OK with a null BSTR, which clients
        // read as an empty string.
        if (!item || item->GetType() != OT_LINK || !item->getLinkSourceName(name))
            return S_OK;
        return ReturnBstr(source, name);
    });
}
