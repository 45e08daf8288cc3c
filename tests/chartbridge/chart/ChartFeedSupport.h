/*
 * Supplies the data side of the bridge in memory, so a test can shape a chart by assigning to
 * plain fields. The key hands out its own grid and style, and the bridge pulls labels, values,
 * ranges and names from them when it pushes data. The fixtures build on one another: one attaches
 * the key and reads the engine's graph back through a saved graph file, and the next also pushes
 * the data and lays the chart out. Changes to the fields reach the engine's graph only with a push
 * after them.
 */
#pragma once
// A value grid and a chart key the data-feeding tests fill as they need, and
// the graph the engine holds read back from its graph file.
#include "analysis/chart/RDChartLegendAlias.h"
#include "analysis/chart/RDChartStyle.h"
#include "engines/chartengine/CEGraphFile.h"
#include "tests/chartbridge/chart/ChartBridgeFixture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace charttest {

// Cell values follow a formula unless a test overrides them, and labels, colours and headings are
// sparse maps in which a missing entry means none.
class TableGrid : public IDSValueGrid, public IChartColumnHeadings {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        // The headings interface is offered only while the map has entries, so an empty map makes
        // this a grid without column headings.
        if (iid == IID_IChartColumnHeadings && !headings.empty()) {
            *object = static_cast<IChartColumnHeadings*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the grid is a member of its key: its lifetime follows the
    // key and no Release deletes it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT getNumberOfRows(int32_t* count) override { *count = rows; return S_OK; }
    HRESULT getNumberOfColumns(int32_t* count) override { *count = columns; return S_OK; }
    HRESULT getRowLabel(int32_t row, BSTR* label) override { return label_(rowLabels, row, label); }
    HRESULT setRowLabel(int32_t, const OLECHAR*) override { return S_OK; }
    HRESULT getColumnLabel(int32_t column, BSTR* label) override { return label_(columnLabels, column, label); }
    HRESULT getValue(int32_t row, int32_t column, VARIANT* value) override
    {
        VariantInit(value);
        // Counts the reads made through getValue alone; getValueAsDouble does not add to it.
        ++valueReads;
        const auto cell = at(row, column);
        if (cell) {
            value->vt = VT_R8;
            value->dblVal = *cell;
        } else {
            // A blank cell is VT_NULL here, while getValueAsDouble turns the same cell into 0.0.
            value->vt = VT_NULL;
        }
        return S_OK;
    }
    HRESULT getValueAsDouble(int32_t row, int32_t column, double* value) override
    {
        *value = at(row, column).value_or(0.0);
        return S_OK;
    }
    HRESULT getLabelIndex(uint16_t index, int32_t kind, uint32_t* colour) override
    {
        // Kind 0 looks in the row colours and any other kind in the column colours. An index with
        // no entry leaves the caller's colour as it was and still returns S_OK.
        const auto& table = kind == 0 ? rowColours : columnColours;
        auto found = table.find(index);
        if (found != table.end())
            *colour = found->second;
        return S_OK;
    }
    HRESULT getLabelText(int32_t row, int32_t column, int32_t flag, BSTR* text) override
    {
        // The text names its own cell: row 1, column 2 gives "cell 1,2", and a nonzero flag makes
        // it "cell 1,2 xy". Rows and columns from 0 to 9 come out as digits.
        const std::u16string made = u"cell " + std::u16string(1, static_cast<char16_t>(u'0' + row)) + u","
            + std::u16string(1, static_cast<char16_t>(u'0' + column)) + (flag ? u" xy" : u"");
        *text = SysAllocString(made.c_str());
        return S_OK;
    }
    HRESULT destroy(int32_t) override { return S_OK; }
    HRESULT getColumnHeading(int32_t column, int16_t* present, VARIANT* value) override
    {
        // Without a heading the value stays VT_EMPTY and present is 0, yet the call succeeds.
        VariantInit(value);
        auto found = headings.find(column);
        *present = found != headings.end() ? 1 : 0;
        if (found != headings.end())
            *value = found->second;
        return S_OK;
    }

    std::optional<double> at(int32_t row, int32_t column) const
    {
        // Overrides come before the bounds test, so an entry counts even outside rows and columns,
        // and an entry holding nullopt makes a blank cell in a filled grid.
        auto found = cells.find({row, column});
        if (found != cells.end())
            return found->second;
        if (row < 0 || column < 0 || row >= rows || column >= columns || !filled)
            return std::nullopt;
        // Each default value tells its cell: row 1, column 2 gives 2 * 100 + 2 = 202.
        return (row + 1) * 100.0 + column;
    }

    int32_t rows = 2;
    int32_t columns = 3;
    // When false, only the entries in cells have values.
    bool filled = true;
    std::map<std::pair<int32_t, int32_t>, std::optional<double>> cells;
    std::map<int32_t, std::u16string> rowLabels;
    std::map<int32_t, std::u16string> columnLabels;
    std::map<uint32_t, uint32_t> rowColours;
    std::map<uint32_t, uint32_t> columnColours;
    std::map<int32_t, VARIANT> headings;
    int64_t valueReads = 0;

private:
    static HRESULT label_(const std::map<int32_t, std::u16string>& labels, int32_t index, BSTR* label)
    {
        // An index with no entry gives a null label together with S_OK.
        auto found = labels.find(index);
        *label = found != labels.end() ? SysAllocString(found->second.c_str()) : nullptr;
        return S_OK;
    }
};

// Owns the grid and the style it hands out, and answers from its fields at the time of the call,
// so a test may change them between pushes.
class FeedKey : public IChartKey, public IChartSeriesNames {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IChartSeriesNames) {
            *object = static_cast<IChartSeriesNames*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // Sameness is identity: only this very object counts as the same key.
    HRESULT isSameKey(IAnalyzerKey* other, int16_t* same) override { *same = other == this; return S_OK; }
    HRESULT getSubTitleText(BSTR* text) override { *text = SysAllocString(u"Key subtitle"); return S_OK; }
    HRESULT hasSingleSeries(int32_t* flag) override { *flag = singleSeries; return S_OK; }
    HRESULT checkDataPoint(int32_t* series, int32_t* group, int16_t* valid) override
    {
        *valid = drillDown;
        // The cell is recorded even when the answer is no, so a test can see which cell was asked
        // about.
        drilled = {*series, *group};
        return S_OK;
    }
    HRESULT hasDetachedSlice(int16_t* flag) override { *flag = detachSlice; return S_OK; }
    HRESULT getDimensions(int32_t* r, int32_t* c) override { *r = grid.rows; *c = grid.columns; return S_OK; }
    // No reference is added for the pointer; the grid lives as long as the key.
    HRESULT getValueGrid(IDSValueGrid** out) override { *out = &grid; return S_OK; }
    HRESULT getChartStyle(IChartStyle** out) override { *out = &style; return S_OK; }
    HRESULT getSize(int32_t* w, int32_t* h) override { *w = 4000; *h = 3000; return S_OK; }
    HRESULT isBarOrLineChart(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT hasDataRange(int16_t* flag) override { *flag = 0; return S_OK; }
    HRESULT hasOwnChartSettings(int16_t* flag) override { *flag = 0; return S_OK; }
    // Both ends are inclusive, in the order first row, first group, last row, last group. With no
    // range set, a grid of 2 rows and 3 columns answers 0, 0, 1, 2.
    HRESULT getDataRange(int32_t* firstRow, int32_t* firstGroup, int32_t* lastRow, int32_t* lastGroup) override
    {
        if (range) {
            *firstRow = (*range)[0];
            *firstGroup = (*range)[1];
            *lastRow = (*range)[2];
            *lastGroup = (*range)[3];
        } else {
            *firstRow = *firstGroup = 0;
            *lastRow = grid.rows - 1;
            *lastGroup = grid.columns - 1;
        }
        return S_OK;
    }
    HRESULT setDataRange(int32_t a, int32_t b, int32_t c, int32_t d) override
    {
        // A refused range leaves the stored one unchanged.
        if (!acceptsRanges)
            return E_FAIL;
        range = std::vector<int32_t>{a, b, c, d};
        return S_OK;
    }
    HRESULT getSeriesSummaryName(int32_t row, BSTR* name) override
    {
        auto found = summaryNames.find(row);
        *name = found != summaryNames.end() ? SysAllocString(found->second.c_str()) : nullptr;
        return S_OK;
    }

    TableGrid grid;
    RDChartStyle style;
    // Holds exactly four numbers when set, because getDataRange indexes 0 to 3 without checking
    // the size.
    std::optional<std::vector<int32_t>> range;
    bool acceptsRanges = false;
    int32_t singleSeries = 0;
    int16_t detachSlice = 0;
    int16_t drillDown = 0;
    std::pair<int32_t, int32_t> drilled{0, 0};
    std::map<int32_t, std::u16string> summaryNames;
};

// The bridge over the engine with a key attached to the fixture's graph.
class FeedFixture : public BridgeOverEngine {
protected:
    // A failed ASSERT in here returns from attach only; the calling test carries on.
    void attach()
    {
        ASSERT_EQ(bridge->setChartKey(&key), S_OK);
        ASSERT_EQ(bridge->setGraph(graph), S_OK);
    }
    // The engine's graph as its graph file holds it.
    std::unique_ptr<chartengine::CEGraph> readBack()
    {
        const ChartWord ramFile = AllocRamFile(0);
        EXPECT_NE(ramFile, 0);
        EXPECT_NE(Save_TIFFGraph(graph, ramFile, 1247, 1, 0), 0);
        const auto* bytes = reinterpret_cast<const uint8_t*>(GetRamFileBuffer(ramFile));
        // Seeking to the end (origin 2, offset 0) returns the position there, which is the file's
        // length.
        const auto length = static_cast<size_t>(IOseek(ramFile, 0, 2));
        chartengine::GraphFileStatus status;
        chartengine::GraphFileLimits limits;
        // Raises the loader's cell limit to 67,108,864.
        limits.maxCells = uint64_t{1} << 26;
        auto made = chartengine::LoadGraphFile(bytes, length, status, limits);
        // The bytes point into the RAM file's buffer, so it may be freed only after the graph has
        // been loaded from them.
        FreeRamFile(ramFile);
        EXPECT_NE(made, nullptr);
        return made;
    }
    void alias(const char16_t* text, const char16_t* replacement)
    {
        auto made = std::make_unique<RDChartLegendAlias>(CString(text));
        made->setAliasText(CString(replacement));
        key.style.addLegendAlias(std::move(made));
    }
    static uint32_t colourOf(const chartengine::CEGraph& graph, int16_t index)
    {
        // The one index serves as both series and group, so this reads the diagonal elements.
        const auto record = graph.getAttribute({chartengine::attr::FillColour, DSChartBridge::DataObject, index, index});
        if (!record)
            return DSChartBridge::NoColour;
        // The record holds three 16-bit channels, low byte first, and the colour is in the high
        // bytes. The bytes 00 63 00 7D 00 A5 give 0x00A57D63, with red lowest.
        const auto high = [&](size_t offset) { return static_cast<uint32_t>((*record)[offset + 1]); };
        return high(0) | (high(2) << 8) | (high(4) << 16);
    }

    FeedKey key;
};

// A titled bar chart of the fixture's values, laid out at 400 by 300.
class LaidOutBarChart : public FeedFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since attach uses its bridge and graph. The style is
        // filled before the push, and the layout comes last so that it sees the pushed data.
        FeedFixture::SetUp();
        key.style.graphType = 0;
        key.style.setTitle(CString(u"Sales"));
        attach();
        ASSERT_EQ(bridge->pushData(), 1);
        bridge->layoutOnce(nullptr, 0, 0, 400, 300, true);
    }
};

} // namespace charttest
