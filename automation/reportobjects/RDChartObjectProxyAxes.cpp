// A chart's value scales: the range, automatic range and scale, division,
// gridlines and label formats of the data and second data axes, the
// gridlines of the group and series axes, and the format of the data
// values. The series axis keeps no range, division or format of its own:
// its reads answer fixed values, and a put other than that value changes
// the chart (pushed, history cleared, announced) without storing anything.
#include "automation/reportobjects/RDChartObjectProxy.h"

#include "analysis/chart/RDChartStyle.h"
#include "automation/reportobjects/ChartStyleSettingPuts.h"

namespace {

// Each put below hands its own member's DISPID to the shared put helper, while the reads pass
// none. The numbers are not one run (0x16A and 0x16B, then 0x16F), so a new member needs its own
// number and not the next one in the list.
constexpr DISPID maxDataAxisValueMember = 0x16A;
constexpr DISPID minDataAxisValueMember = 0x16B;
constexpr DISPID maxData2AxisValueMember = 0x16F;
constexpr DISPID minData2AxisValueMember = 0x170;
constexpr DISPID maxSeriesAxisValueMember = 0x19D;
constexpr DISPID minSeriesAxisValueMember = 0x19E;
constexpr DISPID groupAxisGridlineMember = 0x19F;
constexpr DISPID seriesAxisGridlineMember = 0x1A0;
constexpr DISPID dataAxisGridlineMember = 0x1A1;
constexpr DISPID data2AxisGridlineMember = 0x1A2;
constexpr DISPID dataAxisNumberFormatMember = 0x1A8;
constexpr DISPID data2AxisNumberFormatMember = 0x1A9;
constexpr DISPID seriesAxisNumberFormatMember = 0x1AA;
constexpr DISPID autoRangeDataAxisMember = 0x1AB;
constexpr DISPID autoRangeData2AxisMember = 0x1AC;
constexpr DISPID autoRangeSeriesAxisMember = 0x1AD;
constexpr DISPID dataAxisDivisionMethodMember = 0x1AE;
constexpr DISPID data2AxisDivisionMethodMember = 0x1AF;
constexpr DISPID seriesAxisDivisionMethodMember = 0x1B0;
constexpr DISPID dataAxisDivisionNumberMember = 0x1B1;
constexpr DISPID data2AxisDivisionNumberMember = 0x1B2;
constexpr DISPID seriesAxisDivisionNumberMember = 0x1B3;
constexpr DISPID dataValueNumberFormatMember = 0x1B5;
constexpr DISPID autoScaleDataAxisMember = 0x210;
constexpr DISPID autoScaleData2AxisMember = 0x211;
constexpr DISPID autoScaleSeriesAxisMember = 0x212;

// The three enum limits name the last accepted enumerator, and the tests below take everything
// from 0 up to it. An enumerator added past one of them is refused until its limit here moves too.
constexpr int32_t lastChartGridline = lmMajorAndMinorGridlines;
constexpr uint32_t lastChartNumberFormat = lmCurrencyMillions;
constexpr int32_t lastChartDivisionMethod = lmManualDivision;
// Both ends count as valid: 1 and 100 are accepted, 0 and 101 are refused.
constexpr int32_t firstChartDivisionNumber = 1;
constexpr int32_t lastChartDivisionNumber = 100;

// This only gives a verdict. The puts pass it on as their validity argument, so a refusal is
// answered by the put helper and not here.
bool isChartGridline(LMGridlineType gridline)
{
    return gridline >= 0 && gridline <= lastChartGridline;
}

// Taken without sign: a negative format is as far out as 13.
bool isChartNumberFormat(LMNumberFormat format)
{
    // One comparison covers both ends: -1 becomes 4294967295 in the cast and fails, while 0 stays
    // 0 and passes.
    return static_cast<uint32_t>(format) <= lastChartNumberFormat;
}

// Both ends are tested with sign here, so a negative method fails the first half and one past
// lmManualDivision fails the second.
bool isChartDivisionMethod(LMDivisionMethod method)
{
    return method >= 0 && method <= lastChartDivisionMethod;
}

bool isChartDivisionNumber(LONG number)
{
    // The data and second data axes store a number that passes this test. For the series axis the
    // test only decides between E_INVALIDARG and a change that stores nothing.
    return number >= firstChartDivisionNumber && number <= lastChartDivisionNumber;
}

// A series axis put: out of range is E_INVALIDARG, the fixed value changes
// nothing, any other changes the chart without storing.
HRESULT putChartSeriesAxisSetting(RDChartObjectProxy& proxy, DISPID dispid, bool valid, bool fixedValue)
{
    // The caller works out both verdicts beforehand, but they are answered inside the body.
    // Whatever runSettingChange returns without calling the body therefore comes ahead of
    // E_INVALIDARG.
    return proxy.runSettingChange(dispid, [&](const RDChartObjectProxy::ChartParts& parts) {
        if (!valid)
            return E_INVALIDARG;
        // Traced for the number format: 0 is valid and fixed and ends here with S_OK, 3 goes on to
        // finishSettingChange, and 13 has already been refused above.
        if (fixedValue)
            return S_OK;
        return proxy.finishSettingChange(parts);
    });
}

// A series axis switch: false changes nothing; true sets the style's flag
// (which the read does not show) and changes the chart, set before or not.
HRESULT putChartSeriesAxisFlag(RDChartObjectProxy& proxy, DISPID dispid, VARIANT_BOOL value,
    uint16_t RDChartStyle::*flag)
{
    // The flag comes as a pointer to member, so one body serves both the automatic range and the
    // automatic scale of the series axis.
    return proxy.runSettingChange(dispid, [&](const RDChartObjectProxy::ChartParts& parts) {
        // Only VARIANT_FALSE, which is 0, stops here; any other value counts as true, 1 as well as
        // -1. False does not clear a flag that an earlier true has set.
        if (value == VARIANT_FALSE)
            return S_OK;
        // The flag is stored as 1 and not as VARIANT_TRUE, which is -1. It is written before
        // finishSettingChange, so that call already finds the new style.
        parts.style->*flag = 1;
        return proxy.finishSettingChange(parts);
    });
}

// The series axis's fixed reads.
template <typename Out> HRESULT readChartSeriesAxisValue(RDChartObjectProxy& proxy, Out* out)
{
    // The style is ignored, but the read still goes through ReadChartStyleSetting, so it reaches
    // the chart and reports failures like the stored settings do. The template lets the same 0
    // serve as a double, a LONG, a VARIANT_BOOL or an enumerator.
    return ReadChartStyleSetting(proxy, out, [](const RDChartStyle&) { return 0; });
}

} // namespace

