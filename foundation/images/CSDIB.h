#pragma once
// A packed device-independent bitmap (header, colour table, rows in one
// global block), the form pictures take in reports, on the clipboard and in
// OLE: checked when taken, measured in twips, drawn, compressed to RLE8 and
// saved as a BMP file.
#include "platform/gdi/GdiTypes.h"
#include "platform/images/PictureDecoder.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/core/CObject.h"
#include "platform/mfc/core/CString.h"

class CSDIB : public CObject {
    DECLARE_DYNAMIC(CSDIB)
public:
    CSDIB() = default;
    ~CSDIB() override;
    CSDIB(const CSDIB&) = delete;
    CSDIB& operator=(const CSDIB&) = delete;

    // Entries of the colour table after a 40-byte header: biClrUsed when
    // set, else by depth (the three masks for bit fields).
    static uint32_t colourTableEntries(const BITMAPINFOHEADER& header);
    // biSizeImage, or the size of the rows when it is 0 (then stored into
    // biSizeImage too).
    static uint32_t imageSize(BITMAPINFOHEADER& header);
    // Whether the header (a core or a 40-byte one, by its first word) is
    // one this class takes; `bytes` is what the block holds from it on.
    static bool isValidDIB(const void* header, size_t bytes);

    // The sizes a bitmap may have, for the whole process: drawing expands a
    // bitmap to 32 bits a pixel, so a few bytes of RLE data could otherwise
    // ask for gigabytes. The kit's defaults unless set.
    static const images::DecodeLimits& pictureLimits();
    static void setPictureLimits(const images::DecodeLimits& limits);

    // Takes the block when isValidDIB accepts its header, its colour table
    // and rows (sizes reckoned in 64 bits) fit in it and its size is within
    // the picture limits; the old block is freed and the resolution fixed.
    // False leaves the object as it was and the block with the caller.
    bool attachGlobal(HGLOBAL block);
    // The block, now the caller's; the object is left empty.
    HGLOBAL detach();
    // A new moveable, zeroed block with the same bytes; null when empty or
    // out of memory.
    HGLOBAL copyGlobal() const;
    HGLOBAL getHandle() const { return m_block; }

    // 0 when the block cannot be locked.
    WORD getBitCount() const;
    // The size in twips at the bitmap's resolution (a resolution below
    // 72 dpi counts as the screen's); (0, 0) for a core header.
    SIZE getSizeInTwips() const;
    // Stretches the bitmap into rect on dc; a depth hint above 8 asks for
    // halftoning. False for a core header or a failed draw.
    bool draw(HDC dc, const RECT& rect, WORD depthHint) const;

    // Compresses an 8-bit bottom-up bitmap to RLE8 in place when that makes
    // it smaller; 14596 "Not supported." for other bitmaps.
    [[nodiscard]] uint32_t compressRLE8();
    // Writes the bitmap as a BMP file; nothing for an empty name, and a
    // failing write stops silently.
    void saveAsBmp(const CString& fileName) const;
    // Copies a DIB section into a new packed DIB.
    [[nodiscard]] uint32_t fromDIBSection(HBITMAP bitmap);
    // Decodes a picture file (BMP, PNG, JPEG, TIFF) within the limits.
    [[nodiscard]] uint32_t loadFromFile(const CString& fileName,
                                        const images::DecodeLimits& limits = pictureLimits());

private:
    HGLOBAL m_block = nullptr;
};

// The decoder kit's error as the engine's status.
uint32_t StatusFromDecodeError(images::DecodeError error);
