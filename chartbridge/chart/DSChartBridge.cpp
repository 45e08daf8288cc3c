/*
 * Drives the chart engine through its exported functions: creating, copying and freeing graphs,
 * reading and writing engine attributes, and answering simple queries about the current graph. The
 * first call that needs the engine goes through engineAvailable, which loads it once and remembers
 * the outcome; later calls test that stored answer. Most operations then act on m_graph, so a
 * graph or a key has to be set beforehand. Without an engine they yield zero, false or a fallback
 * value, while the HRESULT methods still return S_OK.
 */
#include "chartbridge/chart/DSChartBridge.h"

#include "chartbridge/exports/ChartExports.h"
#include "chartbridge/exports/ChartLibraryLoading.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/MessageBox.h"

#include <cstring>

using namespace chartengine;

namespace {

std::unique_ptr<DSChartInterface> makeChartBridge(RDReportDefinition* definition)
{
    return std::make_unique<DSChartBridge>(definition);
}

} // namespace

DSChartBridge::DSChartBridge(RDReportDefinition* definition) : DSChartInterface(definition) {}

DSChartBridge::~DSChartBridge()
{
    // Both handles stay 0 unless initEngine succeeded, so destroying a bridge that never used the
    // engine makes no engine call. The current graph is not freed here, because it belongs to its
    // chart style.
    if (m_selection)
        (void)Select_FreeList(m_selection);
    if (m_drawEnvironment)
        (void)FreeDrawEnvPtr(m_drawEnvironment);
    m_dragRects.clear();
}

uint32_t DSChartBridge::init()
{
    // The engine module is loaded by the first call that needs it: a report
    // whose charts are only read, listed or saved unchanged maps none.
    return Status::Ok;
}

bool DSChartBridge::engineAvailable()
{
    if (!m_engineTried) {
        // Set before the attempt, so a failed load is not repeated and the message box is not
        // shown again on every later call, including one arriving while the box is open.
        m_engineTried = 1;
        initEngine();
    }
    return m_engineAvailable != 0;
}

void DSChartBridge::initEngine()
{
    if (LoadChartEngineLibrary()) {
        m_engineAvailable = 1;
        // Allocated only after a successful load, since both calls go into the engine.
        m_selection = Select_AllocList();
        m_drawEnvironment = AllocDrawEnvPtr(0, 0);
        return;
    }
    // The loader has put the cause into the error chain; the host is told
    // once, in its own way.
    const std::u16string text = std::u16string(u"Chart library \"") + ChartEngineFileName + u"\" cannot be found.\r"
        + u"It should be in the chart engine folder \"" + ChartEngineFolder() + u"\".";
    (void)ReportError(Status::DllNotLoaded, Status::DllNotLoaded, CString(text));
    (void)MessageBoxW(nullptr, text.c_str(), u"Chart Error", MB_OK | MB_ICONEXCLAMATION);
}

ChartWord DSChartBridge::newGraph()
{
    if (!engineAvailable())
        return 0;
    const ChartWord graph = AllocGraphPtr();
    if (!graph)
        return 0;
    // The engine's own record is read first and then changed in place, so the fields not written
    // below keep the values the engine gave them.
    uint8_t info[DataInfoSize] = {};
    GetGraphDataInfo(graph, WordOf(info));
    std::memset(info, 0, 8);
    WriteWordLE(info, 8, 1);
    WriteWordLE(info, DataInfoRows, 20);
    WriteWordLE(info, DataInfoGroups, 20);
    WriteWordLE(info, 14, 1);
    const ChartWord user = WordOf(this);
    // Copied bytewise, because the record is a plain byte array with no alignment guaranteed for a
    // ChartWord.
    std::memcpy(info + DataInfoUser, &user, sizeof user);
    (void)SetGraphDataInfo(graph, WordOf(info));
    setCurrentGraph(graph);
    return graph;
}

ChartWord DSChartBridge::cloneGraph(ChartWord graph)
{
    return engineAvailable() ? Clone_TIFFGraph(graph) : 0;
}

HRESULT DSChartBridge::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IChartInterface)
        return E_NOINTERFACE;
    *object = static_cast<IChartInterface*>(this);
    AddRef();
    return S_OK;
}

ULONG DSChartBridge::AddRef()
{
    return ++m_references;
}

ULONG DSChartBridge::Release()
{
    return m_references ? --m_references : 0;
}

HRESULT DSChartBridge::getGraph(ChartWord* graph)
{
    if (graph)
        *graph = m_graph;
    return S_OK;
}

HRESULT DSChartBridge::setGraph(ChartWord graph)
{
    setCurrentGraph(graph);
    return S_OK;
}

HRESULT DSChartBridge::isEngineAvailable(int16_t* available, int32_t* reserved)
{
    // Asking is what loads the engine; a caller passing null here triggers no load.
    if (available)
        *available = engineAvailable();
    if (reserved)
        *reserved = 0;
    return S_OK;
}

