/*
 * Answers the frame, type, direction, colour and viewing-angle members of a chart's automation
 * object. The chart's style holds these settings, so a get reads the style through readChart and
 * converts the stored value. A put goes through runSettingChange, which reaches the chart and asks
 * the sinks. Its body then tests the value, leaves early when nothing would change, stores it and
 * ends in finishSettingChange. Chart types also pass through a pair of code mappings and a check
 * against the chart's data, which can undo the store.
 */
#include "automation/reportobjects/RDChartObjectProxy.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "automation/reportobjects/KindMembers.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"

#include <new>

IMPLEMENT_DYNAMIC(RDChartObjectProxy, RDReportObjectProxy)

namespace {

// "Number of Summary fields is not appropriate for Chart type."
constexpr uint32_t chartTypeDoesNotSuitDataString = 31423;
// Stored codes from this one on are types the automation does not name.
constexpr uint32_t chartTypeFirstUnknownCode = 110;
// The dispids the puts hand to runSettingChange, which passes them to requestEdit so that the
// sinks are asked about the right member.
constexpr DISPID chartTypeMember = 0x161;
constexpr DISPID chartDirectionMember = 0x174;
constexpr DISPID chartColourMember = 0x1B4;
constexpr DISPID chartViewingAngleMember = 0x1B6;
constexpr int32_t chartFirstViewingAngle = 1;
constexpr int32_t chartLastViewingAngle = 16;
// The layout flag of a detail chart the type rules take: on change of,
// for each record, for all records.
constexpr int32_t chartOnChangeOfLayout = 0;
constexpr int32_t chartForEachRecordLayout = 1;
constexpr int32_t chartForAllRecordsLayout = 2;

CSProxy* makeChartObjectProxy(RDChartObject* object)
{
    // Out of memory gives a null pointer here rather than an exception.
    return new (std::nothrow) RDChartObjectProxy(object);
}

// The numbers of conditions and summaries and the layout flag the type
// rules weigh a chart type against.
struct ChartTypeDataCounts {
    // These defaults are also the answer for a value grid that is not a standard one: one
    // condition, one summary, layout 0.
    int32_t conditions = 1;
    int32_t summaries = 1;
    int32_t layout = chartOnChangeOfLayout;
};

ChartTypeDataCounts chartDataCountsOf(const RDValueGridDefinitionBase& valueGrid)
{
    ChartTypeDataCounts counts;
    const auto* standard = dynamic_cast<const RDStandardValueGridDefinition*>(&valueGrid);
    if (!standard)
        return counts;
    counts.conditions = standard->getGroupCount();
    counts.summaries = standard->getSummaryCount();
    if (const auto* detail = dynamic_cast<const RDDetailValueGridDefinition*>(standard)) {
        // For each record is tested first and wins if both switches are on. With neither on, the
        // layout stays on change of. A grid of 2 groups and 3 summaries that is no detail grid
        // gives 2, 3 and 0.
        if (detail->getForEachRecord())
            counts.layout = chartForEachRecordLayout;
        else if (detail->getForAllRecords())
            counts.layout = chartForAllRecordsLayout;
    }
    return counts;
}

// The chart engine takes the type and the value grid's series layout.
void chartPushType(RDChartStyle& style, RDValueGridDefinitionBase* valueGrid)
{
    // Neither call is given a type, so graphType and graphSubtype must already be stored in the
    // style when this runs.
    style.applyGraphType();
    style.applySeriesLayout(valueGrid);
}

} // namespace

RDChartObjectProxy::RDChartObjectProxy(RDChartObject* object) : RDReportObjectProxy(object) {}

RDChartObjectProxy::~RDChartObjectProxy()
{
    releaseChartFonts();
}

