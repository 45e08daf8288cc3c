/*
 * Counts the uses and holds that keep a formula variable alive, and reads and writes its stored
 * forms. When a release leaves both counts at 0, the variable asks its manager to remove it, and
 * the manager's delete runs the destructor, which tells the dependants. Both loading paths fill an
 * object made without a name or type, and the manager files it once its fields are read.
 */
#include "formula/variables/FLFormulaVariable.h"

#include "formula/variables/FLFormulaVariableManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_SERIAL(FLFormulaVariable, CSObjectWithDependencies, 0)

namespace {

// Stops at 0, because an unsigned word taken below 0 would wrap to 65535.
void adjust(uint16_t& count, bool up)
{
    if (up)
        ++count;
    else if (count > 0)
        --count;
}

bool isStoredValueType(uint32_t type)
{
    return type >= FLType::Number && type <= FLType::StringRangeArray && type != FLType::Unassigned;
}

} // namespace

FLFormulaVariable::FLFormulaVariable() = default;

FLFormulaVariable::FLFormulaVariable(FLFormulaVariableManager* manager, const CString& name, FLValueType valueType,
    uint32_t scope, const RDFieldDefinitionInterface* owner)
    : m_manager(manager), m_name(name), m_valueType(valueType), m_scope(scope),
      m_owner(scope == FLVariableScope::Local ? owner : nullptr)
{
}

FLFormulaVariable::~FLFormulaVariable()
{
    // Sent from the destructor's body, while the name, type and scope can still be read; the
    // members are destroyed after it.
    notifyDependents(DestroyedHint, nullptr);
}

void FLFormulaVariable::addUse()
{
    ++m_useCount;
}

void FLFormulaVariable::releaseUse()
{
    if (m_useCount > 0)
        --m_useCount;
    // Must stay the last statement, since this object may be gone when it returns.
    removeWhenUnused();
}

void FLFormulaVariable::addHold()
{
    ++m_holdCount;
}

void FLFormulaVariable::releaseHold()
{
    if (m_holdCount > 0)
        --m_holdCount;
    removeWhenUnused();
}

// A new variable starts with both counts at 0 and stays until its first release; one without a
// manager is not deleted from here. The three evaluation-time counts play no part.
void FLFormulaVariable::removeWhenUnused()
{
    if (m_useCount == 0 && m_holdCount == 0 && m_manager)
        m_manager->removeVariable(this);
}

void FLFormulaVariable::adjustUseCountBeforeReading(bool up)
{
    adjust(m_usedBeforeReading, up);
}

void FLFormulaVariable::adjustUseCountWhileReading(bool up)
{
    adjust(m_usedWhileReading, up);
}

void FLFormulaVariable::adjustUseCountWhilePrinting(bool up)
{
    adjust(m_usedWhilePrinting, up);
}

// Writes whatever scope the variable has, so the manager leaves local ones out: readRecordFields
// would refuse them.
uint32_t FLFormulaVariable::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1))
        return status;
    if (uint32_t status = archive.writeString(m_name))
        return status;
    if (uint32_t status = archive.writePackedWord(m_valueType))
        return status;
    if (uint32_t status = archive.writePackedWord(m_scope))
        return status;
    return archive.endRecord();
}

uint32_t FLFormulaVariable::readRecordFields(CSRecordArchive& archive)
{
    if (uint32_t status = archive.readString(m_name))
        return status;
    uint32_t valueType = 0;
    if (uint32_t status = archive.readPackedWord(valueType))
        return status;
    uint32_t scope = FLVariableScope::Global;
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readPackedWord(scope))
            return status;
    }
    // Local is refused because the record names no owning formula. The name has been overwritten
    // by now, so a variable that fails here must be discarded, as readVariable does.
    if (!isStoredValueType(valueType) || (scope != FLVariableScope::Shared && scope != FLVariableScope::Global))
        return ReportError(Status::InvalidTlvRecord);
    m_valueType = valueType;
    m_scope = scope;
    m_owner = nullptr;
    return 0;
}

uint32_t FLFormulaVariable::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::requireLoading(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    CObject* manager = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(FLFormulaVariableManager), manager))
        return status;
    // May be null; the manager's serialize refuses a variable that names a manager other than
    // itself.
    m_manager = static_cast<FLFormulaVariableManager*>(manager);
    if (uint32_t status = archive.readStringSafe(m_name))
        return status;
    uint16_t valueType = 0;
    if (uint32_t status = archive.readWordSafe(valueType))
        return status;
    if (!isStoredValueType(valueType))
        return ReportError(Status::InvalidTlvRecord);
    m_valueType = valueType;
    m_scope = FLVariableScope::Global;
    return 0;
}
