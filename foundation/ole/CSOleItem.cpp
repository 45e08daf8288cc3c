/*
 * Keeps a report's OLE object as a storage inside the document's root storage and draws it from
 * pictures cached there. Loading reads the record fields, then opens the storage and tells the
 * item's type from it; storing writes the same fields and commits the storage, copied first when
 * the save goes elsewhere. Pictures are read on first need and dropped when the item gets another
 * storage through loading or a static maker. The static makers turn their source into one picture
 * form and share the path that builds its storage. Around a save, handsOffStorage comes before
 * saveCompleted.
 */
#include "foundation/ole/CSOleItem.h"

#include "foundation/drawing/GdiHelpers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/images/CSDIB.h"
#include "foundation/images/CSStretchModeScope.h"
#include "foundation/ole/MetafilePictureBlock.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/com/ComPtr.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/storage/StorageApi.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>

IMPLEMENT_DYNAMIC(CSOleItem, COleClientItem)

namespace {

// Transacted: what is written into the storage reaches its parent when the storage is committed,
// and is lost if it is released before that.
constexpr DWORD OpenItemStorage = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
// STGM_CREATE replaces an element of the same name, so saving an item again under its number does
// not fail on the storage already there.
constexpr DWORD CreateItemStorage = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
// The framework's message when an object's server cannot be started.
constexpr const char16_t* NoServerText = u"Failed to launch server application.";
// The depth hint of drawing: halftoning for bitmaps.
constexpr WORD DrawDepthHint = 24;
constexpr uint32_t PlaceableSignature = 0x9AC6CDD7;
// Windows metafiles start with a type word of 1 or 2 and a header size of
// 9 words.
constexpr uint16_t MetafileHeaderWords = 9;

// The class ids that mark an item's storage as a static picture.
constexpr CLSID StaticMetafileClass{0x00000315, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr CLSID StaticDibClass{0x00000316, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr CLSID EnhancedMetafileClass{0x00000319, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// The OLE stream of an item's storage: a version and flags word, whose
// lowest bit marks a linked object.
constexpr const char16_t* OleStreamName = u"\x01Ole";
constexpr uint32_t LinkedObjectFlag = 1;
// The item's second presentation: the icon picture, beside the content
// picture of the first.
constexpr const char16_t* IconicStreamName = u"\x02OlePres001";

// What kind of item a storage holds, by its class and its OLE stream.
OLE_OBJTYPE typeOfStorage(IStorage* storage)
{
    // The class is tested first, so a storage with a static class is static whatever its OLE
    // stream says. A failed Stat is no error here: the stream then decides.
    STATSTG stat{};
    if (SUCCEEDED(storage->Stat(&stat, STATFLAG_NONAME))
        && (stat.clsid == StaticDibClass || stat.clsid == StaticMetafileClass || stat.clsid == EnhancedMetafileClass))
        return OT_STATIC;
    ComPtr<IStream> stream;
    // No OLE stream means no link flag, so the object counts as embedded.
    if (FAILED(storage->OpenStream(OleStreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out())))
        return OT_EMBEDDED;
    uint8_t header[8] = {};
    ULONG read = 0;
    const bool complete = SUCCEEDED(stream->Read(header, sizeof header, &read)) && read == sizeof header;
    // The flags are the second little-endian dword, after the version: bytes 4 to 7 of 01 00 00 00
    // give 1, a link; 00 00 00 00 gives an embedded object. The bytes are put together by hand, so
    // the result does not depend on the machine's byte order.
    const uint32_t flags = static_cast<uint32_t>(header[4]) | (static_cast<uint32_t>(header[5]) << 8)
        | (static_cast<uint32_t>(header[6]) << 16) | (static_cast<uint32_t>(header[7]) << 24);
    // A header cut short counts as embedded, even if the bytes that did arrive have the flag set.
    return complete && (flags & LinkedObjectFlag) ? OT_LINK : OT_EMBEDDED;
}

// A centimetre is 1000 HIMETRIC units and about 567 twips. The division drops the fraction: an
// inch of 1440 twips gives 1440000 / 567 = 2539. The product is taken in 64 bits, as it would
// leave the 32-bit range from 2147484 twips on.
int32_t himetricFromTwips(int32_t twips)
{
    return static_cast<int32_t>(static_cast<int64_t>(twips) * 1000 / 567);
}

// Asks for the size first and then for the bytes. A copy of any other length gives an empty
// vector, which the caller takes as failure. The metafile handle stays with the caller.
std::vector<uint8_t> enhancedMetafileBits(HENHMETAFILE emf)
{
    std::vector<uint8_t> bits(GetEnhMetaFileBits(emf, 0, nullptr));
    if (!bits.empty() && GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data()) != bits.size())
        bits.clear();
    return bits;
}

// Tests the first two words of the header: 01 00 09 00 reads as type 1 with 9 header words and
// passes. The 18 bytes asked for are those 9 words, so a file shorter than its header is refused.
bool isWindowsMetafile(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 18)
        return false;
    const uint16_t type = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    const uint16_t headerWords = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    return (type == 1 || type == 2) && headerWords == MetafileHeaderWords;
}

// The signature is stored low byte first, so such a file begins with D7 CD C6 9A. That can't be
// taken for a plain Windows metafile, whose first word is 1 or 2.
bool isPlaceableMetafile(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 4)
        return false;
    const uint32_t signature = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
        | (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return signature == PlaceableSignature;
}

// The file's bytes, at most the presentation limit; empty when it cannot
// be read.
std::vector<uint8_t> fileBytes(const CString& fileName)
{
    std::ifstream file(fileName.ToUtf8(), std::ios::binary);
    std::vector<uint8_t> bytes;
    if (!file)
        return bytes;
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    // Covers an empty file and the -1 of a failed tellg as well as one over the limit, all before
    // any memory is taken.
    if (length <= 0 || length > static_cast<std::streamoff>(OlePresentation::MaxStreamBytes))
        return bytes;
    file.seekg(0);
    bytes.resize(static_cast<size_t>(length));
    file.read(reinterpret_cast<char*>(bytes.data()), length);
    // A short read sets the stream's fail state; half a file must not reach the format tests.
    if (!file)
        bytes.clear();
    return bytes;
}

} // namespace

CSOleItem::CSOleItem(COleDocument* document) : COleClientItem(document) {}

// The order and widths must match loadItem: 4, 2 and 4 bytes, 10 in all. The object is committed
// last, so a failed write leaves its storage untouched.
uint32_t CSOleItem::storeItem(CSRecordArchive& archive)
{
    if (uint32_t status = archive.writeDword(m_dwItemNumber))
        return status;
    if (uint32_t status = archive.writeWord(m_monikerAssigned))
        return status;
    if (uint32_t status = archive.writeDword(m_drawAspect))
        return status;
    return commitObject();
}

uint32_t CSOleItem::loadItem(CSRecordArchive& archive, uint32_t& byteCounter)
{
    // Read into locals first, so that a record that ends early leaves the item's fields as they
    // were.
    uint32_t itemNumber = 0;
    uint16_t monikerAssigned = 0;
    uint32_t drawAspect = 0;
    if (uint32_t status = archive.readDword(itemNumber, byteCounter))
        return status;
    if (uint32_t status = archive.readWord(monikerAssigned, byteCounter))
        return status;
    if (uint32_t status = archive.readDword(drawAspect, byteCounter))
        return status;
    // The number has to be set before loadObject, because the storage is looked up by a name made
    // from it.
    m_dwItemNumber = itemNumber;
    m_monikerAssigned = monikerAssigned ? 1 : 0;
    m_drawAspect = drawAspect;
    if (uint32_t status = loadObject())
        return status;
    // A new item must not take the number, and so the storage, of this one.
    COleDocument* document = GetDocument();
    // With next number 5, loading item 7 raises it to 8; with next number 9 it stays, so items may
    // be loaded in any order.
    if (document && document->m_dwNextItemNumber <= m_dwItemNumber)
        document->m_dwNextItemNumber = m_dwItemNumber + 1;
    return Status::Ok;
}

// Opens the item's storage under `parent` and takes the type from it. The old storage is released
// after the new one has opened, so a failure leaves the item with the storage, type and pictures
// it had.
uint32_t CSOleItem::openStorageIn(IStorage* parent)
{
    if (!parent)
        return ReportError(Status::NotSupported);
    IStorage* storage = nullptr;
    HRESULT result = parent->OpenStorage(GetStorageName(), nullptr, OpenItemStorage, nullptr, 0, &storage);
    if (FAILED(result))
        return StatusFromOleResult(result);
    if (m_lpStorage)
        m_lpStorage->Release();
    // The item takes over the reference that OpenStorage returned.
    m_lpStorage = storage;
    m_nItemType = typeOfStorage(storage);
    forgetPresentations();
    return Status::Ok;
}

void CSOleItem::forgetPresentations()
{
    m_presentation.reset();
    m_iconicPresentation.reset();
    // The search mark goes with the pictures; left set, it would hide the icon of the next
    // storage.
    m_iconicLookedFor = false;
}

uint32_t CSOleItem::loadObject()
{
    COleDocument* document = GetDocument();
    return openStorageIn(document ? document->m_lpRootStg : nullptr);
}

uint32_t CSOleItem::loadObjectFrom(IStorage* parentStorage)
{
    return openStorageIn(parentStorage);
}

// Saving back into the storage loaded from commits the open storage in place. Any other save, or
// an item that has no storage yet, goes through a storage created under the root, and m_lpStorage
// stays the source.
uint32_t CSOleItem::commitObject()
{
    COleDocument* document = GetDocument();
    if (!document || !document->m_lpRootStg)
        return ReportError(Status::NotSupported);
    IStorage* target = m_lpStorage;
    if (!document->m_bSameAsLoad || !m_lpStorage) {
        IStorage* created = nullptr;
        HRESULT result = document->m_lpRootStg->CreateStorage(GetStorageName(), CreateItemStorage, 0, 0, &created);
        if (FAILED(result))
            return StatusFromOleResult(result);
        // Without a server the object's own bytes are the storage's: they go
        // over as they are.
        if (m_lpStorage) {
            // No interface ids and no names are excluded, so every stream and substorage goes
            // over, the cached pictures included.
            result = m_lpStorage->CopyTo(0, nullptr, nullptr, created);
            if (FAILED(result)) {
                created->Release();
                return StatusFromOleResult(result);
            }
        }
        // A new storage left from an earlier save is let go before its pointer is overwritten, or
        // its reference would leak.
        if (m_lpNewStorage)
            m_lpNewStorage->Release();
        m_lpNewStorage = created;
        target = created;
    }
    m_bNeedCommit = TRUE;
    // STGC_ONLYIFCURRENT makes the commit fail rather than overwrite changes that someone else
    // committed since this storage was opened.
    HRESULT result = target->Commit(STGC_ONLYIFCURRENT);
    return FAILED(result) ? StatusFromOleResult(result) : Status::Ok;
}

// Lets go of both storages a save may have used. Pictures already read stay in memory, so the item
// can still be drawn from them until saveCompleted.
void CSOleItem::handsOffStorage()
{
    ReleaseStorage();
    if (m_lpNewStorage) {
        m_lpNewStorage->Release();
        // Cleared so that the next commitObject does not release it a second time.
        m_lpNewStorage = nullptr;
    }
}

void CSOleItem::saveCompleted()
{
    COleDocument* document = GetDocument();
    HRESULT result = ReopenStorage(document ? document->m_lpRootStg : nullptr);
    if (FAILED(result))
        AfxThrowOleException(result);
}

void CSOleItem::dropStaticConnection()
{
    if (GetType() == OT_STATIC)
        m_adviseConnection = 0;
}

bool CSOleItem::doVerb(int32_t)
{
    (void)ReportError(Status::NotSupported, 0, NoServerText);
    return false;
}

bool CSOleItem::updateItem()
{
    (void)ReportError(Status::NotSupported, 0, NoServerText);
    return false;
}

// The picture is kept only after a full read. A failure is not remembered, so each later call
// tries the storage again and reports the reason again. The pointer belongs to the item and ends
// when its pictures are forgotten.
const OlePresentation::Picture* CSOleItem::getPresentation()
{
    if (m_presentation)
        return m_presentation.get();
    auto picture = std::unique_ptr<OlePresentation::Picture>(new (std::nothrow) OlePresentation::Picture);
    if (!picture) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    if (OlePresentation::read(m_lpStorage, *picture) != Status::Ok)
        return nullptr;
    m_presentation = std::move(picture);
    return m_presentation.get();
}

const OlePresentation::Picture* CSOleItem::getIconicPresentation()
{
    // An item without a storage is not marked as searched, so the icon is still looked for once it
    // has one.
    if (m_iconicPresentation || m_iconicLookedFor || !m_lpStorage)
        return m_iconicPresentation.get();
    // Marked before the read, so that a failed search counts too and is not repeated on each draw.
    m_iconicLookedFor = true;
    // Reading a stream that isn't there may record an error. The one current before is put back,
    // since having no icon is normal.
    const CSErrorInfoRef before = GetCurrentError();
    auto picture = std::unique_ptr<OlePresentation::Picture>(new (std::nothrow) OlePresentation::Picture);
    if (picture && OlePresentation::read(m_lpStorage, *picture, IconicStreamName) == Status::Ok
        && picture->aspect == DVASPECT_ICON)
        m_iconicPresentation = std::move(picture);
    else
        (void)SetCurrentError(before);
    return m_iconicPresentation.get();
}

uint32_t CSOleItem::setIconicMetafile(const uint8_t* block, size_t size)
{
    if (!m_lpStorage)
        return ReportError(Status::NotSupported);
    // Decoded into a local first: a damaged block returns before the storage or the kept icon is
    // touched.
    OlePresentation::Picture picture;
    if (uint32_t status = MetafilePictureBlock::decode(block, size, DVASPECT_ICON, picture))
        return status;
    if (uint32_t status = OlePresentation::write(m_lpStorage, picture, IconicStreamName))
        return status;
    // The item's storage is opened transacted, so the stream just written needs this commit to
    // outlast the storage's release.
    const HRESULT result = m_lpStorage->Commit(STGC_DEFAULT);
    if (FAILED(result))
        return StatusFromOleResult(result);
    auto kept = std::unique_ptr<OlePresentation::Picture>(new (std::nothrow) OlePresentation::Picture);
    if (!kept)
        return ReportError(Status::MemoryFull);
    *kept = std::move(picture);
    m_iconicPresentation = std::move(kept);
    m_iconicLookedFor = true;
    return Status::Ok;
}

bool CSOleItem::getIconicMetafile(std::vector<uint8_t>& block)
{
    const OlePresentation::Picture* picture = getIconicPresentation();
    // The caller's block is replaced in either case, so no old bytes remain in it when the answer
    // is false.
    block = picture ? MetafilePictureBlock::encode(*picture) : std::vector<uint8_t>();
    return !block.empty();
}

// Aspects other than the icon, thumbnail and print among them, get the content picture.
const OlePresentation::Picture* CSOleItem::presentationOf(uint32_t aspect)
{
    if (aspect == DVASPECT_ICON) {
        if (const OlePresentation::Picture* icon = getIconicPresentation())
            return icon;
    }
    return getPresentation();
}

bool CSOleItem::drawItem(CDC* dc, const RECT& rect)
{
    // A picture that makes its container redraw while it draws must not
    // recurse.
    if (m_drawing)
        return true;
    if (!dc)
        return false;
    // Set after the early returns, so a null `dc` can't leave the item marked as drawing.
    m_drawing = 1;
    bool drawn = false;
    try {
        CSStretchModeScope stretch(dc->m_hDC, rect.left, rect.top, DrawDepthHint, false);
        const OlePresentation::Picture* picture = presentationOf(m_drawAspect);
        drawn = picture && OlePresentation::draw(dc->m_hDC, rect, *picture);
    } catch (...) {
        // Nothing may leave by exception here: the mark below would stay set, and each later draw
        // would answer true without drawing.
        drawn = false;
    }
    m_drawing = 0;
    return drawn;
}

bool CSOleItem::getExtent(SIZE& extent)
{
    return getExtentInAspect(m_drawAspect, extent);
}

bool CSOleItem::getExtentInAspect(uint32_t aspect, SIZE& extent)
{
    const OlePresentation::Picture* picture = presentationOf(aspect);
    // A picture without a positive width and height counts as having no extent, and `extent` is
    // left as it was.
    if (!picture || picture->width <= 0 || picture->height <= 0)
        return false;
    extent = SIZE{picture->width, picture->height};
    return true;
}

// Builds the whole storage through a local pointer: picture, class, commit. The item's members
// change after all of that has worked, and each failure before then releases the new storage.
uint32_t CSOleItem::createStatic(OlePresentation::Picture picture)
{
    COleDocument* document = GetDocument();
    if (!document || !document->m_lpRootStg)
        return ReportError(Status::NotSupported);
    IStorage* storage = nullptr;
    HRESULT result = document->m_lpRootStg->CreateStorage(GetStorageName(), CreateItemStorage, 0, 0, &storage);
    if (FAILED(result))
        return StatusFromOleResult(result);
    if (uint32_t status = OlePresentation::write(storage, picture)) {
        storage->Release();
        return status;
    }
    // The class is what typeOfStorage finds on the next load, which makes the item static again.
    // Each format other than a DIB is marked as an enhanced metafile.
    result = storage->SetClass(picture.format == OlePresentation::FormatDIB ? StaticDibClass : EnhancedMetafileClass);
    if (SUCCEEDED(result))
        result = storage->Commit(STGC_DEFAULT);
    if (FAILED(result)) {
        storage->Release();
        return StatusFromOleResult(result);
    }
    // From here on nothing returns a failure status, so the old storage can go.
    if (m_lpStorage)
        m_lpStorage->Release();
    m_lpStorage = storage;
    m_nItemType = OT_STATIC;
    m_adviseConnection = 0;
    // A new object: the icon of the old one is gone with its storage.
    forgetPresentations();
    // Keeps the picture just written, so the first draw need not read it back from the storage.
    m_presentation = std::make_unique<OlePresentation::Picture>(std::move(picture));
    return Status::Ok;
}

uint32_t CSOleItem::pictureOfDIB(const CSDIB& dib, OlePresentation::Picture& picture)
{
    // The block is locked for the copy and unlocked on both ways out; its handle stays with `dib`.
    // A DIB that has no block gives NotSupported.
    HGLOBAL block = dib.getHandle();
    const void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes)
        return ReportError(Status::NotSupported);
    picture.format = OlePresentation::FormatDIB;
    picture.aspect = DVASPECT_CONTENT;
    // A DIB's size comes in twips, while a picture's width and height are HIMETRIC.
    const SIZE twips = dib.getSizeInTwips();
    picture.width = himetricFromTwips(twips.cx);
    picture.height = himetricFromTwips(twips.cy);
    try {
        const auto* first = static_cast<const uint8_t*>(bytes);
        // Copies the block whole, by its allocated size, which can be a little more than the DIB
        // itself fills.
        picture.bytes.assign(first, first + GlobalSize(block));
    } catch (const std::bad_alloc&) {
        GlobalUnlock(block);
        return ReportError(Status::MemoryFull);
    }
    GlobalUnlock(block);
    return Status::Ok;
}

