#pragma once
// The automation object of a chart (IGraphObject, IDGraphObject, and
// IReportObject as every report object): the common report-object members,
// the chart's type, titles, fonts, axes, legend, data points and shapes,
// the data it shows (conditions, summaries, layout switches, the cross-tab
// it is built on), its condition formulas; and for the designer the chart
// engine's dialogs and whether the chart is three-dimensional.
//
// Every setting lives in the chart's style; the proxy keeps no copy. A put
// of a style setting follows one road (runSettingChange, then
// finishSettingChange): the section must be open to design (instance mode
// alone is not enough), the sinks are asked after that test, an unchanged
// value changes nothing, and a change pushes the style to the chart engine,
// clears the history, announces the contents (hint 1004) and marks the
// document modified. The puts never fire OnChanged.
//
// The members are split by subject: RDChartObjectProxy.cpp (frame and chart
// type), RDChartObjectProxyPart.cpp (the common members), ...Data.cpp
// (conditions, summaries, layout switches), ...Titles.cpp, ...Fonts.cpp,
// ...Axes.cpp, ...Legend.cpp and ...Designer.cpp.
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "typelib/Lumora/IDGraphObject.h"
#include "typelib/Lumora/IGraphObject.h"

#include <cstdint>

class CMChartFontEventSink;
class RDChartDefinition;
class RDChartObject;
class RDChartStyle;
class RDValueGridDefinitionBase;

class RDChartObjectProxy : public RDReportObjectProxy {
    DECLARE_DYNAMIC(RDChartObjectProxy)
public:
    // One font object per font of the chart style, in the style's order.
    static constexpr int32_t ChartFontCount = 10;

    explicit RDChartObjectProxy(RDChartObject* object);
    // Unadvises and releases every font object and sink.
    ~RDChartObjectProxy() override;

    // Makes every chart hand out an RDChartObjectProxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_IGraphObject; }

    // ---- the frame ----
    // What a chart member works on.
    struct ChartParts {
        RDChartObject* chart = nullptr;
        RDReportDocument* document = nullptr;
        RDChartDefinition* definition = nullptr;
        RDChartStyle* style = nullptr;
        RDValueGridDefinitionBase* valueGrid = nullptr;
    };
    // The chart with its document, definition, style and value grid:
    // E_POINTER for an orphan or a chart that lacks one of them.
    HRESULT reachChart(ChartParts& parts) const;

    // The first steps of a style setting's put, with the mutex held: the
    // chart reached, the section open to design (E_ACCESSDENIED), the sinks
    // asked for `dispid` (a veto answers S_OK); then `body(parts)`, which
    // tests the value, compares, stores and goes on with
    // finishSettingChange.
    template <typename Body> HRESULT runSettingChange(DISPID dispid, Body&& body)
    {
        return runGet([&] {
            ChartParts parts;
            if (const HRESULT reached = reachChart(parts); FAILED(reached))
                return reached;
            if (const HRESULT open = testSection(*asReportObject(parts), EditableSection); FAILED(open))
                return open;
            if (!requestEdit(dispid))
                return S_OK;
            return body(parts);
        });
    }
    // The last steps of a setting's change: the whole style pushed to the
    // chart engine (unless `pushStyle` is false, when the caller pushed
    // what changed), the history cleared (its failure answered, the change
    // kept), then announceChartChange.
    HRESULT finishSettingChange(const ChartParts& parts, bool pushStyle = true);
    // The chart's contents changed: a contents record (hint 1004) to the
    // document's change sinks and the document marked modified.
    static void announceChartChange(RDChartObject& chart, RDReportDocument& document);
    // E_POINTER for a null out pointer, then `read(parts)` with the chart
    // reached, in the frame.
    template <typename Read> HRESULT readChart(const void* out, Read&& read)
    {
        return runGet([&] {
            if (!out)
                return E_POINTER;
            ChartParts parts;
            if (const HRESULT reached = reachChart(parts); FAILED(reached))
                return reached;
            return read(parts);
        });
    }

