// The document's own fields: the base record of the record archive and its
// legacy form in the framework archive, each after the top-level document's
// summary information.
#include "foundation/object/CSArchive.h"
#include "foundation/document/CSDoc.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/errors/StorageResultStatus.h"
#include "platform/mfc/core/CException.h"

#include <new>

// Stores the set for the top-level document alone; a sub-document returns Ok without writing. Both
// storing paths call this before they write their own fields.
uint32_t CSDoc::storeSummaryInfo()
{
    // A document that lives in no storage (yet) has nowhere to keep it.
    if (m_parent || !m_lpRootStg || !m_summaryInfo)
        return Status::Ok;
    const HRESULT hr = m_summaryInfo->storeToStorage(m_lpRootStg);
    if (FAILED(hr))
        return ReportError(StatusFromStorageResult(hr), 0, CString(u"cannot write the summary information stream"));
    return Status::Ok;
}

uint32_t CSDoc::loadSummaryInfo()
{
    // A sub-document has no set of its own to load, which matches storeSummaryInfo.
    if (m_parent)
        return Status::Ok;
    if (!m_summaryInfo) {
        m_summaryInfo.reset(new (std::nothrow) CSSummaryInfo);
        if (!m_summaryInfo)
            return ReportError(Status::MemoryFull);
    }
    // Older or foreign files may lack the set: defaults are as good. Memory
    // running out is no missing set, and the defaults would replace the
    // file's own.
    try {
        if (m_summaryInfo->loadFromStorage(m_lpRootStg))
            return Status::Ok;
    } catch (const CMemoryException&) {
        return ReportError(Status::MemoryFull);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Reached when loadFromStorage returned false. The defaults replace whatever the set held
    // before, so the load goes on with a usable object.
    if (!m_summaryInfo->resetDefaults())
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

// Writes one record: date, time, object counter, number of sub-documents, their numbers, and the
// preview flag. loadDocument reads the fields in this same order, so a new field belongs at the
// end. The sub-documents' contents are not written here, unlike in serializeDocument, which saves
// each child along with its number.
uint32_t CSDoc::storeDocument(CSRecordArchive& archive)
{
    if (const uint32_t status = storeSummaryInfo())
        return status;
    const uint32_t objectCounter = normalizedObjectCounter();
    if (const uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 2))
        return status;
    if (const uint32_t status = archive.writeLong(m_modifiedDate))
        return status;
    if (const uint32_t status = archive.writeLong(m_modifiedTime))
        return status;
    if (const uint32_t status = archive.writeDword(objectCounter))
        return status;
    if (const uint32_t status = archive.writeShort(static_cast<int16_t>(m_subDocuments.size())))
        return status;
    for (const CSDoc* child : m_subDocuments) {
        if (const uint32_t status = archive.writeDword(child->m_number))
            return status;
    }
    if (const uint32_t status = archive.writeWord(m_savePreviewPicture))
        return status;
    return archive.endRecord();
}

// Counterpart of storeDocument. The counter is handed to findRecord and to each read, and the
// unread rest of the record is added at the end, so the caller can account for the record as a
// whole.
uint32_t CSDoc::loadDocument(CSRecordArchive& archive, uint32_t& counter)
{
    if (const uint32_t status = loadSummaryInfo())
        return status;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, CSRecordArchive::EndTag, length, &counter))
        return status;
    int32_t date = 0;
    int32_t time = 0;
    uint32_t objectCounter = 0;
    int16_t count = 0;
    if (const uint32_t status = archive.readLong(date, counter))
        return status;
    if (const uint32_t status = archive.readLong(time, counter))
        return status;
    if (const uint32_t status = archive.readDword(objectCounter, counter))
        return status;
    if (const uint32_t status = archive.readShort(count, counter))
        return status;
    // The fields are taken over once all four values have been read; a failure before this point
    // leaves the document's old ones.
    m_modifiedDate = date;
    m_modifiedTime = time;
    m_nextObjectNumber = objectCounter;
    // Each number creates a sub-document without loading its contents. A count of zero or less
    // creates none. When a later read fails, the children created so far stay in place for the
    // caller to clear.
    for (int16_t i = 0; i < count; ++i) {
        uint32_t number = 0;
        if (const uint32_t status = archive.readDword(number, counter))
            return status;
        if (!createSubDocument(number))
            return ReportError(Status::MemoryFull);
    }
    // Files of older versions end before the flag.
    if (archive.bytesLeftInRecord() >= 2) {
        // The flag is a 16-bit word, hence the test for two bytes. Without it the member keeps its
        // present value.
        uint16_t preview = 0;
        if (const uint32_t status = archive.readWord(preview, counter))
            return status;
        m_savePreviewPicture = preview;
    }
    // Measured before endRecordRead, because the remainder belongs to the record that this call
    // finishes. With 6 unread bytes, for instance, the counter grows by 6 more.
    const uint32_t before = archive.bytesLeftInRecord();
    if (const uint32_t status = archive.endRecordRead())
        return status;
    counter += before;
    return Status::Ok;
}

