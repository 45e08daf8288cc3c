#include "automation/reportobjects/RDCrossTabObjectProxy.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/reportobjects/CMCrossTabGroups.h"
#include "automation/reportobjects/KindMembers.h"
#include "automation/reportobjects/ObjectCollectionMembers.h"
#include "report/document/RDReportDocument.h"

#include <new>

IMPLEMENT_DYNAMIC(RDCrossTabObjectProxy, RDReportObjectProxy)

namespace {

CSProxy* makeCrossTabObjectProxy(RDCrossTabObject* object)
{
    return new (std::nothrow) RDCrossTabObjectProxy(object);
}

} // namespace

RDCrossTabObjectProxy::RDCrossTabObjectProxy(RDCrossTabObject* object) : RDReportObjectProxy(object) {}

void RDCrossTabObjectProxy::install()
{
    static const bool installed = [] {
        (void)RDCrossTabObject::setProxyMaker(&makeCrossTabObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDCrossTabObjectProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ICrossTabObject || iid == IID_IDispatch)
        return static_cast<ICrossTabObject*>(&m_xCrossTabObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    if (iid == IID_IDCrossTabObject)
        return static_cast<IDCrossTabObject*>(&m_xDesignerCrossTabObject);
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

HRESULT RDCrossTabObjectProxy::reachCrossTab(RDCrossTabObject*& object)
{
    RDReportObject* reached = nullptr;
    if (const HRESULT found = reachObject(reached); FAILED(found))
        return found;
    object = dynamic_cast<RDCrossTabObject*>(reached);
    return object && object->getStyle() ? S_OK : E_POINTER;
}

HRESULT RDCrossTabObjectProxy::makeGroups(bool rows, ICrossTabGroups** groups)
{
    return runGet([&] {
        if (!groups)
            return E_POINTER;
        *groups = nullptr;
        RDCrossTabObject* object = nullptr;
        if (const HRESULT reached = reachCrossTab(object); FAILED(reached))
            return reached;
        auto* made = new (std::nothrow)
            CMCrossTabGroups(dynamic_cast<RDReportDocument*>(getDocument()), &m_xCrossTabObject, rows);
        if (!made)
            return E_OUTOFMEMORY;
        made->addRefAndLock();
        *groups = made->getCrossTabGroups();
        return S_OK;
    });
}

RDCrossTabObject* CrossTabObjectOfInterface(ICrossTabObject* crossTab)
{
    return dynamic_cast<RDCrossTabObject*>(GetModelObject(crossTab));
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_Kind(LMObjectKind* kind)
{
    return AnswerKind(*outer(), lmCrossTabObject, kind);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_SummaryFields(IObjectSummaryFieldDefinitions** fields)
{
    return MakeObjectSummaryFields(*outer(), *this, fields);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_RowGroups(ICrossTabGroups** groups)
{
    return outer()->makeGroups(true, groups);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_ColumnGroups(ICrossTabGroups** groups)
{
    return outer()->makeGroups(false, groups);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    if (text)
        *text = nullptr;
    if (const HRESULT accepted = CheckKindConditionFormulaType(*outer(), FormulaType,
            {KeepTogetherFormulaType, HorizontalAlignmentFormulaType, CanGrowFormulaType, CssClassFormulaType});
        FAILED(accepted))
        return accepted;
    return outer()->getConditionFormula(IID_ICrossTabObject, FormulaType, text);
}

HRESULT RDCrossTabObjectProxy::XCrossTabObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    if (const HRESULT accepted = CheckKindConditionFormulaType(*outer(), FormulaType,
            {KeepTogetherFormulaType, HorizontalAlignmentFormulaType, CanGrowFormulaType, CssClassFormulaType});
        FAILED(accepted))
        return accepted;
    return outer()->putConditionFormula(IID_ICrossTabObject, FormulaType, text);
}

HRESULT RDCrossTabObjectProxy::XDesignerCrossTabObject::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDCrossTabObjectProxy::XDesignerCrossTabObject::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDCrossTabObjectProxy::XDesignerCrossTabObject::Release()
{
    return outer()->ExternalRelease();
}

HRESULT RDCrossTabObjectProxy::XDesignerCrossTabObject::getCursorHitInfo(LONG xOffset, LONG yOffset,
    IReportObject** ppReportObject, LMGridObjectCursorHitType* hit)
{
    return outer()->runGet([&] {
        if (!ppReportObject || !hit)
            return E_POINTER;
        *ppReportObject = nullptr;
        RDCrossTabObject* object = nullptr;
        if (const HRESULT reached = outer()->reachCrossTab(object); FAILED(reached))
            return reached;
        int32_t row = 0;
        int32_t column = 0;
        RDReportObject* inner = nullptr;
        *hit = static_cast<LMGridObjectCursorHitType>(object->hitTest(xOffset, yOffset, row, column, inner));
        if (inner)
            if (const HRESULT queried = QueryReportObjectInterface(*inner, IID_IReportObject,
                    reinterpret_cast<void**>(ppReportObject));
                FAILED(queried))
                return queried;
        return S_OK;
    });
}

HRESULT RDCrossTabObjectProxy::XDesignerCrossTabObject::canDoTopN(VARIANT_BOOL* pBool)
{
    if (!pBool)
        return E_POINTER;
    return outer()->runGet([&] {
        RDCrossTabObject* object = nullptr;
        if (const HRESULT reached = outer()->reachCrossTab(object); FAILED(reached))
            return reached;
        *pBool = object->canDoTopN() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}
