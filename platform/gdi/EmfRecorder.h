#pragma once
// The recording side of enhanced metafiles: each drawing call on a recording
// context appends its record; objects are created in the picture's handle
// table when first selected and deleted when the caller deletes them.
#include "platform/gdi/GdiObject.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace gdi {

class DeviceContext;

class EmfRecorder {
public:
    // frame in 0.01 mm or null; description as given (two texts and zeros).
    EmfRecorder(const RECT* frame, std::u16string description, std::u16string fileName);
    ~EmfRecorder();
    EmfRecorder(const EmfRecorder&) = delete;
    EmfRecorder& operator=(const EmfRecorder&) = delete;

    // Records of one or two 32-bit values, or of none.
    void value(DWORD type, uint32_t value);
    void pair(DWORD type, int32_t first, int32_t second);
    void bare(DWORD type);
    // A world transform of scale and offset (MWT_* mode for modifications).
    void transform(DWORD type, double sx, double sy, double tx, double ty, uint32_t mode);
    void quad(DWORD type, int32_t a, int32_t b, int32_t c, int32_t d);

    void selectObject(DeviceContext& dc, GdiObject* object);
    void realizePalette();
    void objectDeleted(GdiObject* object);
    // Region in device units.
    void selectClipRegion(const RegionRects* region, int32_t mode);

    // Drawing records; bounds come from the context's current mapping.
    void box(DeviceContext& dc, DWORD type, const RECT& box);
    void roundRect(DeviceContext& dc, const RECT& box, int32_t width, int32_t height);
    void arc(DeviceContext& dc, DWORD type, const RECT& box, POINT start, POINT end);
    // type16 is used when every point fits 16 bits.
    void points(DeviceContext& dc, DWORD type16, DWORD type32, const POINT* points, DWORD count);
    void polyPoints(DeviceContext& dc, DWORD type16, DWORD type32, const POINT* points, const DWORD* counts,
                    DWORD polygons);
    void lineTo(DeviceContext& dc, int32_t x, int32_t y);
    void setPixel(DeviceContext& dc, int32_t x, int32_t y, COLORREF color);
    // FILLRGN, FRAMERGN, INVERTRGN, PAINTRGN; the region in logical units.
    void region(DeviceContext& dc, DWORD type, const std::vector<RECT>& logicalRects, GdiBrush* brush,
                int32_t frameWidth, int32_t frameHeight);
    // BITBLT/STRETCHBLT: dib is a packed DIB (header, colours, bits) of the
    // source area, empty for raster operations without a source.
    void blit(DeviceContext& dc, DWORD type, const RECT& destination, DWORD rop, int32_t xSource, int32_t ySource,
              int32_t sourceWidth, int32_t sourceHeight, COLORREF sourceBackground, const std::vector<uint8_t>& dib);
    void stretchDib(DeviceContext& dc, const RECT& destination, int32_t xSource, int32_t ySource,
                    int32_t sourceWidth, int32_t sourceHeight, const std::vector<uint8_t>& dib, UINT usage,
                    DWORD rop);
    void dibToDevice(DeviceContext& dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t xSource,
                     int32_t ySource, UINT startScan, UINT scanLines, const std::vector<uint8_t>& dib, UINT usage);
    // dx in logical units, one per character (two with ETO_PDY).
    void text(DeviceContext& dc, int32_t x, int32_t y, UINT options, const RECT* rect, const char16_t* text,
              UINT count, const std::vector<INT>& dx, const RECT& deviceBounds);

    // The drawn area, device units, inclusive.
    void addBounds(const RECT& deviceRect);

    // The finished picture's bytes; the context's device describes the
    // reference device.
    std::vector<uint8_t> finish(DeviceContext& dc);
    const std::u16string& fileName() const { return m_fileName; }

private:
    size_t begin(DWORD type);
    void end(size_t start);
    void put32(uint32_t value);
    void put16(uint16_t value);
    void putRect(const RECT& rect);
    void putBytes(const void* data, size_t size);
    void putBoundsOf(DeviceContext& dc, const POINT* points, size_t count);
    RECT boundsOf(DeviceContext& dc, const POINT* points, size_t count);
    uint32_t objectIndex(DeviceContext& dc, GdiObject* object);
    uint32_t createObject(DeviceContext& dc, GdiObject* object);

    std::vector<uint8_t> m_records;
    uint32_t m_recordCount = 0;
    bool m_hasFrame = false;
    RECT m_frame{};
    bool m_hasBounds = false;
    RECT m_bounds{};
    std::u16string m_description;
    std::u16string m_fileName;
    std::unordered_map<GdiObject*, uint32_t> m_objects;
    std::vector<uint32_t> m_freeIndexes;
    uint32_t m_nextIndex = 1;
};

} // namespace gdi
