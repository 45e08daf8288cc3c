#pragma once
// Small pictures the OLE tests draw, built byte by byte: a packed 24-bit
// DIB whose left half is one colour and right half another, a metafile
// filled with one colour and its CF_METAFILEPICT block, and a document
// standing on a new compound file.
#include "foundation/images/CSDIB.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/documents/COleDocument.h"
#include "platform/storage/StorageApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace oletest {

inline void putLittle(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A bottom-up 24-bit DIB of `width` x `height` at 96 dpi: columns left of
// the middle `left` (0x00BBGGRR), the rest `right`.
inline std::vector<uint8_t> twoColourDIB(int32_t width, int32_t height, uint32_t left, uint32_t right)
{
    std::vector<uint8_t> dib;
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    putLittle(dib, 40, 4);
    putLittle(dib, static_cast<uint32_t>(width), 4);
    putLittle(dib, static_cast<uint32_t>(height), 4);
    putLittle(dib, 1, 2);
    putLittle(dib, 24, 2);
    putLittle(dib, 0, 4);
    putLittle(dib, stride * static_cast<uint32_t>(height), 4);
    putLittle(dib, 3780, 4);
    putLittle(dib, 3780, 4);
    putLittle(dib, 0, 4);
    putLittle(dib, 0, 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t colour = x < width / 2 ? left : right;
            dib.push_back(static_cast<uint8_t>(colour >> 16));
            dib.push_back(static_cast<uint8_t>(colour >> 8));
            dib.push_back(static_cast<uint8_t>(colour));
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < stride; ++pad)
            dib.push_back(0);
    }
    return dib;
}

inline HGLOBAL globalOf(const std::vector<uint8_t>& bytes)
{
    return GlobalBlockOf(bytes.data(), bytes.size());
}

// A CSDIB holding the bytes.
inline bool attachDIB(CSDIB& dib, const std::vector<uint8_t>& bytes)
{
    HGLOBAL block = globalOf(bytes);
    if (dib.attachGlobal(block))
        return true;
    GlobalFree(block);
    return false;
}

// A 16-bit metafile whose 100 x 100 window is filled with `colour`
// (0x00BBGGRR) by a rectangle with the default black outline.
inline std::vector<uint8_t> filledMetafile(uint32_t colour)
{
    const std::vector<std::vector<uint16_t>> records{
        {0x020B, 0, 0},                                                                          // SetWindowOrg
        {0x020C, 100, 100},                                                                      // SetWindowExt
        {0x02FC, 0, static_cast<uint16_t>(colour), static_cast<uint16_t>(colour >> 16), 0},     // solid brush
        {0x012D, 0},                                                                             // SelectObject
        {0x041B, 100, 100, 0, 0},                                                                // Rectangle
    };
    std::vector<uint16_t> words{1, 9, 0x0300, 0, 0, 1, 0, 0, 0};
    for (const auto& record : records) {
        const auto size = static_cast<uint32_t>(record.size() + 2);
        words.push_back(static_cast<uint16_t>(size));
        words.push_back(static_cast<uint16_t>(size >> 16));
        words.insert(words.end(), record.begin(), record.end());
    }
    words.insert(words.end(), {3, 0, 0});
    const auto total = static_cast<uint32_t>(words.size());
    words[3] = static_cast<uint16_t>(total);
    words[4] = static_cast<uint16_t>(total >> 16);
    std::vector<uint8_t> bytes;
    for (uint16_t word : words)
        putLittle(bytes, word, 2);
    return bytes;
}

// A CF_METAFILEPICT block: mapping mode, width and height (HIMETRIC), then
// the metafile's bytes.
inline std::vector<uint8_t> metafilePictureBlock(const std::vector<uint8_t>& metafile, int32_t width,
    int32_t height, uint32_t mappingMode = 8)
{
    std::vector<uint8_t> block;
    putLittle(block, mappingMode, 4);
    putLittle(block, static_cast<uint32_t>(width), 4);
    putLittle(block, static_cast<uint32_t>(height), 4);
    block.insert(block.end(), metafile.begin(), metafile.end());
    return block;
}

// Gives `document` a root storage on a new compound file at `path`.
inline void standOnNewFile(COleDocument& document, const std::filesystem::path& path)
{
    constexpr DWORD CreateFile = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
    const std::u16string name = CString::FromUtf8(path.string()).str();
    ASSERT_EQ(StgCreateDocfile(name.c_str(), CreateFile, 0, &document.m_lpRootStg), S_OK);
}

} // namespace oletest
