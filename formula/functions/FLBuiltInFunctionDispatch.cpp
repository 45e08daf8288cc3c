#include "formula/functions/FLBuiltInFunctionDispatch.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLMathStringFunctions.h"
#include "formula/functions/RndFunction.h"
#include "formula/functions/conversion/FLConversionFunctions.h"
#include "formula/functions/datetime/FLDateTimeFunctions.h"
#include "formula/functions/financial/FinancialFunctions.h"
#include "formula/userfunctions/FLUserFunctionManager.h"

#include <array>

namespace {

// "ufmanager.dll is not found.": a report without engines has no
// library functions to call.
constexpr uint32_t UserFunctionManagerMissing = 31685;

// Function ids, as the built-in function name table numbers them.
namespace Id {
constexpr uint16_t InRepeatedGroupHeader = 9;
constexpr uint16_t DrillDownGroupLevel = 12;
constexpr uint16_t Remainder = 13;
constexpr uint16_t Sgn = 16;
constexpr uint16_t Sin = 18;
constexpr uint16_t Log = 24;
constexpr uint16_t Rnd = 25;
constexpr uint16_t Roman = 26;
constexpr uint16_t DDB = 27;
constexpr uint16_t SLN = 38;
constexpr uint16_t DB = 39;
constexpr uint16_t OddLYield = 80;
constexpr uint16_t SYD = 81;
constexpr uint16_t Choose = 82;
constexpr uint16_t Switch = 84;
constexpr uint16_t Round = 86;
constexpr uint16_t DistinctCount = 101;
constexpr uint16_t CDate = 117;
constexpr uint16_t Timer = 130;
constexpr uint16_t Hour = 142;
constexpr uint16_t DayOfWeek = 151;
constexpr uint16_t Length = 152;
constexpr uint16_t AscW = 183;
constexpr uint16_t NextNBusinessDays = 184;
constexpr uint16_t LastYearYTD = 212;
constexpr uint16_t Color = 230;
constexpr uint16_t DefaultAttribute = 321;
constexpr uint16_t GridRowColumnValue = 323;
constexpr uint16_t UserLibraryFunction = 344;
} // namespace Id

bool within(uint16_t id, uint16_t first, uint16_t last)
{
    return id >= first && id <= last;
}

// The ids of the built-in families.
bool isFamilyId(uint16_t id)
{
    return within(id, Id::InRepeatedGroupHeader, Id::DrillDownGroupLevel) || // record state
           within(id, Id::Remainder, Id::Sgn) || within(id, Id::Sin, Id::Log) || id == Id::Roman || // math
           within(id, Id::DDB, Id::SLN) || id == Id::SYD ||                        // financial, Basic style
           within(id, Id::DB, Id::OddLYield) ||                                    // financial and bond
           within(id, Id::Choose, Id::Switch) ||                                   // choice
           within(id, Id::Round, Id::DistinctCount) ||                             // rounding, arrays, ranges
           within(id, Id::CDate, Id::Timer) || within(id, Id::Hour, Id::DayOfWeek) || // dates and times
           within(id, Id::Length, Id::AscW) ||                                     // strings, conversion, UBound
           within(id, Id::NextNBusinessDays, Id::LastYearYTD) ||                   // calendar, date ranges
           id == Id::Color || within(id, Id::DefaultAttribute, Id::GridRowColumnValue); // format formulas
}

// One entry per id up to the last family id.
using FamilyTable = std::array<FLBuiltInFunction, Id::GridRowColumnValue + 1>;

// The families' rows walked once, the math and string families first, then
// conversion, date and time and the financial functions, each id keeping
// the first family's function for it, as asking the families' finders in
// that order would find it: asking every finder for every id cost some
// 70,000 instructions, as much as compiling a small formula.
FamilyTable makeFamilyTable()
{
    FamilyTable table{};
    const auto place = [&table](FLFunctionEntries entries) {
        for (const FLFunctionEntry& entry : entries) {
            if (entry.id < table.size() && isFamilyId(entry.id) && !table[entry.id])
                table[entry.id] = entry.function;
        }
    };
    for (FLFunctionEntries entries : MathStringFunctionEntries())
        place(entries);
    place(ConversionFunctionEntries());
    place(DateTimeFunctionEntries());
    place(FinancialFunctionEntries());
    return table;
}

} // namespace

std::span<const FLBuiltInFunction> GetBuiltInFunctionTable()
{
    // Built once: searching the families' tables one after another on
    // every call cost as much as a small function itself.
    static const FamilyTable table = makeFamilyTable();
    return table;
}

FLBuiltInFunction FindBuiltInFunction(uint16_t id)
{
    const std::span<const FLBuiltInFunction> table = GetBuiltInFunctionTable();
    return id < table.size() ? table[id] : nullptr;
}

uint16_t CallBuiltInFunction(FLFunctionCall& call, FLCallEnvironment& environment)
{
    const uint16_t id = call.getFunctionId();
    if (id == Id::Rnd)
        return environment.random ? CallRnd(call, *environment.random) : call.raiseError(FormulaError::BadFormulaCode);
    if (id == Id::UserLibraryFunction) {
        if (!environment.userFunctions)
            return call.raiseError(UserFunctionManagerMissing);
        return environment.userFunctions->callFunction(environment.userFunctionIndex, call);
    }
    if (FLBuiltInFunction function = FindBuiltInFunction(id)) {
        const uint16_t done = function(call);
        if (done && call.stopsFormula() && environment.stopFlag)
            *environment.stopFlag = 1;
        return done;
    }
    return call.raiseError(FormulaError::BadFormulaCode);
}
