#pragma once
// What the kinds' automation objects answer alike with a value of their
// own: Kind, and the condition formulas of a kind that accepts fewer
// formula types than the common members do (the kind tests the argument
// first, then runs the common member).
#include "platform/com/Variant.h"
#include "typelib/Lumora/LMObjectKind.h"

#include <cstdint>
#include <initializer_list>

class RDReportObjectProxy;

// Object-format condition formula types some kinds refuse.
constexpr int32_t KeepTogetherFormulaType = 61;
constexpr int32_t HorizontalAlignmentFormulaType = 63;
constexpr int32_t CanGrowFormulaType = 64;
constexpr int32_t CssClassFormulaType = 68;

// E_POINTER for an orphan; then the common test of the formula type (a
// number or an option name; DISP_E_TYPEMISMATCH, E_INVALIDARG), and
// E_INVALIDARG as well for a type among `refused`. S_OK otherwise.
HRESULT CheckKindConditionFormulaType(RDReportObjectProxy& proxy, const VARIANT& formulaType,
    std::initializer_list<int32_t> refused);

// `value` into *kind: E_POINTER for a null `kind` or an orphan.
HRESULT AnswerKind(RDReportObjectProxy& proxy, LMObjectKind value, LMObjectKind* kind);
