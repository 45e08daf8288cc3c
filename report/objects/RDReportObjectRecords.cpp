// The stored forms of a report object: record 158 and its placement
// records, the legacy form of older files, the clipboard form, and the
// creation of objects from their kind's record.
#include "report/objects/RDReportObject.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDContainerRef.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/objects/RDXmlTag.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDConnection.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace {

// A stored width and height are kept as their magnitudes; INT32_MIN has
// none an int32_t holds and marks the record as damaged, leaving the sizes
// as they were.
uint32_t takeAbsoluteSizes(int32_t storedWidth, int32_t storedHeight, int32_t& width, int32_t& height)
{
    // Both values are tested before either is stored, so a damaged pair changes neither output.
    // Stored sizes of -1440 and 720 become 1440 and 720, while negating INT32_MIN would overflow.
    if (storedWidth == INT32_MIN || storedHeight == INT32_MIN)
        return ReportError(Status::BadVersion);
    width = storedWidth < 0 ? -storedWidth : storedWidth;
    height = storedHeight < 0 ? -storedHeight : storedHeight;
    return 0;
}

} // namespace

// Writes the object's record, then its placement, then whatever storeAfterPlacement adds.
// createObjectFromRecord reads the parts back in the same order, so a step moved here must be
// moved there as well.
uint32_t RDReportObject::store(CSRecordArchive& archive)
{
    // An object whose kind cannot be read back is refused, so that a save
    // never writes what the next load would drop.
    uint16_t tag = getRecordTag();
    // createObjectFromRecord makes the same lookup on the tag it reads, so saving and loading
    // agree on which kinds are readable.
    if (tag == 0 || !RDReportObjectKinds::makerForRecord(tag))
        return ReportError(Status::NotSupported);
    if (uint32_t status = storeRecord(archive))
        return status;
    if (uint32_t status = storePlacement(archive))
        return status;
    return storeAfterPlacement(archive);
}

// The order of the fields is the stored format and must match readRecord step by step. The reader
// tells from the bytes left whether the later fields are present, so a new field can only go at
// the end.
uint32_t RDReportObject::storeRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = archive.writeLong(m_width))
        return status;
    if (uint32_t status = archive.writeLong(m_height))
        return status;
    if (uint32_t status = archive.writePackedRect(m_layout.left, m_layout.top, m_layout.right, m_layout.bottom))
        return status;
    if (uint32_t status = storeNamedFields(archive))
        return status;
    if (uint32_t status = m_xmlTag->store(archive))
        return status;
    if (uint32_t status = RDReportPartBookmark::writeBookmarkRecord(archive, m_reportPartBookmark))
        return status;
    if (uint32_t status = archive.writeString(m_repositoryId))
        return status;
    if (uint32_t status = archive.writeDword(m_repositoryValue1))
        return status;
    if (uint32_t status = archive.writeDword(m_repositoryValue2))
        return status;
    if (uint32_t status = archive.writeString(m_repositoryText))
        return status;
    return archive.endRecord();
}

// Fills the members as it goes, so a failing status can leave the object half loaded.
// createObjectFromRecord then throws the object away.
uint32_t RDReportObject::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    int32_t width = 0;
    int32_t height = 0;
    if (uint32_t status = archive.readLong(width))
        return status;
    if (uint32_t status = archive.readLong(height))
        return status;
    // The sizes are read into locals first because a negative one must be turned positive, and
    // INT32_MIN refused, before the members change.
    if (uint32_t status = takeAbsoluteSizes(width, height, m_width, m_height))
        return status;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    if (uint32_t status = archive.readPackedRect(left, top, right, bottom))
        return status;
    m_layout = RECT{left, top, right, bottom};
    if (uint32_t status = readNamedFields(archive))
        return status;
    // An older, shorter record keeps the defaults of the missing tail.
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = m_xmlTag->readRecord(archive))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        RDReportPartBookmark* bookmark = nullptr;
        // No definition is passed, so readBookmarkRecord takes the one that belongs to the
        // archive. The object's container reference is read later, in loadPlacement. A record
        // without texts gives a null bookmark, which is set all the same.
        if (uint32_t status = RDReportPartBookmark::readBookmarkRecord(archive, bookmark, nullptr, this))
            return status;
        setReportPartBookmark(bookmark);
    }
    // The id and both values are one step of the format and are read together. The text after them
    // has its own test, since a record may end before it.
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readString(m_repositoryId))
            return status;
        if (uint32_t status = archive.readDword(m_repositoryValue1))
            return status;
        if (uint32_t status = archive.readDword(m_repositoryValue2))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readString(m_repositoryText))
            return status;
    }
    return archive.endRecordRead();
}

