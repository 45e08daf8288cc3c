// The fills of one chart element as records: read from the element's
// switch attributes and carried values, and written back after every fill
// of the element was switched off.
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/chart/VComChartCurveInfo.h"
#include "platform/com/SafeArray.h"

#include <vector>

namespace {

// Indexed by fill kind, 0 to 15. Kinds 9 to 14 share attribute 643 and differ by the value it
// holds, so a new kind needs an entry here as well as a matching result from switchValue.
constexpr int16_t FillSwitch[16] = {109, 111, 98, 99, 110, 104, 105, 106, 102, 643, 643, 643, 643, 643, 643, 107};
// The value attribute 643 holds for kinds 9 to 14.
constexpr int16_t PatternValue[6] = {32, 16, 2, 1, 8, 4};
// The order of the records readFills returns: kind 4 comes before kinds 2 and 3, the rest by
// number.
constexpr int32_t ReadOrder[16] = {0, 1, 4, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr int16_t PatternAttribute = 643;

// What the switch attribute of a kind holds while that fill is on. Kind 10 gives PatternValue[1],
// 16; kind 3 gives 1. No result is 0, so 0 can stand for off.
int16_t switchValue(int32_t kind)
{
    return kind >= 9 && kind <= 14 ? PatternValue[kind - 9] : 1;
}

} // namespace

std::vector<ChartFillRecord> DSChartBridge::readFills(const ChartElement& element)
{
    std::vector<ChartFillRecord> fills;
    // The fallback is returned when the read fails, whatever the call left in the buffer.
    auto word = [&](int16_t code, int16_t fallback) {
        int16_t value[2] = {fallback, 0};
        return getElementAttribute(element, code, value) ? value[0] : fallback;
    };
    auto dword = [&](int16_t code, int32_t fallback) {
        int32_t value = fallback;
        return getElementAttribute(element, code, &value) ? value : fallback;
    };
    for (int32_t kind : ReadOrder) {
        // A failed read yields 0, which matches no kind. Kinds 9 to 14 compare one attribute with
        // six different values, so at most one of them is found.
        if (word(FillSwitch[kind], 0) != switchValue(kind))
            continue;
        ChartFillRecord fill;
        fill.kind = kind;
        // The carried values belong to the element and not to a single fill: two fills that are on
        // get the same percentage, value103 and value101.
        fill.percentage = dword(15, 100);
        fill.value103 = dword(103, 0);
        fill.value101 = dword(101, 0);
        // Records of other kinds keep the defaults of ChartFillRecord for these two fields.
        if (kind == 4) {
            fill.value95 = dword(95, 1);
            fill.value14 = word(14, 1);
        }
        if (kind == 15)
            fill.value108 = word(108, 1);
        fill.value13 = dword(13, 1);
        fills.push_back(fill);
    }
    return fills;
}

void DSChartBridge::writeFills(const ChartElement& element, const std::vector<ChartFillRecord>& fills)
{
    const int16_t off = 0;
    // Together with 643 below, these are all the codes in FillSwitch. An empty list therefore
    // leaves the element with no fill on.
    for (int16_t code : {109, 111, 110, 98, 99, 104, 105, 106, 102, 107})
        (void)setElementAttribute(element, code, &off);
    (void)setElementAttribute(element, PatternAttribute, &off);
    for (const ChartFillRecord& fill : fills) {
        (void)setElementAttribute(element, 13, &fill.value13);
        // Guards the index into FillSwitch. The record's value13 has been written by then,
        // whatever its kind.
        if (fill.kind < 0 || fill.kind > 15)
            continue;
        // Of several records of kinds 9 to 14 the last one wins, as they write the same attribute:
        // kind 9 followed by kind 11 leaves 643 at 2.
        const int16_t on = switchValue(fill.kind);
        (void)setElementAttribute(element, FillSwitch[fill.kind], &on);
        const int32_t percentage = fill.percentage;
        // Kinds 0, 1, 2 and 4 leave attribute 15 as it was, although readFills reports it for them
        // too.
        if (fill.kind == 3 || fill.kind >= 5)
            (void)setElementAttribute(element, 15, &percentage);
        if (fill.kind == 4) {
            (void)setElementAttribute(element, 95, &fill.value95);
            (void)setElementAttribute(element, 14, &fill.value14);
        }
        if (fill.kind >= 5) {
            (void)setElementAttribute(element, 103, &fill.value103);
            (void)setElementAttribute(element, 101, &fill.value101);
        }
        if (fill.kind == 15)
            (void)setElementAttribute(element, 108, &fill.value108);
    }
}

HRESULT DSChartBridge::getElementFormats(int16_t object, int16_t series, int16_t group, SAFEARRAY** formats)
{
    if (!formats)
        return E_POINTER;
    *formats = nullptr;
    // Success with a null array: callers must allow for it, as well as for an array of no elements
    // when no fill is on.
    if (!engineAvailable())
        return S_OK;
    const std::vector<ChartFillRecord> fills = readFills(ChartElement{object, series, group});
    SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(fills.size()));
    if (!array)
        return E_OUTOFMEMORY;
    *formats = array;
    for (size_t i = 0; i < fills.size(); ++i) {
        auto* info = new VComChartCurveInfo(fills[i]);
        const LONG index = static_cast<LONG>(i);
        // The array takes a reference of its own.
        const HRESULT put = SafeArrayPutElement(array, &index, static_cast<IUnknown*>(info));
        // Gives up the creator's reference before the result is tested, so that a failed put
        // doesn't leak the object.
        info->Release();
        if (FAILED(put))
            return put;
    }
    return S_OK;
}

HRESULT DSChartBridge::setElementFormats(int16_t object, int16_t series, int16_t group, SAFEARRAY** formats)
{
    if (!formats || !*formats)
        return E_POINTER;
    std::vector<ChartFillRecord> fills;
    // With these start values the loop doesn't run if the bounds can't be read.
    LONG lower = 0, upper = -1;
    (void)SafeArrayGetLBound(*formats, 1, &lower);
    (void)SafeArrayGetUBound(*formats, 1, &upper);
    for (LONG index = lower; index <= upper; ++index) {
        IUnknown* element = nullptr;
        // SafeArrayGetElement hands out a reference of its own, which the Release at the end of
        // the loop gives back. Null entries are passed over.
        if (FAILED(SafeArrayGetElement(*formats, &index, &element)) || !element)
            continue;
        IChartCurveInfo* info = nullptr;
        if (SUCCEEDED(element->QueryInterface(IID_IChartCurveInfo, reinterpret_cast<void**>(&info))) && info) {
            ChartFillRecord fill;
            // The interface passes these two as 16 bits; they are widened into the record below.
            // The start values stand if a getter sets nothing.
            int16_t kind = 0, percentage = 100;
            (void)info->getFillKind(&kind);
            (void)info->getValue14(&fill.value14);
            (void)info->getValue108(&fill.value108);
            (void)info->getPercentage(&percentage);
            (void)info->getValue95(&fill.value95);
            (void)info->getValue103(&fill.value103);
            (void)info->getValue101(&fill.value101);
            (void)info->getValue13(&fill.value13);
            fill.kind = kind;
            fill.percentage = percentage;
            fills.push_back(fill);
            info->Release();
        }
        element->Release();
    }
    // The caller's array is consumed.
    (void)SafeArrayDestroy(*formats);
    *formats = nullptr;
    // Without the engine the array is still consumed and S_OK returned; the fills are dropped.
    if (engineAvailable())
        writeFills(ChartElement{object, series, group}, fills);
    return S_OK;
}