    // ---- the chart type (RDChartObjectProxy.cpp) ----
    // The automation chart type of a stored graph type code, and the code
    // an automation type is stored as.
    static int32_t graphTypeOfCode(uint32_t code);
    static uint32_t codeOfGraphType(int32_t type);

    // ---- the fonts (RDChartObjectProxyFonts.cpp) ----
    // The font object of `slot` (made from the style's font on first
    // request); the caller gets a reference.
    HRESULT getChartFont(int32_t slot, IFontDisp** font);
    // The client's font object becomes the slot's font and the style's.
    HRESULT setChartFont(IFontDisp* font, int32_t slot);
    // Replaces the slot's font object (none empties it), advising the
    // slot's sink on the new one; the reference the caller added becomes
    // the proxy's, and is released when the slot holds that font already
    // or the attach fails (a failed unadvise keeps the old font).
    HRESULT attachChartFont(IFontDisp* font, int32_t slot);
    // The sink's entry: the slot's font object changed.
    HRESULT chartFontChanged(int32_t slot);

    // ---- the designer (RDChartObjectProxyDesigner.cpp) ----
    // The chart engine's dialog `dialogCode` over `hWnd` on a copy of the
    // chart's graph; confirmed, the copy is applied by an undoable command.
    HRESULT runChartDialog(LONG hWnd, int32_t dialogCode);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    struct XGraphObject final : RDReportObjectPart<RDChartObjectProxy, IGraphObject> {
        using RDReportObjectPart::RDReportObjectPart;
        // ---- common members (RDChartObjectProxyPart.cpp) ----
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        // lmGraphObject (7).
        HRESULT get_Kind(LMObjectKind* kind) override;
        HRESULT get_Left(LONG* left) override;
        HRESULT put_Left(LONG left) override;
        HRESULT get_Top(LONG* top) override;
        HRESULT put_Top(LONG top) override;
        HRESULT get_Width(LONG* width) override;
        HRESULT put_Width(LONG width) override;
        HRESULT get_Height(LONG* height) override;
        HRESULT put_Height(LONG height) override;
        HRESULT get_LeftLineStyle(LMLineStyle* style) override;
        HRESULT put_LeftLineStyle(LMLineStyle style) override;
        HRESULT get_RightLineStyle(LMLineStyle* style) override;
        HRESULT put_RightLineStyle(LMLineStyle style) override;
        HRESULT get_TopLineStyle(LMLineStyle* style) override;
        HRESULT put_TopLineStyle(LMLineStyle style) override;
        HRESULT get_BottomLineStyle(LMLineStyle* style) override;
        HRESULT put_BottomLineStyle(LMLineStyle style) override;
        HRESULT get_HasDropShadow(VARIANT_BOOL* value) override;
        HRESULT put_HasDropShadow(VARIANT_BOOL value) override;
        HRESULT get_BackColor(LONG* colour) override;
        HRESULT put_BackColor(LONG colour) override;
        HRESULT get_BorderColor(LONG* colour) override;
        HRESULT put_BorderColor(LONG colour) override;
        HRESULT get_Parent(ISection** section) override;
        HRESULT get_Suppress(VARIANT_BOOL* value) override;
        HRESULT put_Suppress(VARIANT_BOOL value) override;
        HRESULT get_CloseAtPageBreak(VARIANT_BOOL* value) override;
        HRESULT put_CloseAtPageBreak(VARIANT_BOOL value) override;
        HRESULT get_KeepTogether(VARIANT_BOOL* value) override;
        HRESULT put_KeepTogether(VARIANT_BOOL value) override;
        HRESULT get_CssClass(BSTR* value) override;
        HRESULT put_CssClass(BSTR value) override;
        HRESULT get_HyperlinkType(LMHyperlinkType* type) override;
        HRESULT put_HyperlinkType(LMHyperlinkType type) override;
        HRESULT get_HyperlinkText(BSTR* text) override;
        HRESULT put_HyperlinkText(BSTR text) override;

        // ---- the chart type (RDChartObjectProxy.cpp) ----
        // The value grid's kind as a chart data type.
        HRESULT get_DataType(LMGraphDataType* type) override;
        // Several automation types share a stored code; a type the chart
        // shows already, or any of 110 and more on a chart of an unknown
        // type, changes nothing; 110 and more on a known type is E_NOTIMPL;
        // a type that does not suit the chart's numbers of conditions and
        // summaries is 31423 with the old type kept.
        HRESULT get_GraphType(LMGraphType* type) override;
        HRESULT put_GraphType(LMGraphType type) override;
        // 0 or 1, else E_INVALIDARG.
        HRESULT get_GraphDirection(LMGraphDirection* direction) override;
        HRESULT put_GraphDirection(LMGraphDirection direction) override;
        // 0 or 1, else E_INVALIDARG; the chart engine reloads the type.
        HRESULT get_GraphColor(LMGraphColor* colour) override;
        HRESULT put_GraphColor(LMGraphColor colour) override;
        // 1 to 16, else E_INVALIDARG.
        HRESULT get_ViewingAngle(LMViewingAngle* angle) override;
        HRESULT put_ViewingAngle(LMViewingAngle angle) override;

        // ---- the data (RDChartObjectProxyData.cpp) ----
        // A new collection per call; 30480 on an OLAP chart.
        HRESULT get_ConditionFields(IFieldDefinitions** fields) override;
        HRESULT get_SummaryFields(IObjectSummaryFieldDefinitions** fields) override;
        // Detail charts only (E_INVALIDARG for other kinds); the puts ask
        // no sink.
        HRESULT get_EnableForEachRecord(VARIANT_BOOL* value) override;
        HRESULT put_EnableForEachRecord(VARIANT_BOOL value) override;
        HRESULT get_EnableSummarizeValues(VARIANT_BOOL* value) override;
        HRESULT put_EnableSummarizeValues(VARIANT_BOOL value) override;
        // The cross-tab of a cross-tab chart; E_INVALIDARG for any other.
        HRESULT get_CrossTabObject(ICrossTabObject** crossTab) override;
        // Condition `index` (from 1) of a detail chart; another index is
        // 30473. The put takes directions 0 to 3 only.
        HRESULT get_ConditionFieldSortOrder(INT index, LMSortDirection* direction) override;
        HRESULT put_ConditionFieldSortOrder(INT index, LMSortDirection direction) override;
        // A 2 x n array of names and condition formula texts of condition
        // `index` in specified order (else 31441).
        HRESULT get_SpecifiedGroups(INT index, VARIANT* groups) override;
        HRESULT put_SpecifiedGroups(INT index, VARIANT groups) override;
        // The border's formulas (40 to 47) and those of suppress (60), keep
        // together (61), close at page break (62), tool tip text (65) and
        // hyperlink (67).
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;

        // ---- the titles (RDChartObjectProxyTitles.cpp) ----
        HRESULT get_Title(BSTR* text) override;
        HRESULT put_Title(BSTR text) override;
        HRESULT get_SubTitle(BSTR* text) override;
        HRESULT put_SubTitle(BSTR text) override;
        HRESULT get_FootNote(BSTR* text) override;
        HRESULT put_FootNote(BSTR text) override;
        HRESULT get_GroupsTitle(BSTR* text) override;
        HRESULT put_GroupsTitle(BSTR text) override;
        HRESULT get_SeriesTitle(BSTR* text) override;
        HRESULT put_SeriesTitle(BSTR text) override;
        HRESULT get_XAxisTitle(BSTR* text) override;
        HRESULT put_XAxisTitle(BSTR text) override;
        HRESULT get_YAxisTitle(BSTR* text) override;
        HRESULT put_YAxisTitle(BSTR text) override;
        HRESULT get_Y2AxisTitle(BSTR* text) override;
        HRESULT put_Y2AxisTitle(BSTR text) override;
        HRESULT get_ZAxisTitle(BSTR* text) override;
        HRESULT put_ZAxisTitle(BSTR text) override;
        HRESULT get_DataTitle(BSTR* text) override;
        HRESULT put_DataTitle(BSTR text) override;
        HRESULT get_Data2Title(BSTR* text) override;
        HRESULT put_Data2Title(BSTR text) override;
        HRESULT get_IsTitleByDefault(VARIANT_BOOL* value) override;
        HRESULT put_IsTitleByDefault(VARIANT_BOOL value) override;
        HRESULT get_IsSubTitleByDefault(VARIANT_BOOL* value) override;
        HRESULT put_IsSubTitleByDefault(VARIANT_BOOL value) override;
        HRESULT get_IsFootnoteByDefault(VARIANT_BOOL* value) override;
        HRESULT put_IsFootnoteByDefault(VARIANT_BOOL value) override;
        HRESULT get_IsXAxisTitleByDefault(VARIANT_BOOL* value) override;
        HRESULT put_IsXAxisTitleByDefault(VARIANT_BOOL value) override;
        HRESULT get_IsYAxisTitleByDefault(VARIANT_BOOL* value) override;
        HRESULT put_IsYAxisTitleByDefault(VARIANT_BOOL value) override;
        HRESULT get_IsZAxisTitleByDefault(VARIANT_BOOL* value) override;
        HRESULT put_IsZAxisTitleByDefault(VARIANT_BOOL value) override;
        HRESULT get_IsGroupsTitleByDefault(VARIANT_BOOL* value) override;
        HRESULT put_IsGroupsTitleByDefault(VARIANT_BOOL value) override;
        HRESULT get_IsSeriesTitleByDefault(VARIANT_BOOL* value) override;
        HRESULT put_IsSeriesTitleByDefault(VARIANT_BOOL value) override;
        HRESULT get_IsDataTitleByDefault(VARIANT_BOOL* value) override;
        HRESULT put_IsDataTitleByDefault(VARIANT_BOOL value) override;
        HRESULT get_IsData2TitleByDefault(VARIANT_BOOL* value) override;
        HRESULT put_IsData2TitleByDefault(VARIANT_BOOL value) override;

        // ---- the fonts (RDChartObjectProxyFonts.cpp) ----
        HRESULT get_TitleFont(IFontDisp** font) override;
        HRESULT putref_TitleFont(IFontDisp* font) override;
        HRESULT get_SubTitleFont(IFontDisp** font) override;
        HRESULT putref_SubTitleFont(IFontDisp* font) override;
        HRESULT get_FootnoteFont(IFontDisp** font) override;
        HRESULT putref_FootnoteFont(IFontDisp* font) override;
        HRESULT get_GroupTitleFont(IFontDisp** font) override;
        HRESULT putref_GroupTitleFont(IFontDisp* font) override;
        HRESULT get_DataTitleFont(IFontDisp** font) override;
        HRESULT putref_DataTitleFont(IFontDisp* font) override;
        HRESULT get_SeriesTitleFont(IFontDisp** font) override;
        HRESULT putref_SeriesTitleFont(IFontDisp* font) override;
        HRESULT get_LegendFont(IFontDisp** font) override;
        HRESULT putref_LegendFont(IFontDisp* font) override;
        HRESULT get_GroupLabelFont(IFontDisp** font) override;
        HRESULT putref_GroupLabelFont(IFontDisp* font) override;
        HRESULT get_DataLabelFont(IFontDisp** font) override;
        HRESULT putref_DataLabelFont(IFontDisp* font) override;
        HRESULT get_SeriesLabelFont(IFontDisp** font) override;
        HRESULT putref_SeriesLabelFont(IFontDisp* font) override;
        HRESULT get_Data2TitleFont(IFontDisp** font) override;
        HRESULT putref_Data2TitleFont(IFontDisp* font) override;
        HRESULT get_Data2LabelFont(IFontDisp** font) override;
        HRESULT putref_Data2LabelFont(IFontDisp* font) override;

        // ---- the axes (RDChartObjectProxyAxes.cpp) ----
        HRESULT get_MaxDataAxisValue(double* value) override;
        HRESULT put_MaxDataAxisValue(double value) override;
        HRESULT get_MinDataAxisValue(double* value) override;
        HRESULT put_MinDataAxisValue(double value) override;
        HRESULT get_MaxData2AxisValue(double* value) override;
        HRESULT put_MaxData2AxisValue(double value) override;
        HRESULT get_MinData2AxisValue(double* value) override;
        HRESULT put_MinData2AxisValue(double value) override;
        HRESULT get_MaxSeriesAxisValue(double* value) override;
        HRESULT put_MaxSeriesAxisValue(double value) override;
        HRESULT get_MinSeriesAxisValue(double* value) override;
        HRESULT put_MinSeriesAxisValue(double value) override;
        HRESULT get_GroupAxisGridline(LMGridlineType* gridline) override;
        HRESULT put_GroupAxisGridline(LMGridlineType gridline) override;
        HRESULT get_SeriesAxisGridline(LMGridlineType* gridline) override;
        HRESULT put_SeriesAxisGridline(LMGridlineType gridline) override;
        HRESULT get_DataAxisGridline(LMGridlineType* gridline) override;
        HRESULT put_DataAxisGridline(LMGridlineType gridline) override;
        HRESULT get_Data2AxisGridline(LMGridlineType* gridline) override;
        HRESULT put_Data2AxisGridline(LMGridlineType gridline) override;
        HRESULT get_DataAxisNumberFormat(LMNumberFormat* format) override;
        HRESULT put_DataAxisNumberFormat(LMNumberFormat format) override;
        HRESULT get_Data2AxisNumberFormat(LMNumberFormat* format) override;
        HRESULT put_Data2AxisNumberFormat(LMNumberFormat format) override;
        HRESULT get_SeriesAxisNumberFormat(LMNumberFormat* format) override;
        HRESULT put_SeriesAxisNumberFormat(LMNumberFormat format) override;
        HRESULT get_AutoRangeDataAxis(VARIANT_BOOL* value) override;
        HRESULT put_AutoRangeDataAxis(VARIANT_BOOL value) override;
        HRESULT get_AutoRangeData2Axis(VARIANT_BOOL* value) override;
        HRESULT put_AutoRangeData2Axis(VARIANT_BOOL value) override;
        HRESULT get_AutoRangeSeriesAxis(VARIANT_BOOL* value) override;
        HRESULT put_AutoRangeSeriesAxis(VARIANT_BOOL value) override;
        HRESULT get_DataAxisDivisionMethod(LMDivisionMethod* method) override;
        HRESULT put_DataAxisDivisionMethod(LMDivisionMethod method) override;
        HRESULT get_Data2AxisDivisionMethod(LMDivisionMethod* method) override;
        HRESULT put_Data2AxisDivisionMethod(LMDivisionMethod method) override;
        HRESULT get_SeriesAxisDivisionMethod(LMDivisionMethod* method) override;
        HRESULT put_SeriesAxisDivisionMethod(LMDivisionMethod method) override;
        HRESULT get_DataAxisDivisionNumber(LONG* number) override;
        HRESULT put_DataAxisDivisionNumber(LONG number) override;
        HRESULT get_Data2AxisDivisionNumber(LONG* number) override;
        HRESULT put_Data2AxisDivisionNumber(LONG number) override;
        HRESULT get_SeriesAxisDivisionNumber(LONG* number) override;
        HRESULT put_SeriesAxisDivisionNumber(LONG number) override;
        HRESULT get_DataValueNumberFormat(LMNumberFormat* format) override;
        HRESULT put_DataValueNumberFormat(LMNumberFormat format) override;
        HRESULT get_EnableAutoScaleDataAxis(VARIANT_BOOL* value) override;
        HRESULT put_EnableAutoScaleDataAxis(VARIANT_BOOL value) override;
        HRESULT get_EnableAutoScaleData2Axis(VARIANT_BOOL* value) override;
        HRESULT put_EnableAutoScaleData2Axis(VARIANT_BOOL value) override;
        HRESULT get_EnableAutoScaleSeriesAxis(VARIANT_BOOL* value) override;
        HRESULT put_EnableAutoScaleSeriesAxis(VARIANT_BOOL value) override;

        // ---- the legend, data points and shapes (RDChartObjectProxyLegend.cpp) ----
        HRESULT get_EnableShowLegend(VARIANT_BOOL* value) override;
        HRESULT put_EnableShowLegend(VARIANT_BOOL value) override;
        HRESULT get_LegendPosition(LMLegendPosition* position) override;
        HRESULT put_LegendPosition(LMLegendPosition position) override;
        HRESULT get_LegendLayout(LMPieLegendLayout* layout) override;
        HRESULT put_LegendLayout(LMPieLegendLayout layout) override;
        HRESULT get_DataPoint(LMGraphDataPoint* point) override;
        HRESULT put_DataPoint(LMGraphDataPoint point) override;
        HRESULT get_PieSize(LMPieSize* size) override;
        HRESULT put_PieSize(LMPieSize size) override;
        HRESULT get_SliceDetachment(LMSliceDetachment* detachment) override;
        HRESULT put_SliceDetachment(LMSliceDetachment detachment) override;
        HRESULT get_BarSize(LMBarSize* size) override;
        HRESULT put_BarSize(LMBarSize size) override;
        HRESULT get_MarkerSize(LMMarkerSize* size) override;
        HRESULT put_MarkerSize(LMMarkerSize size) override;
        HRESULT get_MarkerShape(LMMarkerShape* shape) override;
        HRESULT put_MarkerShape(LMMarkerShape shape) override;
    };