HRESULT DSChartBridge::setChartKey(IChartKey* key)
{
    // The base keeps the key and takes its style's graph as the current one.
    (void)DSChartInterface::setChartKey(key);
    m_graph = getCurrentGraph();
    // Cleared before the key is asked, so a null key or a failed getValueGrid cannot leave the
    // previous chart's grid attached.
    m_valueGrid = nullptr;
    m_key = key;
    if (!key)
        return S_OK;
    IDSValueGrid* grid = nullptr;
    if (SUCCEEDED(key->getValueGrid(&grid)) && grid) {
        // The key keeps the grid alive; the bridge holds it uncounted.
        m_valueGrid = grid;
        grid->Release();
    }
    return S_OK;
}

void DSChartBridge::setLayoutRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // The engine gets the address of a local, which is valid only for the duration of the call.
    // The engine is not loaded here, so the draw environment must already exist.
    const ChartRect rect{left, top, right, bottom};
    (void)DESetDestRect(m_drawEnvironment, WordOf(&rect));
}

HRESULT DSChartBridge::clearSelection()
{
    if (engineAvailable())
        (void)Select_ClearList(m_selection);
    return S_OK;
}

HRESULT DSChartBridge::cloneGraph(ChartWord graph, ChartWord* clone)
{
    const ChartWord made = cloneGraph(graph);
    if (clone)
        *clone = made;
    return S_OK;
}

HRESULT DSChartBridge::reserved15()
{
    return S_OK;
}

HRESULT DSChartBridge::isUnstackedType(int16_t* unstacked)
{
    int16_t type[2] = {};
    bool result = false;
    // An unreadable type counts as not unstacked. For example, major 3 with minor 1 gives 1, while
    // major 3 with minor 2 gives 0.
    if (engineAvailable() && getGraphAttribute(attr::GraphType, type)) {
        const int16_t major = type[0];
        const int16_t minor = type[1];
        result = (major == 2 && (minor == 8 || minor == 9 || minor == 11))
            || (major == 3 && (minor == 0 || minor == 1 || minor == 3)) || (major == 5 && minor == 12);
    }
    if (unstacked)
        *unstacked = result ? 1 : 0;
    return S_OK;
}

HRESULT DSChartBridge::freeGraph(ChartWord graph)
{
    if (graph)
        FreeGraphPtr(graph);
    return S_OK;
}

HRESULT DSChartBridge::getElementColour(int16_t object, int16_t series, int16_t group, COLORREF* colour)
{
    // A result of 0 is ambiguous: it is black, but also what elementColour gives when the engine
    // has no answer.
    if (colour)
        *colour = elementColour(ChartElement{object, series, group});
    return S_OK;
}

HRESULT DSChartBridge::getGroupCount(int32_t* count)
{
    if (!count)
        return S_OK;
    *count = 0;
    // The count is already 0 here, so a missing engine or graph reads as no groups.
    if (!engineAvailable() || !m_graph)
        return S_OK;
    uint8_t info[DataInfoSize] = {};
    GetGraphDataInfo(m_graph, WordOf(info));
    *count = ReadWordLE(info, DataInfoGroups);
    return S_OK;
}

HRESULT DSChartBridge::reserved35(int32_t)
{
    return S_OK;
}

bool DSChartBridge::getGraphAttribute(int16_t code, void* record)
{
    // The availability test comes first, so the engine function is not reached without an engine
    // and the record then keeps the caller's contents.
    return engineAvailable() && ChartSucceeded(GetGraphAttrSI(m_graph, 0, code, WordOf(record)));
}

bool DSChartBridge::setGraphAttribute(int16_t code, const void* record)
{
    return engineAvailable() && ChartSucceeded(SetGraphAttrSI(m_graph, 0, code, WordOf(record)));
}

bool DSChartBridge::getElementAttribute(const ChartElement& element, int16_t code, void* record)
{
    // Unlike the graph-wide calls, this passes 1 and the element's three indexes, so the attribute
    // is addressed to that element.
    return engineAvailable()
        && ChartSucceeded(GetGraphAttr(m_graph, 1, element.object, element.series, element.group, code, WordOf(record)));
}

bool DSChartBridge::setElementAttribute(const ChartElement& element, int16_t code, const void* record)
{
    return engineAvailable()
        && ChartSucceeded(SetGraphAttr(m_graph, 1, element.object, element.series, element.group, code, WordOf(record)));
}

int16_t DSChartBridge::graphWord(int16_t code, int16_t fallback)
{
    // Wide enough for the largest record the engine keeps.
    uint8_t record[128] = {};
    // The fallback covers both a missing engine and a refused attribute, so a caller that must
    // tell them apart cannot use this method.
    if (!getGraphAttribute(code, record))
        return fallback;
    return ReadWordLE(record, 0);
}

void DSChartBridge::setGraphWord(int16_t code, int16_t value)
{
    // Holds a single word, so use this only for attributes whose whole record is two bytes; a
    // longer one needs setGraphAttribute with a full buffer.
    uint8_t record[2];
    WriteWordLE(record, 0, value);
    (void)setGraphAttribute(code, record);
}

// Only registers things: no bridge is made and no engine is loaded until a document asks for them.
void InstallChartBridge()
{
    (void)DSChartInterface::setMaker(&makeChartBridge);
    InstallChartLibraryShutdown();
}
