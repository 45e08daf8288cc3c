/*
 * Implements the COM object around one fill record: interface lookup, reference counting and a
 * get/put pair for each field. The getters share one template that checks the pointer and converts
 * the field to the caller's type; the putters store directly and always succeed. No putter checks
 * a range or touches another field, so keeping kind and values consistent is up to the caller.
 */
#include "chartbridge/chart/VComChartCurveInfo.h"

namespace {

// Out may be narrower than Field: kind and percentage are 32 bits in the record but go out as 16,
// so a percentage of 100 arrives intact while 70000 would arrive as 4464.
template <typename Out, typename Field>
HRESULT getField(Out* out, const Field& field)
{
    if (!out)
        return E_POINTER;
    *out = static_cast<Out>(field);
    return S_OK;
}

} // namespace

HRESULT VComChartCurveInfo::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IChartCurveInfo) {
        *object = static_cast<IChartCurveInfo*>(this);
        // The caller gets a reference of its own and must release it.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG VComChartCurveInfo::Release()
{
    // The count is kept in a local because m_references is gone once the object has deleted
    // itself.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT VComChartCurveInfo::getFillKind(int16_t* kind) { return getField(kind, m_record.kind); }
HRESULT VComChartCurveInfo::putFillKind(int16_t kind) { m_record.kind = kind; return S_OK; }
HRESULT VComChartCurveInfo::getValue14(int16_t* value) { return getField(value, m_record.value14); }
HRESULT VComChartCurveInfo::putValue14(int16_t value) { m_record.value14 = value; return S_OK; }
HRESULT VComChartCurveInfo::getValue108(int16_t* value) { return getField(value, m_record.value108); }
HRESULT VComChartCurveInfo::putValue108(int16_t value) { m_record.value108 = value; return S_OK; }
HRESULT VComChartCurveInfo::getPercentage(int16_t* value) { return getField(value, m_record.percentage); }
HRESULT VComChartCurveInfo::putPercentage(int16_t value) { m_record.percentage = value; return S_OK; }
HRESULT VComChartCurveInfo::getValue95(int32_t* value) { return getField(value, m_record.value95); }
HRESULT VComChartCurveInfo::putValue95(int32_t value) { m_record.value95 = value; return S_OK; }
HRESULT VComChartCurveInfo::getValue103(int32_t* value) { return getField(value, m_record.value103); }
HRESULT VComChartCurveInfo::putValue103(int32_t value) { m_record.value103 = value; return S_OK; }
HRESULT VComChartCurveInfo::getValue101(int32_t* value) { return getField(value, m_record.value101); }
HRESULT VComChartCurveInfo::putValue101(int32_t value) { m_record.value101 = value; return S_OK; }
HRESULT VComChartCurveInfo::getValue13(int32_t* value) { return getField(value, m_record.value13); }
HRESULT VComChartCurveInfo::putValue13(int32_t value) { m_record.value13 = value; return S_OK; }
