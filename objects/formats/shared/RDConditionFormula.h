#pragma once
// One condition formula of an outer format class with its bound default
// value, and the routines every outer class runs over its list of them.
// The formula is a counted use (the format registered as its dependant);
// the default value is counted too. A formula counts as absent when it is
// null or its text is empty.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSArchive;
class CSObject;
class CSRecordArchive;
class RDFieldDefinition;
class RDFieldDefinitionInterface;
class RDFieldManager;
class RDFieldReferenceVisitor;
class RDFormatDefaultValue;
class RDFormulaFieldDefinition;
class RDReportObject;

struct RDConditionFormula {
    RDFormulaFieldDefinition* formula = nullptr;
    RDFormatDefaultValue* defaultValue = nullptr;
};

// One row of a class's formula list: its set-mask bit and internal id.
struct RDConditionFormulaRow {
    uint32_t mask;
    int32_t internalId;
};

// True for a null formula and for one whose text is empty.
bool IsNullOrEmptyFormula(const RDFieldDefinitionInterface* formula);
// True when both are null, or both are given with equal texts and equal
// syntaxes.
bool IsSameConditionFormula(const RDFieldDefinitionInterface* a, const RDFieldDefinitionInterface* b);

// HoldConditionFormula's work where the slot or the formula holds anything.
void ReplaceConditionFormula(RDConditionFormula& slot, RDFormulaFieldDefinition* formula, CSObject* owner);
// Holds `formula` in the slot in place of the old one (`owner` registered
// as its dependant) and releases the old default value; the caller binds
// the new one. Detaching is holding null. Inline, since most of a format's
// slots stay empty from its making to its end.
inline void HoldConditionFormula(RDConditionFormula& slot, RDFormulaFieldDefinition* formula, CSObject* owner)
{
    if (formula || slot.formula || slot.defaultValue)
        ReplaceConditionFormula(slot, formula, owner);
}
// A duplicate of `formula` made by its field manager; none for none.
RDFormulaFieldDefinition* DuplicateConditionFormula(const RDFormulaFieldDefinition* formula);

// Whether any formula of the list is present.
bool AnyConditionFormulaPresent(const RDConditionFormula* slots, int32_t count);
// A formula of the list that is being destroyed (hint 2 from `sender`) is
// forgotten without being released; true when one was.
bool ForgetDestroyedFormula(RDConditionFormula* slots, int32_t count, const CSObject* sender);
// Binds each formula to `owner` (AttachConditionFormula) or gives it its
// current field (AttachConditionFormulaToField); every one is visited and
// the last failure is returned.
[[nodiscard]] uint32_t BindFormulasToOwner(RDConditionFormula* slots, int32_t count, RDReportObject* owner);
[[nodiscard]] uint32_t SetFormulasCurrentField(RDConditionFormula* slots, int32_t count, RDFieldDefinition* field);
// Hands each present formula to the visitor (the field traversal).
void VisitFormulas(RDConditionFormula* slots, int32_t count, RDFieldReferenceVisitor& visitor,
    bool printTimeFormulasOnly, bool passOn, bool includeFormatFormulas);

// A formula as a field reference by name in a record (none: the empty
// reference), and read back through the report the archive reads; a field
// that is not a formula reads as none.
[[nodiscard]] uint32_t StoreFormulaReference(CSRecordArchive& archive, const RDFormulaFieldDefinition* formula);
[[nodiscard]] uint32_t LoadFormulaReference(CSRecordArchive& archive, RDFormulaFieldDefinition*& formula);
// A formula of the legacy form kept as an archived object (none allowed);
// 14598 for an object that is no formula.
[[nodiscard]] uint32_t ReadArchivedFormula(CSArchive& archive, RDFormulaFieldDefinition*& formula);

// The option copies of formulas: each as a present word and, when present,
// its legacy form; read back through the field manager, each attached by
// `attach` (slot index, formula; none for a formula not written).
[[nodiscard]] uint32_t WriteFormulaValues(CSArchive& archive, const RDConditionFormula* slots, int32_t count);
template <typename Attach>
[[nodiscard]] uint32_t ReadFormulaValues(CSArchive& archive, RDFieldManager* fields, int32_t count, Attach attach);
[[nodiscard]] uint32_t ReadOneFormulaValue(CSArchive& archive, RDFieldManager* fields,
    RDFormulaFieldDefinition*& formula);

template <typename Attach>
uint32_t ReadFormulaValues(CSArchive& archive, RDFieldManager* fields, int32_t count, Attach attach)
{
    for (int32_t i = 0; i < count; ++i) {
        RDFormulaFieldDefinition* formula = nullptr;
        if (uint32_t status = ReadOneFormulaValue(archive, fields, formula))
            return status;
        attach(i, formula);
    }
    return 0;
}
