#pragma once
// The codes under which the report state reports a failed step of its
// field lists, with the failing code as the cause. They carry no text.
#include <cstdint>

namespace ReportStateStatus {
// A formula the field manager lists is missing while the formula lists are
// rebuilt.
constexpr uint32_t FormulaListsFailed = 29707;
// A formula item could not be made.
constexpr uint32_t FormulaItemsFailed = 29733;
// A section's print-time formulas could not be listed.
constexpr uint32_t SectionFormulasFailed = 29734;
// A section's print-time formulas could not be evaluated.
constexpr uint32_t SectionEvaluationFailed = 29737;
// The older form of the platform information could not be read.
constexpr uint32_t PlatformInfoFailed = 29748;
// A check for changes failed at a step (the step's code as the cause).
constexpr uint32_t CheckFailed = 29706;
// A group section has no valid condition field.
constexpr uint32_t GroupWithoutConditionField = 29698;
// The group-selection test failed.
constexpr uint32_t GroupSelectionFailed = 29711;
// A condition formula's item could not be made.
constexpr uint32_t ConditionItemFailed = 29712;
// The summary items could not be rebuilt.
constexpr uint32_t SummaryItemsFailed = 29709;
// The current sort fields could not be collected.
constexpr uint32_t SortFieldsFailed = 29715;
// The record sort info could not be made.
constexpr uint32_t SortInfoFailed = 29728;
// The database could not be opened for the database items.
constexpr uint32_t DatabaseOpenFailed = 29729;
// The database field items could not be rebuilt.
constexpr uint32_t DatabaseItemsFailed = 29741;
// A mandatory special variable is missing in the field manager, or its
// item could not be kept.
constexpr uint32_t SpecialVariableMissing = 29743;
constexpr uint32_t SpecialVariableItemFailed = 29744;
// The running-total items could not be rebuilt.
constexpr uint32_t RunningTotalItemsFailed = 31643;
// The custom-function items could not be compared or rebuilt.
constexpr uint32_t CustomFunctionCheckFailed = 31645;
// A custom function's item could not be made.
constexpr uint32_t CustomFunctionItemsFailed = 31646;
} // namespace ReportStateStatus
