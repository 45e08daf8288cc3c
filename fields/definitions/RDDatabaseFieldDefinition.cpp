/*
 * Implements a field backed by a database column: m_column holds the column's names, type and
 * length, and the inherited name, value type and value length are set from it. A field is bound
 * directly to a column, or read from a record that nests the base record and refers to the column
 * by number. Storing and loading both create an RDFieldDatabase from the manager's report
 * definition to translate between number and column. On loading, the base record has to be read
 * first, because its type and length are carried into the resolved column.
 */
#include "fields/definitions/RDDatabaseFieldDefinition.h"

#include "fields/manager/RDFieldDatabase.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDDatabaseFieldDefinition, RDDatabaseFieldDefinitionBase)

RDDatabaseFieldDefinition::RDDatabaseFieldDefinition(RDFieldManager* manager) : RDDatabaseFieldDefinitionBase(manager)
{
}

RDDatabaseFieldDefinition::RDDatabaseFieldDefinition(RDFieldManager* manager, const CString& tableName,
    const CString& fieldName, int32_t valueType)
    : RDDatabaseFieldDefinitionBase(manager)
{
    m_column.tableAlias = tableName;
    m_column.name = fieldName;
    m_column.valueType = valueType;
    // With table Orders and field Id the inherited name becomes Orders.Id, the same text
    // makeFormulaName gives.
    RDFieldDefinition::setName(m_column.getQualifiedName());
    setValueType(valueType);
    // No length is passed in, so the column takes the one the definition already has; a later
    // refreshValueType then writes the same value back.
    m_column.length = getValueLength();
}

RDDatabaseFieldDefinition::RDDatabaseFieldDefinition(RDFieldManager* manager, const RDDatabaseColumn& column)
    : RDDatabaseFieldDefinitionBase(manager)
{
    bindColumn(column);
}

namespace {

// Constant initialization makes the slot usable even while other files run their static
// initializers.
constinit ProxyMakerSlot<RDDatabaseFieldDefinition::ProxyMaker> databaseFieldProxyMaker;

} // namespace

RDDatabaseFieldDefinition::ProxyMaker RDDatabaseFieldDefinition::setProxyMaker(ProxyMaker maker)
{
    return databaseFieldProxyMaker.set(maker);
}

CSProxy* RDDatabaseFieldDefinition::createProxy()
{
    // The fallback is the base createProxy, which consults the separate slot for plain field
    // definitions.
    return databaseFieldProxyMaker.make(this, [this] { return RDFieldDefinition::createProxy(); });
}

void RDDatabaseFieldDefinition::bindColumn(const RDDatabaseColumn& column)
{
    // The column is copied before the refresh, because refreshValueType reads m_column and not the
    // argument.
    m_column = column;
    RDFieldDefinition::setName(column.getQualifiedName());
    (void)refreshValueType();
}

uint32_t RDDatabaseFieldDefinition::refreshValueType()
{
    // A new type reaches the dependants (hint 4); a new length is for the
    // caller to announce.
    setValueType(m_column.valueType);
    // Dependants told of a type change by the call above run before this assignment, so they still
    // find the old length.
    setValueLength(m_column.length);
    return 0;
}

CString RDDatabaseFieldDefinition::makeFormulaName() const
{
    return m_column.getQualifiedName();
}

CString RDDatabaseFieldDefinition::getLongName(bool withDescription) const
{
    return getDatabaseDisplayName(true, withDescription);
}

CString RDDatabaseFieldDefinition::getDisplayName() const
{
    return getDatabaseDisplayName(false, false);
}

CString RDDatabaseFieldDefinition::getDescription() const
{
    return m_column.description;
}

// For alias Orders, name Id and description Order key, the three forms give Id, Order key and Id
// [Order key]. withTable turns Id into Orders.Id in the first and last form and has no effect on
// the description form.
CString RDDatabaseFieldDefinition::getDatabaseDisplayName(bool withTable, bool alwaysWithDescription) const
{
    CString name = withTable ? makeFormulaName() : m_column.name;
    // Without a description the form does not matter, even with alwaysWithDescription, so empty
    // brackets cannot appear.
    if (m_column.description.IsEmpty())
        return name;
    const int32_t form = alwaysWithDescription ? NameAndDescriptionForm : m_descriptionForm;
    if (form == DescriptionForm)
        return m_column.description;
    if (form == NameAndDescriptionForm)
        return name + u" [" + m_column.description + u"]";
    // NameOnlyForm ends here, and so does a form number outside the three constants, since
    // setDescriptionForm accepts any value.
    return name;
}

CString RDDatabaseFieldDefinition::getDisplayText() const
{
    // Without an own text the result is computed from the column at each call, so it follows a
    // change made by moveTo or setDescription.
    if (!getOwnDisplayText().IsEmpty())
        return getOwnDisplayText();
    return getDatabaseDisplayName(false, false);
}

uint32_t RDDatabaseFieldDefinition::storeDescription(CSRecordArchive& archive) const
{
    // This call already writes the common description fields, so the table alias comes after them
    // and the flag byte last.
    if (uint32_t status = beginDescriptionRecord(archive, DescriptionRecordTag))
        return status;
    if (uint32_t status = archive.writeString(m_column.tableAlias))
        return status;
    // A field in use whose column is known before reading gets 0x01 | 0x02 = 0x03.
    uint8_t flags = 0;
    if (getUseCount() > 0)
        flags |= InUseFlag;
    if (m_column.knownBeforeReading)
        flags |= KnownBeforeReadingFlag;
    return endDescriptionRecord(archive, flags);
}