// Writes the position and size with the part above the top edge cut off. Only the local copies are
// changed; the object keeps its real position.
uint32_t RDReportObject::writeLayout(CSRecordArchive& archive) const
{
    POINT position = getTopLeft();
    SIZE size = getSize();
    int32_t height = size.cy;
    // At y -200 with height 500 the object is written at y 0 with height 300, so its bottom edge
    // stays where it was. A negative x is written unchanged.
    if (position.y < 0) {
        height += position.y;
        position.y = 0;
    }
    if (uint32_t status = archive.writePackedLong(position.x))
        return status;
    if (uint32_t status = archive.writePackedLong(position.y))
        return status;
    // An object that lies wholly above the edge would get a negative height: y -600 with height
    // 500 leaves -100, which is written as 0.
    if (uint32_t status = archive.writePackedPair(size.cx, height < 0 ? 0 : height))
        return status;
    return archive.writePackedRect(m_layout.left, m_layout.top, m_layout.right, m_layout.bottom);
}

// This version writes nothing and refuses, naming the object's kind in the error. A kind that has
// a page definition record must supply its own.
uint32_t RDReportObject::writeEncapsulatedDefinition(CSRecordArchive&, RDFontColourIndexer*) const
{
    CString kind;
    getTypeDisplayName(kind);
    return ReportError(Status::NotSupported, 0, CString(u"No page definition record for a ") + kind);
}

// Writes the container reference, the format and the border in the order in which loadPlacement
// reads them. All three must exist, or the object is refused.
uint32_t RDReportObject::storePlacement(CSRecordArchive& archive)
{
    if (!m_containerRef)
        return ReportError(Status::NotSupported);
    if (uint32_t status = m_containerRef->store(archive))
        return status;
    if (!m_objectFormat || !m_border)
        return ReportError(Status::NotSupported);
    if (uint32_t status = m_objectFormat->store(archive))
        return status;
    return m_border->store(archive);
}

// The new format and the new border are each read in full before the old one is deleted, so a
// failed read leaves the old one in place and the member never points to a deleted object.
uint32_t RDReportObject::loadPlacement(CSRecordArchive& archive, RDSection* section)
{
    RDContainerRef* reference = nullptr;
    if (uint32_t status = readContainerRef(archive, reference))
        return status;
    setContainerRef(reference);
    reference->setSection(section);
    RDReportObjectFormatInterface* objectFormat = nullptr;
    if (uint32_t status = RDReportObjectFormatInterface::createFromRecord(archive, objectFormat))
        return status;
    delete m_objectFormat;
    m_objectFormat = objectFormat;
    RDAdornmentTypeInterface* border = nullptr;
    if (uint32_t status = RDAdornmentTypeInterface::createFromRecord(archive, border))
        return status;
    delete m_border;
    m_border = border;
    return 0;
}

