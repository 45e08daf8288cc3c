/*
 * Gives the base answers of a report's formula environment and keeps the engines and print moment
 * that belong to it. Questions about the report get a fixed answer: null, false, zero, or a
 * not-implemented status with the output cleared first, so a caller never reads a stale value. The
 * engines come from init, which both load paths run before they read variables; the operations
 * that pass work on to the engines do nothing and answer null or 0 while there are none. The print
 * date and time are settled at their first read and then stay fixed.
 */
#include "report/formulas/FLFormulaInterface.h"

#include "foundation/object/CSArchive.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/calendar/TimeOfDay.h"
#include "report/formulas/FormulaServices.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(FLFormulaInterface, CSObject)

namespace {

uint32_t notImplemented()
{
    return ReportError(Status::NotImplemented);
}

} // namespace

uint32_t FormulaObjectQueries::getGroupNumber(uint16_t& number)
{
    number = 0;
    return notImplemented();
}

FLFormulaInterface::FLFormulaInterface() = default;

FLFormulaInterface::~FLFormulaInterface() = default;

uint32_t FLFormulaInterface::serialize(CSArchive& archive)
{
    if (!archive.IsLoading())
        return 0;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    // The variables are read through the engines, and m_engines may be null until init has
    // succeeded, so this has to come before the load.
    if (uint32_t status = init(0))
        return status;
    return m_engines->loadLegacyVariables(archive);
}

uint32_t FLFormulaInterface::store(CSRecordArchive&)
{
    return 0;
}

// Builds the new engines aside and installs them only on full success. A failed call therefore
// leaves the earlier engines in place, while a successful second call destroys them along with
// what they hold.
uint32_t FLFormulaInterface::init(uint32_t argument)
{
    uint32_t status = 0;
    std::unique_ptr<FormulaEngines> engines = GetFormulaServices().createEngines(*this, argument, status);
    // No engines with a status of 0 still has to count as a failure, since callers use m_engines
    // without a check once init answers 0.
    if (!engines)
        return status ? status : ReportError(Status::MemoryFull);
    // Engines can come back together with a failure status; they are dropped here when the local
    // pointer ends.
    if (status)
        return status;
    m_engines = std::move(engines);
    return 0;
}

// Null even when this interface has engines of its own; getVariableManager is the one that reaches
// those.
FLFormulaVariableManager* FLFormulaInterface::getMainVariableManager()
{
    return nullptr;
}

FLUserFunctionManager* FLFormulaInterface::getMainUserFunctionManager()
{
    return nullptr;
}

FLFormulaState* FLFormulaInterface::getFormulaState()
{
    return nullptr;
}

FLFormulaState* FLFormulaInterface::getParentFormulaState()
{
    return nullptr;
}

void FLFormulaInterface::setPrintDateTime(int32_t date, int32_t time)
{
    m_printDate = date;
    // The result is not needed: the read replaces a stored -1 with the current date. With date -1
    // and time 3600, the date becomes today's and the time stays 3600.
    getPrintDate();
    m_printTime = time;
    getPrintTime();
}

// The visitor is never called, and 0 reports a completed walk over no formulas.
uint32_t FLFormulaInterface::forEachFormula(FormulaVisitor, void*)
{
    return 0;
}

uint32_t FLFormulaInterface::findFieldByFormulaName(const CString&, RDFieldDefinition*& field)
{
    field = nullptr;
    return notImplemented();
}

RDReportAlert* FLFormulaInterface::findAlert(const CString&)
{
    return nullptr;
}

uint32_t FLFormulaInterface::createSummaryField(int32_t, RDFieldDefinitionInterface*, int32_t,
    RDFieldDefinitionInterface*, int32_t, RDFieldDefinition*& summary, const RDAreaPair*, int32_t)
{
    summary = nullptr;
    return notImplemented();
}

uint32_t FLFormulaInterface::createSpecialField(uint32_t, RDFieldDefinition*& field)
{
    field = nullptr;
    return notImplemented();
}

uint32_t FLFormulaInterface::createGroupNameField(int32_t, uint16_t, RDFieldDefinition*& field)
{
    field = nullptr;
    return notImplemented();
}

const RDAreaPair* FLFormulaInterface::getGrandTotalLevel()
{
    return nullptr;
}

bool FLFormulaInterface::findGroupLevel(const RDGroupOptions*, const RDAreaPair*& level, bool)
{
    level = nullptr;
    return false;
}

bool FLFormulaInterface::isConstantOverAlertGroup(RDFieldDefinitionInterface*, const RDFieldDefinitionSet&)
{
    return false;
}

bool FLFormulaInterface::isConstantForOtherFormulas(RDFieldDefinitionInterface*, RDFieldDefinitionInterface*)
{
    return false;
}

// The return value alone tells whether the name is known; the 0 merely leaves the output defined.
// The other three condition lookups follow the same rule.
bool FLFormulaInterface::findDateCondition(const CString&, int32_t& condition)
{
    condition = 0;
    return false;
}

bool FLFormulaInterface::findTimeCondition(const CString&, int32_t& condition)
{
    condition = 0;
    return false;
}

bool FLFormulaInterface::findDateTimeCondition(const CString&, int32_t& condition)
{
    condition = 0;
    return false;
}

bool FLFormulaInterface::findBooleanCondition(const CString&, int32_t& condition)
{
    condition = 0;
    return false;
}

