// The rules a new custom function's name follows, as the workshop's name
// dialog and the extraction check it.
#include "formula/services/FormulaLanguageServices.h"

#include "formula/names/FormulaReservedWords.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

namespace {

constexpr uint32_t CustomFunctionExists = 18100;
constexpr uint32_t CustomFunctionEmpty = 18101;
constexpr uint32_t CustomFunctionBadName = 18102;
constexpr uint32_t CustomFunctionReserved = 18103;

// Goes through the manager's custom functions by index and compares names without regard to case,
// so "Total" clashes with "TOTAL". No manager counts as no functions, and a null entry is passed
// over.
bool customFunctionNamed(const RDFieldManagerInterface* manager, const CString& name)
{
    constexpr int32_t kind = RDFieldDefinitionInterface::CustomFunctionKind;
    const int32_t count = manager ? manager->getNFields(kind) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const RDFieldDefinitionInterface* function = manager->getField(kind, i);
        if (function && function->getName().CompareNoCase(name) == 0)
            return true;
    }
    return false;
}

} // namespace

// The first check that fails decides the error, so the order matters: an empty name is refused
// before any search, and a name already taken reports 18100 even if it would also fail the checks
// after it. 0 means that all four checks passed.
uint32_t FormulaLanguageServices::validateCustomFunctionName(const CString& name,
    const RDFieldManagerInterface* manager)
{
    if (name.IsEmpty())
        return ReportError(CustomFunctionEmpty);
    if (customFunctionNamed(manager, name))
        return ReportError(CustomFunctionExists);
    if (!IsValidFormulaName(name))
        return ReportError(CustomFunctionBadName);
    // Only this error carries the name as an argument.
    if (IsReservedWord(name))
        return ReportError(CustomFunctionReserved, 0, name);
    return 0;
}
