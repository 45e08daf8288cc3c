/*
 * Keeps what one report document was run with: its parameters and their values, an optional
 * drill-down with a group path, a formula state and the alerts raised. prepareForPrompting
 * reconciles the parameters with the document's fields and gathers those to ask the user for, and
 * hasValidValues tells whether the set is complete. isEqualTo decides whether two sets stand for
 * the same data. The set owns its parameters and drill-down, but holds counted references to the
 * formula state and alerts, which copies share. It is written and read in a record form, whose
 * parameters, drill-down and alerts follow the main record, and in an older sequential form; in
 * both, reader and writer must keep the same order.
 */
#include "data/parameters/DSDataSourceParameters.h"

#include "data/parameters/DSReportParameters.h"
#include "data/parameters/LegacyObjectReference.h"
#include "data/parameters/ParameterChangeCount.h"
#include "database/interface/DBDataInterface.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/formulas/FLFormulaState.h"

#include <algorithm>
#include <map>
#include <new>

IMPLEMENT_DYNAMIC(DSDataSourceParameters, CSObjectWithDependencies)

namespace {

constexpr uint16_t SetStopTag = 51;
constexpr uint16_t AlertsVersion = 0x0701;
constexpr int32_t BooleanType = 8;

// The parameter links the main report's subreport object keeps for a
// subreport document; none for a main report.
const RDPromptingVarLinkList* subreportLinks(const RDReportDocument* document)
{
    const RDReportDocument* parent = document ? document->getParentReportDocument() : nullptr;
    const RDReportDefinition* definition = parent ? parent->getReportDefinition() : nullptr;
    const RDPromptingVarLinkObject* object = definition ? definition->getLinkObject(document) : nullptr;
    return object ? &object->getLinks() : nullptr;
}

bool isLinked(const RDPromptingVarLinkList* links, uint16_t fieldId)
{
    // A null list means no links, so the parameters of a main report count as not linked.
    return links && links->find(&fieldId) != nullptr;
}

// The values the report's tables keep for a stored procedure's parameter
// field, or none.
const DBPromptingVarValueItem* procedureValues(const RDReportDocument* document, uint16_t fieldId)
{
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    // The definition hands out a general data interface; one of another class gives no values, the
    // same as having none.
    const auto* data = definition ? dynamic_cast<const DBDataInterface*>(definition->getDataInterface()) : nullptr;
    return data ? data->findPromptingVarValue(fieldId) : nullptr;
}

// `target` holds what `source` holds: the null value, its ranges with their
// flags, or its discrete values.
uint32_t takeValues(DSPromptingVarValue& target, const DBPromptingVarValueItem& source)
{
    // Old values go first, so a failure further down leaves the target with only the part already
    // taken, not with its former values.
    target.clearValues();
    if (source.isNullValue())
        return target.setValue(nullptr);
    if (source.holdsRanges()) {
        for (int32_t index = 0; index < source.getNumberOfRanges(); ++index) {
            const DSPromptingVarValue::Value* start = nullptr;
            const DSPromptingVarValue::Value* end = nullptr;
            uint8_t flags = 0;
            source.getNthRange(index, start, end, flags);
            if (const uint32_t status = target.addRange(start, end, flags))
                return status;
        }
        return Status::Ok;
    }
    for (int32_t index = 0; index < source.getNumberOfValues(); ++index) {
        if (const uint32_t status = target.addValue(source.getNthDiscreteValue(index)))
            return status;
    }
    return Status::Ok;
}

// The archive's current document for the time the set is read or written.
class CurrentDocument {
public:
    CurrentDocument(CSRecordArchive& archive, RDReportDocument* document)
        : m_archive(archive), m_previous(archive.getDocument())
    {
        // With a null document the archive keeps its current one; the destructor puts the previous
        // one back in either case.
        if (document)
            archive.setDocument(&document->getArchiveState());
    }
    // Restoring here covers the early returns of store and loadRecord, so the caller's archive
    // does not stay switched to a subreport's document.
    ~CurrentDocument() { m_archive.setDocument(m_previous); }
    CurrentDocument(const CurrentDocument&) = delete;
    CurrentDocument& operator=(const CurrentDocument&) = delete;

private:
    CSRecordArchive& m_archive;
    CSRecordArchiveDocument* m_previous;
};

RDReportDocument* archiveDocument(const CSRecordArchive& archive)
{
    CSRecordArchiveDocument* state = archive.getDocument();
    // Null when the archive has no current document or its owner is not a report document; callers
    // then treat sub-documents as not found.
    return state ? dynamic_cast<RDReportDocument*>(state->owner) : nullptr;
}

} // namespace

DSDataSourceParameters::DSDataSourceParameters(RDReportDocument* document, DSDrillDownParameters* drillDown)
    : m_document(document)
{
    // Goes through the setter so that the group path is taken from the drill-down at the same
    // time. The set owns the drill-down from here on.
    setDrillDownParameters(drillDown);
}

