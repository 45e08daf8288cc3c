/*
 * Holds the state and the rules of the parameter dialog without touching a control. setupCreate()
 * or setupEdit() runs first; the dialog then changes the state through the choose, set and apply
 * methods, asks the "enabled" methods what to offer, and calls checkOk() before makeCommand(). The
 * pick list must always fit the value type, so it is replaced through copyPickListIn(), which
 * completes boolean lists. Default values move between the parameter's stored form and the pick
 * list's raw bytes through the two conversion helpers.
 */
#include "designer/database/RVCreateNewPromptingVarModel.h"

#include "commands/parameters/RDEditPromptVarCommand.h"
#include "commands/parameters/RDNewPromptVarCommand.h"
#include "data/values/DataValueTypes.h"
#include "designer/database/RVNumberStringLimits.h"
#include "designer/database/VOLAPFilterInfo.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formatting/values/ValueTextParsing.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

using ParameterValue = RDPromptingVarFieldDefinition::Value;

// The order is that of the value type combo box, whose entry number is the index here. Moving one
// type means moving its text in the dialog as well.
constexpr int32_t promptingVarEntryTypes[RVCreateNewPromptingVarModel::ValueTypeEntries] = {
    RDFieldDefinitionInterface::BooleanType, RDFieldDefinitionInterface::CurrencyType,
    RDFieldDefinitionInterface::DateType, RDFieldDefinitionInterface::DateTimeType,
    RDFieldDefinitionInterface::NumberType, RDFieldDefinitionInterface::StringType,
    RDFieldDefinitionInterface::TimeType};

// A stored default value as a pick-list value of `type`; none for a null value.
std::unique_ptr<CPromptValueData> promptingVarValueData(int32_t type, const ParameterValue& value,
    const CString& description)
{
    // A failed allocation also answers null, so callers see it as a value to leave out.
    if (value.isNull)
        return nullptr;
    const auto pickType = static_cast<uint32_t>(type);
    if (type == RDFieldDefinitionInterface::StringType)
        return std::unique_ptr<CPromptValueData>(new (std::nothrow) CPromptValueData(value.text, description, pickType));
    if (type == RDFieldDefinitionInterface::NumberType || type == RDFieldDefinitionInterface::CurrencyType) {
        const double number = value.number;
        return std::unique_ptr<CPromptValueData>(new (std::nothrow) CPromptValueData(&number, description, pickType));
    }
    // The time part lies four bytes after the integer, which is where promptingVarStoredValue()
    // reads it back for date-time values.
    const int32_t words[2] = {value.integer, value.timePart};
    return std::unique_ptr<CPromptValueData>(new (std::nothrow) CPromptValueData(words, description, pickType));
}

// A pick-list value in the parameter's stored form.
ParameterValue promptingVarStoredValue(int32_t type, const CPromptValueData& data)
{
    ParameterValue value;
    if (type == RDFieldDefinitionInterface::StringType) {
        // A string counts as a value even when its text is empty, unlike the other types, which
        // stay null when the pick list has no bytes for them.
        value.isNull = false;
        value.text = data.getValueText();
        return value;
    }
    const void* bytes = data.getValue();
    if (!bytes)
        return value;
    value.isNull = false;
    if (type == RDFieldDefinitionInterface::NumberType || type == RDFieldDefinitionInterface::CurrencyType) {
        // Copied with memcpy because the bytes come through an untyped pointer that need not be
        // aligned for a double.
        std::memcpy(&value.number, bytes, sizeof value.number);
        return value;
    }
    // Types of one or two bytes are read at their own width, so nothing beyond the value is
    // touched. The signed temporaries keep the sign: a single byte 0xFF becomes -1.
    const uint32_t size = FixedValueSize(type);
    if (size == 2) {
        int16_t half = 0;
        std::memcpy(&half, bytes, sizeof half);
        value.integer = half;
    } else if (size == 1) {
        int8_t byte = 0;
        std::memcpy(&byte, bytes, sizeof byte);
        value.integer = byte;
    } else {
        std::memcpy(&value.integer, bytes, sizeof value.integer);
    }
    // Date-time values carry a second word after the first four bytes; for the other types
    // timePart keeps its initial value.
    if (type == RDFieldDefinitionInterface::DateTimeType)
        std::memcpy(&value.timePart, static_cast<const uint8_t*>(bytes) + 4, sizeof value.timePart);
    return value;
}

