/*
 * Answers the formula language's questions about a report by passing them to the object that
 * knows: definition, field manager, data source, calendar holder or main report's interface. Any
 * of these can be absent, so most answers start with a null test and fall back to null, false or
 * an error status. Record values go through m_record, which follows the data source set for the
 * current pass. The interface owns one reference each on its data source, its parent state and its
 * own formula state, and the destructor gives them back; the other pointers are borrowed and must
 * outlive their use here. New interfaces are best made through create or load, which check that
 * the formula state exists.
 */
#include "report/formulas/RDReportFormulaInterface.h"

#include "foundation/object/CSArchive.h"
#include "foundation/containers/CSDWordArray.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/alerts/RDReportAlert.h"
#include "report/formulas/FLFormulaState.h"
#include "report/formulas/FormulaDataSource.h"
#include "report/formulas/FormulaServices.h"
#include "report/sections/RDAreaPair.h"
#include "report/definition/RDBusinessCalendar.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/sections/RDGroupOptions.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"

#include <new>

// Run-time creation uses the constructor without arguments, so the definition and field manager
// stay null until serialize reads them.
IMPLEMENT_DYNCREATE(RDReportFormulaInterface, FLFormulaInterface)

namespace {

// The group-condition value types asked for by name.
constexpr int32_t DateValueType = RDFieldDefinitionInterface::DateType;
constexpr int32_t TimeValueType = RDFieldDefinitionInterface::TimeType;
constexpr int32_t DateTimeValueType = RDFieldDefinitionInterface::DateTimeType;
constexpr int32_t BooleanValueType = RDFieldDefinitionInterface::BooleanType;
// What the calendar's questions answer when it cannot: the status without
// a text of its own, which the formula functions turn into theirs.
constexpr uint32_t CalendarFailed = Status::BadVersion;

// These records are bare markers, so one is closed as soon as it is found. A nonzero status from
// the search means the marker was not reached and there is no record to close.
uint32_t findEmptyRecord(CSRecordArchive& archive, uint16_t tag)
{
    uint16_t version = RDReportFormulaInterface::RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(tag, version, RDReportFormulaInterface::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t writeEmptyRecord(CSRecordArchive& archive, uint16_t tag)
{
    if (uint32_t status = archive.beginRecord(tag, RDReportFormulaInterface::RecordVersion, 0))
        return status;
    return archive.endRecord();
}

} // namespace

RDReportFormulaInterface::RDReportFormulaInterface()
{
    // A constructor cannot return a status, so a failure shows as a null m_formulaState, which
    // create tests.
    takeFormulaState();
}

RDReportFormulaInterface::RDReportFormulaInterface(RDReportDefinition* definition)
    : m_definition(definition), m_fieldManager(definition ? definition->getFieldManager() : nullptr)
{
    takeFormulaState();
}

RDReportFormulaInterface::~RDReportFormulaInterface()
{
    // Going through the setters with null releases the references held, with the same code that
    // releases them on a change.
    setCurrentDataSource(nullptr);
    setParentFormulaState(nullptr);
    if (m_formulaState)
        m_formulaState->release();
}

void RDReportFormulaInterface::setParentFormulaState(FLFormulaState* state)
{
    FLFormulaState::assign(m_parentFormulaState, state);
}

void RDReportFormulaInterface::takeFormulaState()
{
    m_formulaState = GetFormulaServices().createFormulaState(FormulaStateKind);
    // This reference is the one the destructor releases; the two must stay paired.
    if (m_formulaState)
        m_formulaState->addRef();
}

uint32_t RDReportFormulaInterface::create(RDReportDefinition* definition,
    std::unique_ptr<RDReportFormulaInterface>& formulaInterface)
{
    // The non-throwing new turns a lack of memory into a null pointer, so both failures end in the
    // same status. Whatever interface the caller's pointer held before is deleted here.
    formulaInterface.reset(new (std::nothrow) RDReportFormulaInterface(definition));
    if (!formulaInterface || !formulaInterface->m_formulaState) {
        formulaInterface.reset();
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t RDReportFormulaInterface::load(CSRecordArchive& archive, RDReportDefinition* definition,
    std::unique_ptr<RDReportFormulaInterface>& formulaInterface)
{
    if (uint32_t status = create(definition, formulaInterface))
        return status;
    // A half-read interface is deleted, so after a failure the caller holds null and not an object
    // with some of its variables missing.
    if (uint32_t status = formulaInterface->read(archive)) {
        formulaInterface.reset();
        return status;
    }
    return 0;
}

uint32_t RDReportFormulaInterface::serialize(CSArchive& archive)
{
    // The legacy form is read but not written; current files go through store and read.
    if (!archive.IsLoading())
        return ReportError(Status::NotSupported);
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    // The order of the reads is the order in the stream: version, definition, field manager, then
    // the base's part. Both objects are read into locals first, so a failure on either leaves the
    // members as they were.
    CObject* definition = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDReportDefinition), definition))
        return status;
    CObject* manager = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDFieldManagerInterface), manager))
        return status;
    // The casts rely on the runtime classes asked for in the two reads above.
    m_definition = static_cast<RDReportDefinition*>(definition);
    m_fieldManager = static_cast<RDFieldManagerInterface*>(manager);
    return FLFormulaInterface::serialize(archive);
}

