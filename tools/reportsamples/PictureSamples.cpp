/*
 * Makes pictures in memory, without reading an image, and places each in a section as an OLE
 * object. bandedBitmap supplies the DIB bytes for both the static picture and the one cached by
 * the embedded object, while AddMetafileLogo records GDI calls into an enhanced metafile. Each
 * path fills an RDOleItem first and ends in place, which wraps the item in an object and adds it
 * to the section. An item whose filling fails is deleted before any object refers to it.
 */
#include "tools/reportsamples/PictureSamples.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/images/CSDIB.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "foundation/ole/OlePresentation.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "platform/com/ComPtr.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/storage/StorageApi.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The size is in pixels. A width of 48 divides into three bands of 16.
constexpr int32_t PictureWidth = 48;
constexpr int32_t PictureHeight = 24;
// The embedded object's own data, which travels with the report unread.
constexpr char NativeData[] = "native data of an object whose server this platform does not have";

// Writes the low bytes of value, lowest first: 0x1234 in 2 bytes becomes 34 12. Bits above the
// given count are dropped.
void putLittle(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A packed 24-bit DIB at 96 dpi of three vertical bands of `colours`
// (0x00BBGGRR each).
std::vector<uint8_t> bandedBitmap(const uint32_t (&colours)[3])
{
    // DIB rows are padded to a multiple of 4 bytes. 48 pixels take 144 bytes and need no padding;
    // 47 would take 141 and be rounded up to 144.
    const uint32_t stride = (PictureWidth * 3 + 3) & ~3u;
    std::vector<uint8_t> dib;
    // The fields follow the order of a BITMAPINFOHEADER: its size of 40, width and height, then
    // one plane and 24 bits as two-byte values.
    for (uint32_t value : {40u, static_cast<uint32_t>(PictureWidth), static_cast<uint32_t>(PictureHeight)})
        putLittle(dib, value, 4);
    putLittle(dib, 1, 2);
    putLittle(dib, 24, 2);
    // No compression, 144 * 24 = 3456 bytes of pixels, and 3780 pixels per metre, which is 96 dpi.
    // The two zeros at the end mean no colour table.
    for (uint32_t value : {0u, stride * PictureHeight, 3780u, 3780u, 0u, 0u})
        putLittle(dib, value, 4);
    // A positive height means that rows run from the bottom up. All rows are alike here, so the
    // order does not show.
    for (int32_t y = 0; y < PictureHeight; ++y) {
        for (int32_t x = 0; x < PictureWidth; ++x) {
            // Maps the column to its band: 0 to 15 give 0, 16 to 31 give 1, and 47 gives 141 / 48
            // = 2.
            const uint32_t colour = colours[x * 3 / PictureWidth];
            // A DIB stores blue first, and blue is the high byte of 0x00BBGGRR.
            dib.push_back(static_cast<uint8_t>(colour >> 16));
            dib.push_back(static_cast<uint8_t>(colour >> 8));
            dib.push_back(static_cast<uint8_t>(colour));
        }
        dib.resize(dib.size() + stride - PictureWidth * 3, 0);
    }
    return dib;
}

uint32_t staticPicture(RDOleItem& item, const std::vector<uint8_t>& bytes)
{
    HGLOBAL block = GlobalBlockOf(bytes.data(), bytes.size());
    if (!block)
        return ReportError(Status::MemoryFull);
    CSDIB dib;
    if (!dib.attachGlobal(block)) {
        // A failed attach leaves the block with us. After a successful one the CSDIB has it, and
        // it must not be freed here.
        GlobalFree(block);
        return ReportError(Status::NotSupported);
    }
    return item.createStaticFromDIB(dib);
}

// An embedded object's storage: its native data and the picture it cached.
uint32_t embeddedObject(RDOleItem& item, IStorage* root, const std::vector<uint8_t>& bytes)
{
    constexpr DWORD CreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    IStorage* storage = nullptr;
    // The storage is transacted, so what is written below reaches the root storage only with the
    // Commit.
    HRESULT result = root->CreateStorage(item.GetStorageName(), CreateMode | STGM_TRANSACTED, 0, 0, &storage);
    if (FAILED(result))
        return StatusFromOleResult(result);
    ComPtr<IStream> contents;
    result = storage->CreateStream(u"CONTENTS", CreateMode, 0, 0, contents.out());
    if (SUCCEEDED(result)) {
        ULONG written = 0;
        // The length leaves out the terminating zero of the literal.
        result = contents->Write(NativeData, sizeof NativeData - 1, &written);
        contents.reset();
    }
    OlePresentation::Picture picture;
    picture.format = OlePresentation::FormatDIB;
    // From pixels at 96 dpi to 0.01 mm: 48 * 2540 / 96 = 1270 and 24 * 2540 / 96 = 635.
    picture.width = PictureWidth * 2540 / 96;
    picture.height = PictureHeight * 2540 / 96;
    picture.bytes = bytes;
    // Each step runs only if the one before it succeeded, so a failed write of the native data
    // also skips the presentation and the Commit.
    uint32_t status = FAILED(result) ? StatusFromOleResult(result) : OlePresentation::write(storage, picture);
    if (status == 0 && FAILED(result = storage->Commit(STGC_DEFAULT)))
        status = StatusFromOleResult(result);
    if (status) {
        storage->Release();
        return status;
    }
    // The item takes over the reference to the open storage, which is why only the failure path
    // above releases it.
    item.m_lpStorage = storage;
    item.setItemType(OT_EMBEDDED);
    return 0;
}

uint32_t place(RDSection* section, RDOleItem* item, const RECT& bounds)
{
    auto* object = new (std::nothrow) RDOleObject(section, item);
    if (!object)
        return ReportError(Status::MemoryFull);
    object->setBounds(bounds);
    section->addObject(object);
    return 0;
}

} // namespace

