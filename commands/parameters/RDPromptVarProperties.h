#pragma once
// A parameter field's whole property set as the parameter commands keep
// it: what the parameter dialogs edit, in the order the commands apply it.
// The pick list is the parameter's default values with their descriptions
// and its list options; the value text is the name of the field whose
// values the prompt offers, which a new value type clears.
#include "fields/parameters/RDPromptingVarFieldDefinition.h"

#include <vector>

class RDFieldManager;

struct RDPromptVarProperties {
    CString name;
    int32_t valueType = RDFieldDefinitionInterface::StringType;
    CString promptText;
    std::vector<RDPromptingVarFieldDefinition::Value> defaultValues;
    std::vector<CString> descriptions;
    int16_t showDescriptionOnly = 0;
    uint32_t sortMethod = 0;
    int16_t sortOnDescription = 0;
    CString valueText;
    int16_t disallowEditing = 0;
    int16_t multipleValues = 0;
    int16_t discrete = 1;
    int16_t range = 0;
    int16_t discreteAndRange = 0;
    int16_t placeInGroup = 0;
    uint16_t groupNumber = 0;
    int16_t exclusiveGroup = 1;
    int16_t rangeLimit = 0;
    double minimum = 0;
    double maximum = 0;
    CString editMask;
    int32_t options[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

    // Every property of `parameter`.
    static RDPromptVarProperties of(const RDPromptingVarFieldDefinition& parameter);
    // Whether the options that change what the prompt offers differ: value
    // type, multiple values, the discrete or range kind and the grouping.
    bool promptOptionsDiffer(const RDPromptVarProperties& other) const;

    // A new parameter of `manager` with these properties, listed; 14594
    // when it cannot be made, the value type's refusal as a status.
    [[nodiscard]] uint32_t createIn(RDFieldManager& manager) const;
    // Sets these properties on `parameter` (all but the name) through its
    // setters, so its dependants hear each change.
    [[nodiscard]] uint32_t applyTo(RDPromptingVarFieldDefinition& parameter) const;
};

// 31410 for a parameter name that is empty, holds a brace or "?", or that
// a parameter of `manager` other than `renamed` has (ignoring case).
[[nodiscard]] uint32_t CheckPromptVarName(const RDFieldManager& manager, const CString& name,
    const RDPromptingVarFieldDefinition* renamed);
