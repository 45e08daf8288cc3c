// The values of a table's or connection's parameters: gathered for each
// parameter field from what was given, remembered or set as default, asked
// for once through the host, and turned into the engine's form.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/parameters/DBParameter.h"
#include "database/parameters/DBParameterPromptHost.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"
#include "report/definition/RDReportDefinition.h"

#include <memory>

namespace {

// Gives null for an item of another kind, so callers test the result before they use it.
DBPromptingVarValueItem* valueAt(const DSPromptingVarInfo& values, int32_t index)
{
    return dynamic_cast<DBPromptingVarValueItem*>(values.getAt(index));
}

// The first match wins and case is ignored: "Region" finds a value stored for "REGION".
const DBPromptingVarValueItem* findByName(const DSPromptingVarInfo& values, const CString& name)
{
    for (int32_t index = 0; index < values.getSize(); ++index) {
        const DBPromptingVarValueItem* value = valueAt(values, index);
        if (value && value->getParameterFieldName().CompareNoCase(name) == 0)
            return value;
    }
    return nullptr;
}

// Copies the values of `from` into `to`; a range that `to` cannot hold is
// passed over.
uint32_t copyValues(const DBPromptingVarValueItem& from, DBPromptingVarValueItem& to)
{
    to.clearValues();
    // Null has two forms in `from`: marked as null, or said to have a value while it holds neither
    // values nor ranges. Both become a single addValue(nullptr), which ends the copy.
    if (from.isNullValue() || (from.hasValue() && from.getNumberOfValues() == 0 && from.getNumberOfRanges() == 0))
        return to.addValue(nullptr);
    for (int32_t index = 0; index < from.getNumberOfValues(); ++index)
        if (const DBPromptingVarValueItem::Value* value = from.getNthDiscreteValue(index))
            if (const uint32_t status = to.addValue(value))
                return status;
    for (int32_t index = 0; index < from.getNumberOfRanges(); ++index) {
        const DBPromptingVarValueItem::Value* start = nullptr;
        const DBPromptingVarValueItem::Value* end = nullptr;
        uint8_t flags = 0;
        if (!from.getNthRange(index, start, end, flags))
            continue;
        // A field that takes no ranges keeps the start as a single value: a range from 5 to 10
        // arrives as 5. A range with no start adds nothing.
        if (!to.holdsRanges()) {
            if (start)
                if (const uint32_t status = to.addValue(start))
                    return status;
            continue;
        }
        if (const uint32_t status = to.addRange(start, end, flags))
            return status;
    }
    return Status::Ok;
}

// The field's default values (only the first for a field of one value).
uint32_t takeDefaults(const RDPromptingVarFieldDefinition& field, DBPromptingVarValueItem& to)
{
    const std::vector<RDPromptingVarFieldDefinition::Value>& defaults = field.getDefaultValues();
    // With defaults 10, 20 and 30, a field of multiple values takes all three and a field of one
    // value takes just 10; an empty list gives a count of 0 and leaves `to` as it was.
    const size_t count = field.getEnableMultipleValues() ? defaults.size() : std::min<size_t>(defaults.size(), 1);
    for (size_t index = 0; index < count; ++index)
        if (const uint32_t status = to.addValue(&defaults[index]))
            return status;
    return Status::Ok;
}

} // namespace

// The pointer leads into m_promptingVars, so it must not be kept beyond a change to the stored
// groups.
const DSPromptingVarInfo* DBDataInterface::findPromptingVarGroup(const CString& name) const
{
    for (int32_t index = 0; index < m_promptingVars.getSize(); ++index) {
        const auto* group = static_cast<const DBPromptingVarInfo*>(m_promptingVars.getAt(index));
        if (group->getName().CompareNoCase(name) == 0)
            return &group->getValues();
    }
    return nullptr;
}

// Gives one item per field, in field order, without asking the host. A failure part way leaves the
// items already added in `values`.
uint32_t DBDataInterface::collectFieldValues(const RDPromptingVarFieldDefinitionList& fields,
    DSPromptingVarInfo& values) const
{
    for (int32_t index = 0; index < fields.getSize(); ++index) {
        auto* field = static_cast<RDPromptingVarFieldDefinition*>(fields.getAt(index));
        DBPromptingVarValueItem* made = nullptr;
        if (const uint32_t status = DBPromptingVarValueItem::make(field, made))
            return status;
        std::unique_ptr<DBPromptingVarValueItem> value(made);
        // Looked up by field number in all remembered groups, not by name; only a field with no
        // remembered item takes its defaults.
        const DBPromptingVarValueItem* remembered = findPromptingVarValue(field->getNumber());
        const uint32_t status = remembered ? copyValues(*remembered, *value) : takeDefaults(*field, *value);
        if (status)
            return status;
        if (!values.add(value.get()))
            return ReportError(Status::MemoryFull);
        // The list has the item from here on. Releasing it before add succeeded would leak it on
        // failure.
        value.release();
    }
    return Status::Ok;
}

