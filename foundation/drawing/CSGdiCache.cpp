/*
 * Creates shared drawing objects on request and hands out references or pointers to them, while
 * the cache keeps ownership. Brushes, pens and the font are checked at each request and made again
 * if their handle has died. Bitmaps live in two maps, one by id and one by name, and are counted:
 * each successful getBitmap needs one releaseBitmap. A shut-down step deletes the handles of the
 * first group but leaves the cache itself usable.
 */
#include "foundation/drawing/CSGdiCache.h"

#include "foundation/drawing/GdiHelpers.h"
#include "foundation/module/ShutdownSteps.h"
#include "foundation/drawing/SysColorBitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/SystemColors.h"

#include <functional>
#include <initializer_list>
#include <string_view>

IMPLEMENT_DYNAMIC(CSBitmapHolder, CObject)

namespace {

// Both maps start with the ten buckets the cache has always had; they grow
// as needed.
constexpr size_t InitialBuckets = 10;

// Having a handle is not enough: it may have been deleted behind the wrapper's back, so GDI is
// asked as well.
bool holdsLiveObject(const CGdiObject& object)
{
    return object.GetSafeHandle() && IsGdiObject(object.GetSafeHandle());
}

CBrush& solidBrush(CBrush& brush, int systemColour)
{
    if (!holdsLiveObject(brush)) {
        // Forgets the dead handle without deleting it; the wrapper has to be empty before it takes
        // a new one.
        brush.Detach();
        // The colour is read only at creation, so a change of the system colours shows up only
        // after the old handle is gone.
        brush.CreateSolidBrush(GetSysColor(systemColour));
    }
    return brush;
}

CPen& pen(CPen& pen, int style, int systemColour)
{
    if (!holdsLiveObject(pen)) {
        pen.Detach();
        pen.CreatePen(style, 1, GetSysColor(systemColour));
    }
    return pen;
}

// Runs at engine shut-down: the handles go, the cache stays.
void releaseGdiCache()
{
    CSGdiCache::instance().releaseObjects();
}

// The initializer of this constant does the registering, during static initialization and without
// any call from elsewhere.
const bool shutdownStepRegistered = [] {
    registerShutdownStep(ShutdownStep::ReleaseGdiCache, releaseGdiCache);
    return true;
}();

} // namespace

CSBitmapHolder::CSBitmapHolder(uint32_t resourceId, bool mapSysColours)
    : m_resourceId(resourceId), m_mapSysColours(mapSysColours ? 1 : 0)
{
}

// Leaves the id at NamedById, which is how load() knows to use the name.
CSBitmapHolder::CSBitmapHolder(const CString& resourceName, bool mapSysColours)
    : m_resourceName(resourceName), m_mapSysColours(mapSysColours ? 1 : 0)
{
}

bool CSBitmapHolder::load()
{
    // Only the low 16 bits of an id count: 0x10005 would load resource 5.
    LPCWSTR resource = m_resourceId != NamedById ? MAKEINTRESOURCEW(static_cast<WORD>(m_resourceId))
                                                 : m_resourceName.GetString();
    if (!m_mapSysColours)
        return loadBitmap(m_bitmap, resource);
    HBITMAP loaded = LoadSysColorBitmap(AfxGetResourceHandle(), resource, false);
    if (!loaded)
        return false;
    // Once attached, the handle belongs to m_bitmap. If that fails nobody owns it, so it is
    // deleted here.
    if (!m_bitmap.Attach(loaded)) {
        DeleteObject(loaded);
        return false;
    }
    return true;
}

bool CSBitmapHolder::reload()
{
    // The CBitmap object stays at its address, so pointers handed out by the cache remain usable.
    // If loading fails, they point to an empty bitmap.
    m_bitmap.DeleteObject();
    return load();
}

size_t CSGdiCache::NameHash::operator()(const CString& name) const
{
    // Hashes the characters, not the buffer address, so equal names reach the same entry.
    return std::hash<std::u16string_view>()(std::u16string_view(name.GetString(), name.GetLength()));
}

CSGdiCache& CSGdiCache::instance()
{
    static CSGdiCache cache;
    return cache;
}

CSGdiCache::CSGdiCache()
{
    static_cast<void>(shutdownStepRegistered);
    m_bitmapsById.rehash(InitialBuckets);
    m_bitmapsByName.rehash(InitialBuckets);
}

CSGdiCache::~CSGdiCache() = default;

