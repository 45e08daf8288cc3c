#pragma once
// The chart engine's and chart dialog module's whole function interface,
// exported by this library under the functions' own names: each forwarder
// looks its name up in the loaded module on first use (ChartEntries.h), calls
// it with the caller's words and returns its result, or its default result
// (2, 0, 0.0 or nothing, ChartEntryTable.h) when the module or the name is
// missing or the call ends in a C++ exception. The forwarders never load a
// module. A processor fault inside the module is not caught: it ends the
// process as it would without us in between.
#include "chartbridge/exports/ChartEntryTable.h"
#include "engines/chartengine/ChartEngineApi.h"

#include <cstdint>
#include <string>

using chartengine::ChartWord;

// Visible outside the module, whatever its default visibility.
#define LUMORA_CHART_VISIBLE __attribute__((visibility("default")))
#define LUMORA_CHART_EXPORTED extern "C" LUMORA_CHART_VISIBLE

#define LUMORA_CHART_PARAMS_0
#define LUMORA_CHART_PARAMS_1 ChartWord w1
#define LUMORA_CHART_PARAMS_2 LUMORA_CHART_PARAMS_1, ChartWord w2
#define LUMORA_CHART_PARAMS_3 LUMORA_CHART_PARAMS_2, ChartWord w3
#define LUMORA_CHART_PARAMS_4 LUMORA_CHART_PARAMS_3, ChartWord w4
#define LUMORA_CHART_PARAMS_5 LUMORA_CHART_PARAMS_4, ChartWord w5
#define LUMORA_CHART_PARAMS_6 LUMORA_CHART_PARAMS_5, ChartWord w6
#define LUMORA_CHART_PARAMS_7 LUMORA_CHART_PARAMS_6, ChartWord w7
#define LUMORA_CHART_PARAMS_8 LUMORA_CHART_PARAMS_7, ChartWord w8

#define LUMORA_CHART_DECLARE_Two(name, words) LUMORA_CHART_EXPORTED ChartWord name(LUMORA_CHART_PARAMS_##words);
#define LUMORA_CHART_DECLARE_Zero(name, words) LUMORA_CHART_EXPORTED ChartWord name(LUMORA_CHART_PARAMS_##words);
#define LUMORA_CHART_DECLARE_None(name, words) LUMORA_CHART_EXPORTED void name(LUMORA_CHART_PARAMS_##words);
#define LUMORA_CHART_DECLARE_Real(name, words) LUMORA_CHART_EXPORTED double name(LUMORA_CHART_PARAMS_##words);
#define LUMORA_CHART_DECLARE_TwoX(name, words) LUMORA_CHART_EXPORTED ChartWord name(LUMORA_CHART_PARAMS_##words);
#define LUMORA_CHART_DECLARE_ZeroF(name, words) LUMORA_CHART_EXPORTED ChartWord name(double value, LUMORA_CHART_PARAMS_##words);
#define LUMORA_CHART_DECLARE_TwoV(name, words) LUMORA_CHART_EXPORTED ChartWord name(LUMORA_CHART_PARAMS_##words, double value);
#define LUMORA_CHART_DECLARE_TwoD(name, words)
#define LUMORA_CHART_DECLARE_ZeroD(name, words)
#define LUMORA_CHART_DECLARE_NoneD(name, words)
#define LUMORA_CHART_DECLARE(name, words, result) LUMORA_CHART_DECLARE_##result(name, words)
LUMORA_CHART_ENGINE_FUNCTIONS(LUMORA_CHART_DECLARE)
LUMORA_CHART_DIALOG_FUNCTIONS(LUMORA_CHART_DECLARE)
#undef LUMORA_CHART_DECLARE

// The engine's path structure, passed by pointer only.
struct IOPATH;

// The five exports whose exported names carry their full signatures; each
// calls the module's function of the plain name.
LUMORA_CHART_VISIBLE int16_t InitExternalPtr(void* external, uint16_t* words);
LUMORA_CHART_VISIBLE int16_t OldSave_TIFFGraph(void* graph, uint32_t file, int16_t first, int16_t second, char* name);
LUMORA_CHART_VISIBLE void SetGraphGroupsColorOverride(void* graph, int16_t override);
LUMORA_CHART_VISIBLE int16_t TDIReadPath(IOPATH* path, void* buffer, uint32_t size);
LUMORA_CHART_VISIBLE int16_t TDIWritePath(IOPATH* path, void* buffer, uint32_t size);

// Whether an engine status result means success: a 16-bit 0 or 2 is failure.
inline bool ChartSucceeded(ChartWord result)
{
    const auto status = static_cast<int16_t>(result);
    return status != 0 && status != 2;
}

// The name under which the engine keeps a RAM file (its GetRamFileName); a
// null answer gives an empty text; unchanged when the function cannot be
// called.
void GetChartRamFileName(ChartWord ramFile, std::u16string& name);