// Must keep the same order as read: begin marker, variables, end marker. A record added to one
// needs its counterpart in the other.
uint32_t RDReportFormulaInterface::store(CSRecordArchive& archive)
{
    if (uint32_t status = writeEmptyRecord(archive, BeginTag))
        return status;
    if (uint32_t status = storeVariables(archive))
        return status;
    return writeEmptyRecord(archive, EndTag);
}

uint32_t RDReportFormulaInterface::read(CSRecordArchive& archive)
{
    if (uint32_t status = findEmptyRecord(archive, BeginTag))
        return status;
    if (uint32_t status = loadVariables(archive))
        return status;
    return findEmptyRecord(archive, EndTag);
}

void RDReportFormulaInterface::setCurrentDataSource(FormulaDataSource* dataSource)
{
    FormulaDataSource* old = m_record.getRecordSource();
    // Setting the same source again changes no reference count.
    if (dataSource == old)
        return;
    // The new source is retained before the old one is released, so a source kept alive just by
    // the old one survives the change.
    if (dataSource)
        dataSource->addRef();
    if (old)
        old->release();
    m_record.setRecordSource(dataSource);
}

RDBusinessCalendar* RDReportFormulaInterface::getBusinessCalendar() const
{
    return m_calendarHolder ? m_calendarHolder->getBusinessCalendar() : nullptr;
}

FLFormulaVariableManager* RDReportFormulaInterface::getMainVariableManager()
{
    // Null for a main report, which has no other interface to ask; a caller there must use the
    // interface's own manager.
    return m_mainInterface ? m_mainInterface->getVariableManager() : nullptr;
}

FLUserFunctionManager* RDReportFormulaInterface::getMainUserFunctionManager()
{
    return m_mainInterface ? m_mainInterface->getUserFunctionManager() : nullptr;
}

FLFormulaState* RDReportFormulaInterface::getFormulaState()
{
    // During a pass the variables live in the data source's state, so the same formula can see
    // another state once the source is set or cleared.
    return m_record.getRecordSource() ? m_record.getFormulaState() : m_formulaState;
}

FLFormulaState* RDReportFormulaInterface::getParentFormulaState()
{
    return m_parentFormulaState;
}

uint32_t RDReportFormulaInterface::forEachFormula(FormulaVisitor visitor, void* context)
{
    // Without a field manager or a visitor there is nothing to visit, which counts as success.
    if (!m_fieldManager || !visitor)
        return 0;
    // The count is asked again on each turn, so the loop keeps within bounds if a visitor changes
    // the number of formulas. The first nonzero status stops the walk and is returned.
    for (int32_t i = 0; i < m_fieldManager->getNFields(RDFieldDefinitionInterface::FormulaKind); ++i) {
        auto* formula = m_fieldManager->getField(RDFieldDefinitionInterface::FormulaKind, i);
        if (uint32_t status = visitor(formula, context))
            return status;
    }
    return 0;
}

