#pragma once
// The entry caches of the chart engine and chart dialog functions, and the
// handles of the loaded modules that the forwarders read. A slot is null
// until its name has been found in the loaded module; a failed lookup is not
// remembered. The loader (ChartLibraryLoading.h) sets the handles and clears
// the caches whenever a module comes or goes; no forwarder may be running
// then.
#include "chartbridge/exports/ChartEntryTable.h"
#include "platform/kernel/Module.h"

#include <atomic>
#include <cstddef>

namespace chartentries {

#define LUMORA_CHART_SLOT(name, words, result) name,
enum class EngineSlot : size_t { LUMORA_CHART_ENGINE_FUNCTIONS(LUMORA_CHART_SLOT) GetRamFileName, Count };
enum class DialogSlot : size_t { LUMORA_CHART_DIALOG_FUNCTIONS(LUMORA_CHART_SLOT) Count };
#undef LUMORA_CHART_SLOT

constexpr size_t EngineSlotCount = static_cast<size_t>(EngineSlot::Count);
constexpr size_t DialogSlotCount = static_cast<size_t>(DialogSlot::Count);

enum class Result { Two, Zero, None, Real, TwoD = Two, NoneD = None, ZeroD = Zero, ZeroF = Zero, TwoV = Two, TwoX = Two };

struct FunctionCounts {
    size_t two = 0, zero = 0, none = 0, real = 0;
    constexpr void add(Result result)
    {
        switch (result) {
        case Result::Two: ++two; break;
        case Result::Zero: ++zero; break;
        case Result::None: ++none; break;
        case Result::Real: ++real; break;
        }
    }
};

constexpr FunctionCounts CountFunctions()
{
    FunctionCounts counts;
#define LUMORA_CHART_COUNT(name, words, result) counts.add(Result::result);
    LUMORA_CHART_ENGINE_FUNCTIONS(LUMORA_CHART_COUNT)
    LUMORA_CHART_DIALOG_FUNCTIONS(LUMORA_CHART_COUNT)
#undef LUMORA_CHART_COUNT
    return counts;
}

// The interface as the engine defines it: 114 engine and 15 dialog functions
// (GetRamFileName has a slot but no export), 66 defaulting to 2, 40 to 0,
// one to 0.0 and 22 without a result.
static_assert(EngineSlotCount == 115 && DialogSlotCount == 15);
static_assert(CountFunctions().two == 66 && CountFunctions().zero == 40 && CountFunctions().real == 1
    && CountFunctions().none == 22);

std::atomic<void*>& EngineEntry(EngineSlot slot);
std::atomic<void*>& DialogEntry(DialogSlot slot);

} // namespace chartentries

// The loaded modules, null until the loader sets them.
HMODULE ChartEngineLibraryHandle();
void SetChartEngineLibraryHandle(HMODULE module);
HMODULE ChartDialogLibraryHandle();
void SetChartDialogLibraryHandle(HMODULE module);

// The lookup step: true when the slot holds an address afterwards.
bool ResolveChartEngineEntry(std::atomic<void*>& slot, const char* name);
bool ResolveChartDialogEntry(HMODULE dialogLibrary, std::atomic<void*>& slot, const char* name);

// Zero every slot of a cache.
void ClearChartEngineEntries();
void ClearChartDialogEntries();
