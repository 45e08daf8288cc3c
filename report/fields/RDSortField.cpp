/*
 * Holds one sort key, a field and a direction, and moves it between memory and three stored forms.
 * The field reference is taken in one of two modes, kept in m_held, and must be given back in the
 * mode it was taken in, so changes of field pass through assignField() and releases through
 * releaseField(). When the field is destroyed, the sort field drops it and passes the news on to
 * its own dependants. Loading takes the field in the plain mode.
 */
#include "report/fields/RDSortField.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"

#include <new>

IMPLEMENT_SERIAL(RDSortField, CSObjectWithProxy, 0)
IMPLEMENT_DYNAMIC(RDSortFieldList, CSObjectArray)

namespace {

// Initialised at compile time, so a maker can be set even from the static initialisers of another
// source file. One slot serves all sort fields.
constinit ProxyMakerSlot<RDSortField::ProxyMaker> sortFieldProxyMaker;

} // namespace

// Goes from a summary field to its group, the group's footer and that area's first section, and
// returns the section's index in the report. If any step is missing, for instance when the field
// is no summary or its area pair is no group, the result is -1. The field itself must not be null.
int32_t RDSortField::getSummarySectionIndex(const RDFieldDefinitionInterface* field)
{
    auto* summary = RDFieldDefinitionInterface::ofKind(field, RDFieldDefinitionInterface::SummaryKind);
    auto* group = summary ? dynamic_cast<RDGroupAreaPair*>(summary->getAreaPair()) : nullptr;
    RDArea* footer = group ? group->getFooterArea() : nullptr;
    RDSection* section = footer ? footer->getSection(0) : nullptr;
    RDReportDefinition* definition = field->getReportDefinition();
    return section && definition ? definition->getSectionIndex(section) : -1;
}

RDSortField::RDSortField(RDFieldDefinitionInterface* field, int32_t direction)
{
    setField(field);
    m_direction = direction;
}

// Takes its own reference to the field, in the plain mode even when the other sort field held it.
// The base is built afresh, so nothing of the other object's base state is carried over.
RDSortField::RDSortField(const RDSortField& other) : CSObjectWithProxy()
{
    setField(other.m_field);
    m_direction = other.m_direction;
}

RDSortField::~RDSortField()
{
    releaseField();
}

uint32_t RDSortField::createSortFieldFromRecord(CSRecordArchive& archive, RDSortField*& sortField)
{
    sortField = new (std::nothrow) RDSortField;
    if (!sortField)
        return ReportError(Status::MemoryFull);
    // A partly read sort field never reaches the caller: it is deleted, which gives back a field
    // it may already have taken.
    if (uint32_t status = sortField->readRecord(archive)) {
        delete sortField;
        sortField = nullptr;
        return status;
    }
    return 0;
}

void RDSortField::releaseField()
{
    AssignFieldDefinitionRef(m_field, static_cast<RDFieldDefinitionInterface*>(nullptr), this, m_held);
}

// Switches field and mode together. After setField(f), setFieldHeld(f) finds 0 against 1, releases
// f with mode 0, records 1 and takes f again with mode 1. Writing m_held before the release would
// give the reference back in the wrong mode.
void RDSortField::assignField(RDFieldDefinitionInterface* field, uint16_t held)
{
    // A change of mode gives back the old count before the new one is taken.
    if (m_held != held) {
        releaseField();
        m_held = held;
    }
    AssignFieldDefinitionRef(m_field, field, this, m_held);
}

void RDSortField::setField(RDFieldDefinitionInterface* field)
{
    assignField(field, 0);
}

void RDSortField::setFieldHeld(RDFieldDefinitionInterface* field)
{
    assignField(field, 1);
}

void RDSortField::update(CSObject* sender, int32_t hint, void*)
{
    if (hint != DestroyedHint || !sender || sender != m_field)
        return;
    // Dropped before the dependants are told, so one that asks this sort field for its document
    // gets none instead of reaching the dying field.
    releaseField();
    // A dependant may delete this sort field: nothing may follow.
    notifyDependents(DestroyedHint, nullptr);
}

