/*
 * Declares the interface through which a chart is drawn, its elements are hit, selected and
 * dragged, and their formats are read or set. Graphs cross it as ChartWord handles, and an element
 * is named by its object, series and group numbers. A drag runs through beginDrag, trackDrag for
 * the mouse moves, drawDragFeedback to stop the tracking and endDrag to move the elements. Results
 * come back through pointers, so a caller has to look at them as well as at the HRESULT, which can
 * be S_OK when nothing was found.
 */
#pragma once
// The COM interface the chart bridge serves, IChartInterface (the bridge
// itself); the ones it uses (IChartKey, IChartStyle, IDSValueGrid) are the
// report model's (report/datasources/DSChartKeys.h). The methods are in
// their virtual-table order after IUnknown's; every one returns an HRESULT.
#include "engines/chartengine/ChartEngineApi.h"
#include "platform/com/Bstr.h"
#include "platform/com/IUnknown.h"
#include "platform/com/Variant.h"
#include "platform/gdi/GdiTypes.h"
#include "report/datasources/DSChartKeys.h"

#include <cstdint>

struct SAFEARRAY;

using chartengine::ChartWord;

// {89241d96-16fa-4c6f-a736-af06d7d1b06b}
constexpr IID IID_IChartInterface = {0x89241d96, 0x16fa, 0x4c6f, {0xa7, 0x36, 0xaf, 0x06, 0xd7, 0xd1, 0xb0, 0x6b}};

// The order of the declarations is the binary contract: a method added or moved between others
// shifts the slots after it, and a caller built against another order would reach the wrong
// method.
struct IChartInterface : IUnknown {
    virtual HRESULT getGraph(ChartWord* graph) = 0;
    virtual HRESULT setGraph(ChartWord graph) = 0;
    virtual HRESULT isEngineAvailable(int16_t* available, int32_t* reserved) = 0;
    virtual HRESULT setChartKey(IChartKey* key) = 0;
    virtual HRESULT pushChartData() = 0;
    virtual HRESULT drawChart(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual HRESULT layoutOnce(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual HRESULT hitTest(int32_t x, int32_t y, int16_t* object, int16_t* series, int16_t* group) = 0;
    virtual HRESULT selectElement(int16_t* object, int16_t* series, int16_t* group) = 0;
    // The pointers are read and may be written too: an element without a node in the layout comes
    // back as (1, -3, -3).
    virtual HRESULT addElementToSelection(int16_t* object, int16_t* series, int16_t* group) = 0;
    virtual HRESULT drawSelection() = 0;
    virtual HRESULT clearSelection() = 0;
    virtual HRESULT getTooltipText(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x,
        int32_t y, BSTR* text, int16_t* found) = 0;
    virtual HRESULT cloneGraph(ChartWord graph, ChartWord* clone) = 0;
    virtual HRESULT reserved15() = 0;
    virtual HRESULT isUnstackedType(int16_t* unstacked) = 0;
    virtual HRESULT showChartDialog(int16_t kind, HWND parent, ChartWord* graph, int32_t* result) = 0;
    virtual HRESULT freeGraph(ChartWord graph) = 0;
    virtual HRESULT beginDrag(int32_t x, int32_t y, int16_t* started) = 0;
    virtual HRESULT drawDragFeedback(HDC dc, int32_t x, int32_t y, int16_t* moved) = 0;
    virtual HRESULT endDrag() = 0;
    virtual HRESULT setColourBy(int32_t mode) = 0;
    virtual HRESULT trackDrag(HDC dc, int32_t x, int32_t y) = 0;
    virtual HRESULT setPort(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual HRESULT layoutWithDefaults(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual HRESULT getElementLabel(int16_t object, int16_t series, int16_t group, BSTR* label) = 0;
    // The range includes both ends and counts only when result is 1, since zeros alone could also
    // name the first cell.
    virtual HRESULT selectDataRange(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* firstSeries,
        int32_t* firstGroup, int32_t* lastSeries, int32_t* lastGroup, int32_t* result) = 0;
    // The pointer carries a cursor resource id, not a loaded cursor; null means none for this
    // position.
    virtual HRESULT getCursor(int32_t x, int32_t y, void** cursor) = 0;
    virtual HRESULT getElementColour(int16_t object, int16_t series, int16_t group, COLORREF* colour) = 0;
    virtual HRESULT getElementFormats(int16_t object, int16_t series, int16_t group, SAFEARRAY** formats) = 0;
    virtual HRESULT setElementFormats(int16_t object, int16_t series, int16_t group, SAFEARRAY** formats) = 0;
    virtual HRESULT drawShifted(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
        int32_t groupOffset) = 0;
    virtual HRESULT cloneWithoutSelection(ChartWord* clone) = 0;
    virtual HRESULT getGroupCount(int32_t* count) = 0;
    virtual HRESULT reserved35(int32_t word) = 0;
    // Declared last so that the slots the destructor takes come after those of the methods.
    virtual ~IChartInterface() = default;
};
