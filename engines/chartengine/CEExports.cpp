// The engine module's exported functions: the calls the chart bridge makes,
// each taking and returning ChartWords. Handles are the engine's own objects;
// a handle the engine did not hand out (or has freed) is refused. No C++
// exception leaves an export: each one ends in its failure result.
#include "engines/chartengine/CECairo.h"
#include "engines/chartengine/CEDraw.h"
#include "engines/chartengine/CEGraphFile.h"
#include "engines/chartengine/CENumberFormat.h"
#include "engines/chartengine/CEText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <utility>

#define CHART_EXPORT extern "C" __attribute__((visibility("default")))

using namespace chartengine;

namespace {

struct DrawEnvironment {
    cairo_t* port = nullptr;
    ChartRect dest{0, 0, 640, 480};
    GraphLayout layout;
    const CEGraph* laidOut = nullptr;
    std::deque<DetailNode> handedOut; // detail node handles stay valid while the environment lives
};

struct SelectionList {
    // Items stay where they are while the list grows: callers hold them.
    std::deque<SelectionItem> items;
    // The environment whose layout last gave the items their handles.
    ChartWord environment = 0;
};

struct RamFile {
    std::vector<uint8_t> bytes;
    std::u16string name;
};

struct Handles {
    std::mutex lock;
    std::set<const void*> live;
    uint32_t ramFiles = 0;
    // The environment that last laid out each graph.
    std::map<const void*, const void*> lastLayout;
};

Handles& handles()
{
    static Handles table; // ends when the module is unloaded
    return table;
}

template <typename T>
T* adopt(T* object)
{
    std::lock_guard guard(handles().lock);
    handles().live.insert(object);
    return object;
}

template <typename T>
T* known(ChartWord word)
{
    auto* object = reinterpret_cast<T*>(word);
    if (!object)
        return nullptr;
    std::lock_guard guard(handles().lock);
    return handles().live.count(object) ? object : nullptr;
}

template <typename T>
void release(ChartWord word)
{
    auto* object = reinterpret_cast<T*>(word);
    {
        std::lock_guard guard(handles().lock);
        if (!object || !handles().live.erase(object))
            return;
    }
    {
        std::lock_guard guard(handles().lock);
        for (auto it = handles().lastLayout.begin(); it != handles().lastLayout.end();) {
            if (it->first == object || it->second == object)
                it = handles().lastLayout.erase(it);
            else
                ++it;
        }
    }
    delete object;
}

template <typename Function>
ChartWord guarded(ChartWord failure, Function&& function) noexcept
{
    try {
        return function();
    } catch (...) {
        return failure;
    }
}

std::u16string textOf(ChartWord word, size_t limit = 4096)
{
    const auto* text = reinterpret_cast<const char16_t*>(word);
    std::u16string result;
    for (size_t i = 0; text && text[i] && i < limit; ++i)
        result.push_back(text[i]);
    return result;
}

std::string pathOf(ChartWord word)
{
    std::string path;
    for (char16_t unit : textOf(word)) {
        if (unit < 0x80) {
            path.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            path.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            path.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            path.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            path.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            path.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return path;
}

ChartWord setTitle(ChartWord graphWord, TitleKind kind, ChartWord text)
{
    return guarded(Failed, [&] {
        CEGraph* graph = known<CEGraph>(graphWord);
        if (!graph)
            return Failed;
        graph->setTitle(kind, textOf(text));
        return Done;
    });
}

// Titles are copied into a caller's buffer of 300 units, terminator included.
constexpr size_t TitleBufferUnits = 300;

ChartWord getTitle(ChartWord graphWord, TitleKind kind, ChartWord buffer)
{
    return guarded(Failed, [&] {
        CEGraph* graph = known<CEGraph>(graphWord);
        auto* out = reinterpret_cast<char16_t*>(buffer);
        if (!graph || !out)
            return Failed;
        const std::u16string& text = graph->title(kind);
        const size_t count = std::min(text.size(), TitleBufferUnits - 1);
        std::copy_n(text.begin(), count, out);
        out[count] = 0;
        return Done;
    });
}

ChartWord attribute(bool set, ChartWord graphWord, ChartWord object, ChartWord series, ChartWord group, ChartWord code,
    ChartWord record)
{
    return guarded(Failed, [&] {
        CEGraph* graph = known<CEGraph>(graphWord);
        auto* bytes = reinterpret_cast<uint8_t*>(record);
        if (!graph || !bytes)
            return Failed;
        AttributeKey key{static_cast<int16_t>(code), static_cast<int16_t>(object), static_cast<int16_t>(series),
            static_cast<int16_t>(group)};
        // Records that begin with a selector (an axis, or -11 for all) are
        // kept once per selector; a reader fills the selector in first.
        if (IsSelectorAttribute(key.code))
            key.group = ReadWord(bytes, 0);
        if (set) {
            graph->setAttribute(key, bytes);
            return Done;
        }
        const auto stored = graph->getAttribute(key);
        if (!stored)
            return Failed;
        std::memcpy(bytes, stored->data(), stored->size());
        return Done;
    });
}

DrawEnvironment* layoutIn(ChartWord environmentWord, ChartWord graphWord)
{
    DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
    CEGraph* graph = known<CEGraph>(graphWord);
    if (!environment || !graph)
        return nullptr;
    environment->layout = LayoutGraph(*graph, environment->dest);
    environment->laidOut = graph;
    {
        std::lock_guard guard(handles().lock);
        handles().lastLayout[graph] = environment;
    }
    // The graph keeps the plot rectangle it was last laid out with.
    const GraphLayout& layout = environment->layout;
    if (layout.plotRight > layout.plotLeft) {
        uint8_t plot[8];
        const double corners[4] = {layout.plotLeft, layout.plotTop, layout.plotRight, layout.plotBottom};
        for (size_t i = 0; i < 4; ++i)
            WriteWord(plot, 2 * i, static_cast<int16_t>(std::clamp(std::lround(corners[i]), -32768L, 32767L)));
        graph->setAttribute(AttributeKey{attr::PlotRect, GraphLevelObject, NoIndex, NoIndex}, plot);
    }
    return environment;
}

ChartWord nodeHandle(DrawEnvironment& environment, const DetailNode* node)
{
    if (!node)
        return 0;
    // A node handed out before is handed out again, so that asking for the
    // same elements over and over does not grow the environment.
    for (DetailNode& given : environment.handedOut) {
        if (given.object == node->object && given.series == node->series && given.group == node->group
            && given.shape == node->shape && given.left == node->left && given.top == node->top
            && given.right == node->right && given.bottom == node->bottom && given.startAngle == node->startAngle
            && given.endAngle == node->endAngle)
            return reinterpret_cast<ChartWord>(&given);
    }
    environment.handedOut.push_back(*node);
    return reinterpret_cast<ChartWord>(&environment.handedOut.back());
}

// The engine's virtual space spans the destination rectangle: these turn
// device units of the environment into virtual units and back.
int32_t toVirtual(double device, int32_t origin, int32_t extent, int32_t space)
{
    if (extent <= 0)
        return 0;
    return static_cast<int32_t>(std::clamp(std::lround((device - origin) * space / extent), -(1L << 30), 1L << 30));
}

double toDevice(double virtualUnits, int32_t origin, int32_t extent, int32_t space)
{
    return origin + virtualUnits * extent / space;
}

ChartRect virtualRect(const ChartRect& dest, const ChartRect& device)
{
    const int32_t width = dest.right - dest.left, height = dest.bottom - dest.top;
    return ChartRect{toVirtual(device.left, dest.left, width, VirtualWidth),
        toVirtual(device.top, dest.top, height, VirtualHeight), toVirtual(device.right, dest.left, width, VirtualWidth),
        toVirtual(device.bottom, dest.top, height, VirtualHeight)};
}

struct DeviceRect {
    double left, top, right, bottom;
};

DeviceRect deviceRect(const ChartRect& dest, const ChartRect& virtualUnits)
{
    const int32_t width = dest.right - dest.left, height = dest.bottom - dest.top;
    return DeviceRect{toDevice(virtualUnits.left, dest.left, width, VirtualWidth),
        toDevice(virtualUnits.top, dest.top, height, VirtualHeight),
        toDevice(virtualUnits.right, dest.left, width, VirtualWidth),
        toDevice(virtualUnits.bottom, dest.top, height, VirtualHeight)};
}

ChartRect roundedRect(const DeviceRect& rect)
{
    const auto round = [](double value) {
        return static_cast<int32_t>(std::clamp(std::lround(value), -(1L << 30), 1L << 30));
    };
    return ChartRect{round(rect.left), round(rect.top), round(rect.right), round(rect.bottom)};
}

ChartRect nodeBounds(const DetailNode& node)
{
    return ChartRect{static_cast<int32_t>(std::floor(node.left)), static_cast<int32_t>(std::floor(node.top)),
        static_cast<int32_t>(std::ceil(node.right)), static_cast<int32_t>(std::ceil(node.bottom))};
}

bool isTextObject(int16_t object)
{
    return object == objects::Title || object == objects::Subtitle || object == objects::Footnote;
}

} // namespace

// Library and context.
CHART_EXPORT ChartWord InitTDGLIB() { return Done; }
CHART_EXPORT ChartWord FiniTDGLIB() { return Done; }
CHART_EXPORT void TDGSetChartContext(ChartWord) {}
// Our engine's own: the host lends the engine its shaped text (a
// ChartTextFunctions, CEText.h, that stays valid while the engine runs);
// null takes it back.
CHART_EXPORT void SetTextFunctions(ChartWord functions)
{
    SetChartTextFunctions(reinterpret_cast<const ChartTextFunctions*>(functions));
}

CHART_EXPORT void InitAdvFormat(ChartWord record)
{
    auto* bytes = reinterpret_cast<uint8_t*>(record);
    if (bytes)
        InitNumberFormat(bytes);
}

// The value formatted by the record into the buffer (units, terminator
// included); the count of units written without the terminator, 0 on failure.
CHART_EXPORT ChartWord StdFormat(double value, ChartWord record, ChartWord buffer, ChartWord units, ChartWord)
{
    return guarded(0, [&]() -> ChartWord {
        const auto* format = reinterpret_cast<const uint8_t*>(record);
        auto* out = reinterpret_cast<char16_t*>(buffer);
        if (!format || !out || units <= 0 || !std::isfinite(value))
            return 0;
        const std::u16string text = FormatChartNumber(value, format);
        if (text.size() + 1 > static_cast<size_t>(units))
            return 0;
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = 0;
        return static_cast<ChartWord>(text.size());
    });
}

// Graph objects.
CHART_EXPORT ChartWord AllocGraphPtr()
{
    return guarded(0, [] { return reinterpret_cast<ChartWord>(adopt(new CEGraph)); });
}

CHART_EXPORT void FreeGraphPtr(ChartWord graph)
{
    release<CEGraph>(graph);
}

CHART_EXPORT ChartWord Clone_TIFFGraph(ChartWord graphWord)
{
    return guarded(0, [&]() -> ChartWord {
        const CEGraph* graph = known<CEGraph>(graphWord);
        return graph ? reinterpret_cast<ChartWord>(adopt(new CEGraph(*graph))) : 0;
    });
}

// Drawing.
CHART_EXPORT ChartWord AllocDrawEnvPtr(ChartWord, ChartWord)
{
    return guarded(0, [] { return reinterpret_cast<ChartWord>(adopt(new DrawEnvironment)); });
}

CHART_EXPORT ChartWord FreeDrawEnvPtr(ChartWord environment)
{
    if (!known<DrawEnvironment>(environment))
        return Failed;
    release<DrawEnvironment>(environment);
    return Done;
}

// The port is a cairo context, kept (not owned) until the next call.
CHART_EXPORT ChartWord DESetPortInfo(ChartWord environmentWord, ChartWord port, ChartWord)
{
    DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
    if (!environment)
        return Failed;
    environment->port = reinterpret_cast<cairo_t*>(port);
    return Done;
}

CHART_EXPORT ChartWord DESetDestRect(ChartWord environmentWord, ChartWord rect)
{
    DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
    const auto* given = reinterpret_cast<const ChartRect*>(rect);
    if (!environment || !given)
        return Failed;
    environment->dest = *given;
    return Done;
}

CHART_EXPORT ChartWord DEGetDestRect(ChartWord environmentWord, ChartWord rect)
{
    DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
    auto* out = reinterpret_cast<ChartRect*>(rect);
    if (!environment || !out)
        return Failed;
    *out = environment->dest;
    return Done;
}

CHART_EXPORT ChartWord DEGetVirtRect(ChartWord environmentWord, ChartWord rect)
{
    DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
    auto* out = reinterpret_cast<ChartRect*>(rect);
    if (!environment || !out)
        return Failed;
    *out = ChartRect{0, 0, VirtualWidth, VirtualHeight};
    return Done;
}

CHART_EXPORT void GetGraphDocSize(ChartWord graphWord, ChartWord width, ChartWord height)
{
    if (!known<CEGraph>(graphWord))
        return;
    if (auto* out = reinterpret_cast<double*>(width))
        *out = DocumentWidth;
    if (auto* out = reinterpret_cast<double*>(height))
        *out = DocumentHeight;
}

CHART_EXPORT ChartWord DryRunTheGraph(ChartWord environment, ChartWord graph, ChartWord, ChartWord, ChartWord)
{
    return guarded(Failed, [&] { return layoutIn(environment, graph) ? Done : Failed; });
}

CHART_EXPORT ChartWord DrawTheGraph(ChartWord environmentWord, ChartWord graph, ChartWord, ChartWord, ChartWord)
{
    return guarded(Failed, [&] {
        DrawEnvironment* environment = layoutIn(environmentWord, graph);
        if (!environment || !environment->port)
            return Failed;
        DrawGraph(environment->port, *environment->laidOut, environment->layout);
        return Done;
    });
}

CHART_EXPORT ChartWord DrawBegin(ChartWord environment) { return known<DrawEnvironment>(environment) ? Done : Failed; }
CHART_EXPORT ChartWord DrawEnd(ChartWord environment) { return known<DrawEnvironment>(environment) ? Done : Failed; }

// The detail node of an element in the environment's last layout, or 0.
CHART_EXPORT ChartWord GetDetNode(ChartWord environmentWord, ChartWord graph, ChartWord object, ChartWord series,
    ChartWord group, ChartWord)
{
    return guarded(0, [&]() -> ChartWord {
        DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
        if (!environment || environment->laidOut != known<CEGraph>(graph) || !environment->laidOut)
            return 0;
        return nodeHandle(*environment, environment->layout.find(static_cast<int16_t>(object),
            static_cast<int16_t>(series), static_cast<int16_t>(group)));
    });
}

// The element at a point in virtual units.
CHART_EXPORT ChartWord FindDetNode(ChartWord environmentWord, ChartWord x, ChartWord y)
{
    return guarded(0, [&]() -> ChartWord {
        DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
        if (!environment || !environment->laidOut)
            return 0;
        const ChartRect& dest = environment->dest;
        return nodeHandle(*environment,
            environment->layout.hitTest(toDevice(static_cast<double>(x), dest.left, dest.right - dest.left, VirtualWidth),
                toDevice(static_cast<double>(y), dest.top, dest.bottom - dest.top, VirtualHeight)));
    });
}

// Attributes and titles.
CHART_EXPORT ChartWord GetGraphAttr(ChartWord graph, ChartWord, ChartWord object, ChartWord series, ChartWord group,
    ChartWord code, ChartWord record)
{
    return attribute(false, graph, object, series, group, code, record);
}

CHART_EXPORT ChartWord SetGraphAttr(ChartWord graph, ChartWord, ChartWord object, ChartWord series, ChartWord group,
    ChartWord code, ChartWord record)
{
    return attribute(true, graph, object, series, group, code, record);
}

CHART_EXPORT ChartWord GetGraphAttrSI(ChartWord graph, ChartWord, ChartWord code, ChartWord record)
{
    return attribute(false, graph, GraphLevelObject, NoIndex, NoIndex, code, record);
}

CHART_EXPORT ChartWord SetGraphAttrSI(ChartWord graph, ChartWord, ChartWord code, ChartWord record)
{
    return attribute(true, graph, GraphLevelObject, NoIndex, NoIndex, code, record);
}

#define CHART_TITLE(kind, name)                                                                                       \
    CHART_EXPORT ChartWord SetGraph##name(ChartWord graph, ChartWord text) { return setTitle(graph, TitleKind::kind, text); } \
    CHART_EXPORT ChartWord GetGraph##name(ChartWord graph, ChartWord buffer) { return getTitle(graph, TitleKind::kind, buffer); }
CHART_TITLE(Title, Title)
CHART_TITLE(SubTitle, SubTitle)
CHART_TITLE(FootNote, FootNote)
CHART_TITLE(Series, SeriesTitle)
CHART_TITLE(Groups, GroupsTitle)
CHART_TITLE(Y1Axis, Y1AxisTitle)
CHART_TITLE(Y2Axis, Y2AxisTitle)
#undef CHART_TITLE

CHART_EXPORT ChartWord SetGraphSeriesLabel(ChartWord graphWord, ChartWord index, ChartWord text)
{
    return guarded(Failed, [&] {
        CEGraph* graph = known<CEGraph>(graphWord);
        if (!graph || index < 0 || index >= graph->rows())
            return Failed;
        graph->setSeriesLabel(static_cast<int32_t>(index), textOf(text));
        return Done;
    });
}

CHART_EXPORT ChartWord SetGraphGroupsLabel(ChartWord graphWord, ChartWord index, ChartWord text)
{
    return guarded(Failed, [&] {
        CEGraph* graph = known<CEGraph>(graphWord);
        if (!graph || index < 0 || index >= graph->groups())
            return Failed;
        graph->setGroupLabel(static_cast<int32_t>(index), textOf(text));
        return Done;
    });
}

// Data.
CHART_EXPORT void GetGraphDataInfo(ChartWord graphWord, ChartWord record)
{
    const CEGraph* graph = known<CEGraph>(graphWord);
    auto* bytes = reinterpret_cast<uint8_t*>(record);
    if (!graph || !bytes)
        return;
    std::memset(bytes, 0, DataInfoSize);
    WriteLong(bytes, 0, graph->leadingWords[0]);
    WriteLong(bytes, 4, graph->leadingWords[1]);
    WriteWord(bytes, 8, graph->dataInfoBefore);
    WriteWord(bytes, DataInfoRows, static_cast<int16_t>(graph->rows()));
    WriteWord(bytes, DataInfoGroups, static_cast<int16_t>(graph->groups()));
    WriteWord(bytes, 14, graph->dataInfoAfter);
    std::memcpy(bytes + DataInfoUser, &graph->userWord, sizeof(ChartWord));
}

CHART_EXPORT ChartWord SetGraphDataInfo(ChartWord graphWord, ChartWord record)
{
    return guarded(Failed, [&] {
        CEGraph* graph = known<CEGraph>(graphWord);
        const auto* bytes = reinterpret_cast<const uint8_t*>(record);
        if (!graph || !bytes)
            return Failed;
        if (!graph->resize(ReadWord(bytes, DataInfoRows), ReadWord(bytes, DataInfoGroups)))
            return Failed;
        graph->leadingWords[0] = ReadLong(bytes, 0);
        graph->leadingWords[1] = ReadLong(bytes, 4);
        graph->dataInfoBefore = ReadWord(bytes, 8);
        graph->dataInfoAfter = ReadWord(bytes, 14);
        std::memcpy(&graph->userWord, bytes + DataInfoUser, sizeof(ChartWord));
        return Done;
    });
}

CHART_EXPORT ChartWord SetGraphRowColData(ChartWord graphWord, ChartWord row, ChartWord group, double value)
{
    CEGraph* graph = known<CEGraph>(graphWord);
    if (!graph || !std::isfinite(value))
        return Failed;
    return graph->setValue(static_cast<int32_t>(row), static_cast<int32_t>(group), value) ? Done : Failed;
}

// A null value pointer empties the cell.
CHART_EXPORT ChartWord _SetGraphRowColData(ChartWord graphWord, ChartWord row, ChartWord group, ChartWord value)
{
    CEGraph* graph = known<CEGraph>(graphWord);
    if (!graph)
        return Failed;
    const auto* given = reinterpret_cast<const double*>(value);
    if (!given)
        return graph->clearValue(static_cast<int32_t>(row), static_cast<int32_t>(group)) ? Done : Failed;
    return SetGraphRowColData(graphWord, row, group, *given);
}

// The number of series and groups that hold values (the used extent).
CHART_EXPORT ChartWord GetSGCount(ChartWord graphWord, ChartWord, ChartWord series, ChartWord groups)
{
    const CEGraph* graph = known<CEGraph>(graphWord);
    if (!graph)
        return Failed;
    int32_t usedSeries = 0, usedGroups = 0;
    for (int32_t row = 0; row < graph->rows(); ++row)
        for (int32_t group = 0; group < graph->groups(); ++group)
            if (graph->value(row, group)) {
                usedSeries = std::max(usedSeries, row + 1);
                usedGroups = std::max(usedGroups, group + 1);
            }
    if (auto* out = reinterpret_cast<int16_t*>(series))
        *out = static_cast<int16_t>(usedSeries);
    if (auto* out = reinterpret_cast<int16_t*>(groups))
        *out = static_cast<int16_t>(usedGroups);
    return Done;
}

// Selection lists.
CHART_EXPORT ChartWord Select_AllocList()
{
    return guarded(0, [] { return reinterpret_cast<ChartWord>(adopt(new SelectionList)); });
}

CHART_EXPORT ChartWord Select_FreeList(ChartWord list)
{
    if (!known<SelectionList>(list))
        return 0;
    release<SelectionList>(list);
    return 1;
}

CHART_EXPORT ChartWord Select_ClearList(ChartWord listWord)
{
    SelectionList* list = known<SelectionList>(listWord);
    if (!list)
        return 0;
    list->items.clear();
    return 1;
}

CHART_EXPORT ChartWord Select_AddItem(ChartWord listWord, ChartWord node, ChartWord)
{
    return guarded(0, [&]() -> ChartWord {
        SelectionList* list = known<SelectionList>(listWord);
        const auto* given = reinterpret_cast<const DetailNode*>(node);
        if (!list || !given)
            return 0;
        list->items.push_back(SelectionItem{given->object, given->series, given->group, 0, nodeBounds(*given)});
        return 1;
    });
}

CHART_EXPORT ChartWord Select_GetFirstItem(ChartWord listWord, ChartWord)
{
    SelectionList* list = known<SelectionList>(listWord);
    return list && !list->items.empty() ? reinterpret_cast<ChartWord>(&list->items.front()) : 0;
}

CHART_EXPORT ChartWord Select_GetNextItem(ChartWord listWord, ChartWord item)
{
    SelectionList* list = known<SelectionList>(listWord);
    if (!list)
        return 0;
    for (size_t i = 0; i + 1 < list->items.size(); ++i) {
        if (reinterpret_cast<ChartWord>(&list->items[i]) == item)
            return reinterpret_cast<ChartWord>(&list->items[i + 1]);
    }
    return 0;
}

// A new list holding copies of the list's items, as they are now; 0 for
// an unknown list.
CHART_EXPORT ChartWord Select_DuplicateList(ChartWord listWord)
{
    return guarded(0, [&]() -> ChartWord {
        const SelectionList* list = known<SelectionList>(listWord);
        if (!list)
            return 0;
        auto made = std::make_unique<SelectionList>(*list);
        return reinterpret_cast<ChartWord>(adopt(made.release()));
    });
}

// 1 when an item of the list is an element of the object id.
CHART_EXPORT ChartWord Select_IsObjectSelected(ChartWord listWord, ChartWord object)
{
    const SelectionList* list = known<SelectionList>(listWord);
    if (!list)
        return 0;
    for (const SelectionItem& item : list->items) {
        if (item.object == object)
            return 1;
    }
    return 0;
}

// Adds to the list the data elements of the graph's last layout whose
// bounds meet the rectangle (virtual units); the count added.
CHART_EXPORT ChartWord SelectDetNodesInRect(ChartWord graphWord, ChartWord, ChartWord listWord, ChartWord rectWord,
    ChartWord, ChartWord)
{
    return guarded(-1, [&]() -> ChartWord {
        SelectionList* list = known<SelectionList>(listWord);
        const auto* rect = reinterpret_cast<const ChartRect*>(rectWord);
        DrawEnvironment* environment = nullptr;
        {
            std::lock_guard guard(handles().lock);
            auto found = handles().lastLayout.find(reinterpret_cast<const void*>(graphWord));
            if (found != handles().lastLayout.end())
                environment = static_cast<DrawEnvironment*>(const_cast<void*>(found->second));
        }
        if (!list || !rect || !environment || environment->laidOut != known<CEGraph>(graphWord))
            return -1;
        const DeviceRect area = deviceRect(environment->dest, *rect);
        list->environment = WordOf(environment);
        ChartWord added = 0;
        for (const DetailNode& node : environment->layout.nodes) {
            if (node.series < 0 && node.group < 0)
                continue;
            if (node.right < area.left || node.left > area.right || node.bottom < area.top || node.top > area.bottom)
                continue;
            (void)Select_AddItem(listWord, nodeHandle(*environment, &node), 0);
            ++added;
        }
        return added;
    });
}

// Takes the listed elements out of the graph: a title's text, the legend,
// a data element's value; the count taken out.
CHART_EXPORT ChartWord Remove(ChartWord graphWord, ChartWord listWord, ChartWord)
{
    return guarded(0, [&]() -> ChartWord {
        CEGraph* graph = known<CEGraph>(graphWord);
        SelectionList* list = known<SelectionList>(listWord);
        if (!graph || !list)
            return 0;
        ChartWord removed = 0;
        for (const SelectionItem& item : list->items) {
            bool taken = true;
            switch (item.object) {
            case objects::Title: graph->setTitle(TitleKind::Title, std::u16string()); break;
            case objects::Subtitle: graph->setTitle(TitleKind::SubTitle, std::u16string()); break;
            case objects::Footnote: graph->setTitle(TitleKind::FootNote, std::u16string()); break;
            case objects::Legend: graph->setGraphWord(attr::ShowLegend, 0); break;
            case objects::Riser:
            case objects::Marker: taken = graph->clearValue(item.series, item.group); break;
            default: taken = false; break;
            }
            removed += taken ? 1 : 0;
        }
        return removed;
    });
}

namespace {

// The middles of an item's handles, in handle order.
using HandlePoints = std::array<std::array<int32_t, 2>, HandleCount>;
HandlePoints handlePoints(const ChartRect& bounds)
{
    const int32_t middleX = bounds.left + (bounds.right - bounds.left) / 2;
    const int32_t middleY = bounds.top + (bounds.bottom - bounds.top) / 2;
    return HandlePoints{{{bounds.left, bounds.top}, {bounds.right, bounds.top}, {bounds.left, bounds.bottom},
        {bounds.right, bounds.bottom}, {middleX, bounds.top}, {bounds.right, middleY}, {bounds.left, middleY},
        {middleX, bounds.bottom}}};
}

// Which handle of an item's bounds lies under (x, y); -1 for none. Later
// handles of the order win where small bounds make them overlap.
int32_t handleAt(const ChartRect& bounds, ChartWord x, ChartWord y)
{
    const HandlePoints points = handlePoints(bounds);
    int32_t found = -1;
    for (int32_t i = 0; i < HandleCount; ++i) {
        if (std::abs(x - points[i][0]) <= HandleHalf && std::abs(y - points[i][1]) <= HandleHalf)
            found = i;
    }
    return found;
}

bool isMovableObject(ChartWord object)
{
    return isTextObject(static_cast<int16_t>(object)) || object == objects::Legend || object == objects::PlotArea;
}

} // namespace

// The handle of a listed item under (x, y), the last item's first: 1 with
// the item in *item and the handle index in *handle; 0 when none is there.
CHART_EXPORT ChartWord Select_HandleHitTest(ChartWord listWord, ChartWord x, ChartWord y, ChartWord itemWord,
    ChartWord handleWord)
{
    return guarded(0, [&]() -> ChartWord {
        SelectionList* list = known<SelectionList>(listWord);
        if (!list)
            return 0;
        for (auto item = list->items.rbegin(); item != list->items.rend(); ++item) {
            const int32_t handle = handleAt(item->bounds, x, y);
            if (handle < 0)
                continue;
            if (itemWord)
                *reinterpret_cast<ChartWord*>(itemWord) = reinterpret_cast<ChartWord>(&*item);
            if (handleWord)
                *reinterpret_cast<int16_t*>(handleWord) = static_cast<int16_t>(handle);
            return 1;
        }
        return 0;
    });
}

// Moves (or resizes) a listed item's element to the rectangle (virtual
// units of the environment): the element keeps that placement in the
// graph, and the item its new bounds. Elements that cannot move stay.
CHART_EXPORT void MoveSelectedItem(ChartWord environmentWord, ChartWord graphWord, ChartWord itemWord,
    ChartWord rectWord)
{
    (void)guarded(0, [&]() -> ChartWord {
        DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
        CEGraph* graph = known<CEGraph>(graphWord);
        auto* item = reinterpret_cast<SelectionItem*>(itemWord);
        const auto* rect = reinterpret_cast<const ChartRect*>(rectWord);
        if (!environment || !graph || !item || !rect || !isMovableObject(item->object) || rect->right <= rect->left
            || rect->bottom <= rect->top)
            return 0;
        const DeviceRect target = deviceRect(environment->dest, *rect);
        SetPlacement(*graph, item->object, environment->dest, target.left, target.top, target.right, target.bottom);
        item->bounds = roundedRect(target);
        return 1;
    });
}

namespace {

// Gives an item the bounds its element has in the environment's layout;
// false when the layout has no such element.
bool calcHandles(DrawEnvironment& environment, SelectionItem& item)
{
    const DetailNode* node = environment.layout.find(item.object, item.series, item.group);
    if (!node)
        return false;
    item.bounds = nodeBounds(*node);
    return true;
}

// Inverts the item's handles on the port, as one path so that handles
// that overlap are inverted once: drawn twice, the port is as it was.
void drawXor(cairo_t* port, const SelectionItem& item)
{
    const CECairo* cairo = EngineCairo();
    if (!cairo)
        return;
    const CECairo& cc = *cairo;
    const HandlePoints points = handlePoints(item.bounds);
    cc.cairo_save(port);
    cc.cairo_set_operator(port, CAIRO_OPERATOR_DIFFERENCE);
    cc.cairo_set_source_rgb(port, 1, 1, 1);
    cc.cairo_set_antialias(port, CAIRO_ANTIALIAS_NONE);
    cc.cairo_set_fill_rule(port, CAIRO_FILL_RULE_WINDING);
    for (const auto& point : points)
        cc.cairo_rectangle(
            port, point[0] - HandleHalf, point[1] - HandleHalf, 2 * HandleHalf + 1, 2 * HandleHalf + 1);
    cc.cairo_fill(port);
    cc.cairo_restore(port);
}

} // namespace

// The item's handles where its element now stands in the environment's
// layout: 1, or 0 when the element is not laid out there.
CHART_EXPORT ChartWord Select_CalcHandlesItem(ChartWord environmentWord, ChartWord itemWord)
{
    return guarded(0, [&]() -> ChartWord {
        DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
        auto* item = reinterpret_cast<SelectionItem*>(itemWord);
        return environment && item && calcHandles(*environment, *item) ? 1 : 0;
    });
}

// Every item's handles, as Select_CalcHandlesItem; the list's bounds are
// then given in the environment's virtual units. 1 when all were found.
CHART_EXPORT ChartWord Select_CalcHandlesList(ChartWord environmentWord, ChartWord listWord)
{
    return guarded(0, [&]() -> ChartWord {
        DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
        SelectionList* list = known<SelectionList>(listWord);
        if (!environment || !list)
            return 0;
        list->environment = environmentWord;
        bool all = true;
        for (SelectionItem& item : list->items)
            all = calcHandles(*environment, item) && all;
        return all ? 1 : 0;
    });
}

// After the graph was laid out again: each item takes the bounds its
// element has in the graph's last layout, and an item whose element that
// layout no longer holds leaves the list. The count of items kept; 0 (the
// list as it was) when the graph was never laid out.
CHART_EXPORT ChartWord Select_RebuildList(ChartWord graphWord, ChartWord listWord)
{
    return guarded(0, [&]() -> ChartWord {
        SelectionList* list = known<SelectionList>(listWord);
        const CEGraph* graph = known<CEGraph>(graphWord);
        DrawEnvironment* environment = nullptr;
        {
            std::lock_guard guard(handles().lock);
            auto found = handles().lastLayout.find(reinterpret_cast<const void*>(graphWord));
            if (found != handles().lastLayout.end())
                environment = static_cast<DrawEnvironment*>(const_cast<void*>(found->second));
        }
        if (!list || !graph || !known<DrawEnvironment>(WordOf(environment)) || environment->laidOut != graph)
            return 0;
        std::deque<SelectionItem> kept;
        for (SelectionItem item : list->items) {
            if (calcHandles(*environment, item))
                kept.push_back(item);
        }
        list->items = std::move(kept);
        list->environment = WordOf(environment);
        return static_cast<ChartWord>(list->items.size());
    });
}

CHART_EXPORT ChartWord Select_DrawXorItem(ChartWord environmentWord, ChartWord itemWord)
{
    return guarded(0, [&]() -> ChartWord {
        DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
        const auto* item = reinterpret_cast<const SelectionItem*>(itemWord);
        if (!environment || !environment->port || !item)
            return 0;
        drawXor(environment->port, *item);
        return 1;
    });
}

CHART_EXPORT ChartWord Select_DrawXorList(ChartWord environmentWord, ChartWord listWord)
{
    return guarded(0, [&]() -> ChartWord {
        DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
        SelectionList* list = known<SelectionList>(listWord);
        if (!environment || !environment->port || !list)
            return 0;
        for (const SelectionItem& item : list->items)
            drawXor(environment->port, item);
        return 1;
    });
}

// The rectangle around every item, in virtual units of the environment
// that last gave the list its handles: BoundsGiven, or NoBounds for an
// empty list or one whose handles were never calculated.
CHART_EXPORT ChartWord Select_GetListBounds(ChartWord listWord, ChartWord rectWord)
{
    return guarded(NoBounds, [&]() -> ChartWord {
        SelectionList* list = known<SelectionList>(listWord);
        auto* out = reinterpret_cast<ChartRect*>(rectWord);
        if (!list || !out || list->items.empty())
            return NoBounds;
        DrawEnvironment* environment = known<DrawEnvironment>(list->environment);
        if (!environment)
            return NoBounds;
        ChartRect bounds = list->items.front().bounds;
        for (const SelectionItem& item : list->items) {
            bounds.left = std::min(bounds.left, item.bounds.left);
            bounds.top = std::min(bounds.top, item.bounds.top);
            bounds.right = std::max(bounds.right, item.bounds.right);
            bounds.bottom = std::max(bounds.bottom, item.bounds.bottom);
        }
        *out = virtualRect(environment->dest, bounds);
        return BoundsGiven;
    });
}

// Device units to virtual units and back, in place.
CHART_EXPORT void dvPoint(ChartWord environmentWord, ChartWord pointWord)
{
    DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
    auto* point = reinterpret_cast<ChartPoint*>(pointWord);
    if (!environment || !point)
        return;
    const ChartRect& dest = environment->dest;
    *point = ChartPoint{toVirtual(point->x, dest.left, dest.right - dest.left, VirtualWidth),
        toVirtual(point->y, dest.top, dest.bottom - dest.top, VirtualHeight)};
}

CHART_EXPORT void dvRect(ChartWord environmentWord, ChartWord rectWord)
{
    DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
    auto* rect = reinterpret_cast<ChartRect*>(rectWord);
    if (environment && rect)
        *rect = virtualRect(environment->dest, *rect);
}

CHART_EXPORT void vdRect(ChartWord environmentWord, ChartWord rectWord)
{
    DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
    auto* rect = reinterpret_cast<ChartRect*>(rectWord);
    if (environment && rect)
        *rect = roundedRect(deviceRect(environment->dest, *rect));
}

// A height in device units of the environment in virtual units, and
// back; 0 without an environment or destination.
CHART_EXPORT ChartWord dvScaleHeight(ChartWord environmentWord, ChartWord height)
{
    const DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
    if (!environment)
        return 0;
    const ChartRect& dest = environment->dest;
    return toVirtual(static_cast<double>(height), 0, dest.bottom - dest.top, VirtualHeight);
}

CHART_EXPORT ChartWord vdScaleHeight(ChartWord environmentWord, ChartWord height)
{
    const DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
    if (!environment)
        return 0;
    const ChartRect& dest = environment->dest;
    return std::lround(toDevice(static_cast<double>(height), 0, dest.bottom - dest.top, VirtualHeight));
}

// Fits a placed legend to its entries where it stands: its height holds
// one line an entry; a legend the layout places fits by itself.
CHART_EXPORT ChartWord RecalcLegend(ChartWord environmentWord, ChartWord graphWord)
{
    return guarded(Failed, [&]() -> ChartWord {
        DrawEnvironment* environment = known<DrawEnvironment>(environmentWord);
        CEGraph* graph = known<CEGraph>(graphWord);
        if (!environment || !graph)
            return Failed;
        const ChartRect bounds = environment->dest;
        double left = 0, top = 0, right = 0, bottom = 0;
        if (!PlacedRect(*graph, objects::Legend, bounds, left, top, right, bottom))
            return Done;
        const double height = std::max(1, LegendEntryCount(*graph)) * LegendEntryHeight + 2 * LegendMargin;
        SetPlacement(*graph, objects::Legend, bounds, left, top, right, top + height);
        return Done;
    });
}

// Puts the flagged elements (placed::) back where the layout puts them;
// with the legend, `legendMode` chooses its side (0 right, 1 left, 2
// bottom). The graph is laid out again.
CHART_EXPORT ChartWord PlaceDefaultElements(ChartWord environmentWord, ChartWord graphWord, ChartWord flags,
    ChartWord legendMode)
{
    return guarded(Failed, [&]() -> ChartWord {
        CEGraph* graph = known<CEGraph>(graphWord);
        if (!known<DrawEnvironment>(environmentWord) || !graph)
            return Failed;
        const std::pair<ChartWord, int16_t> elements[] = {{placed::Title, objects::Title},
            {placed::Subtitle, objects::Subtitle}, {placed::Footnote, objects::Footnote},
            {placed::Legend, objects::Legend}, {placed::PlotArea, objects::PlotArea}};
        for (const auto& [flag, object] : elements) {
            if (flags & flag)
                graph->removeAttribute({attr::Placement, object, NoIndex, NoIndex});
        }
        if ((flags & placed::Legend) && legendMode >= 0 && legendMode <= 2)
            graph->setGraphWord(attr::LegendPosition, static_cast<int16_t>(legendMode + 1));
        return layoutIn(environmentWord, graphWord) ? Done : Failed;
    });
}

// Titles, the legend and the plot area can be moved.
CHART_EXPORT ChartWord GetObjectMobility(ChartWord graph, ChartWord object)
{
    if (!known<CEGraph>(graph))
        return 0;
    return isMovableObject(object) ? 1 : 0;
}

CHART_EXPORT ChartWord Select_GetListInfo(ChartWord listWord, ChartWord query)
{
    SelectionList* list = known<SelectionList>(listWord);
    if (!list)
        return 0;
    if (query == ListInfoIsText)
        return !list->items.empty() && isTextObject(list->items.front().object) ? 1 : 0;
    return static_cast<ChartWord>(list->items.size());
}

CHART_EXPORT ChartWord IsObjectATextBox(ChartWord object)
{
    return isTextObject(static_cast<int16_t>(object)) ? 1 : 0;
}

// Files and RAM files.
CHART_EXPORT ChartWord AllocRamFile(ChartWord size)
{
    return guarded(0, [&]() -> ChartWord {
        if (size < 0 || size > (1 << 24))
            return 0;
        auto* file = new RamFile;
        file->bytes.reserve(static_cast<size_t>(size));
        {
            std::lock_guard guard(handles().lock);
            const std::string name = "ram:" + std::to_string(++handles().ramFiles);
            file->name.assign(name.begin(), name.end());
        }
        return reinterpret_cast<ChartWord>(adopt(file));
    });
}

CHART_EXPORT void FreeRamFile(ChartWord file)
{
    release<RamFile>(file);
}

CHART_EXPORT ChartWord GetRamFileBuffer(ChartWord fileWord)
{
    RamFile* file = known<RamFile>(fileWord);
    return file && !file->bytes.empty() ? reinterpret_cast<ChartWord>(file->bytes.data()) : 0;
}

CHART_EXPORT ChartWord GetRamFileName(ChartWord fileWord)
{
    RamFile* file = known<RamFile>(fileWord);
    return file ? reinterpret_cast<ChartWord>(file->name.c_str()) : 0;
}

// The RAM file's length in bytes (IOseek to the end, origin 2).
CHART_EXPORT ChartWord IOseek(ChartWord fileWord, ChartWord, ChartWord origin)
{
    RamFile* file = known<RamFile>(fileWord);
    return file && origin == 2 ? static_cast<ChartWord>(file->bytes.size()) : 0;
}

CHART_EXPORT ChartWord Save_TIFFGraph(ChartWord graphWord, ChartWord fileWord, ChartWord, ChartWord, ChartWord)
{
    return guarded(0, [&]() -> ChartWord {
        const CEGraph* graph = known<CEGraph>(graphWord);
        RamFile* file = known<RamFile>(fileWord);
        if (!graph || !file)
            return 0;
        file->bytes = SaveGraphFile(*graph);
        return 1;
    });
}

// Reads the RAM file into `into` when that is a graph (its content is
// replaced, the handle stays), else into a new graph; the graph, or 0.
CHART_EXPORT ChartWord Load_TIFFGraph(ChartWord fileWord, ChartWord into, ChartWord)
{
    return guarded(0, [&]() -> ChartWord {
        RamFile* file = known<RamFile>(fileWord);
        if (!file)
            return 0;
        GraphFileStatus status;
        auto graph = LoadGraphFile(file->bytes.data(), file->bytes.size(), status);
        if (!graph)
            return 0;
        if (CEGraph* target = known<CEGraph>(into)) {
            *target = std::move(*graph);
            return into;
        }
        return reinterpret_cast<ChartWord>(adopt(graph.release()));
    });
}

// Appends `count` bytes to a RAM file; the count written, 0 on failure.
CHART_EXPORT ChartWord IOwrite(ChartWord fileWord, ChartWord buffer, ChartWord count)
{
    return guarded(0, [&]() -> ChartWord {
        RamFile* file = known<RamFile>(fileWord);
        const auto* bytes = reinterpret_cast<const uint8_t*>(buffer);
        if (!file || !bytes || count <= 0 || file->bytes.size() + static_cast<size_t>(count) > (size_t{1} << 26))
            return 0;
        file->bytes.insert(file->bytes.end(), bytes, bytes + count);
        return count;
    });
}

CHART_EXPORT ChartWord Save_TIFFGraphPath(ChartWord graphWord, ChartWord path, ChartWord, ChartWord, ChartWord)
{
    return guarded(0, [&]() -> ChartWord {
        const CEGraph* graph = known<CEGraph>(graphWord);
        if (!graph || !path)
            return 0;
        const std::vector<uint8_t> bytes = SaveGraphFile(*graph);
        std::ofstream out(pathOf(path), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return out.good() ? 1 : 0;
    });
}

// Graph files larger than this are refused before they are read.
constexpr std::streamoff MaxGraphFileBytes = 64 << 20;

CHART_EXPORT ChartWord Load_TIFFGraphPath(ChartWord path, ChartWord, ChartWord)
{
    return guarded(0, [&]() -> ChartWord {
        if (!path)
            return 0;
        std::ifstream in(pathOf(path), std::ios::binary | std::ios::ate);
        if (!in)
            return 0;
        const std::streamoff size = in.tellg();
        if (size < 0 || size > MaxGraphFileBytes)
            return 0;
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        if (!in)
            return 0;
        GraphFileStatus status;
        auto graph = LoadGraphFile(bytes.data(), bytes.size(), status);
        return graph ? reinterpret_cast<ChartWord>(adopt(graph.release())) : 0;
    });
}

// Image export: the graph drawn at width by height pixels into a PNG file.
CHART_EXPORT ChartWord ExportPNG(ChartWord graphWord, ChartWord path, ChartWord width, ChartWord height, ChartWord,
    ChartWord)
{
    return guarded(Failed, [&] {
        const CEGraph* graph = known<CEGraph>(graphWord);
        if (!graph || !path || width <= 0 || height <= 0 || width > 8192 || height > 8192)
            return Failed;
        return DrawGraphToPng(*graph, static_cast<int32_t>(width), static_cast<int32_t>(height), pathOf(path)) ? Done
                                                                                                          : Failed;
    });
}