uint32_t RDReportFormulaInterface::findFieldByFormulaName(const CString& name, RDFieldDefinition*& field)
{
    RDFieldDefinitionInterface* found = FindFieldForFormulaLexer(m_fieldManager, name);
    // A name without a kind's mark is a column, which the report may not
    // use yet.
    if (!found && m_fieldManager && !name.IsEmpty() && CString(u"@!?#%").Find(name[0]) < 0
        && m_fieldManager->findDatabaseFieldForFormula(name, found) != 0)
        ClearCurrentError();
    field = found ? found->asFieldDefinition() : nullptr;
    return field ? 0 : ReportError(FormulaStatus::UnknownFieldName, 0, name);
}

RDReportAlert* RDReportFormulaInterface::findAlert(const CString& name)
{
    return m_definition ? m_definition->findAlert(name) : nullptr;
}

uint32_t RDReportFormulaInterface::createSummaryField(int32_t level, RDFieldDefinitionInterface* field,
    int32_t operation, RDFieldDefinitionInterface* secondField, int32_t n, RDFieldDefinition*& summary,
    const RDAreaPair* percentageOf, int32_t percentageFlag)
{
    summary = nullptr;
    // Level 0 is the whole report, so a report with 3 groups accepts levels 0 to 3. Testing here
    // keeps a bad level from reaching getAreaPairByLevel.
    if (!m_fieldManager || !m_definition || level < 0 || level > m_definition->getNGroups())
        return ReportError(Status::NotSupported);
    const auto percentageGroup = static_cast<int16_t>(percentageOf ? percentageOf->getLevel() : 0);
    RDFieldDefinitionInterface* made = nullptr;
    uint32_t status = m_fieldManager->createSummaryField(m_definition->getAreaPairByLevel(level), field, operation,
        secondField, n, made, 0, percentageGroup, static_cast<int16_t>(percentageFlag));
    // Set from what the manager made, null included, and the manager's status is passed on
    // unchanged. createSpecialField and createGroupNameField below follow the same pattern, so
    // callers should go by the status before using the field.
    summary = made ? made->asFieldDefinition() : nullptr;
    return status;
}

uint32_t RDReportFormulaInterface::createSpecialField(uint32_t kind, RDFieldDefinition*& field)
{
    field = nullptr;
    if (!m_fieldManager)
        return ReportError(Status::NotSupported);
    RDFieldDefinitionInterface* special = nullptr;
    uint32_t status = m_fieldManager->getSpecialField(kind, special);
    field = special ? special->asFieldDefinition() : nullptr;
    return status;
}

uint32_t RDReportFormulaInterface::createGroupNameField(int32_t gridKind, uint16_t level, RDFieldDefinition*& field)
{
    field = nullptr;
    if (!m_fieldManager)
        return ReportError(Status::NotSupported);
    RDFieldDefinitionInterface* groupName = nullptr;
    uint32_t status = m_fieldManager->getGroupNameField(gridKind, level, groupName);
    field = groupName ? groupName->asFieldDefinition() : nullptr;
    return status;
}

const RDAreaPair* RDReportFormulaInterface::getGrandTotalLevel()
{
    return m_definition ? m_definition->getReportAreaPair() : nullptr;
}

bool RDReportFormulaInterface::findGroupLevel(const RDGroupOptions* group, const RDAreaPair*& level, bool fieldOnly)
{
    level = nullptr;
    if (!m_definition || !group)
        return false;
    // Searches from the first group inwards, so when two groups match, the one nearer the report
    // level is returned. On false `level` is null.
    for (int32_t i = 0; i < m_definition->getNGroups(); ++i) {
        const RDGroupAreaPair* pair = m_definition->getGroupAreaPair(i);
        if (pair->matchesGroup(*group, true, fieldOnly)) {
            level = pair;
            return true;
        }
    }
    return false;
}

