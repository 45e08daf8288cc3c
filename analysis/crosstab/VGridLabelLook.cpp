/*
 * Saves what an object looks like to an archive and puts it onto another object, through writer
 * and reader pairs that must agree on order, since a reader takes each value by its place in the
 * stream. The text and field pairs put the common object look first and their own parts after it.
 * A reader gathers the whole look in local holders and calls the object's setters once the last
 * read has succeeded, so a stream that fails leaves the object as it was.
 */
#include "analysis/crosstab/VGridLabelLook.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/objects/HighlightingItemList.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "report/objects/RDReportObject.h"

#include <memory>
#include <new>

namespace {

// Gives the raw result of readFormat a typed owner. `expected` must be the run-time class of
// Format: readFormat checks the class it reads against `expected`, and the static_cast below rests
// on that check. On failure `format` is left as it was.
template <typename Format>
uint32_t lookReadFormat(CSArchive& archive, RDFieldManager* context, const CRuntimeClass* expected,
    std::unique_ptr<Format>& format)
{
    RDFormatOptionsBase* read = nullptr;
    if (uint32_t status = VGridLabelLook::readFormat(archive, context, expected, read))
        return status;
    format.reset(static_cast<Format*>(read));
    return 0;
}

// What a report object takes of its look, held until the whole look is read.
struct GridLabelLookRead {
    std::unique_ptr<RDReportObjectFormat> objectFormat;
    std::unique_ptr<RDAdornmentType> border;
    SIZE size{0, 0};
};

// Reads the part that the three object readers share, in the order writeObjectLook wrote it. A
// status of 0 promises that both format pointers are set; after a failure the formats already read
// are freed along with `look`.
uint32_t lookRead(CSArchive& archive, RDFieldManager* context, GridLabelLookRead& look)
{
    if (uint32_t status = lookReadFormat(archive, context, RUNTIME_CLASS(RDReportObjectFormat), look.objectFormat))
        return status;
    if (uint32_t status = lookReadFormat(archive, context, RUNTIME_CLASS(RDAdornmentType), look.border))
        return status;
    int32_t width = 0;
    int32_t height = 0;
    if (uint32_t status = archive.readLongSafe(width))
        return status;
    if (uint32_t status = archive.readLongSafe(height))
        return status;
    // Zero is allowed, so 0 by 240 passes while -1 by 240 is refused. Both numbers are tested
    // before either is kept.
    if (width < 0 || height < 0)
        return ReportError(Status::BadVersion, 0, u"a saved look has a negative size");
    look.size = SIZE{width, height};
    return 0;
}

// Needs a look that lookRead has filled, because both pointers are dereferenced untested. The
// setters get references to the formats; `look` still owns them and frees them when the reader
// returns.
uint32_t lookGiveTo(RDReportObject& object, const GridLabelLookRead& look)
{
    if (uint32_t status = object.setObjectFormat(*look.objectFormat))
        return status;
    if (uint32_t status = object.setAdornmentType(*look.border))
        return status;
    object.setSize(look.size);
    return 0;
}

// Highlighting items read and not yet given to the object; those left are
// freed (the list itself does not delete its elements).
struct GridLabelLookItems {
    GridLabelLookItems() = default;
    ~GridLabelLookItems() { list.deleteAll(); }
    GridLabelLookItems(const GridLabelLookItems&) = delete;
    GridLabelLookItems& operator=(const GridLabelLookItems&) = delete;

    HighlightingItemList list;
};

} // namespace

namespace VGridLabelLook {

uint32_t writeFormat(CSArchive& archive, const RDFormatOptionsBase& format)
{
    // The class comes from the object itself, so a format derived from the expected class is
    // recorded, and later made again, as that derived class. It has to precede the option values
    // because the reader must make the object before it can fill it.
    if (uint32_t status = archive.writeValueClassSafe(format.GetRuntimeClass()))
        return status;
    // Writing the option values only reads them; the writer is not declared
    // const across the format classes.
    return const_cast<RDFormatOptionsBase&>(format).writeOptionValues(archive);
}

uint32_t readFormat(CSArchive& archive, RDFieldManager* context, const CRuntimeClass* expected,
    RDFormatOptionsBase*& format)
{
    format = nullptr;
    const CRuntimeClass* runtimeClass = nullptr;
    if (uint32_t status = archive.readValueClassSafe(runtimeClass))
        return status;
    // The test comes before CreateObject, so no object of an unrelated class is made on the word
    // of the stream. IsDerivedFrom also accepts `expected` itself.
    if (!runtimeClass || !expected || !runtimeClass->IsDerivedFrom(expected))
        return ReportError(Status::NotSupported, 0, u"a saved look names no format of the kind expected");
    std::unique_ptr<CObject> made;
    try {
        made.reset(runtimeClass->CreateObject());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::NotSupported);
    }
    // A null `made` gives a null result here too, so the next test covers both an object that was
    // not made and one that holds no format options.
    auto* read = dynamic_cast<RDFormatOptionsBase*>(made.get());
    if (!read)
        return ReportError(Status::NotSupported);
    if (uint32_t status = read->readOptionValues(archive, context))
        return status;
    // Until this point `made` deletes the object on an early return; from here the caller is its
    // owner.
    made.release();
    format = read;
    return 0;
}