HRESULT RDChartObjectProxy::XGraphObject::get_MaxDataAxisValue(double* value)
{
    // The answer is the maximum kept in the style, whatever autoRangeDataAxis says; the two are
    // separate fields and neither read looks at the other.
    return ReadChartStyleSetting(*outer(), value, [](const RDChartStyle& style) { return style.maxDataAxisValue; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_MaxDataAxisValue(double value)
{
    // The constant true means that no double is refused for its range at this point. The maximum
    // is not compared with the minimum, so a caller may put the two in either order.
    return PutChartStyleField(*outer(), maxDataAxisValueMember, true, value, &RDChartStyle::maxDataAxisValue);
}

HRESULT RDChartObjectProxy::XGraphObject::get_MinDataAxisValue(double* value)
{
    return ReadChartStyleSetting(*outer(), value, [](const RDChartStyle& style) { return style.minDataAxisValue; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_MinDataAxisValue(double value)
{
    // The member pointer names the one field to store into. The automatic range switch has its own
    // put, and this call does not name it.
    return PutChartStyleField(*outer(), minDataAxisValueMember, true, value, &RDChartStyle::minDataAxisValue);
}

HRESULT RDChartObjectProxy::XGraphObject::get_MaxData2AxisValue(double* value)
{
    return ReadChartStyleSetting(*outer(), value, [](const RDChartStyle& style) { return style.maxData2AxisValue; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_MaxData2AxisValue(double value)
{
    // The second data axis has its own fields and DISPIDs. When copying a put from one axis to the
    // other, the DISPID and the member pointer must change together, or the change is announced
    // for one axis and stored for the other.
    return PutChartStyleField(*outer(), maxData2AxisValueMember, true, value, &RDChartStyle::maxData2AxisValue);
}

HRESULT RDChartObjectProxy::XGraphObject::get_MinData2AxisValue(double* value)
{
    return ReadChartStyleSetting(*outer(), value, [](const RDChartStyle& style) { return style.minData2AxisValue; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_MinData2AxisValue(double value)
{
    return PutChartStyleField(*outer(), minData2AxisValueMember, true, value, &RDChartStyle::minData2AxisValue);
}

HRESULT RDChartObjectProxy::XGraphObject::get_MaxSeriesAxisValue(double* value)
{
    // This answers 0.0 even after a put of another value, because that put stores no maximum.
    return readChartSeriesAxisValue(*outer(), value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_MaxSeriesAxisValue(double value)
{
    // No double is invalid here. Putting 0.0 (or -0.0, which compares equal) does nothing, while
    // 5.0 runs finishSettingChange and the next read still gives 0.0.
    return putChartSeriesAxisSetting(*outer(), maxSeriesAxisValueMember, true, value == 0.0);
}

HRESULT RDChartObjectProxy::XGraphObject::get_MinSeriesAxisValue(double* value)
{
    return readChartSeriesAxisValue(*outer(), value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_MinSeriesAxisValue(double value)
{
    // The same rule as for the maximum, with 0.0 as the fixed value; only the DISPID differs.
    return putChartSeriesAxisSetting(*outer(), minSeriesAxisValueMember, true, value == 0.0);
}

HRESULT RDChartObjectProxy::XGraphObject::get_GroupAxisGridline(LMGridlineType* gridline)
{
    return ReadChartStyleSetting(*outer(), gridline, [](const RDChartStyle& style) { return style.groupAxisGridline; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_GroupAxisGridline(LMGridlineType gridline)
{
    // The gridline is tested before the helper runs, and the verdict travels with the value, so
    // the helper can refuse it without knowing the enum's range.
    return PutChartStyleField(*outer(), groupAxisGridlineMember, isChartGridline(gridline), gridline,
        &RDChartStyle::groupAxisGridline);
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesAxisGridline(LMGridlineType* gridline)
{
    return ReadChartStyleSetting(*outer(), gridline,
        [](const RDChartStyle& style) { return style.seriesAxisGridline; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_SeriesAxisGridline(LMGridlineType gridline)
{
    // Unlike the series axis's range, division and format, its gridlines are really stored, so
    // this is an ordinary field put and the read gives back what was put.
    return PutChartStyleField(*outer(), seriesAxisGridlineMember, isChartGridline(gridline), gridline,
        &RDChartStyle::seriesAxisGridline);
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataAxisGridline(LMGridlineType* gridline)
{
    return ReadChartStyleSetting(*outer(), gridline, [](const RDChartStyle& style) { return style.dataAxisGridline; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataAxisGridline(LMGridlineType gridline)
{
    return PutChartStyleField(*outer(), dataAxisGridlineMember, isChartGridline(gridline), gridline,
        &RDChartStyle::dataAxisGridline);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2AxisGridline(LMGridlineType* gridline)
{
    return ReadChartStyleSetting(*outer(), gridline, [](const RDChartStyle& style) { return style.data2AxisGridline; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_Data2AxisGridline(LMGridlineType gridline)
{
    // The range test is shared by all four gridline puts; what sets them apart is the DISPID and
    // the field.
    return PutChartStyleField(*outer(), data2AxisGridlineMember, isChartGridline(gridline), gridline,
        &RDChartStyle::data2AxisGridline);
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataAxisNumberFormat(LMNumberFormat* format)
{
    return ReadChartStyleSetting(*outer(), format,
        [](const RDChartStyle& style) { return style.dataAxisNumberFormat; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataAxisNumberFormat(LMNumberFormat format)
{
    // The verdict comes from the unsigned test, so both -1 and a format past lmCurrencyMillions
    // arrive here as invalid.
    return PutChartStyleField(*outer(), dataAxisNumberFormatMember, isChartNumberFormat(format), format,
        &RDChartStyle::dataAxisNumberFormat);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2AxisNumberFormat(LMNumberFormat* format)
{
    return ReadChartStyleSetting(*outer(), format,
        [](const RDChartStyle& style) { return style.data2AxisNumberFormat; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_Data2AxisNumberFormat(LMNumberFormat format)
{
    return PutChartStyleField(*outer(), data2AxisNumberFormatMember, isChartNumberFormat(format), format,
        &RDChartStyle::data2AxisNumberFormat);
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesAxisNumberFormat(LMNumberFormat* format)
{
    // The fixed answer is the format with value 0, the same value the put below treats as no
    // change.
    return readChartSeriesAxisValue(*outer(), format);
}

HRESULT RDChartObjectProxy::XGraphObject::put_SeriesAxisNumberFormat(LMNumberFormat format)
{
    // Format 0 passes the range test and equals the fixed value, so it is accepted without a
    // change. The other formats in range change the chart but are not kept.
    return putChartSeriesAxisSetting(*outer(), seriesAxisNumberFormatMember, isChartNumberFormat(format),
        format == 0);
}

HRESULT RDChartObjectProxy::XGraphObject::get_AutoRangeDataAxis(VARIANT_BOOL* value)
{
    // Switches go through the flag helper instead of ReadChartStyleSetting, since the caller
    // expects a VARIANT_BOOL, whose true is -1.
    return ReadChartStyleFlag(*outer(), value, &RDChartStyle::autoRangeDataAxis);
}

HRESULT RDChartObjectProxy::XGraphObject::put_AutoRangeDataAxis(VARIANT_BOOL value)
{
    return PutChartStyleFlag(*outer(), autoRangeDataAxisMember, value, &RDChartStyle::autoRangeDataAxis);
}

HRESULT RDChartObjectProxy::XGraphObject::get_AutoRangeData2Axis(VARIANT_BOOL* value)
{
    return ReadChartStyleFlag(*outer(), value, &RDChartStyle::autoRangeData2Axis);
}

HRESULT RDChartObjectProxy::XGraphObject::put_AutoRangeData2Axis(VARIANT_BOOL value)
{
    return PutChartStyleFlag(*outer(), autoRangeData2AxisMember, value, &RDChartStyle::autoRangeData2Axis);
}

HRESULT RDChartObjectProxy::XGraphObject::get_AutoRangeSeriesAxis(VARIANT_BOOL* value)
{
    // This answers VARIANT_FALSE even when the put below has set autoRangeSeriesAxis in the style.
    return readChartSeriesAxisValue(*outer(), value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_AutoRangeSeriesAxis(VARIANT_BOOL value)
{
    // Putting true twice changes the chart twice, because the helper does not compare with the
    // flag already set.
    return putChartSeriesAxisFlag(*outer(), autoRangeSeriesAxisMember, value, &RDChartStyle::autoRangeSeriesAxis);
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataAxisDivisionMethod(LMDivisionMethod* method)
{
    return ReadChartStyleSetting(*outer(), method,
        [](const RDChartStyle& style) { return style.dataAxisDivisionMethod; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataAxisDivisionMethod(LMDivisionMethod method)
{
    // Only the method is named here; the division number is a separate field with its own put, and
    // a caller who wants both sets both.
    return PutChartStyleField(*outer(), dataAxisDivisionMethodMember, isChartDivisionMethod(method), method,
        &RDChartStyle::dataAxisDivisionMethod);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2AxisDivisionMethod(LMDivisionMethod* method)
{
    return ReadChartStyleSetting(*outer(), method,
        [](const RDChartStyle& style) { return style.data2AxisDivisionMethod; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_Data2AxisDivisionMethod(LMDivisionMethod method)
{
    return PutChartStyleField(*outer(), data2AxisDivisionMethodMember, isChartDivisionMethod(method), method,
        &RDChartStyle::data2AxisDivisionMethod);
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesAxisDivisionMethod(LMDivisionMethod* method)
{
    return readChartSeriesAxisValue(*outer(), method);
}

HRESULT RDChartObjectProxy::XGraphObject::put_SeriesAxisDivisionMethod(LMDivisionMethod method)
{
    // The read answers 0 and this put compares with lmAutomaticDivision, so the two agree only as
    // long as that enumerator is 0.
    return putChartSeriesAxisSetting(*outer(), seriesAxisDivisionMethodMember, isChartDivisionMethod(method),
        method == lmAutomaticDivision);
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataAxisDivisionNumber(LONG* number)
{
    return ReadChartStyleSetting(*outer(), number,
        [](const RDChartStyle& style) { return style.dataAxisDivisionNumber; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataAxisDivisionNumber(LONG number)
{
    // A number from 1 to 100 is taken whatever the division method is, and the method is not
    // switched to lmManualDivision here.
    return PutChartStyleField(*outer(), dataAxisDivisionNumberMember, isChartDivisionNumber(number), number,
        &RDChartStyle::dataAxisDivisionNumber);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2AxisDivisionNumber(LONG* number)
{
    return ReadChartStyleSetting(*outer(), number,
        [](const RDChartStyle& style) { return style.data2AxisDivisionNumber; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_Data2AxisDivisionNumber(LONG number)
{
    return PutChartStyleField(*outer(), data2AxisDivisionNumberMember, isChartDivisionNumber(number), number,
        &RDChartStyle::data2AxisDivisionNumber);
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesAxisDivisionNumber(LONG* number)
{
    return readChartSeriesAxisValue(*outer(), number);
}

HRESULT RDChartObjectProxy::XGraphObject::put_SeriesAxisDivisionNumber(LONG number)
{
    // The last argument is false because no valid number can equal the 0 that the read answers.
    // Putting 0 is E_INVALIDARG, and any number from 1 to 100 changes the chart.
    return putChartSeriesAxisSetting(*outer(), seriesAxisDivisionNumberMember, isChartDivisionNumber(number), false);
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataValueNumberFormat(LMNumberFormat* format)
{
    return ReadChartStyleSetting(*outer(), format,
        [](const RDChartStyle& style) { return style.dataValueNumberFormat; });
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataValueNumberFormat(LMNumberFormat format)
{
    // The format of the data values has a field of its own, apart from the two data axes, but
    // shares their range of formats.
    return PutChartStyleField(*outer(), dataValueNumberFormatMember, isChartNumberFormat(format), format,
        &RDChartStyle::dataValueNumberFormat);
}

HRESULT RDChartObjectProxy::XGraphObject::get_EnableAutoScaleDataAxis(VARIANT_BOOL* value)
{
    return ReadChartStyleFlag(*outer(), value, &RDChartStyle::enableAutoScaleDataAxis);
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableAutoScaleDataAxis(VARIANT_BOOL value)
{
    // Automatic scale and automatic range are separate flags with separate DISPIDs; this put names
    // only the scale.
    return PutChartStyleFlag(*outer(), autoScaleDataAxisMember, value, &RDChartStyle::enableAutoScaleDataAxis);
}

HRESULT RDChartObjectProxy::XGraphObject::get_EnableAutoScaleData2Axis(VARIANT_BOOL* value)
{
    return ReadChartStyleFlag(*outer(), value, &RDChartStyle::enableAutoScaleData2Axis);
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableAutoScaleData2Axis(VARIANT_BOOL value)
{
    return PutChartStyleFlag(*outer(), autoScaleData2AxisMember, value, &RDChartStyle::enableAutoScaleData2Axis);
}

HRESULT RDChartObjectProxy::XGraphObject::get_EnableAutoScaleSeriesAxis(VARIANT_BOOL* value)
{
    return readChartSeriesAxisValue(*outer(), value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableAutoScaleSeriesAxis(VARIANT_BOOL value)
{
    // As with the automatic range, true reaches the style's flag but not the read above, which
    // stays VARIANT_FALSE.
    return putChartSeriesAxisFlag(*outer(), autoScaleSeriesAxisMember, value, &RDChartStyle::enableAutoScaleSeriesAxis);
}
