/*
 * Passes map requests on to the one map control it owns; while there is no control, drawing does
 * nothing and queries answer 0 or null. The IMapInterface calls are a second way in: they wrap the
 * device context in a port, turn the rectangle into logical units, take the key as a map instance
 * and then use the same operations. PrepareMap records its key in m_currentKey, and drawMap drops
 * it when another instance takes over. InstallMapBridge hands the application the functions that
 * create, initialize and delete the bridge.
 */
#include "chartbridge/map/DSMapBridge.h"

#include "chartbridge/map/DSMapXControl.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/PEApp.h"
#include "platform/com/Bstr.h"
#include "platform/mfc/gdi/CDC.h"
#include "totals/instances/DSMapInstance.h"

#include <new>

DSMapBridge::DSMapBridge()
{
    InitializeCriticalSection(&m_lock);
}

DSMapBridge::~DSMapBridge()
{
    // Members are destroyed after this body, so without the explicit reset the control would
    // outlive the critical section.
    m_control.reset();
    DeleteCriticalSection(&m_lock);
}

uint32_t DSMapBridge::initialize()
{
    std::unique_ptr<DSMapXControl> control(new (std::nothrow) DSMapXControl());
    if (!control)
        return ReportError(Status::MemoryFull);
    const uint32_t status = control->createControl();
    // The control is kept whatever its status, so a caller that gets a non-zero status still has
    // to delete the bridge to be rid of it.
    m_control = std::move(control);
    return status;
}

uint32_t DSMapBridge::drawMap(DSMapInstance* instance, int16_t layersOnly)
{
    if (!m_control)
        return 0;
    // A key prepared for another instance is forgotten, so that GetCurrentKey cannot hand out a
    // key that no longer matches the map. Drawing the same instance again keeps it.
    if (!m_currentKey || instanceOf(m_currentKey) != instance)
        m_currentKey = nullptr;
    return m_control->prepareMap(instance, layersOnly);
}

void DSMapBridge::drawMapAndLegend(CSPort& port, const RECT& rect, DSMapInstance* instance)
{
    if (m_control)
        m_control->drawMapAndLegend(port, rect, instance);
}

void DSMapBridge::drawMapPicture(CSPort& port, const RECT& rect, DSMapInstance* instance)
{
    if (m_control)
        m_control->drawMapPicture(port, rect, instance);
}

void DSMapBridge::drawLegendPicture(CSPort& port, const RECT& rect, DSMapInstance* instance)
{
    if (m_control)
        m_control->drawLegendPicture(port, rect, instance);
}

int16_t DSMapBridge::getTooltipText(int32_t x, int32_t y, const RECT& objectRect, CString& text)
{
    return m_control ? m_control->getTooltipText(x, y, objectRect, text) : 0;
}

void DSMapBridge::renderPictures(int32_t width, int32_t height)
{
    if (m_control)
        m_control->renderPictures(width, height);
}

int16_t DSMapBridge::hitTestRegion(int32_t x, int32_t y, const RECT& objectRect, CString& text)
{
    return m_control ? m_control->hitTestRegion(x, y, objectRect, text) : 0;
}

DSMapInstance* DSMapBridge::getCurrentInstance() const
{
    return m_control ? m_control->getCurrentInstance() : nullptr;
}

void DSMapBridge::setDataContext(void* context)
{
    if (m_control)
        m_control->setDataContext(context);
}

// ---- IMapInterface ----

