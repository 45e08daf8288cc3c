// Chart elements under the mouse: the hit element, its grid cell, label and
// tooltip, the drill-down target of a page, the selection list, and the
// dragging of selected elements or of one element's handle. An element is
// named by its object id, series and group (-3 where one does not apply);
// (1, -3, -3) is no element.
#include "analysis/chart/RDChartStyle.h"
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"
#include "foundation/drawing/CSPort.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/gdi/CDC.h"

#include <algorithm>
#include <cstdlib>

using namespace chartengine;

namespace {

// Single ids that isPlaceable accepts besides its range. An element listed here can be dragged
// even where the engine does not report it as movable.
constexpr int16_t PlaceableObjects[] = {260, 272, 278, 290, 296, 302, 338, 339, 340, 347, 402, 403, 404, 405, 406,
    407, 418, 513, 518, 532, 553, 559};
// Ids that stand for data and so can have a grid label or a summary name. isDataObject adds the
// riser and marker ids to them.
constexpr int16_t DataObjects[] = {9, 272, 278, 338, 339, 449, 450, 452, 513, 553};

const ChartElement NoElement{1, NoIndex, NoIndex};

bool isNoElement(const ChartElement& element)
{
    return element.object == NoElement.object && element.series == NoIndex && element.group == NoIndex;
}

bool isDataObject(int16_t object)
{
    return std::find(std::begin(DataObjects), std::end(DataObjects), object) != std::end(DataObjects)
        || object == objects::Riser || object == objects::Marker;
}

RECT rectOf(const ChartRect& rect)
{
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

// A null pointer is skipped, so a caller may ask for only some of the three numbers.
void setOut(int16_t* object, int16_t* series, int16_t* group, const ChartElement& element)
{
    if (object)
        *object = element.object;
    if (series)
        *series = element.series;
    if (group)
        *group = element.group;
}

} // namespace

bool DSChartBridge::isPlaceable(int16_t object)
{
    // Both ends of the range belong to it: 364 and 395 are accepted, while 396 is in neither the
    // range nor the list and is refused.
    return (object >= 364 && object <= 395)
        || std::find(std::begin(PlaceableObjects), std::end(PlaceableObjects), object) != std::end(PlaceableObjects);
}

bool DSChartBridge::isMovable(int16_t object)
{
    // The answer depends on the current graph as well as on the object id, so it should not be
    // kept across a change of graph.
    return engineAvailable() && ChartSucceeded(GetObjectMobility(m_graph, object));
}

ChartElement DSChartBridge::hitElement(int32_t x, int32_t y)
{
    if (!engineAvailable())
        return NoElement;
    ChartPoint point{x, y};
    // The mouse position is in device units and the engine searches in its own, so the point is
    // converted in place before the search. The search goes through the nodes of the last layout,
    // which is why the tooltip and drill-down paths call layoutOnce first.
    dvPoint(m_drawEnvironment, WordOf(&point));
    const auto* node = reinterpret_cast<const int16_t*>(FindDetNode(m_drawEnvironment, point.x, point.y));
    // A detail node begins with its object id, series and group.
    return node ? ChartElement{node[0], node[1], node[2]} : NoElement;
}

// Finds the selected item one of whose handles lies under the point. The item returned belongs to
// the engine's selection list: it must not be freed, nor used once that list has been cleared.
// With no hit the result is null.
const SelectionItem* DSChartBridge::handleAt(int32_t x, int32_t y, int16_t& handle)
{
    handle = -1;
    ChartWord item = 0;
    if (!engineAvailable() || !ChartSucceeded(Select_HandleHitTest(m_selection, x, y, WordOf(&item), WordOf(&handle))))
        return nullptr;
    return reinterpret_cast<const SelectionItem*>(item);
}

HRESULT DSChartBridge::hitTest(int32_t x, int32_t y, int16_t* object, int16_t* series, int16_t* group)
{
    int16_t handle = -1;
    const SelectionItem* item = handleAt(x, y, handle);
    // A handle wins over whatever lies beneath it, so a press on the edge of a selected element
    // still means that element and not its neighbour.
    setOut(object, series, group, item ? ChartElement{item->object, item->series, item->group} : hitElement(x, y));
    return S_OK;
}

// Turns the engine's series and group into the grid's row and column. The steps depend on their
// order: reversal uses the engine's own counts and so comes before the swap, and the key's first
// row and column are added only once the numbers are in grid terms.
ChartElement DSChartBridge::mapElementToGrid(const ChartElement& element)
{
    ChartElement mapped = element;
    int16_t seriesCount = 0, groupCount = 0;
    (void)GetSGCount(m_graph, 1, WordOf(&seriesCount), WordOf(&groupCount));
    // With reversed order the numbers count from the other end: of 5 series, number 1 becomes 5 -
    // 1 - 1 = 3.
    if (graphWord(559))
        mapped.series = static_cast<int16_t>(seriesCount - mapped.series - 1);
    if (graphWord(558))
        mapped.group = static_cast<int16_t>(groupCount - mapped.group - 1);
    if (graphWord(attr::SwapSeriesGroups))
        std::swap(mapped.series, mapped.group);
    int32_t firstRow = 0, firstGroup = 0, lastRow = 0, lastGroup = 0;
    if (m_key)
        (void)m_key->getDataRange(&firstRow, &firstGroup, &lastRow, &lastGroup);
    // The graph holds only the range the key picks, so its numbers start at 0 there. With
    // firstGroup 4, group 2 is grid column 6; without a key both offsets stay 0.
    mapped.series = static_cast<int16_t>(mapped.series + firstRow);
    mapped.group = static_cast<int16_t>(mapped.group + firstGroup);
    IChartStyle* face = nullptr;
    uint32_t family = RDChartStyle::NoFamily;
    if (m_key && SUCCEEDED(m_key->getChartStyle(&face)) && face) {
        (void)face->getGraphType(&family);
        // getChartStyle hands out a counted reference, which is given back as soon as the family
        // has been read.
        face->Release();
    }
    if (family == 11 && m_valueGrid) {
        // The engine's group 2k and 2k + 1 are the k-th grid column pushed.
        const int32_t pair = (mapped.group - firstGroup) / 2;
        // The end is kept from falling below the start, so the range asked for holds at least one
        // column. The list skips columns that were not pushed, which is why the pair number is an
        // index into it and not an offset.
        const std::vector<int32_t> pushed = pushedNumericGroups(firstGroup, std::max(firstGroup, lastGroup));
        // With firstGroup 4, engine group 5 has become 9 by now; (9 - 4) / 2 gives pair 2, so the
        // third pushed column is taken. A pair outside the list becomes NoIndex, which callers
        // refuse as a column.
        mapped.group = pair >= 0 && pair < static_cast<int32_t>(pushed.size()) ? static_cast<int16_t>(pushed[pair])
                                                                                : NoIndex;
    }
    return mapped;
}

HRESULT DSChartBridge::getTooltipText(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x,
    int32_t y, BSTR* text, int16_t* found)
{
    // Cleared before the early returns, so the caller can free the text whatever the outcome.
    if (text)
        *text = nullptr;
    if (found)
        *found = 0;
    // Family 50 is treated as having no tooltip; that case and an empty rectangle return S_OK with
    // null text and found at 0.
    int32_t family = 50, code = 0;
    if (!m_valueGrid || left == right || top == bottom || !readGraphType(family, code) || family == 50)
        return S_OK;
    // The hit test searches the nodes this layout makes, so the two must stay in this order and
    // use the same device units.
    layoutOnce(dc, left, top, right, bottom, true);
    const ChartElement hit = hitElement(x, y);
    if (hit.object > 1 && hit.series >= 0 && hit.group != NoIndex) {
        const ChartElement cell = mapElementToGrid(hit);
        int32_t rows = 0, columns = 0;
        (void)m_valueGrid->getNumberOfRows(&rows);
        (void)m_valueGrid->getNumberOfColumns(&columns);
        // With fewer than two rows a negative series is let through, as there is no choice of row
        // to make; the column must be valid in either case.
        if (cell.group >= 0 && cell.group < columns && cell.series < rows && (rows < 2 || cell.series >= 0)) {
            const int32_t flag = isBubbleChart() || isXYScatterChart() ? 1 : 0;
            BSTR tip = nullptr;
            (void)m_valueGrid->getLabelText(cell.series, cell.group, flag, &tip);
            // The string passes to the caller, who frees it. Without a text pointer nobody would
            // own it, so it is freed here.
            if (text)
                *text = tip;
            else
                SysFreeString(tip);
            // Set only for the text of a data point. The general chart text below leaves it 0,
            // which lets a caller tell the two apart.
            if (found)
                *found = 1;
            return S_OK;
        }
    }
    CString chart;
    // The literal stands in when the string resource cannot be loaded, so the fallback is not
    // empty for want of a resource.
    if (!chart.LoadString(ChartTooltipString))
        chart = CString(u"Chart");
    if (text)
        *text = SysAllocString(chart.GetString());
    return S_OK;
}

HRESULT DSChartBridge::getElementLabel(int16_t object, int16_t series, int16_t group, BSTR* label)
{
    if (!label)
        return E_POINTER;
    *label = nullptr;
    // An element that is no data object is no error: the label stays null and the result is S_OK.
    if (!m_valueGrid || !isDataObject(object))
        return S_OK;
    const ChartElement cell = mapElementToGrid(ChartElement{object, series, group});
    int32_t rows = 0, columns = 0;
    (void)m_valueGrid->getNumberOfRows(&rows);
    (void)m_valueGrid->getNumberOfColumns(&columns);
    // The row label is preferred. Object 338 in a graph with series and groups swapped takes the
    // column label: for cell (2, 4) that is column 4, where without the swap it would be row 2.
    const bool seriesLabel = cell.series >= 0 && (object != 338 || !graphWord(attr::SwapSeriesGroups));
    if (seriesLabel) {
        if (cell.series < rows)
            (void)m_valueGrid->getRowLabel(cell.series, label);
    } else if (cell.group >= 0 && cell.group < columns) {
        (void)m_valueGrid->getColumnLabel(cell.group, label);
    }
    return S_OK;
}

// Returns 1 only when a name was found. For an object that is not data the caller's string is left
// untouched, while for a data object it is overwritten even if the new name is empty.
int16_t DSChartBridge::getElementSummaryName(int16_t object, int16_t series, int16_t group, CString& name)
{
    if (!isDataObject(object))
        return 0;
    const ChartElement cell = mapElementToGrid(ChartElement{object, series, group});
    name = seriesSummaryName(cell.series);
    return name.IsEmpty() ? 0 : 1;
}

int16_t DSChartBridge::hitDrillDown(CSPort& port, POINT point, const RECT& rectangle, int32_t& group, int32_t& series)
{
    if (rectangle.left == rectangle.right || rectangle.top == rectangle.bottom || !m_key)
        return 0;
    const RECT device = port.mapRect(rectangle, true);
    // The point is mapped as a rectangle without size, so it goes through the same conversion as
    // the chart's rectangle and the two stay comparable.
    const RECT probe = port.mapRect(RECT{point.x, point.y, point.x, point.y}, true);
    HDC dc = port.getDC() ? port.getDC()->GetSafeHdc() : nullptr;
    layoutOnce(dc, device.left, device.top, device.right, device.bottom, true);
    const ChartElement hit = hitElement(probe.left, probe.top);
    // Objects 8 and 9 need only one of series and group, others need both: (8, 2, -3) goes on,
    // (272, 2, -3) does not. Objects 296 and 302 are refused even with both.
    if (hit.object < 2 || (hit.series == NoIndex && hit.group == NoIndex)
        || (hit.object != 8 && hit.object != 9 && (hit.series == NoIndex || hit.group == NoIndex)) || hit.object == 296
        || hit.object == 302)
        return 0;
    // The engine's series are the grid's rows, the report's groups; its
    // groups the grid's columns, a group's series. The key may adjust both.
    const ChartElement cell = mapElementToGrid(hit);
    int32_t row = cell.series;
    int32_t column = cell.group;
    int16_t yes = 0;
    // The key takes row and column by address and may change them, so they are copied out only
    // after it has agreed. On a refusal the caller's group and series keep their values.
    if (FAILED(m_key->checkDataPoint(&row, &column, &yes)) || !yes)
        return 0;
    group = row;
    series = column;
    return 1;
}

// The old selection goes first, so if the new element has no node the selection ends up empty
// rather than unchanged.
HRESULT DSChartBridge::selectElement(int16_t* object, int16_t* series, int16_t* group)
{
    (void)clearSelection();
    return addElementToSelection(object, series, group);
}

HRESULT DSChartBridge::addElementToSelection(int16_t* object, int16_t* series, int16_t* group)
{
    if (!engineAvailable() || !object || !series || !group)
        return S_OK;
    // Three times -3 asks for nothing: the selection and the caller's values both stay as they
    // are.
    if (*object == NoIndex && *series == NoIndex && *group == NoIndex)
        return S_OK;
    // An element can be selected only if the layout holds a node for it. If not, the caller sees
    // it by the numbers turning into (1, -3, -3), not by the HRESULT. After adding, the list is
    // rebuilt before the handles are calculated from it.
    const ChartWord node = GetDetNode(m_drawEnvironment, m_graph, *object, *series, *group, NoIndex);
    if (!node) {
        setOut(object, series, group, NoElement);
        return S_OK;
    }
    (void)Select_AddItem(m_selection, node, 0);
    (void)Select_RebuildList(m_graph, m_selection);
    (void)Select_CalcHandlesList(m_drawEnvironment, m_selection);
    return S_OK;
}

// The selection marks are drawn by exclusive or, so drawing them a second time over the same
// picture removes them. Callers have to keep count of whether the marks are showing.
HRESULT DSChartBridge::drawSelection()
{
    const auto* item = reinterpret_cast<const SelectionItem*>(Select_GetFirstItem(m_selection, 0));
    if (!engineAvailable() || !item || item->object == 1)
        return S_OK;
    (void)Select_RebuildList(m_graph, m_selection);
    (void)DrawBegin(m_drawEnvironment);
    (void)Select_DrawXorList(m_drawEnvironment, m_selection);
    (void)DrawEnd(m_drawEnvironment);
    return S_OK;
}

// Collects the items so that callers can loop over them simply. The vector is a copy but its
// pointers lead into m_selection, so they must not be used after clearSelection.
std::vector<const SelectionItem*> DSChartBridge::selectedItems() const
{
    std::vector<const SelectionItem*> items;
    if (!m_engineAvailable)
        return items;
    for (ChartWord item = Select_GetFirstItem(m_selection, 0); item; item = Select_GetNextItem(m_selection, item))
        items.push_back(reinterpret_cast<const SelectionItem*>(item));
    return items;
}

HRESULT DSChartBridge::getCursor(int32_t x, int32_t y, void** cursor)
{
    if (!cursor)
        return E_POINTER;
    *cursor = nullptr;
    const std::vector<const SelectionItem*> items = selectedItems();
    if (items.empty())
        return S_OK;
    int16_t handle = -1;
    if (const SelectionItem* item = handleAt(x, y, handle)) {
        // Indexed by handle number, in the numbering beginDrag uses for the edges: 0 to 3 are the
        // corners top left, top right, bottom left and bottom right, and 4 to 7 the sides top,
        // right, left and bottom. Change both together.
        static constexpr uint16_t HandleCursors[] = {SizeNwSeCursor, SizeNeSwCursor, SizeNeSwCursor, SizeNwSeCursor,
            SizeNsCursor, SizeWeCursor, SizeWeCursor, SizeNsCursor};
        // Over a handle the search ends here even if the item cannot be resized, so no move cursor
        // is offered in its place.
        if (isMovable(item->object) && handle >= 0 && handle < HandleCount)
            *cursor = reinterpret_cast<void*>(static_cast<uintptr_t>(HandleCursors[handle]));
        return S_OK;
    }
    // The first item alone decides whether the move cursor can appear, although the area tested is
    // that of the whole list.
    const SelectionItem& first = *items.front();
    if (!isMovable(first.object) && !isPlaceable(first.object))
        return S_OK;
    ChartRect bounds{};
    if (Select_GetListBounds(m_selection, WordOf(&bounds)) != BoundsGiven)
        return S_OK;
    // The engine gives the bounds in its own units; they are converted to device units to be
    // compared with the mouse.
    vdRect(m_drawEnvironment, WordOf(&bounds));
    // The right and bottom edges lie outside: with bounds from 10 to 20, x = 19 gives the cursor
    // and x = 20 does not.
    if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
        *cursor = reinterpret_cast<void*>(static_cast<uintptr_t>(MoveCursorResource));
    return S_OK;
}

// Prepares either a resize, when the point is on a handle, or a move of the selected elements. The
// four edge flags hold the difference, so trackDrag needs no separate cases for them.
HRESULT DSChartBridge::beginDrag(int32_t x, int32_t y, int16_t* started)
{
    if (started)
        *started = 0;
    m_dragMoved = 0;
    m_dragOrigin = POINT{x, y};
    // Left like this for a move; a resize puts its element here, and endDrag tells the two apart
    // by it.
    m_dragElement = NoElement;
    m_dragRects.clear();
    int16_t handle = -1;
    if (const SelectionItem* item = handleAt(x, y, handle)) {
        // A handle resizes its element: the edges it lies on follow.
        if (!isMovable(item->object))
            return S_OK;
        m_dragElement = ChartElement{item->object, item->series, item->group};
        m_dragRects.push_back(rectOf(item->bounds));
        // Each corner handle sets two flags and each side handle one: handle 1, top right, sets
        // top and right, so the left and bottom edges stay where they are.
        m_moveTop = handle == 0 || handle == 1 || handle == 4;
        m_moveRight = handle == 1 || handle == 3 || handle == 5;
        m_moveBottom = handle == 2 || handle == 3 || handle == 7;
        m_moveLeft = handle == 0 || handle == 2 || handle == 6;
    } else {
        // Elements that cannot be moved are left out. endDrag uses the same test and order to
        // match rectangles to items, so the two loops must agree.
        for (const SelectionItem* item : selectedItems()) {
            if (isMovable(item->object) || isPlaceable(item->object))
                m_dragRects.push_back(rectOf(item->bounds));
        }
        if (m_dragRects.empty())
            return S_OK;
        // With all four edges following the mouse, a rectangle keeps its size and is moved as a
        // whole.
        m_moveTop = m_moveRight = m_moveBottom = m_moveLeft = 1;
    }
    m_dragTracking = 1;
    // Kept so that drawDragFeedback can tell whether the drag changed anything; the first
    // rectangle serves for the whole group.
    m_dragStartRect = m_dragRects.front();
    if (started)
        *started = 1;
    return S_OK;
}

// DrawFocusRect works by exclusive or: drawing the same rectangles again erases them. Each change
// of m_dragRects therefore has to lie between one call that erases and one that draws.
void DSChartBridge::drawDragOutlines(HDC dc)
{
    if (!dc)
        return;
    for (const RECT& rect : m_dragRects)
        (void)DrawFocusRect(dc, &rect);
}

HRESULT DSChartBridge::trackDrag(HDC dc, int32_t x, int32_t y)
{
    if (!m_dragTracking || (x == m_dragOrigin.x && y == m_dragOrigin.y))
        return S_OK;
    if (!m_dragMoved) {
        // A small shake of the mouse during a click is no drag. Passing the threshold on one axis
        // is enough, and once it has been passed smaller steps count too.
        if (std::abs(x - m_dragOrigin.x) <= DragThreshold && std::abs(y - m_dragOrigin.y) <= DragThreshold)
            return S_OK;
        m_dragMoved = 1;
    }
    // The positions from before this step, to go back to on an axis where the step would leave the
    // chart area.
    const std::vector<RECT> before = m_dragRects;
    // Has to run before the rectangles change, as the outlines of the previous step can be erased
    // only at their old place.
    drawDragOutlines(dc);
    const int32_t dx = x - m_dragOrigin.x;
    const int32_t dy = y - m_dragOrigin.y;
    for (RECT& rect : m_dragRects) {
        if (m_moveLeft)
            rect.left += dx;
        if (m_moveRight)
            rect.right += dx;
        if (m_moveTop)
            rect.top += dy;
        if (m_moveBottom)
            rect.bottom += dy;
    }
    ChartRect dest{0, 0, 0, 0};
    (void)DEGetDestRect(m_drawEnvironment, WordOf(&dest));
    bool horizontal = false, vertical = false;
    for (RECT& rect : m_dragRects) {
        // How far the rectangle sticks out on this axis, as the shift that would bring it back:
        // left at -4 with the area starting at 0 gives 4, right at 105 with the area ending at 100
        // gives -5, and 0 means it fits.
        const int32_t cx = rect.left < dest.left ? dest.left - rect.left : rect.right > dest.right ? dest.right - rect.right : 0;
        const int32_t cy = rect.top < dest.top ? dest.top - rect.top : rect.bottom > dest.bottom ? dest.bottom - rect.bottom : 0;
        // One rectangle that sticks out is enough to set the flag for the group, so the selected
        // elements keep their distances from each other.
        horizontal = horizontal || cx != 0;
        vertical = vertical || cy != 0;
        if (m_moveLeft)
            rect.left += cx;
        if (m_moveRight)
            rect.right += cx;
        if (m_moveTop)
            rect.top += cy;
        if (m_moveBottom)
            rect.bottom += cy;
    }
    // A movement that would carry a rectangle out keeps that direction as it was.
    for (size_t i = 0; i < m_dragRects.size(); ++i) {
        // The axes are held separately. If one of two rectangles stands at the left edge and the
        // step is (-4, 3), neither moves left but both move down by 3.
        if (horizontal) {
            m_dragRects[i].left = before[i].left;
            m_dragRects[i].right = before[i].right;
        }
        if (vertical) {
            m_dragRects[i].top = before[i].top;
            m_dragRects[i].bottom = before[i].bottom;
        }
    }
    // The next step is measured from here, even if an axis was held in this one, so movement that
    // was blocked is not made up later.
    m_dragOrigin = POINT{x, y};
    drawDragOutlines(dc);
    return S_OK;
}

// Ends the tracking and takes the outlines off the screen. It moves nothing in the graph; its
// answer tells whether the drag had an effect, and endDrag carries it out.
HRESULT DSChartBridge::drawDragFeedback(HDC dc, int32_t, int32_t, int16_t* moved)
{
    m_dragTracking = 0;
    int16_t answer = 0;
    if (m_dragMoved) {
        drawDragOutlines(dc);
        const RECT& first = m_dragRects.front();
        // Compares places rather than asking whether the mouse moved, so dragging an element away
        // and exactly back answers 0.
        answer = first.left == m_dragStartRect.left && first.top == m_dragStartRect.top
                && first.right == m_dragStartRect.right && first.bottom == m_dragStartRect.bottom
            ? 0
            : 1;
    }
    if (moved)
        *moved = answer;
    return S_OK;
}

// Carries the drag out in the graph, using the rectangles trackDrag left in m_dragRects. It does
// not test whether anything moved, so the caller should look at the answer of drawDragFeedback
// first.
HRESULT DSChartBridge::endDrag()
{
    if (!engineAvailable())
        return S_OK;
    (void)DrawBegin(m_drawEnvironment);
    (void)DryRunTheGraph(m_drawEnvironment, m_graph, 1, 1, 1);
    (void)DrawEnd(m_drawEnvironment);
    // The selection is made again over the new layout, from a copy of it.
    const ChartWord duplicate = Select_DuplicateList(m_selection);
    (void)clearSelection();
    // The duplicate is needed because clearSelection empties the original. Only object, series and
    // group are taken from it, and each element is looked up again in the nodes of the new layout.
    for (ChartWord item = Select_GetFirstItem(duplicate, 0); item; item = Select_GetNextItem(duplicate, item)) {
        const auto* selected = reinterpret_cast<const SelectionItem*>(item);
        ChartElement element{selected->object, selected->series, selected->group};
        (void)addElementToSelection(&element.object, &element.series, &element.group);
    }
    (void)Select_FreeList(duplicate);
    // A resize concerns the one element whose handle was held, even if others are selected as
    // well.
    if (!isNoElement(m_dragElement)) {
        const ChartWord node = GetDetNode(m_drawEnvironment, m_graph, m_dragElement.object, m_dragElement.series,
            m_dragElement.group, NoIndex);
        // MoveSelectedItem works on a list item, so a list with just this element is made for the
        // call and freed after it. If the node has gone, nothing is moved.
        const ChartWord resized = node && !m_dragRects.empty() ? Select_AllocList() : 0;
        if (resized) {
            (void)Select_AddItem(resized, node, 0);
            ChartRect target{m_dragRects.front().left, m_dragRects.front().top, m_dragRects.front().right,
                m_dragRects.front().bottom};
            // The outlines were tracked in device units, while the engine places elements in its
            // own.
            dvRect(m_drawEnvironment, WordOf(&target));
            MoveSelectedItem(m_drawEnvironment, m_graph, Select_GetFirstItem(resized, 0), WordOf(&target));
            (void)Select_FreeList(resized);
        }
        return S_OK;
    }
    size_t next = 0;
    for (const SelectionItem* item : selectedItems()) {
        if (next >= m_dragRects.size())
            break;
        // Must be the same test as in beginDrag. If the first of three items cannot be moved,
        // rectangle 0 belongs to the second and rectangle 1 to the third; a different test would
        // give elements each other's places.
        if (!isMovable(item->object) && !isPlaceable(item->object))
            continue;
        ChartRect target{m_dragRects[next].left, m_dragRects[next].top, m_dragRects[next].right,
            m_dragRects[next].bottom};
        ++next;
        dvRect(m_drawEnvironment, WordOf(&target));
        MoveSelectedItem(m_drawEnvironment, m_graph, WordOf(item), WordOf(&target));
    }
    return S_OK;
}

bool DSChartBridge::tooltipAt(CSPort& port, POINT point, const RECT& rectangle, CString& text)
{
    const RECT device = port.mapRect(rectangle, true);
    const RECT probe = port.mapRect(RECT{point.x, point.y, point.x, point.y}, true);
    HDC dc = port.getDC() ? port.getDC()->GetSafeHdc() : nullptr;
    BSTR tip = nullptr;
    int16_t found = 0;
    (void)getTooltipText(dc, device.left, device.top, device.right, device.bottom, probe.left, probe.top, &tip, &found);
    // The text is copied so that the engine's string can be freed at once; SysFreeString accepts
    // null. The found flag is not looked at, so the general chart text counts as a tooltip too.
    text = CString(tip ? tip : u"");
    SysFreeString(tip);
    return !text.IsEmpty();
}

bool DSChartBridge::drillDownAt(CSPort& port, POINT point, const RECT& rectangle, int32_t& group, int32_t& series)
{
    return hitDrillDown(port, point, rectangle, group, series) != 0;
}

// Selects the elements inside a rectangle for a moment and reduces them to one range of series and
// groups. The numbers given back are the engine's, swapped where needed but without the reversal
// or key offsets of mapElementToGrid.
HRESULT DSChartBridge::selectDataRange(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t* firstSeries,
    int32_t* firstGroup, int32_t* lastSeries, int32_t* lastGroup, int32_t* result)
{
    for (int32_t* out : {firstSeries, firstGroup, lastSeries, lastGroup, result}) {
        if (out)
            *out = 0;
    }
    if (!engineAvailable())
        return S_OK;
    ChartRect area{left, top, right, bottom};
    dvRect(m_drawEnvironment, WordOf(&area));
    // A negative answer ends the search with the selection cleared and result at 0, which the
    // caller sees as no range.
    if (SelectDetNodesInRect(m_graph, 1, m_selection, WordOf(&area), 0, 1) < 0) {
        (void)clearSelection();
        return S_OK;
    }
    int16_t seriesCount = 0, groupCount = 0;
    (void)GetSGCount(m_graph, 1, WordOf(&seriesCount), WordOf(&groupCount));
    const bool swapped = graphWord(attr::SwapSeriesGroups) != 0;
    bool found = false, seriesFound = false;
    int32_t seriesLow = 0, seriesHigh = -1, groupLow = 0, groupHigh = -1;
    for (const SelectionItem* item : selectedItems()) {
        const int16_t object = item->object;
        // Our engine's bars and slices are its risers.
        if (object != 256 && object != 259 && object != 272 && object != 278 && object != 286 && object != 341
            && object != objects::Riser)
            continue;
        // An element that belongs to no group cannot widen the range and is passed over.
        if (item->group < 0)
            continue;
        // The first element sets both ends and later ones only widen them: groups 4, 2 and 5 give
        // 2 to 5, including 3 even if it was not hit.
        groupLow = found ? std::min<int32_t>(groupLow, item->group) : item->group;
        groupHigh = found ? std::max<int32_t>(groupHigh, item->group) : item->group;
        found = true;
        if (item->series >= 0) {
            // The first element with a series of its own replaces the full range that elements
            // without one may have set before it.
            seriesLow = seriesFound ? std::min<int32_t>(seriesLow, item->series) : item->series;
            seriesHigh = seriesFound ? std::max<int32_t>(seriesHigh, item->series) : item->series;
            seriesFound = true;
        } else if (!seriesFound) {
            seriesLow = 0;
            seriesHigh = (swapped ? groupCount : seriesCount) - 1;
        }
    }
    // Elements were selected but none of them carries data, so the selection made for the search
    // is removed again.
    if (!found) {
        (void)clearSelection();
        return S_OK;
    }
    // The whole grid is no range to pick: the selection stays.
    if (groupHigh - groupLow + 1 == groupCount && seriesHigh - seriesLow + 1 == seriesCount)
        return S_OK;
    // In a swapped graph the engine's series are the caller's groups: series 0 to 1 with groups 3
    // to 5 are returned as series 3 to 5 with groups 0 to 1.
    if (swapped) {
        std::swap(seriesLow, groupLow);
        std::swap(seriesHigh, groupHigh);
    }
    if (firstSeries)
        *firstSeries = seriesLow;
    if (firstGroup)
        *firstGroup = groupLow;
    if (lastSeries)
        *lastSeries = seriesHigh;
    if (lastGroup)
        *lastGroup = groupHigh;
    if (result)
        *result = 1;
    (void)clearSelection();
    return S_OK;
}

// Makes a copy of the graph and removes the selected elements from the copy, leaving the current
// graph as it was. The caller owns the copy; 0 with S_OK means that none was made.
HRESULT DSChartBridge::cloneWithoutSelection(ChartWord* clone)
{
    if (!clone)
        return E_POINTER;
    *clone = 0;
    // The two answers about the selection list have to agree; if they differ, no copy is made.
    if (!engineAvailable() || Select_GetListInfo(m_selection, 0) != Select_GetListInfo(m_selection, 1))
        return S_OK;
    const ChartWord copy = cloneGraph(m_graph);
    if (!copy)
        return S_OK;
    (void)DrawBegin(m_drawEnvironment);
    (void)DryRunTheGraph(m_drawEnvironment, copy, 1, 1, 1);
    (void)DrawEnd(m_drawEnvironment);
    // A list of its own, because the items of m_selection refer to nodes of the current graph and
    // not to those of the copy.
    const ChartWord list = Select_AllocList();
    for (const SelectionItem* item : selectedItems()) {
        // Finds the matching element in the copy by its three numbers, which works only because
        // the dry run above has laid the copy out. An element without a node there is left in the
        // copy.
        const ChartWord node = GetDetNode(m_drawEnvironment, copy, item->object, item->series, item->group, NoIndex);
        if (node)
            (void)Select_AddItem(list, node, 0);
    }
    (void)Select_RebuildList(copy, list);
    (void)Remove(copy, list, 0);
    (void)Select_FreeList(list);
    *clone = copy;
    return S_OK;
}
