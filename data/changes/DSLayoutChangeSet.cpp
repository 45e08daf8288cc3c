/*
 * Collects the fields that a layout conversion has to move in four lists, split into constant and
 * other database fields and constant and recurring formula fields. Each add method settles the
 * length its kind of field takes and hands over to addItem, which makes the item and inserts it by
 * field number. The set is reference counted and also hands out work buffers that are made on
 * first use.
 */
#include "data/changes/DSLayoutChangeSet.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

IMPLEMENT_DYNAMIC(DSLayoutChangeSet, CSObject)

namespace {

// Caps strings only; other types and shorter strings keep their length.
uint32_t cutString(int32_t valueType, uint32_t length)
{
    if (valueType == RDFieldDefinitionInterface::StringType && length > DSLayoutChangeSet::MaxRecordStringLength)
        return DSLayoutChangeSet::MaxRecordStringLength;
    return length;
}

} // namespace

DSLayoutChangeSet* DSLayoutChangeSet::create()
{
    return new (std::nothrow) DSLayoutChangeSet();
}

DSLayoutChangeSet::~DSLayoutChangeSet()
{
    // The arrays do not own their items, so the set has to delete them. The fields and offset
    // items they point at are left alone.
    m_constantDatabaseFields.deleteAll();
    m_databaseFields.deleteAll();
    m_constantFormulaFields.deleteAll();
    m_recurringFormulaFields.deleteAll();
}

uint32_t DSLayoutChangeSet::releaseReference()
{
    // The count is copied first because the member is gone once the object deletes itself.
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

uint32_t DSLayoutChangeSet::addItem(DSChangeArray& list, RDFieldDefinitionInterface* field, uint32_t number,
    uint32_t length, DSFieldOffsetItem* offsetItem)
{
    auto* item = new (std::nothrow) DSChangeItem(static_cast<uint32_t>(field->getValueType()), field, length, number);
    if (!item)
        return ReportError(Status::MemoryFull);
    item->setOffsetItem(offsetItem);
    // A failed insertion leaves the list unchanged, so the item still belongs to this method and
    // would leak without the delete.
    if (!list.insertSorted(item)) {
        delete item;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSLayoutChangeSet::addConstantDatabaseField(RDFieldDefinitionInterface* field, uint32_t number,
    DSFieldOffsetItem* offsetItem)
{
    if (!field)
        return ReportError(Status::NotSupported);
    return addItem(m_constantDatabaseFields, field, number, field->getValueLength(), offsetItem);
}

uint32_t DSLayoutChangeSet::addDatabaseField(RDFieldDefinitionInterface* field, uint32_t number,
    DSFieldOffsetItem* offsetItem)
{
    if (!field)
        return ReportError(Status::NotSupported);
    const int32_t type = field->getValueType();
    uint32_t length = cutString(type, field->getValueLength());
    // For these two types the field's own length is ignored and replaced by that of a reference.
    if (type == RDFieldDefinitionInterface::PersistentMemoType || type == RDFieldDefinitionInterface::BlobType)
        length = ReferenceLength;
    return addItem(m_databaseFields, field, number, length, offsetItem);
}

uint32_t DSLayoutChangeSet::addConstantFormulaField(RDFieldDefinitionInterface* field, uint32_t number,
    DSFieldOffsetItem* offsetItem)
{
    if (!field)
        return ReportError(Status::NotSupported);
    return addItem(m_constantFormulaFields, field, number, field->getValueLength(), offsetItem);
}

uint32_t DSLayoutChangeSet::addRecurringFormulaField(RDFieldDefinitionInterface* field, uint32_t number,
    DSFieldOffsetItem* offsetItem)
{
    if (!field)
        return ReportError(Status::NotSupported);
    return addItem(m_recurringFormulaFields, field, number, cutString(field->getValueType(), field->getValueLength()),
        offsetItem);
}

void DSLayoutChangeSet::removeDatabaseField(const RDFieldDefinitionInterface* field)
{
    for (int32_t index = 0; index < m_databaseFields.getSize(); ++index) {
        if (static_cast<DSChangeItem*>(m_databaseFields.getAt(index))->getField() == field) {
            // Stops at the first match, so a field listed twice keeps its second item.
            m_databaseFields.deleteAt(index);
            return;
        }
    }
}

uint8_t* DSLayoutChangeSet::bufferOf(std::unique_ptr<uint8_t[]>& buffer, uint32_t& held, uint32_t size)
{
    if (!buffer) {
        // The bytes start zeroed. A size of 0 still allocates one byte while held stays 0; after a
        // failed allocation the buffer stays null, so the next call tries again.
        buffer.reset(new (std::nothrow) uint8_t[size == 0 ? 1 : size]());
        held = buffer ? size : 0;
    }
    return buffer.get();
}
