// An OLE object's part of the exchange with the external object model: a
// static picture's bitmap carried in a stream object of the model.
#include "objects/pictures/RDOleObject.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/images/CSDIB.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "foundation/ole/OlePresentation.h"
#include "objects/pictures/RDOleItem.h"
#include "platform/kernel/GlobalMemory.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/ExternalObjectModel.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

// getSdkClassId reports the first identifier, export and import both ask an object for the picture
// interface named by the second, and only export creates a stream, through the last two.
constexpr CLSID CLSID_ModelOleObject = {0x7B768BF4, 0xFC64, 0x4454, {0xBC, 0x7D, 0x09, 0xD2, 0x74, 0x8B, 0x0E, 0xBC}};
constexpr IID IID_ModelPictureObject = {0x6A237521, 0x56F9, 0x4CC2, {0x90, 0x25, 0x84, 0x0F, 0xF4, 0x44, 0x02, 0xEA}};
constexpr CLSID CLSID_ModelStream = {0x1F205C3C, 0xE9CD, 0x49E3, {0x88, 0xB6, 0x8F, 0xF9, 0x1C, 0xF5, 0xA3, 0xAE}};
constexpr IID IID_ModelStream = {0xE615EAE3, 0x6018, 0x4183, {0x80, 0x5F, 0x0A, 0x49, 0x8E, 0x5F, 0xF1, 0x4F}};
constexpr uint32_t OnlyStaticPicturesExport = 31942;
// Written by the export as the picture's kind; the import refuses every other kind.
constexpr int32_t BitmapPictureKind = 1;

// The bitmap a stream holds, read whole; E_FAIL for a stream larger than
// the picture limits or one that gives fewer bytes than it says.
HRESULT readStream(ExternalModelStream& stream, std::vector<uint8_t>& bytes)
{
    uint64_t size = 0;
    if (HRESULT result = stream.getSize(size); result < 0)
        return result;
    // Tested before the allocation and before the size is narrowed to 32 bits for read, so a large
    // size is neither reserved nor cut.
    if (size > CSDIB::pictureLimits().maxBitmapBytes || size > std::numeric_limits<uint32_t>::max())
        return E_FAIL;
    try {
        // A failed allocation becomes a result code here, since the callers work with HRESULTs.
        bytes.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // An empty stream is a success with no bytes; read is not called for it, and the import then
    // keeps its present item.
    if (bytes.empty())
        return S_OK;
    uint32_t read = 0;
    if (HRESULT result = stream.read(bytes.data(), static_cast<uint32_t>(bytes.size()), read); result < 0)
        return result;
    // A short read fails as a whole, so a half-filled buffer is not taken for a bitmap.
    return read == bytes.size() ? S_OK : E_FAIL;
}

// The extent scaled by the factor the object holds as `property`, cut
// toward zero; the extent as it is when the factor cannot be read.
int32_t scaledExtent(ExternalModelObject& object, uint32_t property, int32_t extent)
{
    // An extent of 1001 with a factor of 0.5 gives 500.5 and so 500. A value that is not a real
    // number, or is infinite or NaN, counts as unreadable.
    ExternalModelValue factor;
    if (object.getProperty(property, factor) < 0 || factor.kind != ExternalModelValue::Kind::Real
        || !std::isfinite(factor.real))
        return extent;
    const double scaled = std::trunc(extent * factor.real);
    // The range is tested while the value is still a double, because converting one outside the
    // range of int32_t is undefined. Such a result leaves the extent unscaled.
    if (scaled < 0 || scaled > std::numeric_limits<int32_t>::max())
        return extent;
    return static_cast<int32_t>(scaled);
}

} // namespace

HRESULT RDOleObject::getSdkClassId(CLSID& classId) const
{
    classId = CLSID_ModelOleObject;
    return S_OK;
}