// A group number text as a 16-bit unsigned number.
bool promptingVarGroupNumber(CString text, uint32_t& number)
{
    text.TrimLeft();
    text.TrimRight();
    // Five digits at most keep the sum below 100000, so the 32-bit number cannot overflow.
    if (text.IsEmpty() || text.GetLength() > 5)
        return false;
    number = 0;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        // "12" gives 1, then 1 * 10 + 2 = 12. `number` is meaningful only when the result is true,
        // as a later character can still refuse the text.
        number = number * 10 + static_cast<uint32_t>(text[i] - u'0');
    }
    // "70000" has an accepted length but exceeds 65535 and is refused here.
    return number <= 0xFFFF;
}

} // namespace

int32_t RVCreateNewPromptingVarModel::valueTypeOfEntry(int32_t entry)
{
    // -1 stands for no type, both for a combo box without selection and for an index outside the
    // table.
    return entry >= 0 && entry < ValueTypeEntries ? promptingVarEntryTypes[entry] : -1;
}

int32_t RVCreateNewPromptingVarModel::entryOfValueType(int32_t valueType)
{
    for (int32_t entry = 0; entry < ValueTypeEntries; ++entry)
        if (promptingVarEntryTypes[entry] == valueType)
            return entry;
    return -1;
}

// Sets just the members that differ for a new parameter, so it expects a newly built model whose
// other members still have their initial values.
void RVCreateNewPromptingVarModel::setupCreate(RDFieldManager* manager, int32_t compareMode,
    const VOLAPFilterInfo* info)
{
    m_create = true;
    m_manager = manager;
    m_compareMode = compareMode;
    m_filterKind = info ? info->getKind() : 0;
    m_emptyFilterReference = info && info->getReference().IsEmpty();
    if (info) {
        (void)m_valueSets.copy(info->getValueSets());
        // With filter info, editing starts out disallowed, and multiple values are on only when
        // the filter reference is empty.
        m_allowEditing = 0;
        m_multipleValues = m_emptyFilterReference ? 1 : 0;
    }
    m_valueType = m_storedValueType = RDFieldDefinitionInterface::StringType;
    // The compare mode must already be stored, because the new pick list takes it from
    // m_compareMode.
    resetPickList(m_valueType);
    // resetPickList() replaces the list, so this flag is set after it.
    if (info)
        m_pickList.setDescriptionOnly(1);
    applyPasswordRule();
}

void RVCreateNewPromptingVarModel::setupEdit(RDFieldManager* manager, int32_t compareMode,
    const RDPromptingVarFieldDefinition& parameter, const VOLAPFilterInfo* info)
{
    m_create = false;
    m_manager = manager;
    m_compareMode = compareMode;
    m_filterKind = info ? info->getKind() : 0;
    if (info)
        (void)m_valueSets.copy(info->getValueSets());
    m_name = parameter.getName();
    m_promptText = parameter.getPromptText();
    m_parameterType = parameter.getParameterType();
    m_storedValueType = parameter.getValueType();
    // A parameter of nonzero type with a stored value type from 0 to 5 is shown as a number. With
    // stored type 3 the dialog shows the number entry, while properties() still writes 3.
    m_valueType = m_parameterType != 0 && m_storedValueType >= 0 && m_storedValueType <= 5
        ? RDFieldDefinitionInterface::NumberType
        : m_storedValueType;
    // The values are gathered in a local list of the stored type and then taken over in one step,
    // so that copyPickListIn() can complete a boolean list.
    CPickList loaded;
    loaded.setValueType(static_cast<uint32_t>(m_storedValueType));
    loaded.setDescriptionOnly(parameter.getShowDescriptionOnly() ? 1 : 0);
    loaded.setSortMethod(parameter.getPicklistSortMethod());
    loaded.setSortBasedOnDescription(parameter.getSortBasedOnDescription() ? 1 : 0);
    loaded.setCompareCaseMode(static_cast<uint32_t>(compareMode));
    const std::vector<ParameterValue>& values = parameter.getDefaultValues();
    for (size_t i = 0; i < values.size(); ++i) {
        CString description;
        (void)parameter.getValueDescription(static_cast<int32_t>(i), description);
        // A null default value is skipped together with its description. The list keeps its own
        // copy, and the temporary is freed at the end of each turn.
        if (std::unique_ptr<CPromptValueData> data = promptingVarValueData(m_storedValueType, values[i], description))
            (void)loaded.addValueCopy(*data);
    }
    copyPickListIn(loaded);
    m_browseFieldName = parameter.getBrowseFieldName();
    m_allowEditing = parameter.getDisallowEditing() ? 0 : 1;
    m_useCount = parameter.getUseCount();
    m_multipleValues = parameter.getEnableMultipleValues();
    // Folds the flags into one number, the combined flag winning over the range flag. properties()
    // unfolds it again: 2 gives range and discreteAndRange 1 and discrete 0.
    m_discreteOrRange = parameter.getDiscreteAndRange() ? 2 : parameter.getRange() ? 1 : 0;
    m_placeInGroup = parameter.getPlaceInGroup();
    m_groupNumber = parameter.getGroupNumber();
    m_exclusiveGroup = parameter.getEnableExclusiveGroup();
    m_rangeLimit = parameter.getEnableRangeLimit();
    m_minimum = parameter.getMinimumValue();
    m_maximum = parameter.getMaximumValue();
    m_editMask = parameter.getEditMask();
    // getLimits() must point to at least as many bytes as m_limits holds.
    std::memcpy(m_limits, parameter.getLimits(), sizeof m_limits);
    applyPasswordRule();
}

