/*
 * Copies a parameter field's properties into a plain value set and writes such a set back, into a
 * new field with createIn or an existing one with applyTo. Commands carry these sets instead of
 * field pointers, so a new property has to be added to the reading and to both ways of writing, or
 * an undo loses it. createIn uses the name without checking it, which is the work of
 * CheckPromptVarName, and applyTo leaves the field's name alone.
 */
#include "commands/parameters/RDPromptVarProperties.h"

#include "commands/parameters/RDAlertEditing.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>

RDPromptVarProperties RDPromptVarProperties::of(const RDPromptingVarFieldDefinition& parameter)
{
    RDPromptVarProperties set;
    set.name = parameter.getName();
    set.valueType = parameter.getValueType();
    set.promptText = parameter.getPromptText();
    set.defaultValues = parameter.getDefaultValues();
    set.descriptions = parameter.getValueDescriptions();
    set.showDescriptionOnly = parameter.getShowDescriptionOnly();
    set.sortMethod = parameter.getPicklistSortMethod();
    set.sortOnDescription = parameter.getSortBasedOnDescription();
    set.valueText = parameter.getBrowseFieldName();
    set.disallowEditing = parameter.getDisallowEditing();
    set.multipleValues = parameter.getEnableMultipleValues();
    set.discrete = parameter.getDiscrete();
    set.range = parameter.getRange();
    set.discreteAndRange = parameter.getDiscreteAndRange();
    set.placeInGroup = parameter.getPlaceInGroup();
    set.groupNumber = parameter.getGroupNumber();
    set.exclusiveGroup = parameter.getEnableExclusiveGroup();
    set.rangeLimit = parameter.getEnableRangeLimit();
    set.minimum = parameter.getMinimumValue();
    set.maximum = parameter.getMaximumValue();
    set.editMask = parameter.getEditMask();
    // Copies the elements, so the set does not point into a field that may be deleted; both arrays
    // must hold at least eight.
    std::copy_n(parameter.getLimits(), 8, set.options);
    return set;
}

// Looks only at the value type, the kinds of value allowed and the grouping. A maximum raised from
// 10 to 20 answers false; `discrete` going from 1 to 0 answers true.
bool RDPromptVarProperties::promptOptionsDiffer(const RDPromptVarProperties& other) const
{
    return valueType != other.valueType || multipleValues != other.multipleValues || discrete != other.discrete
        || range != other.range || discreteAndRange != other.discreteAndRange || placeInGroup != other.placeInGroup
        || groupNumber != other.groupNumber || exclusiveGroup != other.exclusiveGroup;
}

uint32_t RDPromptVarProperties::createIn(RDFieldManager& manager) const
{
    auto* parameter = new (std::nothrow) RDPromptingVarFieldDefinition(&manager, name, valueType, promptText,
        defaultValues, 0, valueText, disallowEditing, multipleValues, discrete, range, discreteAndRange, placeInGroup,
        groupNumber, exclusiveGroup, rangeLimit, minimum, maximum, editMask, options,
        RDPromptingVarFieldDefinition::ReportParameter, 1, &descriptions, showDescriptionOnly, sortMethod,
        sortOnDescription, 0);
    if (!parameter)
        return ReportError(Status::MemoryFull);
    // The constructor cannot return a status, so a refused type shows as a field whose type is not
    // the one asked for. This is tested before the manager gets the field.
    if (parameter->getValueType() != valueType) {
        delete parameter;
        return ReportError(RDPromptingVarFieldDefinition::ValueTypeRefused);
    }
    // Until addField succeeds the field belongs to this method, which must delete it on failure;
    // afterwards it is the manager's.
    if (!manager.addField(parameter)) {
        delete parameter;
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t RDPromptVarProperties::applyTo(RDPromptingVarFieldDefinition& parameter) const
{
    // The type goes first, so that a refusal returns before any other property is written and the
    // default values are added under the new type.
    if (uint32_t status = parameter.setValueType(valueType))
        return status;
    parameter.setPromptText(promptText);
    parameter.setShowDescriptionOnly(showDescriptionOnly);
    parameter.setPicklistSortMethod(sortMethod, sortOnDescription, false);
    // Without this the values of the earlier set would stay beside the new ones.
    parameter.clearDefaultValues();
    for (size_t i = 0; i < defaultValues.size(); ++i) {
        // The descriptions may be fewer than the values: with three values and one description,
        // the values at 1 and 2 get an empty one.
        if (uint32_t status
            = parameter.addDefaultValue(defaultValues[i], i < descriptions.size() ? descriptions[i] : CString()))
            return status;
    }
    parameter.setDisallowEditing(disallowEditing);
    parameter.setEnableMultipleValues(multipleValues);
    parameter.setDiscreteOrRangeKind(discrete, range, discreteAndRange);
    parameter.setPlaceInGroup(placeInGroup);
    parameter.setGroupNumber(groupNumber);
    parameter.setExclusiveGroup(exclusiveGroup);
    parameter.setRangeLimit(rangeLimit, minimum, maximum);
    parameter.setEditMaskText(editMask);
    parameter.setLimits(options);
    parameter.setBrowseFieldName(valueText);
    return 0;
}

uint32_t CheckPromptVarName(const RDFieldManager& manager, const CString& name,
    const RDPromptingVarFieldDefinition* renamed)
{
    // Find answers 0 for a match on the first character, hence the test for >= 0.
    if (name.IsEmpty() || name.Find(u'{') >= 0 || name.Find(u'}') >= 0 || name.Find(u'?') >= 0)
        return ReportError(InvalidNameStatus);
    const RDPromptingVarFieldDefinition* holder = manager.findPromptingVarFieldByName(name);
    // A field may keep its own name: the holder is refused only when it is not `renamed`. With
    // `renamed` null, every holder is refused.
    if (holder && holder != renamed)
        return ReportError(InvalidNameStatus);
    return 0;
}
