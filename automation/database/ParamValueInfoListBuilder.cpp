#include "automation/database/ParamValueInfoListBuilder.h"

#include "database/parameters/DBParamValue.h"
#include "platform/com/ComPtr.h"
#include "typelib/Lumora/IParameterValue.h"
#include "typelib/Lumora/IParameterValueInfo.h"
#include "typelib/Lumora/IParameterValueInfos.h"
#include "typelib/Lumora/IParameterValues.h"

#include <memory>
#include <new>

namespace {

// A VARIANT that clears itself.
struct HostValue {
    VARIANT value;
    HostValue() { VariantInit(&value); }
    ~HostValue() { VariantClear(&value); }
    HostValue(const HostValue&) = delete;
    HostValue& operator=(const HostValue&) = delete;
};

HRESULT readHostValue(IParameterValue* given, std::unique_ptr<DBParamValue>& made)
{
    HostValue start;
    if (const HRESULT result = given->get_StartValue(&start.value); FAILED(result))
        return result;
    VARIANT_BOOL range = VARIANT_FALSE;
    if (const HRESULT result = given->get_RangeValue(&range); FAILED(result))
        return result;
    HostValue end;
    LMRangeInfo flags = lmRangeNotIncludeUpperLowerBound;
    if (range != VARIANT_FALSE) {
        if (const HRESULT result = given->get_rangeInfo(&flags); FAILED(result))
            return result;
        if (const HRESULT result = given->get_EndValue(&end.value); FAILED(result))
            return result;
    }
    made.reset(new (std::nothrow)
            DBParamValue(start.value, range != VARIANT_FALSE, static_cast<uint8_t>(flags), end.value));
    return made ? S_OK : E_OUTOFMEMORY;
}

HRESULT readHostValues(IParameterValueInfo* info, DBParamValueInfo& built)
{
    ComPtr<IParameterValues> values;
    if (const HRESULT result = info->get_ParameterValues(values.out()); FAILED(result))
        return result;
    auto* list = new (std::nothrow) DBParamValueList;
    if (!list)
        return E_OUTOFMEMORY;
    built.setValues(list);
    if (!values)
        return S_OK;
    LONG count = 0;
    if (const HRESULT result = values->get_Count(&count); FAILED(result))
        return result;
    for (LONG position = 1; position <= count; ++position) {
        ComPtr<IParameterValue> value;
        if (const HRESULT result = values->get_Item(position, value.out()); FAILED(result))
            return result;
        if (!value)
            return E_POINTER;
        std::unique_ptr<DBParamValue> made;
        if (const HRESULT result = readHostValue(value.get(), made); FAILED(result))
            return result;
        if (!list->add(made.get()))
            return E_OUTOFMEMORY;
        (void)made.release();
    }
    return S_OK;
}

} // namespace

HRESULT BuildParamValueInfoList(IParameterValueInfos* infos, DBParamValueInfoList& list)
{
    if (!infos)
        return E_POINTER;
    LONG count = 0;
    if (const HRESULT result = infos->get_Count(&count); FAILED(result))
        return result;
    for (LONG position = 1; position <= count; ++position) {
        ComPtr<IParameterValueInfo> info;
        if (const HRESULT result = infos->get_Item(position, info.out()); FAILED(result))
            return result;
        if (!info)
            return E_POINTER;
        BSTR name = nullptr;
        if (const HRESULT result = info->get_parameterName(&name); FAILED(result))
            return result;
        std::unique_ptr<DBParamValueInfo> built(new (std::nothrow) DBParamValueInfo(CString(name ? name : u"")));
        SysFreeString(name);
        if (!built)
            return E_OUTOFMEMORY;
        const HRESULT filled = readHostValues(info.get(), *built);
        // What was built so far is the caller's to delete, the failing info too.
        if (!list.add(built.get()))
            return E_OUTOFMEMORY;
        (void)built.release();
        if (FAILED(filled))
            return filled;
    }
    return S_OK;
}