// Copies the metafile's bits and leaves the handle with the caller, who still has to delete it.
uint32_t CSOleItem::pictureOfEMF(HENHMETAFILE emf, OlePresentation::Picture& picture)
{
    ENHMETAHEADER header{};
    if (!emf || GetEnhMetaFileHeader(emf, sizeof header, &header) == 0)
        return ReportError(Status::NotSupported);
    picture.format = OlePresentation::FormatEnhancedMetafile;
    picture.aspect = DVASPECT_CONTENT;
    // The frame is in HIMETRIC already.
    picture.width = header.rclFrame.right - header.rclFrame.left;
    // A frame from 200 to 5200 gives 5000, which is 50 mm.
    picture.height = header.rclFrame.bottom - header.rclFrame.top;
    picture.bytes = enhancedMetafileBits(emf);
    if (picture.bytes.empty())
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

// Takes over the handle: once it is not null, it is deleted on each path, whether or not the
// conversion works. The caller must not use or delete it afterwards.
uint32_t CSOleItem::pictureOfWMF(HMETAFILE wmf, OlePresentation::Picture& picture)
{
    if (!wmf)
        return ReportError(Status::NotSupported);
    std::vector<uint8_t> bits(GetMetaFileBitsEx(wmf, 0, nullptr));
    const bool copied = !bits.empty() && GetMetaFileBitsEx(wmf, static_cast<UINT>(bits.size()), bits.data()) != 0;
    // The bits are copied by now, so the old metafile is no longer needed for the conversion.
    DeleteMetaFile(wmf);
    HENHMETAFILE emf = copied ? SetWinMetaFileBits(static_cast<UINT>(bits.size()), bits.data(), nullptr, nullptr)
                              : nullptr;
    if (!emf)
        return ReportError(Status::NotSupported);
    const uint32_t status = pictureOfEMF(emf, picture);
    // pictureOfEMF made its own copy, so the converted metafile goes here for success and failure
    // alike.
    DeleteEnhMetaFile(emf);
    return status;
}

// The picture is made before any storage is created, so a source that can't be read leaves the
// item and the document as they were. `make` runs within this call, which is why the callers'
// lambdas may hold references to their arguments.
uint32_t CSOleItem::createStaticMadeBy(const std::function<uint32_t(OlePresentation::Picture&)>& make)
{
    OlePresentation::Picture picture;
    if (uint32_t status = make(picture))
        return status;
    return createStatic(std::move(picture));
}

uint32_t CSOleItem::createStaticFromDIB(const CSDIB& dib)
{
    return createStaticMadeBy([&dib](OlePresentation::Picture& picture) { return pictureOfDIB(dib, picture); });
}

uint32_t CSOleItem::createStaticFromEMF(HENHMETAFILE emf)
{
    return createStaticMadeBy([emf](OlePresentation::Picture& picture) { return pictureOfEMF(emf, picture); });
}

uint32_t CSOleItem::createStaticFromMetafilePicture(const uint8_t* block, size_t size)
{
    return createStaticMadeBy([block, size](OlePresentation::Picture& picture) {
        return MetafilePictureBlock::decode(block, size, DVASPECT_CONTENT, picture);
    });
}

uint32_t CSOleItem::createStaticFromWMF(HMETAFILE wmf)
{
    return createStaticMadeBy([wmf](OlePresentation::Picture& picture) { return pictureOfWMF(wmf, picture); });
}

uint32_t CSOleItem::createStaticFromPicture(const OlePresentation::Picture& picture)
{
    // Copied here so that running out of memory becomes a status, not an exception. The copy also
    // allows `picture` to be this item's own, which createStatic drops.
    OlePresentation::Picture copy;
    try {
        copy = picture;
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return createStatic(std::move(copy));
}

// Tries the kinds in turn: enhanced metafile, plain Windows metafile, placeable metafile, then the
// bitmap decoders. A kind that is recognised but can't be turned into a metafile handle falls
// through to the next, so the decoder's status is the answer for whatever nothing else took.
uint32_t CSOleItem::readPictureFile(const CString& fileName, OlePresentation::Picture& picture)
{
    if (HENHMETAFILE emf = GetEnhMetaFileW(fileName)) {
        const uint32_t status = pictureOfEMF(emf, picture);
        DeleteEnhMetaFile(emf);
        return status ? ReportError(Status::MemoryFull, status) : Status::Ok;
    }
    // An unreadable or oversized file gives no bytes here; both metafile tests then fail and the
    // decoder gives the verdict.
    const std::vector<uint8_t> bytes = fileBytes(fileName);
    if (isWindowsMetafile(bytes)) {
        HMETAFILE wmf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
        // There is no delete here, unlike in the enhanced metafile branches: pictureOfWMF has
        // already deleted the handle.
        if (wmf)
            return pictureOfWMF(wmf, picture) ? ReportError(Status::MemoryFull) : Status::Ok;
    }
    if (isPlaceableMetafile(bytes)) {
        if (HENHMETAFILE emf = createEnhMetafileFromPlaceable(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
            const uint32_t status = pictureOfEMF(emf, picture);
            DeleteEnhMetaFile(emf);
            return status ? ReportError(Status::MemoryFull, status) : Status::Ok;
        }
    }
    CSDIB dib;
    if (uint32_t status = dib.loadFromFile(fileName)) {
        // An error that already carries this status is left alone, so the details recorded with it
        // are not replaced by a bare one.
        if (status != Status::MemoryFull && GetCurrentError().getCode() != status)
            (void)ReportError(status);
        return status;
    }
    // The file has been decoded by now, so a failure to copy the picture is given as MemoryFull,
    // as for the metafiles above.
    return pictureOfDIB(dib, picture) ? ReportError(Status::MemoryFull) : Status::Ok;
}

uint32_t CSOleItem::createFromPictureFile(const CString& fileName)
{
    return createStaticMadeBy(
        [&fileName](OlePresentation::Picture& picture) { return readPictureFile(fileName, picture); });
}

bool CSOleItem::getLinkSourceName(CString&) const
{
    return false;
}