DSDataSourceParameters::~DSDataSourceParameters()
{
    deleteParameters();
    setFormulaState(nullptr);
    clearAlerts();
}

// Gives a new set owned by the caller, or null when memory runs out or the copy fails part way; a
// partly filled copy is not handed out.
DSDataSourceParameters* DSDataSourceParameters::makeCopy(const DSDataSourceParameters& other)
{
    auto* copy = new (std::nothrow) DSDataSourceParameters;
    if (!copy)
        return nullptr;
    if (copy->copyFrom(other) != Status::Ok) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void DSDataSourceParameters::deleteParameters()
{
    // The last first, as they were added.
    while (!m_parameters.empty())
        m_parameters.pop_back();
}

bool DSDataSourceParameters::matchesKey(const CSDoc* document) const
{
    // A null document matches no set, not even one that has no document itself.
    return document && static_cast<const CSDoc*>(m_document) == document;
}

RDFieldManager* DSDataSourceParameters::fieldManager() const
{
    RDReportDefinition* definition = m_document ? m_document->getReportDefinition() : nullptr;
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

// A parameter without a field counts as in use, so it is not silently left out of counts and
// comparisons. One whose field nothing uses counts only when it belongs to a stored procedure and
// the caller asks for those.
bool DSDataSourceParameters::isInUse(const DSPromptingVarValue& parameter, bool withProcedureParameters)
{
    const RDPromptingVarFieldDefinition* field = parameter.getFieldDefinition();
    if (!field || field->getUseCount() > 0)
        return true;
    return withProcedureParameters && DSPromptingVarValue::isProcedureParameter(field);
}

// Returns the first match, still owned by the set: the pointer is good until the parameter is
// removed or the set is refilled.
DSPromptingVarValue* DSDataSourceParameters::findParameter(uint16_t fieldId) const
{
    for (const auto& parameter : m_parameters) {
        if (parameter->matchesFieldId(fieldId))
            return parameter.get();
    }
    return nullptr;
}

int32_t DSDataSourceParameters::getNumberOfParameters(bool onlyInUse, bool withProcedureParameters) const
{
    // Without onlyInUse the whole list is counted and withProcedureParameters has no effect.
    if (!onlyInUse)
        return static_cast<int32_t>(m_parameters.size());
    return static_cast<int32_t>(std::count_if(m_parameters.begin(), m_parameters.end(),
        [&](const auto& parameter) { return isInUse(*parameter, withProcedureParameters); }));
}

DSPromptingVarValue* DSDataSourceParameters::getParameter(int32_t index, bool onlyInUse,
    bool withProcedureParameters) const
{
    if (index < 0)
        return nullptr;
    if (!onlyInUse)
        return index < static_cast<int32_t>(m_parameters.size()) ? m_parameters[static_cast<size_t>(index)].get()
                                                                  : nullptr;
    for (const auto& parameter : m_parameters) {
        // The index counts down only on parameters in use, because the test before it cuts the
        // expression short. With index 1 and parameters unused, used, used, the first leaves it at
        // 1, the second takes it to 0 and the third is returned.
        if (isInUse(*parameter, withProcedureParameters) && index-- == 0)
            return parameter.get();
    }
    return nullptr;
}

const DSPromptingVarValue::Value* DSDataSourceParameters::getParameterValue(uint16_t fieldId) const
{
    const DSPromptingVarValue* parameter = findParameter(fieldId);
    // Gives the first discrete value only; further values or ranges of the parameter are not seen
    // through this call.
    return parameter ? parameter->getNthDiscreteValue(0) : nullptr;
}

// Takes ownership whatever the outcome: on failure the parameter has already been deleted, so
// callers must neither use nor delete it after a false result. Nothing here checks for a second
// parameter of the same field; findParameter would return the earlier one.
bool DSDataSourceParameters::addParameter(DSPromptingVarValue* parameter)
{
    // A parameter leaves a set only destroyed, which its destructor notes.
    NoteParameterChange();
    try {
        m_parameters.emplace_back(parameter);
    } catch (const std::bad_alloc&) {
        delete parameter;
        return false;
    }
    return true;
}

// Removes the first parameter of that field and destroys it, so pointers to it obtained earlier
// become invalid. An unknown field id changes nothing.
void DSDataSourceParameters::removeParameter(uint16_t fieldId)
{
    const auto found = std::find_if(m_parameters.begin(), m_parameters.end(),
        [&](const auto& parameter) { return parameter->matchesFieldId(fieldId); });
    if (found != m_parameters.end())
        m_parameters.erase(found);
}

uint32_t DSDataSourceParameters::setValuesFromDefaults()
{
    for (const auto& parameter : m_parameters) {
        const RDPromptingVarFieldDefinition* field = parameter->getFieldDefinition();
        DSPromptingVarValue::Value value;
        // Only the first default counts. A missing field, a missing default and a default that is
        // itself null all end in the null value being set.
        const bool has = field && field->getDefaultValue(0, value) && !value.isNull;
        // Stops at the first failure; the parameters before it keep their new defaults and the
        // later ones their old values.
        if (const uint32_t status = parameter->setValue(has ? &value : nullptr))
            return status;
    }
    return Status::Ok;
}

bool DSDataSourceParameters::hasValidValues(bool requireValue, bool checkLinks) const
{
    const RDFieldManager* fields = fieldManager();
    // Without a field manager the expected count is 0, so a set holding parameters in use then
    // fails the comparison below.
    const int32_t fieldCount = fields ? fields->getNPromptingVarFields(true, true) : 0;
    int32_t linkCount = 0;
    if (checkLinks) {
        if (const RDPromptingVarLinkList* links = subreportLinks(m_document))
            linkCount = links->getSize();
    }
    if (linkCount > fieldCount)
        return false;
    // Linked fields get their values from the containing report and are expected to be absent
    // here. With 5 fields and 2 links the set must hold exactly 3 parameters in use; without
    // checkLinks it must hold all 5.
    if (getNumberOfParameters(true, true) != fieldCount - linkCount)
        return false;
    for (const auto& parameter : m_parameters) {
        if (isInUse(*parameter, true) && !parameter->hasValidCurrentValue(requireValue))
            return false;
        const RDPromptingVarFieldDefinition* field = parameter->getFieldDefinition();
        if (!field || field->getUseCount() == 0)
            return false;
    }
    return true;
}

// Brings the set in line with the document's fields in three passes: drop parameters that are
// invalid or linked, note which Boolean groups lack a value, then go through the fields, creating,
// refreshing or collecting one parameter each. The pointers put in collect stay owned by this set;
// since the list holds each parameter by pointer, they survive its growth but not a removal. A
// failure returns at once and leaves the changes made so far.
uint32_t DSDataSourceParameters::prepareForPrompting(bool requireValue, bool isMainPrompt,
    std::vector<DSPromptingVarValue*>* collect, const DSReportParameters* previous)
{
    // Links are looked up for the main prompt only; otherwise the list is null and linked
    // parameters are handled like any others.
    const RDPromptingVarLinkList* links = isMainPrompt ? subreportLinks(m_document) : nullptr;
    // Runs from the end so that an erase does not shift the positions still to be visited.
    for (size_t index = m_parameters.size(); index-- > 0;) {
        const DSPromptingVarValue& parameter = *m_parameters[index];
        if (!parameter.hasValidCurrentValue(false) || isLinked(links, parameter.getParameterFieldId()))
            m_parameters.erase(m_parameters.begin() + static_cast<std::ptrdiff_t>(index));
    }
    const RDFieldManager* fields = fieldManager();
    const int32_t fieldCount = fields ? fields->getNPromptingVarFields(true, true) : 0;
    // The set for the same document in the previous parameters, whose values are carried over
    // below; null when there is none.
    const DSDataSourceParameters* before = previous ? previous->find(m_document) : nullptr;
    const auto append = [&](DSPromptingVarValue* parameter) -> uint32_t {
        // Without a collector the set is still brought up to date, and nothing is gathered.
        if (!collect)
            return Status::Ok;
        try {
            collect->push_back(parameter);
        } catch (const std::bad_alloc&) {
            return ReportError(ParameterCopyFailed, Status::MemoryFull);
        }
        return Status::Ok;
    };
    const auto needsValue = [&](const DSPromptingVarValue* parameter) {
        // A parameter that fails the validity test is still not asked for when it has a value;
        // only one with neither, or one not held, counts as lacking.
        return !parameter || (!parameter->hasValidCurrentValue(requireValue) && !parameter->hasValue());
    };

    // Booleans placed in one group are asked together when any of them
    // lacks a value.
    std::map<uint16_t, bool> groupNeedsValue;
    for (int32_t index = 0; index < fieldCount; ++index) {
        const RDPromptingVarFieldDefinition* field = fields->getPromptingVarField(index, true, true);
        if (!field || field->getValueType() != BooleanType || !field->getPlaceInGroup())
            continue;
        const bool needs = needsValue(findParameter(field->getNumber()));
        auto [entry, added] = groupNeedsValue.emplace(field->getGroupNumber(), needs);
        // A group's mark only ever goes from false to true. If A has a value and B does not, A
        // enters the group as false and B turns it true; in the other order B enters it as true
        // and A leaves it so. This needs its own pass, since a later member decides about earlier
        // ones.
        if (!added && needs)
            entry->second = true;
    }

    for (int32_t index = 0; index < fieldCount; ++index) {
        RDPromptingVarFieldDefinition* field = fields->getPromptingVarField(index, true, true);
        if (!field)
            continue;
        const uint16_t id = field->getNumber();
        DSPromptingVarValue* parameter = findParameter(id);
        const DSPromptingVarValue* earlier = before ? before->findParameter(id) : nullptr;
        // A stored procedure's parameter takes the values its table keeps.
        const DBPromptingVarValueItem* kept =
            field->getParameterType() == RDPromptingVarFieldDefinition::StoredProcedureParameter
            ? procedureValues(m_document, id)
            : nullptr;
        // Values kept by the tables are taken before the user is considered. A parameter made here
        // is not collected, so it is not asked for; one already held is refilled and goes on
        // through the checks below.
        if (kept) {
            if (parameter) {
                if (const uint32_t status = takeValues(*parameter, *kept))
                    return status;
            } else {
                auto* made = new (std::nothrow) DSPromptingVarValue(field);
                if (!made || !addParameter(made))
                    return ReportError(ParameterCopyFailed, Status::MemoryFull);
                if (const uint32_t status = takeValues(*made, *kept))
                    return status;
                continue;
            }
        }
        if (!parameter) {
            // Stays out of the set because the link supplies its value; hasValidValues subtracts
            // these fields from the count it expects.
            if (isLinked(links, id))
                continue;
            DSPromptingVarValue* made = nullptr;
            try {
                // Starts from the earlier run's values when there are some, otherwise from the
                // field alone. Either way the new parameter is collected, so the user is asked and
                // the earlier values serve as a starting point.
                made = earlier ? new DSPromptingVarValue(*earlier) : new DSPromptingVarValue(field);
            } catch (const std::bad_alloc&) {
                return ReportError(ParameterCopyFailed, Status::MemoryFull);
            }
            if (earlier)
                made->setFieldDefinition(field);
            if (!addParameter(made))
                return ReportError(ParameterCopyFailed, Status::MemoryFull);
            if (const uint32_t status = append(made))
                return status;
            continue;
        }
        const bool lacking = !parameter->hasValidCurrentValue(requireValue) && !parameter->hasValue();
        // A grouped Boolean takes just the first discrete value of the earlier run, and is
        // collected even with a value of its own when another member of its group lacks one.
        if (field->getValueType() == BooleanType && field->getPlaceInGroup()) {
            if (lacking) {
                if (const uint32_t status = append(parameter))
                    return status;
                continue;
            }
            if (earlier) {
                if (const uint32_t status = parameter->setValue(earlier->getNthDiscreteValue(0)))
                    return status;
            }
            const auto group = groupNeedsValue.find(field->getGroupNumber());
            if (group != groupNeedsValue.end() && group->second) {
                if (const uint32_t status = append(parameter))
                    return status;
            }
            continue;
        }
        if (lacking) {
            // Outside a group, a parameter that lacks a value is asked for. One that has a value
            // is replaced by the earlier run's values if there are any, and otherwise stays as it
            // is, uncollected.
            if (const uint32_t status = append(parameter))
                return status;
        } else if (earlier) {
            if (const uint32_t status = parameter->copyFrom(*earlier))
                return status;
        }
    }
    return Status::Ok;
}

// For a subreport, appends copies of the main report's values for the stored-procedure parameters
// linked to it, each tied to the subreport's field. The set itself is not changed. A main report,
// or one without links or fields, adds nothing and still returns Ok; after a memory failure the
// copies already appended stay in values.
uint32_t DSDataSourceParameters::getLinkedProcedureValues(std::vector<std::unique_ptr<DSPromptingVarValue>>& values,
    const DSReportParameters& reportParameters) const
{
    const RDReportDocument* top = m_document ? m_document->getTopLevelReportDocument() : nullptr;
    const DSDataSourceParameters* mainSet = top ? reportParameters.find(top) : nullptr;
    const RDPromptingVarLinkList* links = subreportLinks(m_document);
    const RDFieldManager* fields = fieldManager();
    if (!mainSet || !links || !fields)
        return Status::Ok;
    const int32_t count = fields->getNPromptingVarFields(false, true);
    for (int32_t index = 0; index < count; ++index) {
        RDPromptingVarFieldDefinition* field = fields->getPromptingVarField(index, false, true);
        if (!field || field->getParameterType() != RDPromptingVarFieldDefinition::StoredProcedureParameter)
            continue;
        const uint16_t id = field->getNumber();
        // The link is looked up by the subreport's field number and leads to the main report's
        // field, whose number then finds the value in the top-level document's set.
        const RDPromptingVarLinkItem* link = links->find(&id);
        const auto* mainField = link ? dynamic_cast<const RDPromptingVarFieldDefinition*>(link->getMainField()) : nullptr;
        const DSPromptingVarValue* source = mainField ? mainSet->findParameter(mainField->getNumber()) : nullptr;
        if (!source)
            continue;
        try {
            auto copy = std::make_unique<DSPromptingVarValue>(*source);
            copy->setFieldDefinition(field);
            values.push_back(std::move(copy));
        } catch (const std::bad_alloc&) {
            return ReportError(ParameterCopyFailed, Status::MemoryFull);
        }
    }
    return Status::Ok;
}

// Takes ownership and destroys the previous drill-down. The group path is a separate copy that
// follows it, so clearing the drill-down empties the path too; code that reads or copies the path
// on its own resets m_drillDown directly instead.
void DSDataSourceParameters::setDrillDownParameters(DSDrillDownParameters* drillDown)
{
    m_drillDown.reset(drillDown);
    if (drillDown)
        m_groupPath = drillDown->getGroupPath();
    else
        m_groupPath.setCount(0);
}

void DSDataSourceParameters::setFormulaState(FLFormulaState* state)
{
    if (state == m_formulaState)
        return;
    // The new state gains its reference before the old one loses its own, and the same state
    // returns early, so neither can vanish in between.
    if (state)
        state->addRef();
    if (m_formulaState)
        m_formulaState->release();
    m_formulaState = state;
}

// Names are unique within a set regardless of case, which isEqualTo relies on. Returns false for a
// null alert, a name already held or no memory; in these cases the caller's reference count is
// untouched.
bool DSDataSourceParameters::addAlert(RDReportAlert* alert)
{
    if (!alert || findAlert(alert->getName()))
        return false;
    try {
        m_alerts.push_back(alert);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The reference is added only once the alert is in the list, so a failed insertion leaves
    // nothing to release.
    alert->addRef();
    m_alertsEvaluated = 1;
    return true;
}

RDReportAlert* DSDataSourceParameters::findAlert(const CString& name) const
{
    for (RDReportAlert* alert : m_alerts) {
        if (alert->getName().CompareNoCase(name) == 0)
            return alert;
    }
    return nullptr;
}

RDReportAlert* DSDataSourceParameters::getAlert(int32_t index) const
{
    return index >= 0 && index < getNumberOfAlerts() ? m_alerts[static_cast<size_t>(index)] : nullptr;
}

void DSDataSourceParameters::clearAlerts()
{
    std::vector<RDReportAlert*> alerts;
    // The list is emptied before any release, so code reached through a release finds no alert
    // here that is about to go.
    alerts.swap(m_alerts);
    for (RDReportAlert* alert : alerts)
        alert->release();
    m_alertsEvaluated = 0;
}

// Replaces everything held. Parameters and drill-down are duplicated, while the formula state and
// alerts are shared by reference. The old content goes first, so a memory failure leaves a partial
// set; makeCopy throws such a set away.
uint32_t DSDataSourceParameters::copyFrom(const DSDataSourceParameters& other)
{
    if (this == &other)
        return Status::Ok;
    deleteParameters();
    m_drillDown.reset();
    m_document = other.m_document;
    if (other.m_drillDown) {
        auto* drillDown = new (std::nothrow) DSDrillDownParameters(*other.m_drillDown);
        if (!drillDown)
            return ReportError(Status::MemoryFull);
        m_drillDown.reset(drillDown);
    }
    for (const auto& parameter : other.m_parameters) {
        auto* copy = static_cast<DSPromptingVarValue*>(parameter->clone());
        // On failure addParameter has already deleted the copy, so nothing is left to free here.
        if (!copy || !addParameter(copy))
            return ReportError(Status::MemoryFull);
    }
    // Copied on its own, because the other set's path need not be the one its drill-down would
    // give.
    m_groupPath = other.m_groupPath;
    setFormulaState(other.m_formulaState);
    m_formulaStateComparison = other.m_formulaStateComparison;
    clearAlerts();
    for (RDReportAlert* alert : other.m_alerts)
        addAlert(alert);
    // Must come last: clearAlerts sets this flag to 0 and addAlert to 1, so a copy made earlier
    // would be lost.
    m_alertsEvaluated = other.m_alertsEvaluated;
    return Status::Ok;
}

// The ignore flags are not symmetric: this set's drill-down or alerts are passed over, but the
// other set must then have none. Swapping the two sets can therefore change the answer.
bool DSDataSourceParameters::isEqualTo(const DSDataSourceParameters* other, bool ignoreDrillDown,
    bool ignoreAlerts) const
{
    if (other == this)
        return true;
    if (!other || other->m_document != m_document
        || other->getNumberOfParameters(true, false) != getNumberOfParameters(true, false))
        return false;
    if (!ignoreDrillDown) {
        if (static_cast<bool>(m_drillDown) != static_cast<bool>(other->m_drillDown))
            return false;
        if (m_drillDown) {
            if (!m_drillDown->isEqual(other->m_drillDown.get()))
                return false;
            // Without a group path there is nothing more to tell two drill-downs apart by, so the
            // additional match is asked for only then.
            if (m_groupPath.getCount() == 0 && !m_drillDown->matches(other->m_drillDown.get()))
                return false;
        }
    } else if (other->m_drillDown) {
        return false;
    }
    for (const auto& parameter : m_parameters) {
        if (!isInUse(*parameter, false))
            continue;
        // A parameter without a field has nothing to be looked up by, so a set holding one equals
        // only itself.
        if (!parameter->getFieldDefinition())
            return false;
        const DSPromptingVarValue* theirs = other->findParameter(parameter->getParameterFieldId());
        if (!theirs || !parameter->isEqualTo(*theirs))
            return false;
    }
    // The states are compared only if both sets have the flag at 0; a nonzero flag in either one
    // leaves them out, as happens after reading a set back.
    if (m_formulaStateComparison == 0 && other->m_formulaStateComparison == 0
        && m_formulaState != other->m_formulaState) {
        // A state is equal only to itself: the formula language keeps no
        // values in it that could be compared.
        return false;
    }
    if (!ignoreAlerts) {
        if (m_alertsEvaluated != other->m_alertsEvaluated || m_alerts.size() != other->m_alerts.size())
            return false;
        for (const RDReportAlert* alert : other->m_alerts) {
            // Matching by name is enough: names are unique within a set and the sizes are equal,
            // so finding each name here means both sets hold the same names.
            if (!findAlert(alert->getName()))
                return false;
        }
    } else if (!other->m_alerts.empty()) {
        return false;
    }
    return true;
}

uint32_t DSDataSourceParameters::store(CSRecordArchive& archive)
{
    RDReportDocument* current = archiveDocument(archive);
    const bool isCurrent = current == m_document;
    // The count is written ahead of the parameters, so it is taken with the same test as the loop
    // that writes them; if the two differed, the reader would look for too many or too few
    // records.
    uint16_t withField = 0;
    for (const auto& parameter : m_parameters) {
        if (parameter->getFieldDefinition())
            ++withField;
    }
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    if (status == Status::Ok)
        status = archive.writeWord(isCurrent ? 1 : 0);
    // The number is written only for a document other than the archive's current one; the reader
    // uses it to find the sub-document. Without a document 0 is written.
    if (status == Status::Ok && !isCurrent)
        status = archive.writeDword(m_document ? m_document->getNumber() : 0);
    // Placed after the number, which refers to the outer document; what follows is written with
    // the set's own document as the current one.
    CurrentDocument scope(archive, m_document);
    if (status == Status::Ok)
        status = archive.writeWord(withField);
    if (status == Status::Ok)
        status = archive.writeWord(m_drillDown ? 1 : 0);
    if (status == Status::Ok)
        status = m_groupPath.store(archive);
    // The formula state has no stored form of its own yet: it is not
    // written, and a set read back compares without it.
    if (status == Status::Ok)
        status = archive.writeWord(0);
    // A set that has a formula state is written with 1, since the state itself is lost and the set
    // read back must not be compared by it.
    if (status == Status::Ok)
        status = archive.writeWord(m_formulaState ? 1 : m_formulaStateComparison);
    if (status == Status::Ok)
        status = archive.endRecord();
    for (const auto& parameter : m_parameters) {
        if (status == Status::Ok && parameter->getFieldDefinition())
            status = parameter->store(archive);
    }
    if (status == Status::Ok && m_drillDown)
        status = m_drillDown->store(archive);
    if (status == Status::Ok)
        status = storeAlerts(archive);
    if (status == Status::Ok)
        status = archive.beginRecord(EndRecordTag, RecordVersion, 0);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSDataSourceParameters::storeAlerts(CSRecordArchive& archive) const
{
    uint32_t status = archive.beginRecord(AlertsRecordTag, AlertsVersion, 4);
    if (status == Status::Ok)
        status = archive.writeWord(static_cast<uint16_t>(m_alerts.size()));
    for (const RDReportAlert* alert : m_alerts) {
        if (status == Status::Ok)
            status = archive.writeString(alert->getName());
    }
    if (status == Status::Ok)
        status = archive.writeWord(m_alertsEvaluated);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

// Reads the main record first and takes over the document and group path only once it was read
// without error, then goes on to the children. Parameters read are added to those already held, so
// it expects an empty set.
uint32_t DSDataSourceParameters::loadRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, SetStopTag, length))
        return status;
    uint16_t isCurrent = 0;
    uint32_t status = archive.readWord(isCurrent);
    RDReportDocument* current = archiveDocument(archive);
    RDReportDocument* document = current;
    if (status == Status::Ok && !isCurrent) {
        uint32_t number = 0;
        status = archive.readDword(number);
        // Searched from the archive's current document. A number that leads to no report document
        // there fails the load rather than tying the set to the wrong report.
        document = current ? dynamic_cast<RDReportDocument*>(current->findSubDocument(number)) : nullptr;
        if (status == Status::Ok && !document)
            status = ReportError(Status::BadVersion);
    }
    uint16_t count = 0;
    uint16_t hasDrillDown = 0;
    uint16_t hasFormulaState = 0;
    GroupPath path;
    if (status == Status::Ok)
        status = archive.readWord(count);
    if (status == Status::Ok)
        status = archive.readWord(hasDrillDown);
    if (status == Status::Ok)
        status = path.load(archive);
    // Records that end after the group path compare without formula state.
    m_formulaStateComparison = 1;
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = archive.readWord(hasFormulaState);
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = archive.readWord(m_formulaStateComparison);
    if (status == Status::Ok)
        status = archive.endRecordRead();
    if (status != Status::Ok)
        return status;
    m_document = document;
    m_groupPath = path;
    // Parameters and alerts are read with the set's own document as the archive's current one,
    // matching the way store wrote them.
    CurrentDocument scope(archive, m_document);
    return loadChildren(archive, count, hasDrillDown != 0, hasFormulaState != 0);
}

uint32_t DSDataSourceParameters::loadChildren(CSRecordArchive& archive, uint16_t parameterCount,
    bool hasDrillDown, bool hasFormulaState)
{
    RDFieldManager* fields = fieldManager();
    for (uint16_t index = 0; index < parameterCount; ++index) {
        auto* parameter = new (std::nothrow) DSPromptingVarValue;
        if (!parameter)
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = parameter->loadRecord(archive, fields)) {
            // Not yet in the list, so it has to be freed here; after addParameter this is no
            // longer the caller's task.
            delete parameter;
            return status;
        }
        if (!addParameter(parameter))
            return ReportError(Status::MemoryFull);
    }
    if (hasDrillDown) {
        auto* drillDown = new (std::nothrow) DSDrillDownParameters;
        if (!drillDown)
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = drillDown->loadRecord(archive)) {
            delete drillDown;
            return status;
        }
        // Set directly, because setDrillDownParameters would overwrite the group path already read
        // from the main record.
        m_drillDown.reset(drillDown);
    }
    // A formula state's record is passed over on the way to the alerts: it
    // cannot be read back, so the set compares without it.
    if (hasFormulaState)
        m_formulaStateComparison = 1;
    if (const uint32_t status = loadAlerts(archive))
        return status;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(EndRecordTag, version, 0xFFFF, length))
        return status;
    return archive.endRecordRead();
}