// Fills one item per parameter from the first source that has one: `remembered` by name, the
// alias's own group by name, any group by field number, then the field's defaults. The host may
// then be asked about all of them together before the engine's array is built. engineValues stays
// empty on every failure.
uint32_t DBDataInterface::buildParameterValues(const DBParameterList& parameters, const CString& alias, bool prompt,
    const DSPromptingVarInfo* remembered, VARIANT& engineValues)
{
    VariantClear(&engineValues);
    RDFieldManager* manager =
        m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    auto values = std::make_unique<DSPromptingVarInfo>();
    DBParameterPromptQuestion question;
    question.tableAlias = alias;
    // An empty alias stands for values that belong to no table, so no group is read here and none
    // is stored at the end.
    const DSPromptingVarInfo* ownGroup = alias.IsEmpty() ? nullptr : findPromptingVarGroup(alias);
    for (int32_t index = 0; index < parameters.getSize(); ++index) {
        const DBParameter& parameter = *parameters.getParameter(index);
        const CString name = parameter.getName();
        // The values belong to the report's field when there is one (a
        // waiting field of the same name goes when the fields join the
        // report); the defaults are those of the field just built for the
        // parameter, when there is one.
        RDPromptingVarFieldDefinition* waitingField = nullptr;
        for (int32_t waiting = 0; !waitingField && waiting < m_promptingVarFields.getSize(); ++waiting) {
            auto* candidate = static_cast<RDPromptingVarFieldDefinition*>(m_promptingVarFields.getAt(waiting));
            if (candidate->getName().CompareNoCase(name) == 0)
                waitingField = candidate;
        }
        RDPromptingVarFieldDefinition* field = manager ? manager->findPromptingVarFieldByName(name) : nullptr;
        if (!field)
            field = waitingField;
        // A parameter without a field is not the report's to fill.
        if (!field)
            continue;
        DBPromptingVarValueItem* made = nullptr;
        if (const uint32_t status = DBPromptingVarValueItem::make(field, made))
            return status;
        std::unique_ptr<DBPromptingVarValueItem> value(made);
        const DBPromptingVarValueItem* start = remembered ? findByName(*remembered, name) : nullptr;
        if (!start && ownGroup)
            start = findByName(*ownGroup, name);
        // Reached when neither name lookup found an item. It searches every group, so a value
        // given for the same field through another table can serve as the start.
        if (!start)
            start = findPromptingVarValue(field->getNumber());
        // A remembered value that holds nothing leaves the defaults.
        if (start && !start->hasValue() && start->getNumberOfValues() == 0 && start->getNumberOfRanges() == 0)
            start = nullptr;
        // The item is made for the report's field, but its defaults come from the waiting field
        // when there is one, since that was built from the parameter's present description.
        const uint32_t status =
            start ? copyValues(*start, *value) : takeDefaults(waitingField ? *waitingField : *field, *value);
        if (status)
            return status;
        DBParameterPromptEntry entry;
        entry.name = name;
        entry.promptText = field->getDescription();
        entry.valueType = field->getValueType();
        // Whether null is allowed comes from the engine's parameter, while the prompt text, type
        // and multiple values come from the field.
        entry.allowsNull = parameter.allowsNullValue();
        entry.allowsMultipleValues = field->getEnableMultipleValues() != 0;
        entry.allowsRanges = value->holdsRanges();
        // The entry only borrows the item, which `values` owns, so `values` must outlive the
        // question.
        entry.values = value.get();
        question.entries.push_back(entry);
        if (!values->add(value.get()))
            return ReportError(Status::MemoryFull);
        value.release();
    }
    // One question covers all entries, and none is asked when no parameter has a field. Cancel
    // returns before anything is built or remembered.
    if (prompt && !question.entries.empty()
        && GetParameterPromptHost().askParameterValues(question) == DBParameterPromptAnswer::Cancel)
        return ReportError(Status::UserCancelled);
    // Built before the group is stored, so a set that lacks a required value is reported and not
    // remembered.
    if (const uint32_t status = buildParameterVariant(*values, parameters, engineValues))
        return status;
    // Ownership of the values passes to the group here. It comes last because ownGroup and the
    // start items point into the stored groups.
    if (!alias.IsEmpty())
        addPromptingVarGroup(alias, values.release());
    return Status::Ok;
}

// The engine gets a zero-based array with one element per parameter, in the order of `parameters`;
// values are paired by name, so their own order does not matter. With parameters A and B and a
// value for B alone, element 0 is null if A allows it; otherwise the call fails with
// ParameterValueMissing and A's name.
uint32_t DBDataInterface::buildParameterVariant(const DSPromptingVarInfo& values, const DBParameterList& parameters,
    VARIANT& engineValues) const
{
    VariantClear(&engineValues);
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(parameters.getSize()));
    if (!array)
        return ReportError(Status::MemoryFull);
    for (LONG index = 0; index < static_cast<LONG>(parameters.getSize()); ++index) {
        const DBParameter& parameter = *parameters.getParameter(index);
        const CString name = parameter.getName();
        VARIANT element;
        VariantInit(&element);
        uint32_t status = Status::Ok;
        if (const DBPromptingVarValueItem* value = findByName(values, name))
            status = ParameterValueToVariant(this, *value, parameter.getValueType(), element);
        // Covers both a parameter without a value item and one whose value converted to nothing.
        if (status == Status::Ok && (element.vt == VT_EMPTY || element.vt == VT_NULL)) {
            if (parameter.allowsNullValue())
                element.vt = VT_NULL;
            else
                status = ReportError(Status::ParameterValueMissing, 0, name);
        }
        if (status == Status::Ok && FAILED(SafeArrayPutElement(array, &index, &element)))
            status = ReportError(Status::MemoryFull);
        // SafeArrayPutElement stores its own copy, so this element is cleared on success as well
        // as on failure.
        VariantClear(&element);
        if (status) {
            SafeArrayDestroy(array);
            return status;
        }
    }
    // Set only when all elements are in. From here the caller's variant owns the array, and
    // clearing it destroys the array.
    engineValues.vt = VT_ARRAY | VT_VARIANT;
    engineValues.parray = array;
    return Status::Ok;
}