// Stores or loads the same leading fields as the record form, but opens with a version word and
// has no preview flag. The archive holds just the children's numbers; their contents go to and
// come from this document's root storage, one child at a time.
uint32_t CSDoc::serializeDocument(CSArchive& archive, uint32_t flags)
{
    if (archive.IsStoring()) {
        if (const uint32_t status = storeSummaryInfo())
            return status;
        if (const uint32_t status = archive.writeWordSafe(LegacyVersion))
            return status;
        if (const uint32_t status = archive.writeLongSafe(m_modifiedDate))
            return status;
        if (const uint32_t status = archive.writeLongSafe(m_modifiedTime))
            return status;
        if (const uint32_t status = archive.writeDwordSafe(normalizedObjectCounter()))
            return status;
        if (const uint32_t status = archive.writeShortSafe(static_cast<int16_t>(m_subDocuments.size())))
            return status;
        for (CSDoc* child : m_subDocuments) {
            if (const uint32_t status = archive.writeDwordSafe(child->m_number))
                return status;
            // The child is handed this document's m_bSameAsLoad and m_bRemember, so it is saved
            // under the same conditions as its parent.
            if (const uint32_t status = child->saveSubDocument(m_lpRootStg, m_bSameAsLoad, m_bRemember, flags))
                return status;
        }
        return Status::Ok;
    }

    if (const uint32_t status = loadSummaryInfo())
        return status;
    uint16_t version = 0;
    if (const uint32_t status = archive.readWordSafe(version))
        return status;
    // The version must match exactly. It is checked before any field is changed, though the
    // summary information has been loaded by then.
    if (version != LegacyVersion)
        return ReportError(Status::BadVersion);
    int32_t date = 0;
    int32_t time = 0;
    uint32_t objectCounter = 0;
    int16_t count = 0;
    if (const uint32_t status = archive.readLongSafe(date))
        return status;
    if (const uint32_t status = archive.readLongSafe(time))
        return status;
    if (const uint32_t status = archive.readDwordSafe(objectCounter))
        return status;
    if (const uint32_t status = archive.readShortSafe(count))
        return status;
    m_modifiedDate = date;
    m_modifiedTime = time;
    m_nextObjectNumber = objectCounter;
    for (int16_t i = 0; i < count; ++i) {
        uint32_t number = 0;
        if (const uint32_t status = archive.readDwordSafe(number))
            return status;
        CSDoc* child = createSubDocument(number);
        if (!child)
            return ReportError(Status::MemoryFull);
        // The child has to exist with its number before it can load, and it is loaded before the
        // next number is read, in the order in which storing wrote them.
        if (const uint32_t status = child->loadSubDocument(m_lpRootStg, flags))
            return status;
    }
    return Status::Ok;
}

// Called by saveContents and LoadFromStorage, which both pass a CSArchive. Serialize has no return
// value, so each failing status leaves as an exception. The framework's own part follows the
// document's fields in both directions; changing that order would make existing streams
// unreadable.
void CSDoc::Serialize(CArchive& archive)
{
    auto* legacy = dynamic_cast<CSArchive*>(&archive);
    if (!legacy)
        ThrowErrorCode(ReportError(Status::NotSupported));
    if (const uint32_t status = serializeDocument(*legacy, 0))
        ThrowErrorCode(status);
    COleDocument::Serialize(archive);
}
