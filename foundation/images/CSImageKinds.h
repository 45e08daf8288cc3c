#pragma once
// The kinds of image the factory makes: DIBs, metafiles and pictures the
// decoder kit decodes.
#include "foundation/images/CSDIB.h"
#include "foundation/images/CSImage.h"
#include "platform/gdi/GdiTypes.h"

#include <vector>

class CSDIBImage : public CSImage {
    DECLARE_DYNAMIC(CSDIBImage)
public:
    CSDIBImage() = default;
    // False (and the block the caller's) when CSDIB refuses it.
    bool attach(HGLOBAL block) { return m_dib.attachGlobal(block); }
    bool getSize(int32_t& width, int32_t& height) const override;
    // Stretched into the rectangle, halftoned on devices of more than 8
    // bits per pixel.
    bool draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom) const override;
    HGLOBAL getDIB() const override { return m_dib.copyGlobal(); }
    bool isVector() const override { return false; }

private:
    CSDIB m_dib;
};

class CSMetafileImage : public CSImage {
    DECLARE_DYNAMIC(CSMetafileImage)
public:
    // Owns the metafile from now on.
    explicit CSMetafileImage(HENHMETAFILE metafile) : m_metafile(metafile) {}
    ~CSMetafileImage() override;
    // The header's frame (0.01 mm) in twips.
    bool getSize(int32_t& width, int32_t& height) const override;
    bool draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom) const override;
    HGLOBAL getDIB() const override { return nullptr; }
    bool isVector() const override { return true; }

private:
    HENHMETAFILE m_metafile;
};

// A picture decoded by the kit, kept as its packed DIB.
class CSPaintlibImage : public CSImage {
    DECLARE_DYNAMIC(CSPaintlibImage)
public:
    explicit CSPaintlibImage(std::vector<uint8_t> dib) : m_dib(std::move(dib)) {}
    // Pixels × 1440 / dpi per axis, dpi the whole part of pixels per metre
    // / 39.37; 96 dpi where that is 0.
    bool getSize(int32_t& width, int32_t& height) const override;
    bool draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom) const override;
    HGLOBAL getDIB() const override;
    bool isVector() const override { return false; }

private:
    std::vector<uint8_t> m_dib;
};
