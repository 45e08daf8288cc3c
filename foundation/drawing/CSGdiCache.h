#pragma once
// The process-wide cache of drawing objects that designer and formatting
// code share: system-colour brushes and pens, the default GUI font with its
// display metrics, and resource bitmaps shared by use count. Used from the
// drawing thread only; it takes no lock.
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"
#include "platform/mfc/gdi/CGdiObject.h"

#include <memory>
#include <unordered_map>

// One resource bitmap of the cache, named by an integer id or by a string.
class CSBitmapHolder : public CObject {
    DECLARE_DYNAMIC(CSBitmapHolder)
public:
    static constexpr uint32_t NamedById = 0xFFFFFFFF;

    CSBitmapHolder(uint32_t resourceId, bool mapSysColours);
    CSBitmapHolder(const CString& resourceName, bool mapSysColours);

    // Loads the resource from the current resource module, with the button
    // colours of the system put in place of the standard greys when asked.
    bool load();
    // Deletes the bitmap, then loads it again (after a colour change).
    bool reload();

    uint32_t getResourceId() const { return m_resourceId; }
    const CString& getResourceName() const { return m_resourceName; }
    uint32_t getUseCount() const { return m_useCount; }
    void setUseCount(uint32_t count) { m_useCount = count; }
    CBitmap& getBitmap() { return m_bitmap; }

private:
    uint32_t m_resourceId = NamedById;
    CString m_resourceName;
    int16_t m_mapSysColours = 0;
    uint32_t m_useCount = 0;
    CBitmap m_bitmap;
};

class CSGdiCache {
public:
    // The library's one cache.
    static CSGdiCache& instance();

    CSGdiCache();
    ~CSGdiCache();
    CSGdiCache(const CSGdiCache&) = delete;
    CSGdiCache& operator=(const CSGdiCache&) = delete;

    // Each object is created on first request and kept while its handle
    // lives. Pens are one pixel wide.
    CBrush& get3DFaceBrush();
    CBrush& getWindowBrush();
    CPen& get3DFacePen();
    CPen& getHighlightPen();
    CPen& getShadowPen();
    CPen& getButtonTextPen();
    CPen& getWindowFramePen();
    CPen& getWindowTextPen();
    CPen& getDottedWindowTextPen();
    CFont& getGuiFont();
    // The GUI font's metrics on the display, measured once.
    const TEXTMETRICW& getGuiFontMetrics();

    // A shared resource bitmap: the same one for the same id (or name) while
    // its use count is above 0; null when it cannot be loaded. Ids and
    // names are separate, even for the same resource.
    CBitmap* getBitmap(uint16_t id, bool mapSysColours);
    CBitmap* getBitmap(const CString& name, bool mapSysColours);
    // One use less; at none the bitmap is deleted. 1 when the bitmap was in
    // the cache (and for null), 0 otherwise.
    int16_t releaseBitmap(CBitmap* bitmap);

    // Deletes the brushes, pens and font (engine shut-down); later requests
    // create them again. Bitmaps stay.
    void releaseObjects();

private:
    struct NameHash {
        size_t operator()(const CString& name) const;
    };

    CBrush m_3dFaceBrush;
    CBrush m_windowBrush;
    CPen m_3dFacePen;
    CPen m_highlightPen;
    CPen m_shadowPen;
    CPen m_buttonTextPen;
    CPen m_windowFramePen;
    CPen m_windowTextPen;
    CPen m_dottedWindowTextPen;
    CFont m_guiFont;
    TEXTMETRICW m_guiFontMetrics{};
    bool m_haveGuiFontMetrics = false;
    std::unordered_map<uint16_t, std::unique_ptr<CSBitmapHolder>> m_bitmapsById;
    std::unordered_map<CString, std::unique_ptr<CSBitmapHolder>, NameHash> m_bitmapsByName;
};