uint32_t DSDataSourceParameters::loadAlerts(CSRecordArchive& archive)
{
    uint16_t version = AlertsVersion;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(AlertsRecordTag, version, EndRecordTag, length);
    // The search stops at the set's end record, so a set stored without alerts arrives here. That
    // is a normal case: the pending error is cleared and the load goes on.
    if (status == Status::TslvRecordNotFound) {
        ClearCurrentError();
        return Status::Ok;
    }
    if (status != Status::Ok)
        return status;
    uint16_t count = 0;
    status = archive.readWord(count);
    RDReportDefinition* definition = m_document ? m_document->getReportDefinition() : nullptr;
    for (uint16_t index = 0; index < count && status == Status::Ok; ++index) {
        CString name;
        status = archive.readString(name);
        // Only names are stored, so each is looked up in the report's definition. One that is no
        // longer there is passed over, and the set then holds fewer alerts than the record lists.
        RDReportAlert* alert = status == Status::Ok && definition ? definition->findAlert(name) : nullptr;
        if (alert)
            addAlert(alert);
    }
    // Read after the alerts because addAlert has set the flag to 1. A record that ends after the
    // names therefore keeps 1 if an alert was found, and the former value otherwise.
    uint16_t evaluated = m_alertsEvaluated;
    if (status == Status::Ok && archive.bytesLeftInRecord() > 0)
        status = archive.readWord(evaluated);
    if (status == Status::Ok) {
        m_alertsEvaluated = evaluated;
        status = archive.endRecordRead();
    }
    return status;
}