bool RDReportFormulaInterface::isConstantOverAlertGroup(RDFieldDefinitionInterface* field,
    const RDFieldDefinitionSet& fields)
{
    // A null field also gives false, as checkFormulaDependencies tests for it.
    return m_definition && m_definition->checkFormulaDependencies(field, fields);
}

bool RDReportFormulaInterface::isConstantForOtherFormulas(RDFieldDefinitionInterface* field,
    RDFieldDefinitionInterface* formula)
{
    // An alert's formula is judged against the alert's other formula (the
    // message for its condition and the reverse), not against itself: its
    // own fields are isConstantOverAlertGroup's, and against them a summary
    // would always fail, as its text names the fields it totals. One no
    // alert holds yet has no other.
    const RDFieldDefinitionInterface* other = formula;
    const uint32_t useKind = formula ? formula->getUseKind() : 0;
    if (useKind == RDFieldDefinitionInterface::AlertCondition || useKind == RDFieldDefinitionInterface::AlertMessage) {
        other = nullptr;
        // Example: an alert has condition C and message M. Asked about C, the loop finds M, and
        // the field is judged against the fields M uses. The search ends at the first alert that
        // yields another formula.
        for (int32_t i = 0; m_definition && !other && i < m_definition->getNReportAlerts(false); ++i) {
            const RDReportAlert* alert = m_definition->getReportAlert(i, false);
            if (alert->getConditionFormula() == formula)
                other = alert->getMessageFormula();
            else if (alert->getMessageFormula() == formula)
                other = alert->getConditionFormula();
        }
        // Also reached when the alert holds this formula but has no formula on the other side, as
        // the null partner leaves `other` null.
        if (!other)
            return true;
    }
    RDFieldDefinitionSet used;
    static_cast<void>(used.addReferencedFields(other));
    // Cannot be left to the dependency check, which may refuse even an empty set: a special
    // variable field evaluated after the start of reading fails there whatever the set holds.
    if (used.isEmpty())
        return true;
    return isConstantOverAlertGroup(field, used);
}

// This and the next three lookups differ in the value type alone, so a name is searched among the
// conditions for that type and the same name may succeed in one and fail in another.
bool RDReportFormulaInterface::findDateCondition(const CString& name, int32_t& condition)
{
    return RDGroupOptions::findCondition(name, DateValueType, condition);
}

bool RDReportFormulaInterface::findTimeCondition(const CString& name, int32_t& condition)
{
    return RDGroupOptions::findCondition(name, TimeValueType, condition);
}

bool RDReportFormulaInterface::findDateTimeCondition(const CString& name, int32_t& condition)
{
    return RDGroupOptions::findCondition(name, DateTimeValueType, condition);
}

bool RDReportFormulaInterface::findBooleanCondition(const CString& name, int32_t& condition)
{
    return RDGroupOptions::findCondition(name, BooleanValueType, condition);
}

bool RDReportFormulaInterface::isCaseSensitive()
{
    // Compare mode 0 is the one with case. Without a definition the answer is false, so strings
    // then compare without case.
    return m_definition && m_definition->getStringCompareMode() == 0;
}

bool RDReportFormulaInterface::canFoldParameters(bool formulaFlag)
{
    // With a source set, a main report passes whatever the flag is, while a subreport needs the
    // flag: source set and flag false gives true for the main report and false for the subreport.
    return m_record.getRecordSource() && (formulaFlag || isMainReport());
}

bool RDReportFormulaInterface::canFoldReadTimeFields(bool formulaFlag)
{
    // Stricter than canFoldParameters: being the main report does not replace the flag.
    return m_record.getRecordSource() && formulaFlag;
}

