#pragma once
// The chart engine's side of a report definition, made on first request and
// owned by the report document. The chart bridge supplies the interface
// that draws charts (installed with setMaker); without one the document
// holds this one, which draws nothing: its graphs are bare numbers, it
// keeps no graph bytes, and a chart drawn through it shows as the empty
// placeholder of its size.
//
// The operations work on the current graph (setCurrentGraph) and the
// current chart key (setChartKey, held without a count).
#include "report/datasources/DSChartKeys.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSPort;
class CString;
class RDChartStyle;
class RDReportDefinition;
class RDReportDocument;

class DSChartInterface {
public:
    using Maker = std::unique_ptr<DSChartInterface> (*)(RDReportDefinition* definition);

    explicit DSChartInterface(RDReportDefinition* definition) : m_definition(definition) {}
    virtual ~DSChartInterface() = default;
    DSChartInterface(const DSChartInterface&) = delete;
    DSChartInterface& operator=(const DSChartInterface&) = delete;

    static std::unique_ptr<DSChartInterface> create(RDReportDefinition* definition);
    static Maker setMaker(Maker maker);

    RDReportDefinition* getDefinition() const { return m_definition; }
    // Runs once, when the interface is made; a status.
    [[nodiscard]] virtual uint32_t init() { return 0; }

    // ---- the current key and graph ----
    // Keeps the key (or none) without a count; the key's style's graph
    // becomes the current graph.
    virtual HRESULT setChartKey(IChartKey* key);
    IChartKey* getChartKey() const { return m_key; }
    virtual void setCurrentGraph(ChartGraphHandle graph) { m_currentGraph = graph; }
    ChartGraphHandle getCurrentGraph() const { return m_currentGraph; }

    // ---- graphs ----
    // A new graph; 0 when none can be made.
    virtual ChartGraphHandle allocateGraph() { return ++m_lastGraph; }
    virtual ChartGraphHandle cloneGraph(ChartGraphHandle) { return ++m_lastGraph; }
    virtual void releaseGraph(ChartGraphHandle) {}
    // Saves the current graph under the object number in the document's
    // chart storage; false when it could not be written.
    virtual bool saveGraphStream(RDReportDocument*, uint32_t, const uint8_t*) { return true; }
    // False when no graph is stored under the number or it cannot be read;
    // this one keeps no graphs, so none is ever missing.
    virtual bool loadGraphStream(RDReportDocument*, uint32_t, int32_t, uint16_t, const uint8_t*) { return true; }
    // The stored graph of the number as the engine's graph file, read without
    // the engine (so that a style can keep it until its graph is needed);
    // false when it cannot be read. This one keeps none: the bytes are empty.
    virtual bool readGraphStreamBytes(RDReportDocument*, uint32_t, uint16_t, const uint8_t*,
        std::vector<uint8_t>& bytes)
    {
        bytes.clear();
        return true;
    }
    // Stores such bytes under the number as saveGraphStream stores a graph.
    virtual bool saveGraphStreamBytes(RDReportDocument*, uint32_t, const uint8_t*, const std::vector<uint8_t>&)
    {
        return true;
    }
    // Such bytes loaded into the current graph; false when they do not load.
    virtual bool loadGraphBytes(const uint8_t*, uint32_t) { return true; }
    virtual bool saveGraphToMemory(std::vector<uint8_t>& bytes)
    {
        bytes.clear();
        return true;
    }
    virtual bool loadGraphFromMemory(const uint8_t*, uint32_t) { return true; }

    // ---- settings of the current graph ----
    virtual bool loadTemplateForType(uint32_t, uint32_t, uint32_t) { return true; }
    virtual void applyStyle(RDChartStyle&) {}
    // The whole style read back from the current graph, the reverse of
    // applyStyle: after a stored graph is loaded.
    virtual void readStyle(RDChartStyle&) {}
    // The graph's settings and texts (titles, footnote, axis titles) taken
    // over into the style, after a dialog edited a copy of its graph.
    void takeGraphSettings(RDChartStyle& style) { readStyle(style); }
    // The subtitle the current graph holds; empty when it holds none.
    virtual CString getSubTitle();
    virtual void applySeriesLayout(bool) {}
    virtual void saveSeriesColours(RDChartStyle&) {}
    virtual void applyDataPointSetting(uint32_t, uint32_t) {}
    virtual void applyLegendFont(RDChartStyle&) {}
    virtual void readFontsIntoStyle(RDChartStyle&) {}
    virtual void pushFontsAndTitles(RDChartStyle&) {}
    virtual void setLegendShown(bool) {}
    // One look setting of the current graph told alone, without the whole
    // style: the engine's marker size (250 to 1250) and the marker shape.
    virtual void setMarkerSize(int16_t) {}
    virtual void setMarkerShape(int16_t) {}
    // False when the graph does not say; the outputs stay.
    virtual bool readGraphType(uint32_t&, uint32_t&) { return false; }
    virtual uint16_t getEngineStateWord() { return 0; }
    virtual void fixOldGraphAttributes() {}
    virtual void setLegacySeriesAttribute() {}

    // ---- drawing ----
    virtual void layoutChart(IChartKey*, int32_t, int32_t, uint32_t) {}
    // Brings the current graph up to date from the key; false without a
    // key or a graph.
    virtual bool drawChart() { return m_key && m_currentGraph; }
    virtual void paintChart(CSPort&, const RECT&) {}
    virtual void fixAxisTitleLocation(CSPort&, const RECT&, RDChartStyle&) {}
    // The tooltip at a point of the port over the current chart drawn in
    // the rectangle (both in the port's units); false when none.
    virtual bool tooltipAt(CSPort&, POINT, const RECT&, CString&) { return false; }
    // The grid cell a click there hits, when the key drills down to it:
    // its row (the group) and its column (the group's series).
    virtual bool drillDownAt(CSPort&, POINT, const RECT&, int32_t&, int32_t&) { return false; }

private:
    RDReportDefinition* m_definition;
    IChartKey* m_key = nullptr;
    ChartGraphHandle m_currentGraph = 0;
    ChartGraphHandle m_lastGraph = 0;
};
