#pragma once
// What the 16-bit and the enhanced metafile players share. Both formats
// record the same calls; they differ in how a record carries the values.
// The calls with plain values (settings, positions, rectangles, figures)
// are played from a table of each format's record types; the rest go
// through MetafileRecordPlayer, which keeps the objects a picture makes,
// the states it saves, and the checks of the palettes, fonts, brushes and
// bitmaps its records carry.
#include "platform/gdi/DibCodec.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gdi {

enum class RecordedCall : uint8_t {
    SetMapMode,
    SetBkMode,
    SetPolyFillMode,
    SetROP2,
    SetStretchBltMode,
    SetTextCharacterExtra,
    SetTextAlign,
    SetTextColor,
    SetBkColor,
    SetMapperFlags,
    SetWindowOrg,
    SetWindowExt,
    SetViewportOrg,
    SetViewportExt,
    OffsetWindowOrg,
    OffsetViewportOrg,
    ScaleWindowExt,
    ScaleViewportExt,
    SetBrushOrg,
    SetTextJustification,
    MoveTo,
    LineTo,
    SetPixel,
    OffsetClipRgn,
    ExcludeClipRect,
    IntersectClipRect,
    Rectangle,
    Ellipse,
    RoundRect,
    Arc,
    Chord,
    Pie,
    RealizePalette,
};

// How a call's single value reads from a 16-bit record: a signed word, an
// unsigned word, or a colour of two words. Calls of more values take
// signed words.
enum class RecordedValue : uint8_t { Signed, Unsigned, Colour };

// The most values a recorded call takes.
constexpr int MostRecordedValues = 8;
int RecordedCallValues(RecordedCall call);
RecordedValue RecordedCallValue(RecordedCall call);
// `values` holds RecordedCallValues(call) values in the call's order;
// unsigned ones and colours by their bits.
void PlayRecordedCall(HDC dc, RecordedCall call, const int32_t* values);

// A format's record type and the call it carries; a `whole` one is not
// played from a damaged record.
struct RecordedCallEntry {
    uint32_t type;
    RecordedCall call;
    bool whole = false;
};
const RecordedCallEntry* FindRecordedCall(std::span<const RecordedCallEntry> table, uint32_t type);

// A palette of `count` entries, four bytes each as the records keep them.
HPALETTE CreateRecordedPalette(const uint8_t* entries, uint16_t count);
// A font's italic, underline, strike-out, character set, precisions,
// quality, pitch and family: eight bytes in that order.
void ReadRecordedFontFlags(const uint8_t* bytes, LOGFONTW& font);
// The brush styles a record may make without a bitmap of its own.
bool IsPlainBrushStyle(UINT style);
// The layout of a DIB header copied from a record into aligned memory, and
// the bytes its bits take (an RLE DIB's stated image size); false when the
// header is damaged.
bool ReadRecordedDib(const BITMAPINFO* header, size_t headerBytes, UINT usage, DibLayout& layout,
    size_t& bitsNeeded);
// Copies `bytes` into aligned memory with room to spare.
void CopyAligned(const uint8_t* bytes, size_t count, std::vector<uint32_t>& aligned);
// A record's source top counts from the top; a bottom-up DIB counts its
// rows from the bottom.
int32_t DibSourceRow(const BITMAPINFO& header, int32_t ySource, int32_t sourceHeight);

class MetafileRecordPlayer {
public:
    // `slots` objects to begin with (a format may grow them).
    explicit MetafileRecordPlayer(HDC dc, size_t slots = 0) : m_target(dc), m_objects(slots, nullptr) {}
    // Deletes the objects the picture left.
    ~MetafileRecordPlayer();
    MetafileRecordPlayer(const MetafileRecordPlayer&) = delete;
    MetafileRecordPlayer& operator=(const MetafileRecordPlayer&) = delete;

    int32_t saves() const { return m_saves; }

protected:
    HGDIOBJ objectAt(size_t index) const { return index < m_objects.size() ? m_objects[index] : nullptr; }
    void deleteObjectAt(size_t index);
    // A state saved, and one restored: the picture may only restore states
    // it saved itself.
    void saveState();
    void restoreState(int32_t relative);

    HDC m_target;
    std::vector<HGDIOBJ> m_objects;

private:
    int32_t m_saves = 0;
};

} // namespace gdi
