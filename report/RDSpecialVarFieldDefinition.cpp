/*
 * Describes special variables by a number, the kind, and answers from it when their value is
 * known. A typed construction takes name, value type and length from the table of kinds, while a
 * field filled by a reader gets these from the nested base record and adds just its kind. The
 * record form (store, loadSpecialVarRecord) and the legacy form (serialize) both put the base part
 * before the kind, so reading has to follow that order.
 */
#include "report/RDSpecialVarFieldDefinition.h"

#include "foundation/CSArchive.h"
#include "foundation/CSRecordArchive.h"
#include "foundation/ErrorReporting.h"
#include "foundation/StatusCodes.h"
#include "report/RecordFormat.h"

#include <array>
#include <new>

IMPLEMENT_DYNAMIC(RDSpecialVarFieldDefinition, RDFieldDefinition)

namespace {

// The position in the table is the kind itself, so reordering or inserting entries would change
// the meaning of kinds already stored in reports.
struct SpecialKind {
    const char16_t* name;
    int32_t valueType;
};

// By kind 0 to 20.
constexpr std::array<SpecialKind, 21> kSpecialKinds = {{
    {u"Print Date", RDFieldDefinition::DateType},
    {u"Print Time", RDFieldDefinition::TimeType},
    {u"Modification Date", RDFieldDefinition::DateType},
    {u"Modification Time", RDFieldDefinition::TimeType},
    {u"Data Date", RDFieldDefinition::DateType},
    {u"Data Time", RDFieldDefinition::TimeType},
    {u"Record Number", 5},
    {u"Page Number", 5},
    {u"Group Number", 5},
    {u"Total Page Count", 5},
    {u"Report Title", RDFieldDefinition::StringType},
    {u"Report Comments", RDFieldDefinition::StringType},
    {u"Record Selection Formula", RDFieldDefinition::StringType},
    {u"Group Selection Formula", RDFieldDefinition::StringType},
    {u"File Path and Name", RDFieldDefinition::StringType},
    {u"File Author", RDFieldDefinition::StringType},
    {u"File Creation Date", RDFieldDefinition::DateType},
    {u"Page N of M", RDFieldDefinition::StringType},
    {u"Horizontal Page Number", 5},
    {u"Current LX User Name", RDFieldDefinition::StringType},
    {u"Current LX User ID", 5},
}};

} // namespace

RDSpecialVarFieldDefinition::RDSpecialVarFieldDefinition(RDFieldManager* manager, uint32_t specialKind, bool typed)
    : RDFieldDefinition(manager), m_specialKind(specialKind)
{
    // Kind 7 gets the name "Page Number", value type 5 and length 4. Kind 21 is past the table, so
    // the base's defaults stay.
    if (typed && specialKind < kSpecialKinds.size()) {
        setName(kSpecialKinds[specialKind].name);
        int32_t valueType = kSpecialKinds[specialKind].valueType;
        setValueType(valueType);
        // Dates, times and the counters are four bytes; texts keep the
        // default length.
        if (valueType != StringType)
            setValueLength(4);
    }
}

uint32_t RDSpecialVarFieldDefinition::createSpecialVarFromArchive(CSRecordArchive& archive,
    RDFieldManager* manager, RDSpecialVarFieldDefinition*& field)
{
    // The helper makes the field and runs the reader on it; the reader's status decides whether
    // the field is kept.
    return ReadNewFieldDefinition(field, [&](RDSpecialVarFieldDefinition& made) {
        return made.loadSpecialVarRecord(archive, manager);
    });
}

bool RDSpecialVarFieldDefinition::isBeforeReadingRecords() const
{
    // The gaps are the kinds that depend on printing: 6 to 9 and 17. A kind above 20 is in neither
    // this test nor the one below, so both answer false for it.
    return m_specialKind <= 5 || (m_specialKind >= 10 && m_specialKind <= 16)
        || (m_specialKind >= 18 && m_specialKind <= 20);
}

bool RDSpecialVarFieldDefinition::isWhilePrintingRecords() const
{
    return (m_specialKind >= 6 && m_specialKind <= 9) || m_specialKind == 17;
}

uint32_t RDSpecialVarFieldDefinition::store(CSRecordArchive& archive)
{
    // The base record is nested here, ahead of the kind, and endRecord closes the outer record
    // only after both are in.
    if (uint32_t status = beginKindRecord(archive, RecordTag, 2))
        return status;
    if (uint32_t status = archive.writePackedWord(m_specialKind))
        return status;
    return archive.endRecord();
}

uint32_t RDSpecialVarFieldDefinition::loadSpecialVarRecord(CSRecordArchive& archive, RDFieldManager* manager)
{
    setFieldManager(manager);
    uint32_t counter = 0;
    if (uint32_t status = openKindRecord(archive, RecordTag, counter))
        return status;
    if (uint32_t status = archive.readPackedWord(m_specialKind))
        return status;
    return archive.endRecordRead();
}

uint32_t RDSpecialVarFieldDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::requireLoading(archive))
        return status;
    if (uint32_t status = RDFieldDefinition::serialize(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    int16_t kind = 0;
    if (uint32_t status = archive.readShortSafe(kind))
        return status;
    // Going through int32_t extends the sign: a stored -1 becomes 4294967295, which no kind range
    // matches, while 17 stays 17.
    m_specialKind = static_cast<uint32_t>(static_cast<int32_t>(kind));
    return 0;
}

uint32_t RDSpecialVarFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    // Just the low 16 bits of the kind enter the identity, enough for the kinds of the table.
    return archive.writeWordSafe(static_cast<uint16_t>(m_specialKind));
}
