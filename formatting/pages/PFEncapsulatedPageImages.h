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
// in the image cache and written again from there.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CSRecordArchive;
class PFEncapsulatedPageLists;
class PFFormattedReportObjectBase;
class RDReportDefinition;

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

struct PFPageImageFlags {
    bool bitmapWritten = false;
    bool metafileWritten = false;
};

// The magnification in force (1/1 unless the pair is valid).
void PFImageMagnification(uint16_t numerator, uint16_t denominator, uint16_t& num, uint16_t& den);

// Renders `object` into a packed 24-bit bitmap (reduced to at most 236
// colours with `reduce`), white where it draws nothing.
[[nodiscard]] uint32_t PFRenderObjectBitmap(PFFormattedReportObjectBase& object, uint16_t num, uint16_t den,
    bool reduce, std::vector<uint8_t>& packed);
// Records the object's drawing as an enhanced metafile, its frame the
// object's size; the metafile's bytes.
[[nodiscard]] uint32_t PFRecordObjectMetafile(PFFormattedReportObjectBase& object, std::vector<uint8_t>& bytes);

// The group of images of one report (`ordinal` 0 the main report):
// record 70, the records of each image object, record 71. Images are
// written only in the format version 0x101; with another the group is
// left out (0). An object's failure is 31557 over its cause.
[[nodiscard]] uint32_t PFWriteImageGroup(CSRecordArchive& archive, PFEncapsulatedPageLists& lists,
    const RDReportDefinition* definition, uint32_t ordinal, const PFPageImageSettings& settings,
    PFPageImageFlags& flags);