HRESULT DSMapBridge::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    if (iid == IID_IUnknown || iid == IID_IMapInterface) {
        *object = static_cast<IMapInterface*>(this);
        // The count is only kept: Release never deletes the bridge, which goes through
        // destroyBridge.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::unique_ptr<CSPort> DSMapBridge::portOver(HDC dc)
{
    CDC* context = dc ? CDC::FromHandle(dc) : nullptr;
    if (!context)
        return nullptr;
    // Null stands for a missing context as well as for failed allocation; the callers answer both
    // with 1.
    return std::unique_ptr<CSPort>(new (std::nothrow) CSPort(context, 1, 1, 0, 0));
}

DSMapInstance* DSMapBridge::instanceOf(IMapKey* key)
{
    // Every key the engine hands the bridge is a map instance.
    return key ? static_cast<DSMapInstance*>(key) : nullptr;
}

RECT DSMapBridge::toLogical(const CSPort& port, const RECT& rect)
{
    return port.unmapRect(rect, true);
}

HRESULT DSMapBridge::DrawMap(HDC dc, RECT rect, IMapKey* key)
{
    std::unique_ptr<CSPort> port = portOver(dc);
    if (!port)
        return 1;
    // A null key means the instance the control holds now, which may itself be null.
    drawMapPicture(*port, toLogical(*port, rect), key ? instanceOf(key) : getCurrentInstance());
    return 0;
}

HRESULT DSMapBridge::DrawLegend(HDC dc, RECT rect, IMapKey* key)
{
    std::unique_ptr<CSPort> port = portOver(dc);
    if (!port)
        return 1;
    drawLegendPicture(*port, toLogical(*port, rect), key ? instanceOf(key) : getCurrentInstance());
    return 0;
}

HRESULT DSMapBridge::PrepareMap(IMapKey* key)
{
    // This has to run before the key is stored, since drawMap clears m_currentKey when it belongs
    // to another instance.
    static_cast<void>(drawMap(instanceOf(key), 0));
    m_currentKey = key;
    return 0;
}

HRESULT DSMapBridge::RenderPictures(HDC dc, int32_t cx, int32_t cy)
{
    std::unique_ptr<CSPort> port = portOver(dc);
    if (!port)
        return 1;
    const RECT size = toLogical(*port, RECT{0, 0, cx, cy});
    // The differences are passed, not right and bottom, because the mapped corner need not be at
    // 0, 0.
    renderPictures(size.right - size.left, size.bottom - size.top);
    return 0;
}

HRESULT DSMapBridge::GetCurrentKey(IMapKey** key)
{
    if (!key)
        return E_POINTER;
    if (!getCurrentInstance() || !m_currentKey) {
        *key = nullptr;
        return E_FAIL;
    }
    // The key fills in the pointer itself through its own QueryInterface, so reference counting
    // follows the key's rules.
    static_cast<void>(m_currentKey->QueryInterface(IID_IMapKey, reinterpret_cast<void**>(key)));
    return 0;
}

HRESULT DSMapBridge::GetTooltip(int32_t x, int32_t y, RECT rect, BSTR* text, int32_t* found)
{
    CString tip;
    const int16_t hit = getTooltipText(x, y, rect, tip);
    // Without a hit the caller still gets a string, made from whatever tip holds, and has to free
    // it; found tells the cases apart. Both outputs are optional.
    if (text)
        *text = SysAllocString(tip.GetString());
    if (found)
        *found = hit;
    return 0;
}

HRESULT DSMapBridge::GetLayoutRect(HDC dc, RECT rect, IMapKey* key, RECT* out)
{
    // Unlike the drawing calls, this one does not fall back to the current instance.
    if (!key)
        return E_POINTER;
    std::unique_ptr<CSPort> port = portOver(dc);
    if (!port)
        return 1;
    // The control lays out nothing: the empty rectangle.
    RECT laidOut{0, 0, 0, 0};
    if (m_control)
        m_control->getLayoutRect(*port, toLogical(*port, rect), laidOut, instanceOf(key));
    if (out)
        *out = laidOut;
    return 0;
}

HRESULT DSMapBridge::GetOption(int32_t* value)
{
    if (value)
        *value = m_option;
    return 0;
}

HRESULT DSMapBridge::SetOption(int32_t value)
{
    m_option = value;
    return 0;
}

// ---- the application's hooks ----

namespace {

DSMapInterfaceBase* createBridge()
{
    return new (std::nothrow) DSMapBridge();
}

uint32_t initializeBridge(DSMapInterfaceBase* bridge)
{
    // A null bridge, as createBridge returns when memory is short, fails the cast as well and
    // gives NotSupported.
    auto* ours = dynamic_cast<DSMapBridge*>(bridge);
    return ours ? ours->initialize() : Status::NotSupported;
}

void destroyBridge(DSMapInterfaceBase* bridge)
{
    delete bridge;
}

} // namespace

void InstallMapBridge()
{
    MapInterfaceHooks hooks;
    hooks.create = createBridge;
    hooks.initialize = initializeBridge;
    hooks.destroy = destroyBridge;
    static_cast<void>(SetMapInterfaceHooks(hooks));
}