CBrush& CSGdiCache::get3DFaceBrush() { return solidBrush(m_3dFaceBrush, COLOR_3DFACE); }
CBrush& CSGdiCache::getWindowBrush() { return solidBrush(m_windowBrush, COLOR_WINDOW); }
CPen& CSGdiCache::get3DFacePen() { return pen(m_3dFacePen, PS_SOLID, COLOR_3DFACE); }
CPen& CSGdiCache::getHighlightPen() { return pen(m_highlightPen, PS_SOLID, COLOR_BTNHIGHLIGHT); }
CPen& CSGdiCache::getShadowPen() { return pen(m_shadowPen, PS_SOLID, COLOR_BTNSHADOW); }
CPen& CSGdiCache::getButtonTextPen() { return pen(m_buttonTextPen, PS_SOLID, COLOR_BTNTEXT); }
CPen& CSGdiCache::getWindowFramePen() { return pen(m_windowFramePen, PS_SOLID, COLOR_WINDOWFRAME); }
CPen& CSGdiCache::getWindowTextPen() { return pen(m_windowTextPen, PS_SOLID, COLOR_WINDOWTEXT); }
CPen& CSGdiCache::getDottedWindowTextPen() { return pen(m_dottedWindowTextPen, PS_DOT, COLOR_WINDOWTEXT); }

CFont& CSGdiCache::getGuiFont()
{
    if (!holdsLiveObject(m_guiFont)) {
        m_guiFont.Detach();
        m_guiFont.Attach(GetStockObject(DEFAULT_GUI_FONT));
    }
    return m_guiFont;
}

const TEXTMETRICW& CSGdiCache::getGuiFontMetrics()
{
    CFont& font = getGuiFont();
    // If no display context can be had or the measuring fails, the flag stays false and the next
    // call tries again.
    if (!m_haveGuiFontMetrics) {
        HDC display = CreateICW(u"DISPLAY", nullptr, nullptr, nullptr);
        if (display) {
            HGDIOBJ previous = SelectObject(display, font.GetSafeHandle());
            m_haveGuiFontMetrics = GetTextMetricsW(display, &m_guiFontMetrics) != FALSE;
            // The font is taken out of the context before the context is deleted.
            if (previous)
                SelectObject(display, previous);
            DeleteDC(display);
        }
    }
    return m_guiFontMetrics;
}

CBitmap* CSGdiCache::getBitmap(uint16_t id, bool mapSysColours)
{
    auto found = m_bitmapsById.find(id);
    // The id alone is the key. A hit returns the bitmap as it was first loaded, whatever
    // mapSysColours says this time.
    if (found != m_bitmapsById.end()) {
        found->second->setUseCount(found->second->getUseCount() + 1);
        return &found->second->getBitmap();
    }
    auto holder = std::make_unique<CSBitmapHolder>(id, mapSysColours);
    // A failed load stores nothing, so a later request tries again.
    if (!holder->load())
        return nullptr;
    holder->setUseCount(1);
    // The holder lives on the heap, so this address survives the move into the map and later
    // growth of the map.
    CBitmap* bitmap = &holder->getBitmap();
    m_bitmapsById.emplace(id, std::move(holder));
    return bitmap;
}

CBitmap* CSGdiCache::getBitmap(const CString& name, bool mapSysColours)
{
    auto found = m_bitmapsByName.find(name);
    if (found != m_bitmapsByName.end()) {
        found->second->setUseCount(found->second->getUseCount() + 1);
        return &found->second->getBitmap();
    }
    auto holder = std::make_unique<CSBitmapHolder>(name, mapSysColours);
    if (!holder->load())
        return nullptr;
    holder->setUseCount(1);
    CBitmap* bitmap = &holder->getBitmap();
    m_bitmapsByName.emplace(name, std::move(holder));
    return bitmap;
}

namespace {

template <typename Map>
bool releaseFrom(Map& map, CBitmap* bitmap)
{
    // Callers hold only the bitmap's address, which is not a key, so the entries are searched one
    // by one.
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        CSBitmapHolder& holder = *entry->second;
        if (&holder.getBitmap() != bitmap)
            continue;
        holder.setUseCount(holder.getUseCount() - 1);
        // Erasing destroys the holder with its bitmap and invalidates the iterator; the loop must
        // not go on after it. A bitmap requested twice goes at the second release.
        if (holder.getUseCount() == 0)
            map.erase(entry);
        return true;
    }
    return false;
}

} // namespace

int16_t CSGdiCache::releaseBitmap(CBitmap* bitmap)
{
    if (!bitmap)
        return 1;
    return releaseFrom(m_bitmapsById, bitmap) || releaseFrom(m_bitmapsByName, bitmap) ? 1 : 0;
}

void CSGdiCache::releaseObjects()
{
    for (CGdiObject* object : std::initializer_list<CGdiObject*>{
             &m_3dFaceBrush, &m_windowBrush, &m_3dFacePen, &m_highlightPen, &m_shadowPen, &m_buttonTextPen,
             &m_windowFramePen, &m_windowTextPen, &m_dottedWindowTextPen, &m_guiFont})
        object->DeleteObject();
    // The next font has to be measured anew.
    m_haveGuiFontMetrics = false;
}
