/*
 * Turns values read from metafile records into GDI calls and keeps track of what a picture creates
 * and saves while it plays. A plain call goes from FindRecordedCall, which maps a record type,
 * through RecordedCallValues and RecordedCallValue, which tell how many values to read and how, to
 * PlayRecordedCall, which issues it. The free helpers after these convert record bytes into
 * palettes, font fields and bitmap layouts. MetafileRecordPlayer owns the object slots and counts
 * the saved states, so leftover objects go with the player and restores stay within the picture's
 * own saves.
 */
#include "platform/gdi/MetafileRecordPlayer.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Regions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {

// These counts must agree with the indexes PlayRecordedCall reads: Arc gives 8 there and uses v[0]
// to v[7]. A call without a case counts as one value, so a new call that takes more needs a case
// here, and one above eight also needs a larger MostRecordedValues.
int RecordedCallValues(RecordedCall call)
{
    switch (call) {
    case RecordedCall::RealizePalette:
        return 0;
    case RecordedCall::SetWindowOrg:
    case RecordedCall::SetWindowExt:
    case RecordedCall::SetViewportOrg:
    case RecordedCall::SetViewportExt:
    case RecordedCall::OffsetWindowOrg:
    case RecordedCall::OffsetViewportOrg:
    case RecordedCall::SetBrushOrg:
    case RecordedCall::SetTextJustification:
    case RecordedCall::MoveTo:
    case RecordedCall::LineTo:
    case RecordedCall::OffsetClipRgn:
        return 2;
    case RecordedCall::SetPixel:
        return 3;
    case RecordedCall::ScaleWindowExt:
    case RecordedCall::ScaleViewportExt:
    case RecordedCall::ExcludeClipRect:
    case RecordedCall::IntersectClipRect:
    case RecordedCall::Rectangle:
    case RecordedCall::Ellipse:
        return 4;
    case RecordedCall::RoundRect:
        return 6;
    case RecordedCall::Arc:
    case RecordedCall::Chord:
    case RecordedCall::Pie:
        return 8;
    default:
        return 1;
    }
}

// The distinction matters when a 16-bit word is widened: 0xFFFE becomes -2 as Signed but 65534 as
// Unsigned. Calls of several values also land on Signed.
RecordedValue RecordedCallValue(RecordedCall call)
{
    switch (call) {
    case RecordedCall::SetTextAlign:
    case RecordedCall::SetMapperFlags:
        return RecordedValue::Unsigned;
    case RecordedCall::SetTextColor:
    case RecordedCall::SetBkColor:
        return RecordedValue::Colour;
    default:
        return RecordedValue::Signed;
    }
}