    // The designer's chart interface (RDChartObjectProxyDesigner.cpp). Its
    // IUnknown is the object's.
    struct XDesignerGraphObject final : IDGraphObject, CInterfacePart<RDChartObjectProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // The chart types (dialog 2), chart options (3), grid and scale (6),
        // 3-D viewing angle (7) and titles (8) dialogs.
        HRESULT changeVidudChartType(LONG hWnd) override;
        HRESULT changeVidudChartOptions(LONG hWnd) override;
        HRESULT changeVidudChartGrid(LONG hWnd) override;
        HRESULT changeVidudChartViewingAngle(LONG hWnd) override;
        HRESULT changeVidudChartTitle(LONG hWnd) override;
        // Needs the section open to design; VARIANT_FALSE until then.
        HRESULT is3DChart(VARIANT_BOOL* answer) override;
    };

    // The chart as the report object the section test takes.
    static RDReportObject* asReportObject(const ChartParts& parts);
    // The fonts' release at the proxy's end (RDChartObjectProxyFonts.cpp).
    void releaseChartFonts();

    XGraphObject m_xGraphObject{this};
    XDesignerGraphObject m_xDesignerGraphObject{this};
    CSSupportErrorInfoPart<RDChartObjectProxy> m_xSupportErrorInfo{this};
    // Per font slot: the font object handed out or taken (owned), its sink
    // (made on the first attach, kept until the proxy goes) and the sink's
    // advise cookie.
    IFontDisp* m_chartFonts[ChartFontCount] = {};
    CMChartFontEventSink* m_chartFontSinks[ChartFontCount] = {};
    DWORD m_chartFontCookies[ChartFontCount] = {};
};
