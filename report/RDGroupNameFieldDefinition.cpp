/*
 * Names the group of a report or cross-tab grouping and stores that definition in a record, with a
 * legacy form that can be loaded but not written. The field keeps a use on an optional custom name
 * formula, taken and given back through setCustomNameFormula and simply forgotten when the formula
 * announces its end. Its own life depends on two counts: each release lowers one and then asks the
 * field manager to remove the field if both are 0. After a release the field may therefore no
 * longer exist.
 */
#include "report/RDGroupNameFieldDefinition.h"

#include "foundation/CSArchive.h"
#include "foundation/CSRecordArchive.h"
#include "foundation/ErrorReporting.h"
#include "foundation/MessageFormatter.h"
#include "foundation/StatusCodes.h"
#include "report/RDFieldManager.h"
#include "report/RDFormulaFieldDefinition.h"
#include "report/RecordFormat.h"

#include <array>
#include <new>

IMPLEMENT_DYNAMIC(RDGroupNameFieldDefinition, RDFieldDefinition)

RDGroupNameFieldDefinition::RDGroupNameFieldDefinition(RDFieldManager* manager, int32_t gridKind,
    uint16_t groupNumber, RDFormulaFieldDefinition* customNameFormula)
    : RDFieldDefinition(manager), m_gridKind(gridKind), m_groupNumber(groupNumber)
{
    // The member already holds null from its initializer, so the assignment finds no earlier
    // formula to release.
    setCustomNameFormula(customNameFormula);
}

RDGroupNameFieldDefinition::~RDGroupNameFieldDefinition()
{
    // Gives back the use on the formula, which would otherwise stay in use for a field that is
    // gone.
    setCustomNameFormula(nullptr);
}

CString RDGroupNameFieldDefinition::getFormulaName() const
{
    // Any grid kind other than 1 or 2 gets the group wording, including -1 for one not set.
    const char16_t* format = u"Group #%1d Name";
    if (m_gridKind == 1)
        format = u"Column #%1d Name";
    else if (m_gridKind == 2)
        format = u"Row #%1d Name";
    std::array<char16_t, 64> text{};
    // Group numbers count from 0 and names from 1, and the high byte is masked off: 0x0203 gives
    // 3, shown as 4. The largest number shown is 256, so the text fits the buffer easily.
    const MessageArgument arguments[] = {MessageArgument(static_cast<int32_t>((m_groupNumber & 0xFF) + 1))};
    // A formatting failure gives an empty name and not a partial one.
    if (!FormatMessageText(text.data(), text.size(), format, arguments))
        return CString();
    return CString(text.data());
}

void RDGroupNameFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    // The pointer is cleared directly, since setCustomNameFormula would try to release a use on a
    // formula that is going away.
    if (hint == 2 && sender == m_customNameFormula)
        m_customNameFormula = nullptr;
    RDFieldDefinition::update(sender, hint, data);
}

void RDGroupNameFieldDefinition::releaseUse()
{
    // The base class lowers the count first, so the test that follows sees the new value. That
    // test must stay last, because it can delete this object.
    RDFieldDefinition::releaseUse();
    deleteWhenUnused();
}

void RDGroupNameFieldDefinition::releaseHold()
{
    RDFieldDefinition::releaseHold();
    deleteWhenUnused();
}

void RDGroupNameFieldDefinition::deleteWhenUnused()
{
    // The manager deletes only a group name it lists; one not added, or
    // being deleted already, stays with its owner.
    RDFieldManager* manager = getFieldManager();
    if (getUseCount() == 0 && getHoldCount() == 0 && manager)
        manager->removeGroupNameField(this);
}

void RDGroupNameFieldDefinition::setGridIdentity(int32_t gridKind, uint16_t groupNumber)
{
    m_gridKind = gridKind;
    m_groupNumber = groupNumber;
}

void RDGroupNameFieldDefinition::setCustomNameFormula(RDFormulaFieldDefinition* formula)
{
    // The helper swaps the formula and the uses held on it in one step; null just drops the
    // present one.
    AssignFieldDefinitionRef(m_customNameFormula, formula, this, 0);
}

uint32_t RDGroupNameFieldDefinition::createGroupNameFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
    RDGroupNameFieldDefinition*& field)
{
    return ReadNewFieldDefinition(field, [&](RDGroupNameFieldDefinition& made) {
        return made.loadGroupNameRecord(archive, manager);
    });
}

uint32_t RDGroupNameFieldDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = beginKindRecord(archive, RecordTag, 2))
        return status;
    if (uint32_t status = archive.writePackedWord(m_gridKind))
        return status;
    if (uint32_t status = archive.writeWord(m_groupNumber))
        return status;
    if (uint32_t status = archive.writeString(m_storedText))
        return status;
    return archive.endRecord();
}

uint32_t RDGroupNameFieldDefinition::loadGroupNameRecord(CSRecordArchive& archive, RDFieldManager* manager)
{
    // The manager is set before reading, so the nested base record is read with it in place.
    setFieldManager(manager);
    uint32_t counter = 0;
    if (uint32_t status = openKindRecord(archive, RecordTag, counter))
        return status;
    // The packed word is read into a 16-bit local and widened, so a grid kind from a record is
    // never negative.
    uint16_t gridKind = 0;
    if (uint32_t status = archive.readPackedWord(gridKind))
        return status;
    m_gridKind = gridKind;
    if (uint32_t status = archive.readWord(m_groupNumber))
        return status;
    if (uint32_t status = archive.readString(m_storedText))
        return status;
    return archive.endRecordRead();
}

uint32_t RDGroupNameFieldDefinition::serialize(CSArchive& archive)
{
    // Storing is refused before anything reaches the archive.
    if (uint32_t status = RecordFormat::requireLoading(archive))
        return status;
    if (uint32_t status = RDFieldDefinition::serialize(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    if (uint32_t status = archive.readShortAsLongSafe(m_gridKind))
        return status;
    if (uint32_t status = archive.readWordSafe(m_groupNumber))
        return status;
    return archive.readStringSafe(m_storedText);
}

uint32_t RDGroupNameFieldDefinition::writeIdentity(CSArchive& archive) const
{
    // Neither the stored text nor the custom name formula is written here, so fields that differ
    // in these alone add the same words.
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeWordSafe(m_gridKind))
        return status;
    return archive.writeWordSafe(m_groupNumber);
}