bool RVCreateNewPromptingVarModel::isLinkMode() const
{
    return m_create && m_filterKind == VOLAPFilterInfo::LinkKind;
}

UINT RVCreateNewPromptingVarModel::captionId() const
{
    // Editing has its own caption whatever the filter kind. 0 tells the dialog to use the link
    // caption instead.
    if (!m_create)
        return EditCaption;
    return m_filterKind == VOLAPFilterInfo::LinkKind ? 0 : CreateCaption;
}

bool RVCreateNewPromptingVarModel::valueTypeEnabled() const
{
    // The type can change only for a parameter of type 0 that is not in use and has no filter
    // info; checkOk() asks the same question before it takes over the combo box entry.
    return m_parameterType == 0 && !hasFilterInfo() && m_useCount <= 0;
}

bool RVCreateNewPromptingVarModel::multipleEnabled() const
{
    return m_parameterType == 0 && !IsPasswordMask(m_editMask);
}

bool RVCreateNewPromptingVarModel::discreteEnabled() const
{
    return m_parameterType == 0;
}

bool RVCreateNewPromptingVarModel::rangeEnabled() const
{
    return m_parameterType == 0 && !IsPasswordMask(m_editMask);
}

bool RVCreateNewPromptingVarModel::discreteAndRangeEnabled() const
{
    // Offering both kinds makes sense only with multiple values; setMultipleValues() drops the
    // combined choice when they are switched off.
    return rangeEnabled() && m_multipleValues;
}

bool RVCreateNewPromptingVarModel::placeInGroupEnabled() const
{
    // Refused just for a boolean parameter of nonzero type.
    return !(isBoolean() && m_parameterType != 0);
}

bool RVCreateNewPromptingVarModel::allowEditingEnabled() const
{
    // Needs at least two values in the pick list, so the answer can change after the default
    // values dialog.
    return m_pickList.getCount() > 1 && m_parameterType != LockedParameterType && !hasFilterInfo();
}

bool RVCreateNewPromptingVarModel::allowEditingShown() const
{
    return !isBoolean() && !hasFilterInfo();
}

CString RVCreateNewPromptingVarModel::groupNumberText() const
{
    if (!isBoolean())
        return CString(u"0");
    return CString::FromUtf8(std::to_string(m_groupNumber));
}

bool RVCreateNewPromptingVarModel::okEnabled(const CString& text)
{
    // Works on a copy, and a text of blanks alone does not enable OK.
    CString trimmed = text;
    trimmed.TrimRight();
    return !trimmed.IsEmpty();
}

// A password parameter takes one discrete value. Each method that may change the mask, the pick
// list or the multiple choice ends with this call, so the rule holds afterwards. Parameters of
// nonzero type are left as stored.
void RVCreateNewPromptingVarModel::applyPasswordRule()
{
    if (m_parameterType != 0 || !IsPasswordMask(m_editMask))
        return;
    m_multipleValues = 0;
    m_discreteOrRange = 0;
}