uint32_t addPictureObjects(RDReportDefinition& definition)
{
    RDSection* detail = definition.getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    RDReportDocument* document = definition.getDocument();
    if (!detail || !document || !document->getRootStorage())
        return ReportError(Status::NotSupported);
    auto* picture = new (std::nothrow) RDOleItem(document);
    if (!picture)
        return ReportError(Status::MemoryFull);
    // No object refers to the item yet, so it is deleted here if it cannot be filled.
    if (uint32_t status = staticPicture(*picture, bandedBitmap({0x002040C0, 0x0040C0E0, 0x00C08020}))) {
        delete picture;
        return status;
    }
    // 720 by 360 twips is the natural size of 48 by 24 pixels at 96 dpi, so the picture is not
    // scaled.
    if (uint32_t status = place(detail, picture, RECT{4320, 0, 5040, 360}))
        return status;
    auto* embedded = new (std::nothrow) RDOleItem(document);
    if (!embedded)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = embeddedObject(*embedded, document->getRootStorage(),
            bandedBitmap({0x00303030, 0x00F0F0F0, 0x003030F0}))) {
        delete embedded;
        return status;
    }
    return place(detail, embedded, RECT{5400, 0, 6120, 360});
}

uint32_t AddMetafileLogo(RDSection& section, const char16_t* text, const RECT& bounds)
{
    auto* document = dynamic_cast<RDReportDocument*>(section.getDocument());
    if (!document)
        return ReportError(Status::NotSupported);
    // The picture's frame in 0.01 mm, its drawing in the display's pixels.
    const RECT frame{0, 0, (bounds.right - bounds.left) * 2540 / 1440, (bounds.bottom - bounds.top) * 2540 / 1440};
    // Without a name the metafile is kept in memory, and without a reference device it is measured
    // against the display.
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    if (!dc)
        return ReportError(Status::MemoryFull);
    // From twips to pixels at 96 dpi: a box 2880 wide becomes 192 pixels.
    const int32_t width = (bounds.right - bounds.left) * 96 / 1440;
    const int32_t height = (bounds.bottom - bounds.top) * 96 / 1440;
    HBRUSH fill = CreateSolidBrush(RGB(0xDD, 0xE8, 0xF4));
    HPEN edge = CreatePen(PS_SOLID, 2, RGB(0x20, 0x40, 0x80));
    // A negative height asks for the height of the characters and not of the line cell; 700 is
    // bold.
    HFONT font = CreateFontW(-(height / 2), 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, u"Noto Sans");
    // The previous objects are kept so that they can be selected back; a brush, pen or font must
    // not be deleted while the device context still uses it.
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    HGDIOBJ oldPen = SelectObject(dc, edge);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RoundRect(dc, 1, 1, width - 1, height - 1, height / 2, height / 2);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0x20, 0x40, 0x80));
    const std::u16string words(text);
    // The letters are half the box high and start a quarter down, which centres them roughly: in a
    // box of 48 pixels they are 24 high and start at 12.
    ExtTextOutW(dc, height / 2, height / 4, 0, nullptr, words.c_str(), static_cast<UINT>(words.size()), nullptr);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(font);
    DeleteObject(edge);
    DeleteObject(fill);
    // Closing also ends the device context, so dc must not be used after this.
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    if (!metafile)
        return ReportError(Status::MemoryFull);
    auto* item = new (std::nothrow) RDOleItem(document);
    if (!item) {
        DeleteEnhMetaFile(metafile);
        return ReportError(Status::MemoryFull);
    }
    const uint32_t status = item->createStaticFromEMF(metafile);
    // The metafile handle stays ours whether or not the item could be made from it, so it is
    // deleted before the status is looked at.
    DeleteEnhMetaFile(metafile);
    if (status) {
        delete item;
        return status;
    }
    return place(&section, item, bounds);
}