// Writes the older form as a plain sequence without record lengths, so loadLegacy must read
// exactly the same fields in the same order. Alerts and the formula state have no place in it.
uint32_t DSDataSourceParameters::storeLegacy(CSArchive& archive) const
{
    const bool isCurrent = static_cast<CDocument*>(m_document) == archive.m_pDocument;
    uint32_t status = archive.writeWordSafe(LegacyVersion);
    if (status == Status::Ok)
        status = archive.writeWordSafe(static_cast<uint16_t>(isCurrent ? 1 : 0));
    if (status == Status::Ok && !isCurrent)
        status = archive.writeDwordSafe(m_document ? m_document->getNumber() : 0);
    // The head tells whether an object follows, so a set without a drill-down still writes one.
    if (status == Status::Ok)
        status = LegacyObjectReference::writeHead(archive, m_drillDown != nullptr);
    if (status == Status::Ok && m_drillDown)
        status = m_drillDown->storeLegacy(archive);
    uint16_t count = 0;
    for (const auto& parameter : m_parameters) {
        if (parameter->getFieldDefinition())
            ++count;
    }
    if (status == Status::Ok)
        status = archive.writeWordSafe(count);
    for (const auto& parameter : m_parameters) {
        if (status != Status::Ok)
            break;
        if (!parameter->getFieldDefinition())
            continue;
        status = LegacyObjectReference::writeHead(archive, true);
        if (status == Status::Ok)
            status = parameter->storeLegacy(archive);
    }
    if (status == Status::Ok)
        status = archive.writeWordSafe(m_groupPath.getCount());
    // Writes one entry more than the count: a count of 2 is followed by entries 0, 1 and 2.
    // loadLegacy reads with the same bound.
    for (uint16_t index = 0; index <= m_groupPath.getCount() && status == Status::Ok; ++index)
        status = archive.writeDwordSafe(m_groupPath.getEntry(index));
    return status == Status::Ok ? Status::Ok : ReportError(SetFailed, status);
}