// Loads the legacy form and has no storing branch. The order of the reads is fixed by the older
// files: reference, guideline connections, an unused number, sizes, layout, format and border.
uint32_t RDReportObject::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDNamedObjectWithProxy::serialize(archive); }))
        return status;
    CObject* object = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(nullptr, object))
        return status;
    // A null is accepted and leaves the object without a reference. An object of another class is
    // handed back to the archive to discard, and the file is reported as damaged.
    auto* reference = dynamic_cast<RDContainerRef*>(object);
    if (object && !reference) {
        archive.discardLoadedObject(object);
        return ReportError(Status::BadVersion);
    }
    setContainerRef(reference);
    CSObArray connections;
    if (uint32_t status = connections.serializeOwned(archive, RUNTIME_CLASS(RDGuidelineConnection)))
        return status;
    for (int32_t i = 0; i < connections.getSize(); ++i) {
        auto* connection = dynamic_cast<RDGuidelineConnection*>(connections.getAt(i));
        if (!connection)
            return ReportError(Status::BadVersion);
        // A connection that is already found under its guideline is not added a second time.
        if (findGuidelineConnection(connection->getGuideline()) != connection)
            addConnection(connection);
    }
    // Read only to step past it: the value is not used, but the width and height come after it in
    // the archive.
    int32_t dropped = 0;
    if (uint32_t status = archive.readLongSafe(dropped))
        return status;
    int32_t width = 0;
    int32_t height = 0;
    if (uint32_t status = archive.readLongSafe(width))
        return status;
    if (uint32_t status = archive.readLongSafe(height))
        return status;
    if (uint32_t status = takeAbsoluteSizes(width, height, m_width, m_height))
        return status;
    RECT layout{};
    if (uint32_t status = archive.readRectSafe(layout))
        return status;
    m_layout = layout;
    if (uint32_t status = loadLegacyFormat(archive, m_objectFormat))
        return status;
    if (uint32_t status = loadLegacyFormat(archive, m_border))
        return status;
    // Older files may hold an object without its format or border (a
    // border has no legacy object form at all): it takes the defaults a new
    // object gets, or it could never be saved again.
    if (!m_objectFormat && RDReportObjectFormatInterface::isInstalled())
        static_cast<void>(RDReportObjectFormatInterface::create(m_objectFormat));
    // A failed creation, of the format or of the border, does not fail the load. An object that
    // still lacks one of them is refused later by storePlacement and storeLegacy.
    if (!m_border && RDAdornmentTypeInterface::isInstalled())
        static_cast<void>(RDAdornmentTypeInterface::create(m_border));
    return 0;
}

// Serves both the format and the border slot. A null in the archive empties the slot, which
// serialize then tries to fill with a default. An object of the wrong class is discarded and the
// slot keeps what it had.
template <typename Format> uint32_t RDReportObject::loadLegacyFormat(CSArchive& archive, Format*& format)
{
    CObject* object = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(nullptr, object))
        return status;
    auto* read = dynamic_cast<Format*>(object);
    if (object && !read) {
        archive.discardLoadedObject(object);
        return ReportError(Status::BadVersion);
    }
    delete format;
    format = read;
    return 0;
}

// Calls CSObjectName::setName directly and so passes by the namespace check in this class's own
// setName. A refused name is not an error, and the load goes on without it.
uint32_t RDReportObject::loadNameLegacy(CSArchive& archive)
{
    CString name;
    if (uint32_t status = archive.readStringSafe(name))
        return status;
    static_cast<void>(CSObjectName::setName(name));
    return 0;
}


// Writes the clipboard form, which loadLegacyForPaste reads in the same order. It holds neither
// the container reference nor m_repositoryValue1, so a pasted object does not get these from the
// archive.
uint32_t RDReportObject::storeLegacy(CSArchive& archive)
{
    if (!m_objectFormat || !m_border)
        return ReportError(Status::NotSupported);
    // The class goes first, ahead of the data. loadLegacyForPaste starts at the sizes, so its
    // caller must have read the class by then.
    if (uint32_t status = archive.writeClassSafe(GetRuntimeClass()))
        return status;
    if (uint32_t status = archive.writePairSafe(m_width, m_height))
        return status;
    if (uint32_t status = archive.writeRectSafe(m_layout))
        return status;
    if (uint32_t status = m_objectFormat->storeLegacy(archive))
        return status;
    if (uint32_t status = m_border->storeLegacy(archive))
        return status;
    if (uint32_t status = archive.writeStringSafe(getName()))
        return status;
    if (uint32_t status = m_xmlTag->serialize(archive))
        return status;
    if (uint32_t status = RDReportPartBookmark::storeBookmarkLegacy(archive, m_reportPartBookmark))
        return status;
    if (uint32_t status = archive.writeDwordSafe(m_repositoryValue2))
        return status;
    if (uint32_t status = archive.writeStringSafe(m_repositoryText))
        return status;
    return archive.writeStringSafe(m_repositoryId);
}