bool FLFormulaInterface::isCaseSensitive()
{
    return false;
}

bool FLFormulaInterface::canFoldParameters(bool)
{
    return false;
}

bool FLFormulaInterface::canFoldReadTimeFields(bool)
{
    return false;
}

uint32_t FLFormulaInterface::getPreviousFieldValueList(RDFieldDefinition*, const FLEvalValueList*& values)
{
    values = nullptr;
    return notImplemented();
}

uint32_t FLFormulaInterface::getPreviousFieldValue(RDFieldDefinition*, FLEvalValue*& value)
{
    value = nullptr;
    return notImplemented();
}

uint32_t FLFormulaInterface::getFieldValueList(RDFieldDefinition*, const FLEvalValueList*& values)
{
    values = nullptr;
    return notImplemented();
}

uint32_t FLFormulaInterface::getFieldValue(RDFieldDefinition*, FLEvalValue*& value)
{
    value = nullptr;
    return notImplemented();
}

// Goes through the virtual getFieldValue, so a subclass that overrides only that gets a matching
// answer here. A failed read that leaves the value null also sets isNull to true, so the status
// has to be checked before the flag is believed.
uint32_t FLFormulaInterface::isFieldValueNull(RDFieldDefinition* field, bool& isNull)
{
    FLEvalValue* value = nullptr;
    const uint32_t status = getFieldValue(field, value);
    isNull = value == nullptr;
    return status;
}

uint32_t FLFormulaInterface::getNextFieldValueList(RDFieldDefinition*, const FLEvalValueList*& values)
{
    values = nullptr;
    return notImplemented();
}

uint32_t FLFormulaInterface::getNextFieldValue(RDFieldDefinition*, FLEvalValue*& value)
{
    value = nullptr;
    return notImplemented();
}

bool FLFormulaInterface::isInRepeatedGroupHeader()
{
    return false;
}

bool FLFormulaInterface::isOnFirstRecord()
{
    return false;
}

bool FLFormulaInterface::isOnLastRecord()
{
    return false;
}

uint32_t FLFormulaInterface::getDrillDownGroupLevel(uint16_t& level)
{
    level = 0;
    return notImplemented();
}

uint32_t FLFormulaInterface::getJobId()
{
    return 0;
}

// Answers true with the string type for any group, although getGridGroupValue below gives null, so
// a known type does not promise a value.
bool FLFormulaInterface::getGridGroupValueType(FormulaObjectQueries*, const CString&, int32_t& valueType)
{
    valueType = StringValueType;
    return true;
}

FLEvalValue* FLFormulaInterface::getGridGroupValue(FormulaObjectQueries*, const CString&)
{
    return nullptr;
}

bool FLFormulaInterface::hasBusinessCalendar()
{
    return false;
}

// Only the count is cleared; the array of days keeps whatever the caller had in it.
uint32_t FLFormulaInterface::getNextBusinessDays(int32_t, int32_t, CSDWordArray&, uint32_t& found)
{
    found = 0;
    return notImplemented();
}

uint32_t FLFormulaInterface::isBusinessDay(int32_t, uint16_t& isBusiness)
{
    isBusiness = 0;
    return notImplemented();
}

uint32_t FLFormulaInterface::getGroupNumber(FormulaObjectQueries*, uint16_t& number)
{
    number = 0;
    return notImplemented();
}

uint32_t FLFormulaInterface::validateCustomFunctionName(const CString&)
{
    return notImplemented();
}

int32_t FLFormulaInterface::getPrintDate()
{
    // -1 marks a date not yet settled. Storing the answer keeps later reads the same even if
    // midnight passes in between.
    if (m_printDate == -1)
        m_printDate = GetCurrentDateNumber();
    return m_printDate;
}

int32_t FLFormulaInterface::getPrintTime()
{
    // Settled apart from the date, at its own first read. A first read one second before midnight
    // stores 86399, and later reads keep giving that.
    if (m_printTime == -1)
        m_printTime = GetCurrentTimeSeconds();
    return m_printTime;
}

FLFormulaVariableManager* FLFormulaInterface::getVariableManager() const
{
    return m_engines ? m_engines->getVariableManager() : nullptr;
}

FLUserFunctionManager* FLFormulaInterface::getUserFunctionManager() const
{
    return m_engines ? m_engines->getUserFunctionManager() : nullptr;
}

uint32_t FLFormulaInterface::setUsedFunctions(const UFUsedFunctionsInUFLArray& list)
{
    // Without engines the list is dropped and the call still succeeds.
    return m_engines ? m_engines->setUsedFunctions(list) : 0;
}

uint32_t FLFormulaInterface::collectUsedFunctions(UFUsedFunctionsInUFLArray& list, bool& usesFunctions) const
{
    // Cleared before the engines are asked, so without them the caller reads false beside a status
    // of 0, and the list is left as it was.
    usesFunctions = false;
    return m_engines ? m_engines->collectUsedFunctions(list, usesFunctions) : 0;
}

uint32_t FLFormulaInterface::storeVariables(CSRecordArchive& archive)
{
    return m_engines ? m_engines->storeVariables(archive) : 0;
}

uint32_t FLFormulaInterface::loadVariables(CSRecordArchive& archive)
{
    // Fresh engines are made for every load, so variables from before it are not mixed with those
    // read. If the read below fails, the new engines stay installed.
    if (uint32_t status = init(0))
        return status;
    return m_engines->loadVariables(archive);
}
