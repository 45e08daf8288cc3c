/*
 * Packs one summary into a byte buffer and unpacks it again through an in-memory file and an
 * archive. Both directions walk the same sequence, so a change to the order or width of one item
 * in `store` must be matched in `load`. The first failing step sets `status`, and the later steps
 * are then skipped. The field manager turns the stored identities back into definitions on
 * loading.
 */
#include "analysis/crosstab/CrossTabSummarizedField.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/records/RecordFormat.h"

uint32_t CrossTabSummarizedField::store(const RDFieldDefinition* field, int32_t operation, uint16_t nValue,
    const RDFieldDefinition* secondField, int32_t percentageMode, uint16_t percentageBase)
{
    if (!field)
        return ReportError(Status::NotSupported);
    CSMemFile file(1024);
    {
        CSArchive archive(&file, CArchive::store, 4096);
        uint32_t status = field->writeIdentity(archive);
        status = status ? status : archive.writeWordSafe(operation);
        status = status ? status : archive.writeWordSafe(nValue);
        // This word tells `load` whether another identity follows: after 1 comes the second
        // field's identity, after 0 the percentage mode comes at once.
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(secondField ? 1 : 0));
        if (!status && secondField)
            status = secondField->writeIdentity(archive);
        status = status ? status : archive.writeWordSafe(percentageMode);
        status = status ? status : archive.writeWordSafe(percentageBase);
        // The archive buffers its writes, so it is closed before the file's length and data are
        // taken below; otherwise the tail could be missing.
        status = status ? status : RecordFormat::closeArchive(archive);
        if (status)
            return status;
    }
    const auto length = static_cast<size_t>(file.getFileObject()->GetLength());
    const BYTE* data = file.data();
    // Reached only when all was written, so a failed store leaves the bytes held before.
    m_bytes.assign(data, data + length);
    return 0;
}

uint32_t CrossTabSummarizedField::load(RDFieldManager* fieldManager, RDFieldDefinition*& field, int32_t& operation,
    uint16_t& nValue, RDFieldDefinition*& secondField, int32_t& percentageMode, uint16_t& percentageBase) const
{
    // Cleared before anything can fail, so every early return hands out no field. The number
    // outputs have no such reset and may be partly overwritten on failure.
    field = nullptr;
    secondField = nullptr;
    if (m_bytes.empty())
        return 0;
    if (!fieldManager)
        return ReportError(Status::NotSupported);
    // Declared before the file and the archive, so the buffer they read from is destroyed after
    // them.
    std::vector<uint8_t> bytes(m_bytes);
    CSMemFile file(1024);
    if (const uint32_t status = file.attach(bytes.data(), static_cast<UINT>(bytes.size()), 0))
        return status;
    CSArchive archive(&file, CArchive::load, 4096);
    RDFieldDefinition* first = nullptr;
    RDFieldDefinition* second = nullptr;
    uint16_t hasSecond = 0;
    uint32_t status = fieldManager->loadFieldDefinitionRef(archive, nullptr, first);
    status = status ? status : archive.readShortAsLongSafe(operation);
    status = status ? status : archive.readWordSafe(nValue);
    status = status ? status : archive.readWordSafe(hasSecond);
    if (!status && hasSecond)
        status = fieldManager->loadFieldDefinitionRef(archive, nullptr, second);
    status = status ? status : archive.readShortAsLongSafe(percentageMode);
    status = status ? status : archive.readWordSafe(percentageBase);
    if (status)
        return status;
    // Uses are added only once the whole summary has been read, so a failure leaves the caller
    // nothing to release. If both references resolve to the same definition it gets two uses, one
    // for each pointer handed out.
    field = first;
    field->addUse();
    secondField = second;
    if (secondField)
        secondField->addUse();
    return 0;
}