uint32_t writeObjectLook(CSArchive& archive, const RDReportObject& object)
{
    // The casts give null both for a missing format and for one of another class. They come before
    // the first write, so an object refused here adds nothing to the archive.
    const auto* objectFormat = dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat());
    const auto* border = dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
    if (!objectFormat || !border)
        return ReportError(Status::NotSupported, 0, u"the object has no formats to save");
    if (uint32_t status = writeFormat(archive, *objectFormat))
        return status;
    if (uint32_t status = writeFormat(archive, *border))
        return status;
    if (uint32_t status = archive.writeLongSafe(object.getWidth()))
        return status;
    return archive.writeLongSafe(object.getHeight());
}

uint32_t readObjectLook(CSArchive& archive, RDFieldManager* context, RDReportObject& object)
{
    GridLabelLookRead look;
    if (uint32_t status = lookRead(archive, context, look))
        return status;
    return lookGiveTo(object, look);
}

uint32_t writeTextObjectLook(CSArchive& archive, const RDTextObject& object)
{
    // Looked up before anything is written, so an object without a text leaves the archive
    // untouched.
    const RDTextDefinition* text = object.getTextDefinition();
    if (!text)
        return ReportError(Status::NotSupported, 0, u"the text object has no text to save");
    if (uint32_t status = writeObjectLook(archive, object))
        return status;
    if (uint32_t status = text->storeLegacy(archive))
        return status;
    if (uint32_t status = archive.writeWordSafe(object.getMaxNumberOfLines()))
        return status;
    if (uint32_t status = archive.writeWordSafe(object.getSuppressIfDuplicated()))
        return status;
    return archive.writeWordSafe(object.getSuppressBlankEmbeddedFieldLines());
}

uint32_t readTextObjectLook(CSArchive& archive, RDFieldManager* context, RDTextObject& object)
{
    GridLabelLookRead look;
    if (uint32_t status = lookRead(archive, context, look))
        return status;
    std::unique_ptr<RDTextDefinition> text(new (std::nothrow) RDTextDefinition);
    if (!text)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = text->loadLegacy(archive, object.getSection()))
        return status;
    RDTextObject::TextFormatOptions options;
    // The mask names the three options the stream carries, which the reads below fill in the order
    // writeTextObjectLook wrote them.
    options.mask = RDTextObject::MaxLinesOption | RDTextObject::SuppressIfDuplicatedOption
        | RDTextObject::SuppressBlankLinesOption;
    if (uint32_t status = archive.readWordSafe(options.maxNumberOfLines))
        return status;
    if (uint32_t status = archive.readWordSafe(options.suppressIfDuplicated))
        return status;
    if (uint32_t status = archive.readWordSafe(options.suppressBlankLines))
        return status;
    if (uint32_t status = lookGiveTo(object, look))
        return status;
    // release() ends the local ownership, so the definition is not freed when this function
    // returns. The layout runs last, once the size, the text and the line options are all in
    // place.
    object.setTextDefinition(text.release());
    object.setTextFormatOptions(options);
    return object.updateLayout(false);
}

uint32_t writeFieldObjectLook(CSArchive& archive, const RDFieldObject& object)
{
    const auto* fontColour = dynamic_cast<const RDFontColour*>(object.getFontColour());
    const auto* fieldFormat = dynamic_cast<const RDFieldFormat*>(object.getFieldFormat());
    if (!fontColour || !fieldFormat)
        return ReportError(Status::NotSupported, 0, u"the field object has no formats to save");
    const HighlightingItemList& items = object.getHighlightingItemList();
    // The count is stored in 16 bits: 65535 items pass, while 65536 would be stored as 0 and the
    // reader would leave all the items unread in the stream.
    if (items.getSize() > 0xFFFF)
        return ReportError(Status::NotSupported, 0, u"the field object has too many highlighting items to save");
    if (uint32_t status = writeObjectLook(archive, object))
        return status;
    if (uint32_t status = writeFormat(archive, *fontColour))
        return status;
    if (uint32_t status = writeFormat(archive, *fieldFormat))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(items.getSize())))
        return status;
    for (int32_t i = 0; i < items.getSize(); ++i)
        if (uint32_t status = items.item(i)->storeLegacy(archive))
            return status;
    return 0;
}

uint32_t readFieldObjectLook(CSArchive& archive, RDFieldManager* context, RDFieldObject& object)
{
    GridLabelLookRead look;
    if (uint32_t status = lookRead(archive, context, look))
        return status;
    std::unique_ptr<RDFontColour> fontColour;
    if (uint32_t status = lookReadFormat(archive, context, RUNTIME_CLASS(RDFontColour), fontColour))
        return status;
    std::unique_ptr<RDFieldFormat> fieldFormat;
    if (uint32_t status = lookReadFormat(archive, context, RUNTIME_CLASS(RDFieldFormat), fieldFormat))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    GridLabelLookItems items;
    // `i` and `count` are both 16-bit, and `i` stops at `count`, at most 65535, so it does not
    // wrap round.
    for (uint16_t i = 0; i < count; ++i) {
        HighlightingItem* item = nullptr;
        if (uint32_t status = HighlightingItem::loadHighlightingItemLegacy(archive, item, context))
            return status;
        // An item that did not get into the list is unknown to the holder's destructor, so it is
        // deleted here; those added earlier are freed by the holder.
        if (!items.list.add(item)) {
            delete item;
            return ReportError(Status::MemoryFull);
        }
    }
    if (uint32_t status = lookGiveTo(object, look))
        return status;
    if (uint32_t status = object.setFontColour(*fontColour))
        return status;
    if (uint32_t status = object.setFieldFormat(*fieldFormat))
        return status;
    return object.replaceHighlightingItems(items.list);
}

} // namespace VGridLabelLook
