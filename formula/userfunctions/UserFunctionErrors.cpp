/*
 * Translates a library's result code into a formula error id by searching one table from the top;
 * a code without a row becomes BadFormulaCode.
 */
#include "formula/userfunctions/UserFunctionErrors.h"

#include "engines/ufmanager/UFManagerApi.h"
#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/StatusCodes.h"

#include <iterator>

namespace {

struct CodeMapping {
    int32_t code;
    uint32_t id;
};

// UF_OK needs its row: without it, success would end as BadFormulaCode.
constexpr CodeMapping mappings[] = {
    {UF_OK, 0},
    {UF_ERROR_WITH_MESSAGE, UserFunctionError::LibraryMessage},
    {UF_MEMORY_FULL, Status::MemoryFull},
    {UF_STRING_TOO_LONG, 29319},
    {UF_DIVISION_BY_ZERO, FormulaError::DivisionByZero},
    {UF_ARRAY_SUBSCRIPT, 29321},
    {UF_STRING_SUBSCRIPT, 29320},
};

} // namespace

uint32_t UserFunctionErrorId(int32_t code)
{
    for (const CodeMapping& mapping : mappings) {
        if (mapping.code == code)
            return mapping.id;
    }
    return FormulaError::BadFormulaCode;
}