void RDChartObjectProxy::install()
{
    // The static's initializer runs once, on the first call, even when threads race to it; later
    // calls skip the lambda.
    static const bool installed = [] {
        (void)RDChartObject::setProxyMaker(&makeChartObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDChartObjectProxy::GetInterfaceHook(REFIID iid)
{
    // The hook returns void*, so each cast must name the exact interface: the address returned has
    // to be that of the interface's own table. A request for plain IDispatch gets the IGraphObject
    // part.
    if (iid == IID_IGraphObject || iid == IID_IDispatch)
        return static_cast<IGraphObject*>(&m_xGraphObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    if (iid == IID_IDGraphObject)
        return static_cast<IDGraphObject*>(&m_xDesignerGraphObject);
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

HRESULT RDChartObjectProxy::reachChart(ChartParts& parts) const
{
    RDReportObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = reachObject(object, document); FAILED(reached))
        return reached;
    // An object that is no chart becomes null here, and the null carries on through definition,
    // style and value grid. The last test can therefore leave out chart and definition: a style
    // that is not null proves both. On E_POINTER, parts may be partly filled.
    parts.chart = dynamic_cast<RDChartObject*>(object);
    parts.document = document;
    parts.definition = parts.chart ? parts.chart->getChartDefinition() : nullptr;
    parts.style = parts.definition ? parts.definition->getStyle() : nullptr;
    parts.valueGrid = parts.definition ? parts.definition->getValueGridDefinition() : nullptr;
    return parts.document && parts.style && parts.valueGrid ? S_OK : E_POINTER;
}

// Defined here because the conversion to the base class needs the full RDChartObject, which the
// header only forward declares while its runSettingChange template needs the result.
RDReportObject* RDChartObjectProxy::asReportObject(const ChartParts& parts)
{
    return parts.chart;
}

HRESULT RDChartObjectProxy::finishSettingChange(const ChartParts& parts, bool pushStyle)
{
    if (pushStyle)
        parts.style->pushToEngine();
    // A failure here returns before the announcement, so the sinks hear nothing and the document
    // is not marked modified by this call.
    if (const HRESULT cleaned = parts.document->cleanUndoStack(IID_IGraphObject); FAILED(cleaned))
        return cleaned;
    announceChartChange(*parts.chart, *parts.document);
    return S_OK;
}

void RDChartObjectProxy::announceChartChange(RDChartObject& chart, RDReportDocument& document)
{
    // The record lives on the stack, so the pointer passed to fireChange is valid only during this
    // call.
    RDChangeObjectContentsData record(&chart);
    document.fireChange(nullptr, RDEditHints::ObjectContents, &record);
    document.setModified(TRUE, FALSE);
}

int32_t RDChartObjectProxy::graphTypeOfCode(uint32_t code)
{
    switch (code) {
    case 101:
        return lmHighLowOpenCloseGraph;
    case 20:
        return lmStackedAreaGraph;
    case 21:
        return lmPercentAreaGraph;
    case 22:
        return lmFaked3DStackedAreaGraph;
    case 23:
        return lmFaked3DPercentAreaGraph;
    default:
        // Codes without a case of their own are the automation type's number, so 70 reads as 70,
        // while 110 and above read as unknown.
        return code >= chartTypeFirstUnknownCode ? lmUnknownGraph : static_cast<int32_t>(code);
    }
}

// Folds types that share a stored code, so a type need not read back as it was put: 72 is stored
// as 70 and graphTypeOfCode then answers 70. Types without a case are stored unchanged, and
// callers must keep out negative ones, which the cast would turn into huge codes.
uint32_t RDChartObjectProxy::codeOfGraphType(int32_t type)
{
    switch (type) {
    case 20: case 21:
        return 20;
    case 22:
        return 21;
    case 23: case 24:
        return 22;
    case 25:
        return 23;
    case 71: case 72: case 73:
        return 70;
    case 82:
        return 80;
    case 91:
        return 90;
    case 100: case 101: case 102: case 103:
        return 100;
    case 104: case 105:
        return 101;
    default:
        return static_cast<uint32_t>(type);
    }
}

HRESULT RDChartObjectProxy::XGraphObject::get_Kind(LMObjectKind* kind)
{
    return AnswerKind(*outer(), lmGraphObject, kind);
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataType(LMGraphDataType* type)
{
    // readChart has already refused a null out pointer, so the lambda may write through it
    // unchecked.
    return outer()->readChart(type, [&](const ChartParts& parts) {
        switch (parts.valueGrid->getKind()) {
        case RDValueGridDefinitionBase::DetailKind:
            *type = lmDetailGraph;
            break;
        case RDValueGridDefinitionBase::GroupKind:
            *type = lmGroupGraph;
            break;
        case RDValueGridDefinitionBase::CrossTabKind:
            *type = lmCrossTabGraph;
            break;
        case RDValueGridDefinitionBase::OlapKind:
            *type = lmOlapGraph;
            break;
        default:
            break;
        }
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::XGraphObject::get_GraphType(LMGraphType* type)
{
    return outer()->readChart(type, [&](const ChartParts& parts) {
        *type = static_cast<LMGraphType>(graphTypeOfCode(parts.style->graphSubtype));
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::XGraphObject::put_GraphType(LMGraphType type)
{
    return outer()->runSettingChange(chartTypeMember, [&](const ChartParts& parts) {
        RDChartStyle& style = *parts.style;
        // No chart type is negative; stored, such a code would read back as an unknown type.
        if (type < 0)
            return E_INVALIDARG;
        // This relies on the negative test above: as unsigned, -1 would be 4294967295 and count as
        // an unknown type.
        if (static_cast<uint32_t>(type) >= chartTypeFirstUnknownCode)
            return style.graphSubtype >= chartTypeFirstUnknownCode ? S_OK : E_NOTIMPL;
        const uint32_t code = codeOfGraphType(type);
        // The comparison is between stored codes, not automation types, so putting 105 on a chart
        // stored as 101 changes nothing.
        if (code == style.graphSubtype)
            return S_OK;
        const ChartTypeDataCounts counts = chartDataCountsOf(*parts.valueGrid);
        const uint32_t oldFamily = style.graphType;
        const uint32_t oldCode = style.graphSubtype;
        // The new type is stored and pushed before it is checked, because checkSummaryCountForType
        // receives only the counts and the layout, not the type. The family is the code without
        // its last digit: type 24 gives code 22 and family 2.
        style.graphSubtype = code;
        style.graphType = code / 10;
        chartPushType(style, parts.valueGrid);
        int32_t neededConditions = 0;
        int32_t neededSummaries = 0;
        int32_t axisFlag = 0;
        if (!style.checkSummaryCountForType(counts.conditions, counts.summaries, counts.layout, neededConditions,
                neededSummaries, axisFlag)) {
            // A refused type is undone in the style and in the engine alike, hence the second
            // push. finishSettingChange is not reached, so the undo history stays and no change is
            // announced.
            style.graphType = oldFamily;
            style.graphSubtype = oldCode;
            chartPushType(style, parts.valueGrid);
            return SetAutomationErrorFromStringId(IID_IGraphObject, chartTypeDoesNotSuitDataString);
        }
        return outer()->finishSettingChange(parts);
    });
}

HRESULT RDChartObjectProxy::XGraphObject::get_GraphDirection(LMGraphDirection* direction)
{
    return outer()->readChart(direction, [&](const ChartParts& parts) {
        *direction = static_cast<LMGraphDirection>(static_cast<int16_t>(parts.style->graphDirection));
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::XGraphObject::put_GraphDirection(LMGraphDirection direction)
{
    return outer()->runSettingChange(chartDirectionMember, [&](const ChartParts& parts) {
        // The sinks have been asked by now, so a veto answers S_OK even for a direction that this
        // test would refuse.
        if (direction != lmHorizontalGraph && direction != lmVerticalGraph)
            return E_INVALIDARG;
        if (parts.style->graphDirection == static_cast<uint16_t>(direction))
            return S_OK;
        parts.style->graphDirection = static_cast<uint16_t>(direction);
        return outer()->finishSettingChange(parts);
    });
}

HRESULT RDChartObjectProxy::XGraphObject::get_GraphColor(LMGraphColor* colour)
{
    return outer()->readChart(colour, [&](const ChartParts& parts) {
        *colour = static_cast<LMGraphColor>(parts.style->graphColour);
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::XGraphObject::put_GraphColor(LMGraphColor colour)
{
    return outer()->runSettingChange(chartColourMember, [&](const ChartParts& parts) {
        if (colour != lmColorGraph && colour != lmBlackAndWhiteGraph)
            return E_INVALIDARG;
        if (parts.style->graphColour == static_cast<uint32_t>(colour))
            return S_OK;
        parts.style->setGraphColour(static_cast<uint32_t>(colour));
        // Unlike direction and viewing angle, a new colour also has the type and series layout
        // applied again before the whole style is pushed.
        chartPushType(*parts.style, parts.valueGrid);
        return outer()->finishSettingChange(parts);
    });
}

HRESULT RDChartObjectProxy::XGraphObject::get_ViewingAngle(LMViewingAngle* angle)
{
    return outer()->readChart(angle, [&](const ChartParts& parts) {
        *angle = static_cast<LMViewingAngle>(parts.style->viewingAngle);
        return S_OK;
    });
}

HRESULT RDChartObjectProxy::XGraphObject::put_ViewingAngle(LMViewingAngle angle)
{
    return outer()->runSettingChange(chartViewingAngleMember, [&](const ChartParts& parts) {
        // Both ends are allowed: 1 and 16 pass, 0 and 17 do not. Testing before the cast below
        // also keeps negative angles from becoming large unsigned values.
        if (angle < chartFirstViewingAngle || angle > chartLastViewingAngle)
            return E_INVALIDARG;
        if (parts.style->viewingAngle == static_cast<uint32_t>(angle))
            return S_OK;
        parts.style->viewingAngle = static_cast<uint32_t>(angle);
        return outer()->finishSettingChange(parts);
    });
}