BOOL RDSortField::isEqual(const CSObject* other) const
{
    if (other == this)
        return TRUE;
    auto* sortField = dynamic_cast<const RDSortField*>(other);
    // Fields are compared by pointer, and the mode of holding does not count. Two sort fields
    // without a field are equal when their directions are.
    return sortField && sortField->m_field == m_field && sortField->m_direction == m_direction;
}

CSDoc* RDSortField::getDocument() const
{
    return m_field ? m_field->getDocument() : nullptr;
}

RDSortField::ProxyMaker RDSortField::setProxyMaker(ProxyMaker maker)
{
    return sortFieldProxyMaker.set(maker);
}

CSProxy* RDSortField::createProxy()
{
    return sortFieldProxyMaker.make(this);
}

uint32_t RDSortField::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1))
        return status;
    if (uint32_t status = RDFieldManagerInterface::storeReference(m_field, archive))
        return status;
    if (uint32_t status = archive.writePackedWord(m_direction))
        return status;
    return archive.endRecord();
}

uint32_t RDSortField::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, StopTag, length))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadReference(archive, field))
        return status;
    // Replaces the field before the direction is read, so a failure below leaves the new field
    // with the old direction.
    setField(field);
    uint16_t direction = 0;
    if (uint32_t status = archive.readPackedWord(direction))
        return status;
    m_direction = direction;
    return archive.endRecordRead();
}

uint32_t RDSortField::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive))
        return status;
    CObject* object = nullptr;
    if (uint32_t status = archive.readObjectSafe(nullptr, object))
        return status;
    auto* field = dynamic_cast<RDFieldDefinitionInterface*>(object);
    // A null object is accepted and gives a sort field without a field. Only an object of another
    // class is an error, and it is handed back to the archive to dispose of.
    if (object && !field) {
        archive.discardWrongObject(object);
        return ReportError(Status::BadVersion);
    }
    setField(field);
    int16_t direction = 0;
    if (uint32_t status = archive.readShortSafe(direction))
        return status;
    m_direction = direction;
    return 0;
}

RDGroupAreaPair* RDSortField::getGroupAreaPair() const
{
    auto* summary = RDFieldDefinitionInterface::ofKind(m_field, RDFieldDefinitionInterface::SummaryKind);
    return summary ? dynamic_cast<RDGroupAreaPair*>(summary->getAreaPair()) : nullptr;
}

// Writes the direction, then a flag that is 1 when there is no field; in that case nothing
// follows. Otherwise come the section index, -1 for a field outside a group footer, and the
// field's identity. loadSortFieldLegacy() depends on this order.
uint32_t RDSortField::storeSortFieldLegacy(CSArchive& archive) const
{
    if (uint32_t status = archive.writeWordSafe(m_direction))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_field ? 0 : 1)))
        return status;
    if (!m_field)
        return 0;
    if (uint32_t status = archive.writeLongSafe(getSummarySectionIndex(m_field)))
        return status;
    return RDFieldManagerInterface::storeIdentity(m_field, archive);
}

uint32_t RDSortField::loadSortFieldLegacy(CSArchive& archive, RDReportDefinition* definition,
    RDSortField*& sortField)
{
    sortField = nullptr;
    int16_t direction = 0;
    if (uint32_t status = archive.readShortSafe(direction))
        return status;
    uint16_t absent = 0;
    if (uint32_t status = archive.readWordSafe(absent))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (absent == 0) {
        // The identity names the field by itself: the section is not
        // needed to find it.
        int32_t sectionIndex = -1;
        // Read all the same, because the identity comes after it in the archive.
        if (uint32_t status = archive.readLongSafe(sectionIndex))
            return status;
        const RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
        if (uint32_t status = RDFieldManagerInterface::loadIdentity(manager, archive, field))
            return status;
    }
    // Made last, so the earlier returns have nothing to free and leave the result null. When the
    // flag said absent, the caller still gets a sort field, one with a direction and no field.
    sortField = new (std::nothrow) RDSortField(field, direction);
    return sortField ? 0 : ReportError(Status::MemoryFull);
}
