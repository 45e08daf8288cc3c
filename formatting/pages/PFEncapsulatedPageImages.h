#pragma once
// The image records of an encapsulated page: for each picture object, and
// each other graphic object that registered as an image, an enhanced metafile (record 106, recorded by the
// drawing layer), a packed device-independent bitmap (record 72), or both,
// as the object's image mode asks (PFImageModes), in one group (70 … 71) per report.
//
// A bitmap is the object drawn into a 24-bit picture (magnified up to
// 12.5 times when asked) and reduced to at most 236 colours, unless the
// report keeps image colour depth; then an object that holds a picture of
// its own hands that over unchanged. Bitmaps of cached pictures are kept
// in the image cache and written again from there. The writers are the
// page lists' (writeImages and the steps it takes).
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// What a graphic object on a page offers to its image records.
class PFPageImageSource {
public:
    virtual ~PFPageImageSource() = default;
    // The option holding its image mode: 4 charts, 5 maps, 6 graphics and
    // OLE objects, 7 pictures of BLOB fields.
    virtual uint16_t imageOptionKey() const = 0;
    virtual bool canDrawIntoMetafile() const { return true; }
    // The key of its cached picture (0: not cached).
    virtual uint32_t imageCacheKey() const { return 0; }
    // A packed bitmap of its own, unchanged (only when not cropped).
    virtual bool supplyOwnBitmap(std::vector<uint8_t>&) { return false; }
    virtual bool isCropped() const { return false; }
};

// Packed bitmaps of cached pictures by key, owned.
class PFPageImageCache {
public:
    const std::vector<uint8_t>* find(uint32_t key) const;
    void put(uint32_t key, std::vector<uint8_t> bitmap) { m_bitmaps[key] = std::move(bitmap); }
    size_t size() const { return m_bitmaps.size(); }

private:
    std::map<uint32_t, std::vector<uint8_t>> m_bitmaps;
};

struct PFPageImageSettings {
    // The report keeps its images' colour depth: no reduction, and a
    // picture of the object's own when it has one.
    bool keepColourDepth = false;
    // Magnification of rendered bitmaps; used only when both are set, the
    // denominator is not larger and the ratio is at most 12.5.
    uint16_t magnificationNumerator = 0;
    uint16_t magnificationDenominator = 0;
    PFPageImageCache* cache = nullptr;
};

// The magnification in force (1/1 unless the pair is valid).
void PFImageMagnification(uint16_t numerator, uint16_t denominator, uint16_t& num, uint16_t& den);