// Like readRecord, this fills the object step by step, and a failing status leaves the parts read
// so far in place.
uint32_t RDReportObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData*, RDSection* section)
{
    // The clipboard form carries no container reference, so the object gets a new one at 0,0 in
    // the section it is pasted into.
    auto* reference = new (std::nothrow) RDSectionContainerRef(section, POINT{0, 0});
    if (!reference)
        return ReportError(Status::MemoryFull);
    setContainerRef(reference);
    SIZE size{};
    if (uint32_t status = archive.readSizeSafe(size))
        return status;
    if (uint32_t status = takeAbsoluteSizes(size.cx, size.cy, m_width, m_height))
        return status;
    if (uint32_t status = archive.readRectSafe(m_layout))
        return status;
    RDReportObjectFormatInterface* objectFormat = nullptr;
    if (uint32_t status = RDReportObjectFormatInterface::createFromLegacy(archive, objectFormat))
        return status;
    delete m_objectFormat;
    m_objectFormat = objectFormat;
    RDAdornmentTypeInterface* border = nullptr;
    if (uint32_t status = RDAdornmentTypeInterface::createFromLegacy(archive, border))
        return status;
    delete m_border;
    m_border = border;
    CString name;
    if (uint32_t status = archive.readStringSafe(name))
        return status;
    // A pasted name that is taken or invalid is dropped: the object is
    // named afresh on first request.
    if (!name.IsEmpty() && !CSObjectName::setName(name))
        clearName();
    // The same call stands in storeLegacy; the direction of the archive decides whether the tag is
    // written or read.
    if (uint32_t status = m_xmlTag->serialize(archive))
        return status;
    RDReportPartBookmark* bookmark = nullptr;
    if (uint32_t status = RDReportPartBookmark::loadBookmarkLegacy(archive, bookmark, this))
        return status;
    setReportPartBookmark(bookmark);
    if (uint32_t status = archive.readDwordSafe(m_repositoryValue2))
        return status;
    if (uint32_t status = archive.readStringSafe(m_repositoryText))
        return status;
    return archive.readStringSafe(m_repositoryId);
}

// The caller's pointer is null until every step has succeeded, so a failing status never comes
// with a half-loaded object.
uint32_t createObjectFromRecord(CSRecordArchive& archive, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (uint32_t status = archive.readRecordHeader(tag, version, length))
        return status;
    // The maker is looked up before the reader, so a tag without a maker is refused even if a
    // reader is registered for it.
    RDReportObjectKinds::Maker maker = RDReportObjectKinds::makerForRecord(tag);
    if (!maker) {
        CString detail = CString::FromUtf8("record " + std::to_string(tag) + " holds no report object kind that can be read");
        return ReportError(Status::NotSupported, 0, detail);
    }
    // A record newer than this format is refused before its contents are read, since their layout
    // is not known here.
    if (version > RecordFormat::Version)
        return ReportError(Status::BadVersion);
    // A kind with its own reader must do the whole load there, placement included, because the
    // steps further down are skipped. Only the hyperlink is still classified here.
    if (RDReportObjectKinds::RecordReader reader = RDReportObjectKinds::readerForRecord(tag)) {
        RDReportObject* read = nullptr;
        if (uint32_t status = reader(archive, section, read))
            return status;
        read->classifyHyperlink();
        object = read;
        return 0;
    }
    // The new object is held by a unique_ptr, so each early return below deletes it together with
    // the parts it has taken over.
    std::unique_ptr<RDReportObject> made(maker());
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->readRecord(archive))
        return status;
    // Closes the record whose header was read at the top; RDReportObject::readRecord closes only
    // the record it found itself. The placement is stored after this record, so it must be closed
    // first.
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = made->loadPlacement(archive, section))
        return status;
    if (uint32_t status = made->loadAfterPlacement(archive))
        return status;
    // Runs last, when the record, the placement and the data after it have all been loaded.
    made->classifyHyperlink();
    object = made.release();
    return 0;
}
