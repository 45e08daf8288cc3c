/*
 * Answers an object's kind and screens condition formula types, in both cases only after the proxy
 * has reached a live object.
 */
#include "automation/reportobjects/KindMembers.h"

#include "automation/reportobjects/RDReportObjectProxy.h"

#include <algorithm>

HRESULT CheckKindConditionFormulaType(RDReportObjectProxy& proxy, const VARIANT& formulaType,
    std::initializer_list<int32_t> refused)
{
    return proxy.runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = proxy.reachObject(object); FAILED(reached))
            return reached;
        // Both are filled by the common test, but only the type matters here; the border flag is
        // dropped.
        int32_t type = 0;
        bool border = false;
        if (const HRESULT common = RDReportObjectProxy::commonConditionFormulaType(formulaType, type, border);
            FAILED(common))
            return common;
        // With refused holding 61 and 64, type 64 gives E_INVALIDARG and type 63 gives S_OK.
        return std::find(refused.begin(), refused.end(), type) != refused.end() ? E_INVALIDARG : S_OK;
    });
}

HRESULT AnswerKind(RDReportObjectProxy& proxy, LMObjectKind value, LMObjectKind* kind)
{
    return proxy.runGet([&] {
        if (!kind)
            return E_POINTER;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = proxy.reachObject(object); FAILED(reached))
            return reached;
        *kind = value;
        return S_OK;
    });
}