void RVCreateNewPromptingVarModel::chooseValueType(int32_t valueType)
{
    // Choosing the current type again keeps its default values, limits and mask; a negative type
    // means that nothing was selected.
    if (valueType < 0 || valueType == m_valueType)
        return;
    // The old default values, mask and limits belong to the old type, so all of them go. -1 is the
    // value given to every limit word.
    resetPickList(valueType);
    m_rangeLimit = 0;
    m_minimum = m_maximum = 0;
    m_editMask = CString();
    for (int32_t& word : m_limits)
        word = -1;
    m_valueType = valueType;
    if (isBoolean()) {
        m_multipleValues = 0;
        m_discreteOrRange = 0;
    }
    applyPasswordRule();
}

void RVCreateNewPromptingVarModel::setMultipleValues(bool on)
{
    m_multipleValues = on ? 1 : 0;
    // The combined choice, 2, needs multiple values and falls back to discrete. A plain range, 1,
    // stays.
    if (!on && m_discreteOrRange == 2)
        m_discreteOrRange = 0;
    applyPasswordRule();
}

void RVCreateNewPromptingVarModel::setDiscreteOrRange(int32_t mode)
{
    // A mode that is not enabled leaves the current choice alone, while a number outside 0 to 2
    // selects discrete.
    if (mode == 2 && !discreteAndRangeEnabled())
        return;
    if (mode == 1 && !rangeEnabled())
        return;
    m_discreteOrRange = mode >= 0 && mode <= 2 ? mode : 0;
}

void RVCreateNewPromptingVarModel::copyPickListIn(const CPickList& source)
{
    // `source` must not be m_pickList itself, because the list is emptied before the copy.
    m_pickList.removeAll();
    m_pickList.copyFrom(source);
    if (!isBoolean())
        return;
    CString trueText;
    CString falseText;
    GetBooleanTexts(trueText, falseText);
    // A boolean list has to offer both values. Each text is added only when it is missing, so an
    // empty list gains two values and a list with just the true text gains one.
    for (const CString* text : {&falseText, &trueText}) {
        if (m_pickList.find(*text))
            continue;
        const CPromptValueData value(*text, CString(), static_cast<uint32_t>(RDFieldDefinitionInterface::BooleanType));
        (void)m_pickList.addValueCopy(value);
    }
}

uint32_t RVCreateNewPromptingVarModel::applyValueSet(const CString& name, VOLAPFilterInfo* info)
{
    CPromptFieldValues set;
    // An unknown name answers 0 and leaves the model unchanged, which lets the dialog call this on
    // each change of the typed text.
    if (!m_valueSets.findByName(name, set))
        return 0;
    m_allowEditing = set.m_allowEditing;
    m_multipleValues = set.m_multipleValues;
    m_discreteOrRange = set.m_discreteAndRange ? 2 : set.m_range ? 1 : 0;
    copyPickListIn(set.getPickList());
    // The browse field is not taken from the value set but from an existing parameter of the same
    // name; without one the present browse field stays.
    if (m_manager)
        if (const RDPromptingVarFieldDefinition* existing = m_manager->findPromptingVarFieldByName(name))
            m_browseFieldName = existing->getBrowseFieldName();
    m_linkName = name;
    // The filter info receives the completed list. A failure is returned, but the model keeps the
    // new values.
    const uint32_t status = info ? info->acceptPickList(m_pickList) : 0;
    applyPasswordRule();
    return status;
}

// Checks the input and also stores it, so a refused OK can leave some members already updated. The
// first failed check decides the message and the control that gets the focus.
RVCreateNewPromptingVarModel::OkCheck RVCreateNewPromptingVarModel::checkOk(CString name, int32_t typeEntry,
    const CString& groupText, bool hasFilter)
{
    if (hasFilter && m_pickList.getCount() == 0)
        return {NoDefaultValuesMessage, Focus::None};
    if (typeEntry < 0)
        return {NoValueTypeMessage, Focus::ValueType};
    // Clears the settings that do not apply to the type, so that hidden controls leave nothing
    // behind in the command.
    if (!isBoolean()) {
        m_placeInGroup = 0;
        m_groupNumber = 0;
    } else {
        m_multipleValues = 0;
        m_discreteOrRange = 0;
    }
    // The name is stored only for a new parameter; when editing, m_name keeps the name that
    // makeCommand() passes on to find the parameter.
    if (m_create) {
        name.TrimLeft();
        name.TrimRight();
        // In link mode an existing parameter of that name is accepted, since the name is chosen
        // from the value sets.
        if (!isLinkMode() && m_manager && m_manager->findPromptingVarFieldByName(name))
            return {NameTakenMessage, Focus::Name};
        if (isLinkMode())
            m_linkName = name;
        else
            m_name = name;
    }
    if (valueTypeEnabled())
        m_valueType = valueTypeOfEntry(typeEntry);
    if (isBoolean() && m_parameterType != LockedParameterType && m_placeInGroup) {
        uint32_t number = 0;
        // The text may parse up to 65535, but a group number must stay below 256: "255" passes,
        // "256" and "300" bring the message.
        if (!promptingVarGroupNumber(groupText, number) || number >= 256)
            return {GroupNumberMessage, Focus::GroupNumber};
        m_groupNumber = static_cast<uint16_t>(number);
    }
    return {};
}

