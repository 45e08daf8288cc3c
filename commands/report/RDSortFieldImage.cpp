/*
 * Turns a list of sort fields into a byte image and back. Both store and storeFrom feed storeEach,
 * which writes the fields one after another and keeps the bytes, their length and the field count;
 * load reads that many fields back. The image holds no field pointers: each field is written as an
 * identity and looked up again through the definition's field manager. The two helpers must
 * therefore handle the same items in the same order.
 */
#include "commands/report/RDSortFieldImage.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDSortField.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

#include <memory>

namespace {

constexpr UINT ImageGrowBytes = 1024;
constexpr int ArchiveBufferBytes = 4096;

// One entry is the direction word, an absent word and, only when a field is there, a section index
// and the field's identity. Direction 1 without a field is thus just the words 1, 1.
uint32_t storeSortField(const RDSortField& sortField, CSArchive& archive)
{
    const RDFieldDefinitionInterface* field = sortField.getField();
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(sortField.getDirection())))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(field ? 0 : 1)))
        return status;
    if (!field)
        return Status::Ok;
    if (uint32_t status = archive.writeLongSafe(RDSortField::getSummarySectionIndex(field)))
        return status;
    return field->asFieldDefinition()->writeIdentity(archive);
}

uint32_t loadSortField(CSArchive& archive, RDReportDefinition& definition, std::unique_ptr<RDSortField>& sortField)
{
    uint16_t direction = 0;
    uint16_t absent = 0;
    if (uint32_t status = archive.readWordSafe(direction))
        return status;
    if (uint32_t status = archive.readWordSafe(absent))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (absent == 0) {
        int32_t sectionIndex = -1;
        if (uint32_t status = archive.readLongSafe(sectionIndex))
            return status;
        RDFieldManagerInterface* manager = definition.getFieldManager();
        if (!manager)
            return ReportError(Status::NotSupported);
        const RDSectionList& sections = definition.getSections();
        // An index outside the list becomes no section instead of a failure: with 3 sections, 0 to
        // 2 give a section, -1 and 3 give null.
        RDSection* section = sectionIndex >= 0 && sectionIndex < sections.getSize() ? sections.section(sectionIndex)
                                                                                     : nullptr;
        if (uint32_t status = manager->loadFieldDefinitionRef(archive, section, field))
            return status;
    }
    // The direction was stored as an unsigned word and the cast brings its sign back: -1 is stored
    // as 65535 and becomes -1 again.
    sortField.reset(new (std::nothrow) RDSortField(field, static_cast<int16_t>(direction)));
    return sortField ? Status::Ok : ReportError(Status::MemoryFull);
}

} // namespace

uint32_t RDSortFieldImage::store(const RDSortFieldList& list)
{
    return storeEach(list.getSize(), [&list](int32_t index) { return list.field(index); });
}

uint32_t RDSortFieldImage::storeFrom(const RDReportDefinition& definition, bool groupSortFields)
{
    if (groupSortFields) {
        return storeEach(definition.getNGroupSortFields(),
            [&definition](int32_t index) { return definition.getGroupSortField(index); });
    }
    return storeEach(definition.getNRecordSortFields(),
        [&definition](int32_t index) { return definition.getRecordSortField(index); });
}

uint32_t RDSortFieldImage::storeEach(int32_t count, const std::function<const RDSortField*(int32_t)>& fieldAt)
{
    // The old image goes first, so a failure below leaves an empty image with count 0.
    m_bytes.reset();
    m_count = 0;
    m_length = 0;
    // The count is kept in 16 bits: 65535 fields fit, while 65536 would turn into 0 and is
    // refused.
    if (count > UINT16_MAX)
        return ReportError(Status::NotSupported);
    CSMemFile file(ImageGrowBytes);
    {
        CSArchive archive(&file, CArchive::store, ArchiveBufferBytes);
        uint32_t status = Status::Ok;
        for (int32_t i = 0; status == Status::Ok && i < count; ++i)
            status = storeSortField(*fieldAt(i), archive);
        // The archive is closed even after a failed field, and the closing status counts only if
        // nothing failed earlier. Closing writes out what is still buffered, so the file length
        // must be read after it.
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
        if (status != Status::Ok)
            return status;
    }
    const UINT length = static_cast<UINT>(file.getFileObject()->GetLength());
    m_bytes.reset(file.detach());
    // A null buffer is an error only if bytes were written; an empty list has length 0.
    if (length != 0 && !m_bytes)
        return ReportError(Status::MemoryFull);
    m_count = static_cast<uint16_t>(count);
    m_length = length;
    return Status::Ok;
}

uint32_t RDSortFieldImage::load(RDReportDefinition& definition, RDSortFieldList& list) const
{
    if (m_count == 0)
        return Status::Ok;
    CSMemFile file(0);
    // Read only: the bytes stay the image's.
    if (const uint32_t status = file.attach(m_bytes.get(), m_length, 0))
        return status;
    uint32_t status = Status::Ok;
    {
        CSArchive archive(&file, CArchive::load, ArchiveBufferBytes);
        for (uint16_t i = 0; status == Status::Ok && i < m_count; ++i) {
            std::unique_ptr<RDSortField> sortField;
            status = loadSortField(archive, definition, sortField);
            // The unique_ptr owns the field until the list has accepted it; if add refuses, the
            // field is deleted at the end of this pass.
            if (status == Status::Ok && !list.add(sortField.get()))
                status = ReportError(Status::MemoryFull);
            if (status == Status::Ok)
                (void)sortField.release();
        }
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
    }
    (void)file.detach();
    // All or nothing: a failure at the fifth of six fields also deletes the four already added,
    // and whatever the caller had in the list.
    if (status != Status::Ok)
        list.deleteAll();
    return status;
}