// The array must hold as many values as RecordedCallValues gives, since nothing here checks its
// length; RealizePalette reads none of it. Results of the GDI calls are dropped, and the null last
// arguments decline the previous origin, extent or position.
void PlayRecordedCall(HDC dc, RecordedCall call, const int32_t* v)
{
    // Converting back to unsigned keeps all 32 bits, so a value carried as -1 arrives as
    // 0xFFFFFFFF.
    const auto bits = [&](int index) { return static_cast<uint32_t>(v[index]); };
    switch (call) {
    case RecordedCall::SetMapMode:
        SetMapMode(dc, v[0]);
        break;
    case RecordedCall::SetBkMode:
        SetBkMode(dc, v[0]);
        break;
    case RecordedCall::SetPolyFillMode:
        SetPolyFillMode(dc, v[0]);
        break;
    case RecordedCall::SetROP2:
        SetROP2(dc, v[0]);
        break;
    case RecordedCall::SetStretchBltMode:
        SetStretchBltMode(dc, v[0]);
        break;
    case RecordedCall::SetTextCharacterExtra:
        SetTextCharacterExtra(dc, v[0]);
        break;
    case RecordedCall::SetTextAlign:
        SetTextAlign(dc, bits(0));
        break;
    case RecordedCall::SetTextColor:
        SetTextColor(dc, bits(0));
        break;
    case RecordedCall::SetBkColor:
        SetBkColor(dc, bits(0));
        break;
    case RecordedCall::SetMapperFlags:
        SetMapperFlags(dc, bits(0));
        break;
    case RecordedCall::SetWindowOrg:
        SetWindowOrgEx(dc, v[0], v[1], nullptr);
        break;
    case RecordedCall::SetWindowExt:
        SetWindowExtEx(dc, v[0], v[1], nullptr);
        break;
    case RecordedCall::SetViewportOrg:
        SetViewportOrgEx(dc, v[0], v[1], nullptr);
        break;
    case RecordedCall::SetViewportExt:
        SetViewportExtEx(dc, v[0], v[1], nullptr);
        break;
    case RecordedCall::OffsetWindowOrg:
        OffsetWindowOrgEx(dc, v[0], v[1], nullptr);
        break;
    case RecordedCall::OffsetViewportOrg:
        OffsetViewportOrgEx(dc, v[0], v[1], nullptr);
        break;
    case RecordedCall::ScaleWindowExt:
        ScaleWindowExtEx(dc, v[0], v[1], v[2], v[3], nullptr);
        break;
    case RecordedCall::ScaleViewportExt:
        ScaleViewportExtEx(dc, v[0], v[1], v[2], v[3], nullptr);
        break;
    case RecordedCall::SetBrushOrg:
        SetBrushOrgEx(dc, v[0], v[1], nullptr);
        break;
    case RecordedCall::SetTextJustification:
        SetTextJustification(dc, v[0], v[1]);
        break;
    case RecordedCall::MoveTo:
        MoveToEx(dc, v[0], v[1], nullptr);
        break;
    case RecordedCall::LineTo:
        LineTo(dc, v[0], v[1]);
        break;
    case RecordedCall::SetPixel:
        SetPixelV(dc, v[0], v[1], bits(2));
        break;
    case RecordedCall::OffsetClipRgn:
        OffsetClipRgn(dc, v[0], v[1]);
        break;
    case RecordedCall::ExcludeClipRect:
        ExcludeClipRect(dc, v[0], v[1], v[2], v[3]);
        break;
    case RecordedCall::IntersectClipRect:
        IntersectClipRect(dc, v[0], v[1], v[2], v[3]);
        break;
    case RecordedCall::Rectangle:
        Rectangle(dc, v[0], v[1], v[2], v[3]);
        break;
    case RecordedCall::Ellipse:
        Ellipse(dc, v[0], v[1], v[2], v[3]);
        break;
    case RecordedCall::RoundRect:
        RoundRect(dc, v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
    case RecordedCall::Arc:
        Arc(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        break;
    case RecordedCall::Chord:
        Chord(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        break;
    case RecordedCall::Pie:
        Pie(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        break;
    case RecordedCall::RealizePalette:
        RealizePalette(dc);
        break;
    }
}

// Scans in table order, so the first of two entries with the same type wins and the table needs no
// sorting. The result points into the caller's table and is valid only as long as that table is;
// null means the type is not a plain call of this format.
const RecordedCallEntry* FindRecordedCall(std::span<const RecordedCallEntry> table, uint32_t type)
{
    const auto found = std::find_if(table.begin(), table.end(), [&](const RecordedCallEntry& entry) {
        return entry.type == type;
    });
    return found == table.end() ? nullptr : &*found;
}

// The caller must have made sure that count * 4 bytes can be read at `entries`.
HPALETTE CreateRecordedPalette(const uint8_t* entries, uint16_t count)
{
    // LOGPALETTE already contains one entry, so the block has one to spare: 3 entries take 4 + 12
    // bytes of the 20 allocated, and a count of zero still leaves a complete structure.
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = count;
    std::memcpy(palette->palPalEntry, entries, count * 4u);
    return CreatePalette(palette);
}

// Each field is a single byte, so byte order and alignment play no part. The other members of
// `font`, such as height and face name, are left as they were.
void ReadRecordedFontFlags(const uint8_t* bytes, LOGFONTW& font)
{
    font.lfItalic = bytes[0];
    font.lfUnderline = bytes[1];
    font.lfStrikeOut = bytes[2];
    font.lfCharSet = bytes[3];
    font.lfOutPrecision = bytes[4];
    font.lfClipPrecision = bytes[5];
    font.lfQuality = bytes[6];
    font.lfPitchAndFamily = bytes[7];
}

// Pattern styles are turned down because their LOGBRUSH refers to a bitmap by handle or pointer,
// which means nothing when it comes out of a record.
bool IsPlainBrushStyle(UINT style)
{
    return style == BS_SOLID || style == BS_NULL || style == BS_HATCHED;
}

bool ReadRecordedDib(const BITMAPINFO* header, size_t headerBytes, UINT usage, DibLayout& layout, size_t& bitsNeeded)
{
    if (!ReadDibLayout(header, headerBytes, usage, layout))
        return false;
    // The size of run-length data depends on the pixels and can't be worked out from width and
    // height, so the header's biSizeImage is used for it. On failure `bitsNeeded` is left
    // untouched.
    const bool rle = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    bitsNeeded = rle ? header->bmiHeader.biSizeImage : layout.imageBytes;
    return true;
}

void CopyAligned(const uint8_t* bytes, size_t count, std::vector<uint32_t>& aligned)
{
    // Rounding down and adding two words leaves 5 to 8 zero bytes after the data: 7 bytes get 3
    // words, or 12 bytes, and 8 bytes get 4 words, or 16.
    aligned.assign(count / 4 + 2, 0);
    std::memcpy(aligned.data(), bytes, count);
}

// With 100 bottom-up rows, a source top of 10 and a height of 20, the result is 100 - 10 - 20 =
// 70, the lowest row of the wanted band counted from the bottom. A negative biHeight marks a
// top-down DIB, where 10 stays 10.
int32_t DibSourceRow(const BITMAPINFO& header, int32_t ySource, int32_t sourceHeight)
{
    const LONG rows = std::abs(header.bmiHeader.biHeight);
    return header.bmiHeader.biHeight > 0 ? rows - ySource - sourceHeight : ySource;
}

MetafileRecordPlayer::~MetafileRecordPlayer()
{
    for (HGDIOBJ object : m_objects)
        if (object)
            DeleteObject(object);
}

// Clearing the slot keeps the destructor from deleting the same handle a second time. An index out
// of range or an empty slot is ignored.
void MetafileRecordPlayer::deleteObjectAt(size_t index)
{
    if (index < m_objects.size() && m_objects[index]) {
        DeleteObject(m_objects[index]);
        m_objects[index] = nullptr;
    }
}

void MetafileRecordPlayer::saveState()
{
    // A failed SaveDC must not be counted, or a later restore could reach a state saved before the
    // picture began.
    if (SaveDC(m_target))
        ++m_saves;
}

// Only relative levels are accepted; zero and positive ones, which name an absolute level, are
// ignored. With 3 states saved, -2 restores the second newest and leaves a count of 1, while -4 is
// refused. The count changes only if RestoreDC succeeds.
void MetafileRecordPlayer::restoreState(int32_t relative)
{
    if (relative < 0 && -relative <= m_saves && RestoreDC(m_target, relative))
        m_saves += relative;
}

} // namespace gdi