HRESULT RDOleObject::fillSdkObject(ExternalModelObject* object)
{
    // Tested before the base class writes anything, so an object without a static item is refused
    // with the model object still untouched by this method.
    if (!m_item || m_item->GetType() != OT_STATIC) {
        (void)ReportError(OnlyStaticPicturesExport);
        return E_NOTIMPL;
    }
    HRESULT result = RDGraphicObject::fillSdkObject(object);
    if (result < 0)
        return result;
    HeldModelObject picture;
    // An object that does not offer the picture interface is no error: the base class part is
    // filled in and its result is passed on. The import is stricter and fails in the same case.
    if (object->queryInterface(IID_ModelPictureObject, picture.receive()) < 0 || !picture.get())
        return result;
    ExternalObjectModel* model = GetExternalObjectModel();
    // S_FALSE is a success code: the base class part has been written, only the picture is left
    // out.
    if (!model)
        return S_FALSE;
    HeldModelObject streamObject;
    if ((result = model->createObject(CLSID_ModelStream, IID_ModelStream, streamObject.receive())) < 0)
        return result;
    const OlePresentation::Picture* cached = m_item->getPresentation();
    // Only a cached presentation in DIB format can go into the stream; its bytes are written as
    // they are, without conversion.
    if (!cached || cached->format != OlePresentation::FormatDIB)
        return E_UNEXPECTED;
    if ((result = picture.get()->putProperty(ExternalPictureKind, ModelNumber(BitmapPictureKind))) < 0)
        return result;
    ExternalModelStream* stream = streamObject.get()->getStream();
    if (!stream)
        return E_FAIL;
    // The stream's write takes a 32-bit length, so a larger block is refused rather than cut by
    // the cast below.
    if (cached->bytes.size() > std::numeric_limits<uint32_t>::max())
        return E_OUTOFMEMORY;
    // The order counts: the bytes are written, then committed, and only then is the stream object
    // set as the picture's data. A failure on the way leaves the data property unset by this
    // method.
    if ((result = stream->write(cached->bytes.data(), static_cast<uint32_t>(cached->bytes.size()))) < 0)
        return result;
    if ((result = stream->commit()) < 0)
        return result;
    return picture.get()->putProperty(ExternalPictureData, ModelObject(streamObject.get()));
}

HRESULT RDOleObject::importFromSdkObject(ExternalModelObject* object, bool direct)
{
    // The base class part comes first and is the only user of `direct`. Every failure after it
    // returns before deleteExternalData, so this method keeps the current item until a complete
    // replacement exists.
    HRESULT result = RDGraphicObject::importFromSdkObject(object, direct);
    if (result < 0)
        return result;
    HeldModelObject picture;
    if (object->queryInterface(IID_ModelPictureObject, picture.receive()) < 0 || !picture.get())
        return E_FAIL;
    ExternalModelValue kind;
    if (picture.get()->getProperty(ExternalPictureKind, kind) < 0 || kind.number != BitmapPictureKind)
        return E_FAIL;
    ExternalModelValue data;
    if ((result = picture.get()->getProperty(ExternalPictureData, data)) < 0)
        return result;
    HeldModelObject streamObject(data.object);
    ExternalModelStream* stream = streamObject.get() ? streamObject.get()->getStream() : nullptr;
    if (!stream)
        return E_FAIL;
    std::vector<uint8_t> bytes;
    if ((result = readStream(*stream, bytes)) < 0)
        return result;
    // Nothing to import: success, with the present item and size kept.
    if (bytes.empty())
        return S_OK;

    HGLOBAL block = GlobalBlockOf(bytes.data(), bytes.size());
    if (!block)
        return E_OUTOFMEMORY;
    CSDIB dib;
    // Once attached, the block is left to the DIB; only after a failed attach must it be freed
    // here.
    if (!dib.attachGlobal(block)) {
        GlobalFree(block);
        return E_FAIL;
    }
    RDReportDefinition* definition = getReportDefinition();
    // Without a definition the item is made with a null document.
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    auto item = std::unique_ptr<RDOleItem>(new (std::nothrow) RDOleItem(document));
    if (!item)
        return E_OUTOFMEMORY;
    // On failure the unique_ptr deletes the new item, and the object still has its old one.
    if (item->createStaticFromDIB(dib) != Status::Ok)
        return E_FAIL;
    // The imported size is the bitmap's own size in twips times the two scaling factors: a width
    // of 2880 with a factor of 0.5 gives 1440. A factor that cannot be read leaves its direction
    // at the bitmap's size.
    const SIZE bitmap = dib.getSizeInTwips();
    const SIZE size{scaledExtent(*picture.get(), ExternalXScalingFactor, bitmap.cx),
        scaledExtent(*picture.get(), ExternalYScalingFactor, bitmap.cy)};
    // The old item goes only once the new one stands.
    (void)deleteExternalData();
    // release() ends the unique_ptr's ownership, so from here on the object is responsible for the
    // item.
    setItem(item.release());
    setSize(size);
    return S_OK;
}
