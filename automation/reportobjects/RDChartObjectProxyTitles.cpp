// A chart's six title texts and their by-default flags. A text typed by a
// client is the user's own: its flag clears. Setting a flag computes the
// slot's automatic text from what the chart shows. Several members are
// second names of others and go through them, so the sinks are asked with
// the target's dispid.
#include "automation/reportobjects/RDChartObjectProxy.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "foundation/automation/AutomationResults.h"
#include "report/datasources/DSChartInterface.h"
#include "report/document/RDReportDocument.h"

namespace {

// Serves a chart's title texts and their by-default flags, which the chart's RDChartStyle holds by
// title slot. The interface methods choose a slot and a dispid and leave the work to four helpers,
// which read or put a text or a flag. Text and flag depend on each other: a new text clears the
// flag of its slot, and setting the flag replaces the text with the automatic one. Several names
// lead to one slot, so a put through one of them shows in the others.
constexpr DISPID titleMember = 0x162;
constexpr DISPID subTitleMember = 0x163;
constexpr DISPID footNoteMember = 0x164;
// Groups and X axis title write the same slot but have dispids of their own, 0x165 and 0x167; so
// do series and second Y axis title, with 0x166 and 0x169.
constexpr DISPID groupsTitleMember = 0x165;
constexpr DISPID seriesTitleMember = 0x166;
constexpr DISPID xAxisTitleMember = 0x167;
constexpr DISPID yAxisTitleMember = 0x168;
constexpr DISPID y2AxisTitleMember = 0x169;
constexpr DISPID isTitleByDefaultMember = 0x208;
constexpr DISPID isSubTitleByDefaultMember = 0x209;
constexpr DISPID isFootnoteByDefaultMember = 0x20A;
// There is one flag dispid for each slot, not for each name: the groups, series and data names of
// the flags reuse the three axis dispids.
constexpr DISPID isXAxisTitleByDefaultMember = 0x20D;
constexpr DISPID isYAxisTitleByDefaultMember = 0x20E;
constexpr DISPID isZAxisTitleByDefaultMember = 0x20F;
// The engine places its default elements again for a new data title.
constexpr uint32_t chartDataTitleLayout = 4;

// The slot's setter.
void setChartTitleText(RDChartStyle& style, RDChartStyle::Title title, const CString& text)
{
    // The style has a setter for each slot and none that takes the slot as an argument, hence the
    // switch.
    switch (title) {
    case RDChartStyle::TitleText:
        style.setTitle(text);
        break;
    case RDChartStyle::SubTitleText:
        style.setSubTitle(text);
        break;
    case RDChartStyle::FootnoteText:
        style.setFootnote(text);
        break;
    case RDChartStyle::GroupsTitleText:
        style.setGroupsTitle(text);
        break;
    case RDChartStyle::DataTitleText:
        style.setDataTitle(text);
        break;
    // The series title has no case of its own, so any slot value not listed above would also be
    // written as the series title.
    default:
        style.setSeriesTitle(text);
        break;
    }
}

// The slot's automatic text from what the chart shows.
void setChartDefaultTitle(RDChartStyle& style, RDChartStyle::Title title, RDChartDefinition& definition)
{
    // Must name the same slots as setChartTitleText; here too the series title is what remains for
    // the default.
    switch (title) {
    case RDChartStyle::TitleText:
        style.setDefaultTitle(definition);
        break;
    case RDChartStyle::SubTitleText:
        style.setDefaultSubTitle(definition);
        break;
    case RDChartStyle::FootnoteText:
        style.setDefaultFootnote(definition);
        break;
    case RDChartStyle::GroupsTitleText:
        style.setDefaultGroupsTitle(definition);
        break;
    case RDChartStyle::DataTitleText:
        style.setDefaultDataTitle(definition);
        break;
    default:
        style.setDefaultSeriesTitle(definition);
        break;
    }
}

HRESULT getChartTitle(RDChartObjectProxy& proxy, RDChartStyle::Title title, BSTR* text)
{
    return proxy.readChart(text, [&](const RDChartObjectProxy::ChartParts& parts) {
        // ReturnBstr's result is the result of the whole read, so a failure to hand out the string
        // reaches the client.
        return ReturnBstr(text, parts.style->getTitle(title));
    });
}

HRESULT putChartTitle(RDChartObjectProxy& proxy, DISPID dispid, RDChartStyle::Title title, BSTR text)
{
    return proxy.runSettingChange(dispid, [&](const RDChartObjectProxy::ChartParts& parts) {
        RDChartStyle& style = *parts.style;
        // A null BSTR is a legal argument in automation, so the string is built from a literal in
        // that case and not from the null pointer.
        const CString given(text ? text : u"");
        // A text equal to the one in the slot ends the put at once: the flag stays as it was, and
        // nothing is pushed or finished.
        if (style.getTitle(title) == given)
            return S_OK;
        setChartTitleText(style, title, given);
        // Were the flag left at 1, a later request for the automatic text would find 1 equal to 1
        // in putChartTitleFlag and return without computing anything.
        style.setTitleByDefault(title, 0);
        // Pushed here and not left to the end, because the layout call below has to find the new
        // title in the engine.
        style.pushToEngine();
        if (title == RDChartStyle::DataTitleText) {
            // The report may have no chart engine; the title is then stored without a new layout.
            if (DSChartInterface* engine = parts.document->getChartInterface()) {
                // The layout is asked for at the chart's present size, so only the placing of
                // elements is renewed.
                const SIZE size = parts.chart->getSize();
                engine->layoutChart(parts.chart->getKey(), size.cx, size.cy, chartDataTitleLayout);
            }
        }
        // The style has already gone to the engine above, so the change is finished with false.
        return proxy.finishSettingChange(parts, false);
    });
}

// The style's number becomes an automation boolean: a stored 1 is returned as VARIANT_TRUE, which
// is -1, and 0 as VARIANT_FALSE.
HRESULT getChartTitleFlag(RDChartObjectProxy& proxy, RDChartStyle::Title title, VARIANT_BOOL* value)
{
    return proxy.readChart(value, [&](const RDChartObjectProxy::ChartParts& parts) {
        *value = parts.style->isTitleByDefault(title) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

// Set, the slot shows its automatic text again; cleared, it keeps the text
// it shows.
HRESULT putChartTitleFlag(RDChartObjectProxy& proxy, DISPID dispid, RDChartStyle::Title title, VARIANT_BOOL value)
{
    return proxy.runSettingChange(dispid, [&](const RDChartObjectProxy::ChartParts& parts) {
        RDChartStyle& style = *parts.style;
        // Any value other than 0 counts as true, so -1 and 1 both give 1. Without this step
        // VARIANT_TRUE would never equal the stored 1, and each repeated put would count as a
        // change.
        const uint16_t flag = value != 0 ? 1 : 0;
        // Setting a flag that is already set does not compute the automatic text again.
        if (style.isTitleByDefault(title) == flag)
            return S_OK;
        style.setTitleByDefault(title, flag);
        // Only a set flag changes the text, which is why the argument of finishSettingChange below
        // follows the flag too.
        if (flag)
            setChartDefaultTitle(style, title, *parts.definition);
        return proxy.finishSettingChange(parts, flag != 0);
    });
}

} // namespace

HRESULT RDChartObjectProxy::XGraphObject::get_Title(BSTR* text)
{
    return getChartTitle(*outer(), RDChartStyle::TitleText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::put_Title(BSTR text)
{
    return putChartTitle(*outer(), titleMember, RDChartStyle::TitleText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::get_SubTitle(BSTR* text)
{
    return getChartTitle(*outer(), RDChartStyle::SubTitleText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::put_SubTitle(BSTR text)
{
    return putChartTitle(*outer(), subTitleMember, RDChartStyle::SubTitleText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::get_FootNote(BSTR* text)
{
    return getChartTitle(*outer(), RDChartStyle::FootnoteText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::put_FootNote(BSTR text)
{
    return putChartTitle(*outer(), footNoteMember, RDChartStyle::FootnoteText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::get_GroupsTitle(BSTR* text)
{
    return getChartTitle(*outer(), RDChartStyle::GroupsTitleText, text);
}

// Shares its slot with put_XAxisTitle: a text put here is what get_XAxisTitle returns, and it
// clears the flag read by get_IsXAxisTitleByDefault.
HRESULT RDChartObjectProxy::XGraphObject::put_GroupsTitle(BSTR text)
{
    return putChartTitle(*outer(), groupsTitleMember, RDChartStyle::GroupsTitleText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesTitle(BSTR* text)
{
    return getChartTitle(*outer(), RDChartStyle::SeriesTitleText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::put_SeriesTitle(BSTR text)
{
    return putChartTitle(*outer(), seriesTitleMember, RDChartStyle::SeriesTitleText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::get_XAxisTitle(BSTR* text)
{
    return getChartTitle(*outer(), RDChartStyle::GroupsTitleText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::put_XAxisTitle(BSTR text)
{
    return putChartTitle(*outer(), xAxisTitleMember, RDChartStyle::GroupsTitleText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::get_YAxisTitle(BSTR* text)
{
    return getChartTitle(*outer(), RDChartStyle::DataTitleText, text);
}

// The only slot whose put also makes the engine lay the chart out again; put_DataTitle gets the
// same effect by coming through here.
HRESULT RDChartObjectProxy::XGraphObject::put_YAxisTitle(BSTR text)
{
    return putChartTitle(*outer(), yAxisTitleMember, RDChartStyle::DataTitleText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Y2AxisTitle(BSTR* text)
{
    return getChartTitle(*outer(), RDChartStyle::SeriesTitleText, text);
}

// Writes the slot of put_SeriesTitle, but under its own dispid 0x169.
HRESULT RDChartObjectProxy::XGraphObject::put_Y2AxisTitle(BSTR text)
{
    return putChartTitle(*outer(), y2AxisTitleMember, RDChartStyle::SeriesTitleText, text);
}

HRESULT RDChartObjectProxy::XGraphObject::get_ZAxisTitle(BSTR* text)
{
    return get_Y2AxisTitle(text);
}

// Has no dispid of its own in this group: the put runs as the second Y axis title, with 0x169.
HRESULT RDChartObjectProxy::XGraphObject::put_ZAxisTitle(BSTR text)
{
    return put_Y2AxisTitle(text);
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataTitle(BSTR* text)
{
    return get_YAxisTitle(text);
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataTitle(BSTR text)
{
    return put_YAxisTitle(text);
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2Title(BSTR* text)
{
    return get_ZAxisTitle(text);
}

// Takes two steps to its slot, from here to put_ZAxisTitle and on to put_Y2AxisTitle, so it ends
// at the series title with dispid 0x169.
HRESULT RDChartObjectProxy::XGraphObject::put_Data2Title(BSTR text)
{
    return put_ZAxisTitle(text);
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsTitleByDefault(VARIANT_BOOL* value)
{
    return getChartTitleFlag(*outer(), RDChartStyle::TitleText, value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsTitleByDefault(VARIANT_BOOL value)
{
    return putChartTitleFlag(*outer(), isTitleByDefaultMember, RDChartStyle::TitleText, value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsSubTitleByDefault(VARIANT_BOOL* value)
{
    return getChartTitleFlag(*outer(), RDChartStyle::SubTitleText, value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsSubTitleByDefault(VARIANT_BOOL value)
{
    return putChartTitleFlag(*outer(), isSubTitleByDefaultMember, RDChartStyle::SubTitleText, value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsFootnoteByDefault(VARIANT_BOOL* value)
{
    return getChartTitleFlag(*outer(), RDChartStyle::FootnoteText, value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsFootnoteByDefault(VARIANT_BOOL value)
{
    return putChartTitleFlag(*outer(), isFootnoteByDefaultMember, RDChartStyle::FootnoteText, value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsXAxisTitleByDefault(VARIANT_BOOL* value)
{
    return getChartTitleFlag(*outer(), RDChartStyle::GroupsTitleText, value);
}

// Setting the flag computes the groups title anew, since the X axis title is that slot.
HRESULT RDChartObjectProxy::XGraphObject::put_IsXAxisTitleByDefault(VARIANT_BOOL value)
{
    return putChartTitleFlag(*outer(), isXAxisTitleByDefaultMember, RDChartStyle::GroupsTitleText, value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsYAxisTitleByDefault(VARIANT_BOOL* value)
{
    return getChartTitleFlag(*outer(), RDChartStyle::DataTitleText, value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsYAxisTitleByDefault(VARIANT_BOOL value)
{
    return putChartTitleFlag(*outer(), isYAxisTitleByDefaultMember, RDChartStyle::DataTitleText, value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsZAxisTitleByDefault(VARIANT_BOOL* value)
{
    return getChartTitleFlag(*outer(), RDChartStyle::SeriesTitleText, value);
}

// The flag of the series title slot, whichever of its names the text was put under: series, second
// Y axis, Z axis or second data title.
HRESULT RDChartObjectProxy::XGraphObject::put_IsZAxisTitleByDefault(VARIANT_BOOL value)
{
    return putChartTitleFlag(*outer(), isZAxisTitleByDefaultMember, RDChartStyle::SeriesTitleText, value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsGroupsTitleByDefault(VARIANT_BOOL* value)
{
    return get_IsXAxisTitleByDefault(value);
}

// Runs as the X axis flag, so its dispid is 0x20D.
HRESULT RDChartObjectProxy::XGraphObject::put_IsGroupsTitleByDefault(VARIANT_BOOL value)
{
    return put_IsXAxisTitleByDefault(value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsSeriesTitleByDefault(VARIANT_BOOL* value)
{
    return get_IsZAxisTitleByDefault(value);
}

// Runs as the Z axis flag, with 0x20F; put_IsData2TitleByDefault below ends at the same flag, so
// the two cannot differ.
HRESULT RDChartObjectProxy::XGraphObject::put_IsSeriesTitleByDefault(VARIANT_BOOL value)
{
    return put_IsZAxisTitleByDefault(value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsDataTitleByDefault(VARIANT_BOOL* value)
{
    return get_IsYAxisTitleByDefault(value);
}

// Runs as the Y axis flag, with 0x20E, just as put_DataTitle runs as the Y axis title.
HRESULT RDChartObjectProxy::XGraphObject::put_IsDataTitleByDefault(VARIANT_BOOL value)
{
    return put_IsYAxisTitleByDefault(value);
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsData2TitleByDefault(VARIANT_BOOL* value)
{
    return get_IsZAxisTitleByDefault(value);
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsData2TitleByDefault(VARIANT_BOOL value)
{
    return put_IsZAxisTitleByDefault(value);
}