// This and the five value getters after it need no test for a missing data source, since m_record
// answers that case itself with status 0 and an empty value. A caller must therefore look at the
// value too and not take 0 as proof that there is one.
uint32_t RDReportFormulaInterface::getPreviousFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    return m_record.getPreviousFieldValueList(field, values);
}

uint32_t RDReportFormulaInterface::getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    return m_record.getPreviousFieldValue(field, value);
}

uint32_t RDReportFormulaInterface::getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    return m_record.getFieldValueList(field, values);
}

uint32_t RDReportFormulaInterface::getFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    return m_record.getFieldValue(field, value);
}

uint32_t RDReportFormulaInterface::getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    return m_record.getNextFieldValueList(field, values);
}

uint32_t RDReportFormulaInterface::getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    return m_record.getNextFieldValue(field, value);
}

bool RDReportFormulaInterface::isInRepeatedGroupHeader()
{
    return m_record.isInRepeatedGroupHeader();
}

bool RDReportFormulaInterface::isOnFirstRecord()
{
    return m_record.isOnFirstRecord();
}

bool RDReportFormulaInterface::isOnLastRecord()
{
    return m_record.isOnLastRecord();
}

uint32_t RDReportFormulaInterface::getDrillDownGroupLevel(uint16_t& level)
{
    // The status is dropped on purpose of the contract: a missing data source is no error here,
    // and the formula gets level 0.
    static_cast<void>(m_record.getDrillDownGroupLevel(level));
    return 0;
}

uint32_t RDReportFormulaInterface::getJobId()
{
    return m_record.getJobId();
}

bool RDReportFormulaInterface::getGridGroupValueType(FormulaObjectQueries* grid, const CString& group,
    int32_t& valueType)
{
    // Preset to string, so a formula naming a grid group gets a usable type even with no grid or
    // with one that has no definition yet; both cases return true. With a definition, the grid's
    // own answer decides.
    valueType = StringValueType;
    if (grid && grid->hasGridDefinition())
        return grid->getGridGroupValueType(group, valueType);
    return true;
}

FLEvalValue* RDReportFormulaInterface::getGridGroupValue(FormulaObjectQueries* grid, const CString& group)
{
    // Null without a grid, unlike the type question above, which still succeeds then.
    return grid ? grid->getGridGroupValue(group) : nullptr;
}

bool RDReportFormulaInterface::hasBusinessCalendar()
{
    return getBusinessCalendar() != nullptr;
}

uint32_t RDReportFormulaInterface::getNextBusinessDays(int32_t startDate, int32_t count, CSDWordArray& days,
    uint32_t& found)
{
    // Cleared before the calendar is asked, so a missing calendar leaves a count of 0 and not the
    // caller's old number.
    found = 0;
    RDBusinessCalendar* calendar = getBusinessCalendar();
    if (!calendar || !calendar->getBusinessDays(startDate, count, &days, &found))
        return ReportError(CalendarFailed);
    return 0;
}

uint32_t RDReportFormulaInterface::isBusinessDay(int32_t date, uint16_t& isBusiness)
{
    isBusiness = 0;
    RDBusinessCalendar* calendar = getBusinessCalendar();
    bool business = false;
    // A missing calendar and a refused date give the same error. The answer is copied out after
    // this test, so on failure `isBusiness` stays 0, which must not be read as "not a business
    // day" without the status.
    if (!calendar || !calendar->isBusinessDay(date, business))
        return ReportError(CalendarFailed);
    isBusiness = business ? 1 : 0;
    return 0;
}

uint32_t RDReportFormulaInterface::getGroupNumber(FormulaObjectQueries* level, uint16_t& number)
{
    // Without a level object the base class answers; otherwise the level object gives its own
    // number.
    if (!level)
        return FLFormulaInterface::getGroupNumber(level, number);
    return level->getGroupNumber(number);
}

uint32_t RDReportFormulaInterface::validateCustomFunctionName(const CString& name)
{
    // The rules sit in the formula services; the field manager passed along ties the check to this
    // report.
    return GetFormulaServices().validateCustomFunctionName(name, m_fieldManager);
}
