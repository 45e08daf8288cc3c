/*
 * Generates the forwarders from the two function lists by macro, and writes out by hand those with
 * typed C++ signatures. Each forwarder picks its slot, then forward or forwardVoid fills the slot
 * if needed, casts the stored address to a function type built from the arguments, and calls it.
 * Nothing checks that type against the module, so the word count and suffix in the list must match
 * what the module's function takes. GetChartRamFileName follows the same path but hands back a
 * text.
 */
#include "chartbridge/exports/ChartExports.h"

#include "chartbridge/exports/ChartEntries.h"

#include <cxxabi.h>

#include <type_traits>

using chartengine::WordOf;
using chartentries::DialogEntry;
using chartentries::DialogSlot;
using chartentries::EngineEntry;
using chartentries::EngineSlot;

namespace {

// The macros below paste these names into Library::Engine, EngineEntry and EngineSlot, and
// likewise for Dialog, so the three sets of names must stay in step.
enum class Library { Engine, Dialog };

// The engine lookup reads its module handle itself, while the dialog lookup is given the handle as
// it stands at this call.
bool lookUp(Library library, std::atomic<void*>& slot, const char* name)
{
    return library == Library::Engine ? ResolveChartEngineEntry(slot, name)
                                      : ResolveChartDialogEntry(ChartDialogLibraryHandle(), slot, name);
}

// One forwarded call. A C++ exception from the lookup or the module ends in
// the default result; a thread's forced unwinding passes on.
template <typename Result, typename... Args>
Result forward(Library library, std::atomic<void*>& slot, const char* name, Result fallback, Args... args)
{
    try {
        if (!lookUp(library, slot, name))
            return fallback;
        // The called type follows from the values passed: Result from the fallback, Args from the
        // arguments. ChartWord{2} with two words gives a function that takes two ChartWords and
        // returns one; a plain int among them would change the type, so constants have to be
        // written as ChartWord{0}.
        auto function = reinterpret_cast<Result (*)(Args...)>(slot.load(std::memory_order_acquire));
        return function(args...);
    } catch (abi::__forced_unwind&) {
        // This handler has to stand before the catch-all, because a thread's cancellation or exit
        // unwinds as such an exception, and the C++ runtime ends the process if a handler swallows
        // it.
        throw;
    } catch (...) {
        return fallback;
    }
}

// The same steps for functions without a result; a failed lookup or an exception simply returns.
template <typename... Args>
void forwardVoid(Library library, std::atomic<void*>& slot, const char* name, Args... args)
{
    try {
        if (!lookUp(library, slot, name))
            return;
        auto function = reinterpret_cast<void (*)(Args...)>(slot.load(std::memory_order_acquire));
        function(args...);
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
}

} // namespace

#define LUMORA_CHART_ARGS_0
// Each list begins with its own comma, so it can follow another argument and vanish when there are
// no words: ARGS_2 becomes ", w1, w2" and ARGS_0 nothing.
#define LUMORA_CHART_ARGS_1 , w1
#define LUMORA_CHART_ARGS_2 LUMORA_CHART_ARGS_1, w2
#define LUMORA_CHART_ARGS_3 LUMORA_CHART_ARGS_2, w3
#define LUMORA_CHART_ARGS_4 LUMORA_CHART_ARGS_3, w4
#define LUMORA_CHART_ARGS_5 LUMORA_CHART_ARGS_4, w5
#define LUMORA_CHART_ARGS_6 LUMORA_CHART_ARGS_5, w6
#define LUMORA_CHART_ARGS_7 LUMORA_CHART_ARGS_6, w7
#define LUMORA_CHART_ARGS_8 LUMORA_CHART_ARGS_7, w8

// For DrawBegin in the engine list this becomes forward(Library::Engine,
// EngineEntry(EngineSlot::DrawBegin), "DrawBegin", ChartWord{2}, w1). The word count is pasted
// into a macro name, so it must be a literal from 0 to 8.
#define LUMORA_CHART_FORWARD(library, name, words, fallback)                                                   \
    return forward(Library::library, library##Entry(library##Slot::name), #name, fallback LUMORA_CHART_ARGS_##words)
#define LUMORA_CHART_DEFINE_Two(library, name, words)                                                          \
    ChartWord name(LUMORA_CHART_PARAMS_##words) { LUMORA_CHART_FORWARD(library, name, words, ChartWord{2}); }
#define LUMORA_CHART_DEFINE_Zero(library, name, words)                                                         \
    ChartWord name(LUMORA_CHART_PARAMS_##words) { LUMORA_CHART_FORWARD(library, name, words, ChartWord{0}); }
#define LUMORA_CHART_DEFINE_Real(library, name, words)                                                         \
    double name(LUMORA_CHART_PARAMS_##words) { LUMORA_CHART_FORWARD(library, name, words, 0.0); }
#define LUMORA_CHART_DEFINE_None(library, name, words)                                                         \
    void name(LUMORA_CHART_PARAMS_##words)                                                                     \
    {                                                                                                          \
        forwardVoid(Library::library, library##Entry(library##Slot::name), #name LUMORA_CHART_ARGS_##words);   \
    }
// PromptTitleDialog, for example, takes five words from its caller and passes six, the last being
// 0.
#define LUMORA_CHART_DEFINE_TwoX(library, name, words)                                                         \
    ChartWord name(LUMORA_CHART_PARAMS_##words)                                                                \
    {                                                                                                          \
        return forward(Library::library, library##Entry(library##Slot::name), #name, ChartWord{2}              \
            LUMORA_CHART_ARGS_##words, ChartWord{0});                                                          \
    }
// The double goes first: StdFormat passes its value and then four words.
#define LUMORA_CHART_DEFINE_ZeroF(library, name, words)                                                        \
    ChartWord name(double value, LUMORA_CHART_PARAMS_##words)                                                  \
    {                                                                                                          \
        return forward(Library::library, library##Entry(library##Slot::name), #name, ChartWord{0}, value       \
            LUMORA_CHART_ARGS_##words);                                                                        \
    }
// Here the double goes last: SetGraphRowColData passes three words and then its value.
#define LUMORA_CHART_DEFINE_TwoV(library, name, words)                                                         \
    ChartWord name(LUMORA_CHART_PARAMS_##words, double value)                                                  \
    {                                                                                                          \
        return forward(Library::library, library##Entry(library##Slot::name), #name, ChartWord{2}              \
            LUMORA_CHART_ARGS_##words, value);                                                                 \
    }
// These three expand to nothing, as their functions are defined by hand below; they still appear
// in the list because their slots and counts come from it.
#define LUMORA_CHART_DEFINE_TwoD(library, name, words)
#define LUMORA_CHART_DEFINE_ZeroD(library, name, words)
#define LUMORA_CHART_DEFINE_NoneD(library, name, words)

#define LUMORA_CHART_DEFINE_ENGINE(name, words, result) LUMORA_CHART_DEFINE_##result(Engine, name, words)
#define LUMORA_CHART_DEFINE_DIALOG(name, words, result) LUMORA_CHART_DEFINE_##result(Dialog, name, words)
// The result column selects the macro: a row ending in Zero goes through LUMORA_CHART_DEFINE_Zero,
// so a new kind of result needs a macro of its own here and one in the header.
LUMORA_CHART_ENGINE_FUNCTIONS(LUMORA_CHART_DEFINE_ENGINE)
LUMORA_CHART_DIALOG_FUNCTIONS(LUMORA_CHART_DEFINE_DIALOG)

int16_t InitExternalPtr(void* external, uint16_t* words)
{
    // The module is called with plain words and its answer is cut to the low 16 bits.
    return static_cast<int16_t>(forward(Library::Engine, EngineEntry(EngineSlot::InitExternalPtr), "InitExternalPtr",
        ChartWord{2}, WordOf(external), WordOf(words)));
}

int16_t OldSave_TIFFGraph(void* graph, uint32_t file, int16_t first, int16_t second, char* name)
{
    // The 16-bit numbers widen with their sign, so a first of -1 reaches the module as a word with
    // all its bits set.
    return static_cast<int16_t>(forward(Library::Engine, EngineEntry(EngineSlot::OldSave_TIFFGraph),
        "OldSave_TIFFGraph", ChartWord{2}, WordOf(graph), static_cast<ChartWord>(file), static_cast<ChartWord>(first),
        static_cast<ChartWord>(second), WordOf(name)));
}

void SetGraphGroupsColorOverride(void* graph, int16_t override)
{
    forwardVoid(Library::Engine, EngineEntry(EngineSlot::SetGraphGroupsColorOverride), "SetGraphGroupsColorOverride",
        WordOf(graph), static_cast<ChartWord>(override));
}

int16_t TDIReadPath(IOPATH* path, void* buffer, uint32_t size)
{
    return static_cast<int16_t>(forward(Library::Engine, EngineEntry(EngineSlot::TDIReadPath), "TDIReadPath",
        ChartWord{0}, WordOf(path), WordOf(buffer), static_cast<ChartWord>(size)));
}

int16_t TDIWritePath(IOPATH* path, void* buffer, uint32_t size)
{
    return static_cast<int16_t>(forward(Library::Engine, EngineEntry(EngineSlot::TDIWritePath), "TDIWritePath",
        ChartWord{0}, WordOf(path), WordOf(buffer), static_cast<ChartWord>(size)));
}

void GetChartRamFileName(ChartWord ramFile, std::u16string& name)
{
    try {
        // This slot is not made from the function list, so no generated forwarder fills it; the
        // lookup happens here.
        std::atomic<void*>& slot = EngineEntry(EngineSlot::GetRamFileName);
        if (!ResolveChartEngineEntry(slot, "GetRamFileName"))
            return;
        auto function = reinterpret_cast<ChartWord (*)(ChartWord)>(slot.load(std::memory_order_acquire));
        const auto* text = reinterpret_cast<const char16_t*>(function(ramFile));
        // The text is copied up to its terminating zero, so the caller keeps no pointer into the
        // engine. An exception from the call skips this assignment and leaves name as it was.
        name = text ? std::u16string(text) : std::u16string();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
}