uint32_t RDDatabaseFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeStringSafe(m_column.tableAlias))
        return status;
    return archive.writeStringSafe(m_column.name);
}

namespace {

// Each call asks for a database object that the caller owns for its own scope. A null manager
// passes on a null report definition.
std::unique_ptr<RDFieldDatabase> databaseOf(const RDFieldManager* manager)
{
    return RDFieldDatabase::create(manager ? manager->getReportDefinition() : nullptr);
}

} // namespace

uint32_t RDDatabaseFieldDefinition::store(CSRecordArchive& archive)
{
    const std::unique_ptr<RDFieldDatabase> database = databaseOf(getFieldManager());
    if (!database)
        return ReportError(Status::MemoryFull);
    uint32_t index = 0;
    // The number is fetched before the record is begun, so a column that cannot be numbered fails
    // with nothing written by this method.
    if (uint32_t status = database->getColumnIndex(m_column, index))
        return status;
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    // The nested base record precedes the column number because both loading methods read it in
    // that order.
    if (uint32_t status = RDDatabaseFieldDefinitionBase::store(archive))
        return status;
    if (uint32_t status = archive.writeDword(index))
        return status;
    // The cast keeps the bits, and loadDatabaseRecord casts back: 0xFFFF is written as -1 and read
    // as 0xFFFF again.
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_keepInUse)))
        return status;
    return archive.endRecord();
}

uint32_t RDDatabaseFieldDefinition::resolveColumnIndex(uint32_t index)
{
    const std::unique_ptr<RDFieldDatabase> database = databaseOf(getFieldManager());
    if (!database)
        return ReportError(Status::MemoryFull);
    // The lookup fills a local column, so a failure leaves m_column as it was.
    RDDatabaseColumn column;
    if (uint32_t status = database->getColumnAt(index, column))
        return status;
    // The type and length read with the base record stay until the field is
    // refreshed; the column gives the names and the flag at once.
    column.valueType = getValueType();
    column.length = getValueLength();
    m_column = column;
    // The record does not carry the description form; it is taken from the database whenever a
    // column is resolved.
    m_descriptionForm = database->getDescriptionForm();
    return 0;
}

// Relies on the manager the definition already holds, through which resolveColumnIndex reaches the
// database.
uint32_t RDDatabaseFieldDefinition::loadRecord(CSRecordArchive& archive, uint32_t& counter)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length, &counter))
        return status;
    // The nested record has its own counter, so the caller's counter is touched for the outer
    // record only.
    uint32_t inner = 0;
    if (uint32_t status = RDDatabaseFieldDefinitionBase::loadRecord(archive, inner))
        return status;
    uint32_t index = 0;
    if (uint32_t status = archive.readDword(index))
        return status;
    if (uint32_t status = resolveColumnIndex(index))
        return status;
    return archive.endRecordRead();
}

uint32_t RDDatabaseFieldDefinition::loadDatabaseRecord(CSRecordArchive& archive, RDFieldManager* manager,
    uint32_t& counter)
{
    // Set before the column is resolved, because resolveColumnIndex uses the definition's own
    // manager and not this argument.
    setFieldManager(manager);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length, &counter))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = RDDatabaseFieldDefinitionBase::loadRecord(archive, inner))
        return status;
    const std::unique_ptr<RDFieldDatabase> database = databaseOf(manager);
    if (!database)
        return ReportError(Status::MemoryFull);
    // Columns are numbered through the engine's session; a report read
    // without one names them in the database layer's older form.
    if (database->hasSession()) {
        uint32_t index = 0;
        if (uint32_t status = archive.readDword(index))
            return status;
        if (uint32_t status = resolveColumnIndex(index))
            return status;
    } else {
        RDDatabaseColumn column;
        // The older form is given the type and length just read with the base record. If it fails,
        // the record is closed and the first status is returned, not the one from closing.
        if (uint32_t status = database->readOlderColumnReference(archive, getValueType(), getValueLength(), column)) {
            (void)archive.endRecordRead();
            return status;
        }
        m_column = column;
        m_descriptionForm = database->getDescriptionForm();
    }
    if (archive.bytesLeftInRecord() > 0) {
        int16_t keep = 0;
        if (uint32_t status = archive.readShort(keep))
            return status;
        m_keepInUse = static_cast<uint16_t>(keep);
        // The kept use counts like any other: once another place uses the field the count is 2 and
        // usesDatabaseFieldOnlyOnce gives false.
        if (keep != 0)
            addUse();
    }
    return archive.endRecordRead();
}

uint32_t RDDatabaseFieldDefinition::createDatabaseFieldFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
    uint32_t& counter, RDDatabaseFieldDefinition*& field)
{
    field = nullptr;
    // The smart pointer deletes a half-read definition when loading fails, and field stays null;
    // after success the caller owns the object.
    std::unique_ptr<RDDatabaseFieldDefinition> made(new (std::nothrow) RDDatabaseFieldDefinition(manager));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->loadDatabaseRecord(archive, manager, counter))
        return status;
    field = made.release();
    return 0;
}

uint32_t RDDatabaseFieldDefinition::createDatabaseFieldFromRecordHeader(CSRecordArchive& archive,
    RDFieldManager* manager, RDDatabaseFieldDefinition*& field)
{
    field = nullptr;
    bool next = false;
    if (uint32_t status = archive.peekRecordTag(RecordTag, next))
        return status;
    if (!next)
        return ReportError(Status::NotSupported);
    // The count is of no interest to callers of this variant and is dropped.
    uint32_t counter = 0;
    return createDatabaseFieldFromArchive(archive, manager, counter, field);
}