RDPromptVarProperties RVCreateNewPromptingVarModel::properties() const
{
    RDPromptVarProperties properties;
    properties.name = isLinkMode() ? m_linkName : m_name;
    // For a parameter of nonzero type the type shown in the dialog may differ from the stored one,
    // and the stored one is written.
    properties.valueType = m_parameterType == 0 ? m_valueType : m_storedValueType;
    properties.promptText = m_promptText;
    properties.showDescriptionOnly = m_pickList.getDescriptionOnly() ? 1 : 0;
    properties.sortMethod = m_pickList.getSortMethod();
    properties.sortOnDescription = m_pickList.getSortBasedOnDescription() ? 1 : 0;
    // A hidden value is never kept where the report file shows it.
    if (!IsPasswordMask(m_editMask)) {
        for (int32_t i = 0; i < m_pickList.getCount(); ++i) {
            const CPromptValueData* data = m_pickList.getAt(i);
            // The conversion uses the type that is written, because that type decides how many
            // bytes are read from the pick-list value.
            const ParameterValue value = promptingVarStoredValue(properties.valueType, *data);
            // Skipping before both additions keeps defaultValues and descriptions the same length,
            // with each description at its value's index.
            if (value.isNull)
                continue;
            properties.defaultValues.push_back(value);
            properties.descriptions.push_back(data->getDescription());
        }
    }
    properties.valueText = m_browseFieldName;
    properties.disallowEditing = m_allowEditing ? 0 : 1;
    properties.multipleValues = m_multipleValues;
    // Range is set for the combined choice too, so discrete is 1 only for mode 0.
    properties.discrete = m_discreteOrRange == 0 ? 1 : 0;
    properties.range = m_discreteOrRange != 0 ? 1 : 0;
    properties.discreteAndRange = m_discreteOrRange == 2 ? 1 : 0;
    properties.placeInGroup = m_placeInGroup;
    properties.groupNumber = m_groupNumber;
    properties.exclusiveGroup = m_exclusiveGroup;
    properties.rangeLimit = m_rangeLimit;
    properties.minimum = m_minimum;
    properties.maximum = m_maximum;
    properties.editMask = m_editMask;
    // The size is that of the target, so m_limits must hold at least as many bytes as options.
    std::memcpy(properties.options, m_limits, sizeof properties.options);
    return properties;
}

// The caller owns the new command and must allow for null when memory runs out. The filter flag
// matters for editing alone.
CSCommand* RVCreateNewPromptingVarModel::makeCommand(RDReportDocument* document, bool noFilterInfo) const
{
    if (m_create)
        return new (std::nothrow) RDNewPromptVarCommand(document, properties());
    return new (std::nothrow) RDEditPromptVarCommand(document, m_name, properties(), noFilterInfo ? 1 : 0);
}

void RVCreateNewPromptingVarModel::resetPickList(int32_t valueType)
{
    CPickList fresh;
    fresh.setValueType(static_cast<uint32_t>(valueType));
    fresh.setSortMethod(CPickList::NoSort);
    fresh.setCompareCaseMode(static_cast<uint32_t>(m_compareMode));
    const int32_t previous = m_valueType;
    // copyPickListIn() asks isBoolean() about the current type, so the new type is put in place
    // for the call. The old one is restored because chooseValueType() sets the type itself after
    // its other resets.
    m_valueType = valueType;
    copyPickListIn(fresh);
    m_valueType = previous;
}