uint32_t DSDataSourceParameters::loadLegacy(CSArchive& archive)
{
    const auto failed = [](uint32_t status) { return ReportError(SetFailed, status); };
    auto* current = dynamic_cast<RDReportDocument*>(archive.m_pDocument);
    uint16_t version = 0;
    uint16_t isCurrent = 0;
    uint32_t status = archive.readWordSafe(version);
    // Versions from 0x0500 up to LegacyVersion are read; others are refused before anything in the
    // set has changed.
    if (status == Status::Ok && (version < 0x0500 || version > LegacyVersion))
        status = ReportError(Status::BadVersion);
    if (status == Status::Ok)
        status = archive.readWordSafe(isCurrent);
    RDReportDocument* document = current;
    if (status == Status::Ok && !isCurrent) {
        uint32_t number = 0;
        status = archive.readDwordSafe(number);
        document = current ? dynamic_cast<RDReportDocument*>(current->findSubDocument(number)) : nullptr;
        if (status == Status::Ok && !document)
            status = ReportError(Status::BadVersion);
    }
    if (status != Status::Ok)
        return failed(status);
    m_document = document;
    // Fetched only after m_document is set, because the field manager comes from that document and
    // the fields of the drill-down and parameters are resolved through it.
    RDFieldManager* fields = fieldManager();
    bool present = false;
    status = LegacyObjectReference::readHead(archive, present);
    if (status == Status::Ok && present) {
        auto* drillDown = new (std::nothrow) DSDrillDownParameters;
        if (!drillDown)
            return failed(ReportError(Status::MemoryFull));
        status = drillDown->loadLegacy(archive, fields);
        if (status == Status::Ok)
            setDrillDownParameters(drillDown);
        else
            delete drillDown;
    }
    uint16_t count = 0;
    if (status == Status::Ok)
        status = archive.readWordSafe(count);
    for (uint16_t index = 0; index < count && status == Status::Ok; ++index) {
        status = LegacyObjectReference::readHead(archive, present);
        // A head without an object uses up one of the count and adds no parameter; after a failure
        // the loop condition ends the reading.
        if (status != Status::Ok || !present)
            continue;
        auto* parameter = new (std::nothrow) DSPromptingVarValue;
        if (!parameter)
            return failed(ReportError(Status::MemoryFull));
        status = parameter->loadLegacy(archive, fields);
        if (status != Status::Ok)
            delete parameter;
        else if (!addParameter(parameter))
            status = ReportError(Status::MemoryFull);
    }
    // The range check above leaves only LegacyVersion itself to pass here. The stored path then
    // replaces the one taken from the drill-down.
    if (status == Status::Ok && version >= LegacyVersion) {
        uint16_t pathCount = 0;
        status = archive.readWordSafe(pathCount);
        if (status == Status::Ok && pathCount > GroupPath::MaxCount)
            status = ReportError(Status::InvalidTlvRecord);
        GroupPath path;
        path.setCount(pathCount);
        for (uint16_t index = 0; index <= pathCount && status == Status::Ok; ++index) {
            uint32_t entry = 0;
            status = archive.readDwordSafe(entry);
            path.setEntry(index, entry);
        }
        // The path is built aside and taken over only when every entry was read, so a failure part
        // way leaves the previous path in place.
        if (status == Status::Ok)
            m_groupPath = path;
    }
    // Older data compares without a formula state.
    m_formulaStateComparison = 1;
    return status == Status::Ok ? Status::Ok : failed(status);
}
