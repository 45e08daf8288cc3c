#pragma once
// A value-type page's conditional-formula button: its control, the value
// kind and the attribute id the formula workshop is opened with, and the
// set-mask bit a chosen formula sets.
#include <cstdint>

struct ConditionFormulaButton {
    int buttonId;
    int32_t valueKind;
    int32_t attributeId;
    uint32_t mask;
};
