#pragma once
// The reads and puts the chart's axis, legend and shape settings share:
// each setting is a number in the chart style, read as it is stored and
// put along the chart's setting road (RDChartObjectProxy::runSettingChange)
// after its own range test.
#include "analysis/chart/RDChartStyle.h"
#include "automation/reportobjects/RDChartObjectProxy.h"

// `read(style)` into `*out` as the out type.
template <typename Out, typename Read> HRESULT ReadChartStyleSetting(RDChartObjectProxy& proxy, Out* out, Read&& read)
{
    return proxy.readChart(out, [&](const RDChartObjectProxy::ChartParts& parts) {
        *out = static_cast<Out>(read(*parts.style));
        return S_OK;
    });
}

// A 16-bit flag as VARIANT_TRUE (non-zero) or VARIANT_FALSE.
inline HRESULT ReadChartStyleFlag(RDChartObjectProxy& proxy, VARIANT_BOOL* out, uint16_t RDChartStyle::*flag)
{
    return ReadChartStyleSetting(proxy, out,
        [&](const RDChartStyle& style) { return style.*flag != 0 ? VARIANT_TRUE : VARIANT_FALSE; });
}

// A setting whose value `valid` allows: unchanged (read(style) == value)
// changes nothing; else write(style, value) and the rest of the road, the
// whole style pushed unless `pushStyle` is false (the writer told the
// engine itself).
template <typename Value, typename Read, typename Write>
HRESULT PutChartStyleSetting(RDChartObjectProxy& proxy, DISPID dispid, bool valid, Value value, Read&& read,
    Write&& write, bool pushStyle = true)
{
    return proxy.runSettingChange(dispid, [&](const RDChartObjectProxy::ChartParts& parts) {
        if (!valid)
            return E_INVALIDARG;
        if (read(*parts.style) == value)
            return S_OK;
        write(parts, value);
        return proxy.finishSettingChange(parts, pushStyle);
    });
}

// A plain field of the style, stored as its own type.
template <typename Field, typename Value>
HRESULT PutChartStyleField(RDChartObjectProxy& proxy, DISPID dispid, bool valid, Value value,
    Field RDChartStyle::*field)
{
    const Field stored = static_cast<Field>(value);
    return PutChartStyleSetting(proxy, dispid, valid, stored,
        [&](const RDChartStyle& style) { return style.*field; },
        [&](const RDChartObjectProxy::ChartParts& parts, Field taken) { parts.style->*field = taken; });
}

// A 16-bit flag: any non-zero value is 1.
inline HRESULT PutChartStyleFlag(RDChartObjectProxy& proxy, DISPID dispid, VARIANT_BOOL value,
    uint16_t RDChartStyle::*flag)
{
    return PutChartStyleField(proxy, dispid, true, value != 0 ? 1 : 0, flag);
}
