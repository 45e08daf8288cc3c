// The chart dialog module. Our dialogs run headless: each prompt answers as
// its Cancel button would (0, the graph untouched); initialisation succeeds.
#include "engines/chartengine/ChartEngineApi.h"

// C linkage keeps the names unmangled, so they can be looked up by plain name, and default
// visibility exports them even from a module built with hidden symbols.
#define CHART_EXPORT extern "C" __attribute__((visibility("default")))

using chartengine::ChartWord;

// The one entry point here that answers 1; the prompts answer 0.
CHART_EXPORT ChartWord InitVidudDialog(ChartWord, ChartWord, ChartWord, ChartWord, ChartWord) { return 1; }
// The help, font and redraw settings are accepted and dropped, since no dialog is shown that could
// use them.
CHART_EXPORT void SetHelpFilePath(ChartWord) {}
CHART_EXPORT void SetHelpApp(ChartWord) {}
CHART_EXPORT void EnableDialogsHelp(ChartWord) {}
CHART_EXPORT void SetDialogFont(ChartWord, ChartWord) {}
CHART_EXPORT void SetRedrawMode(ChartWord) {}
// The parameters are unnamed because none is read, but their number is part of the call: C linkage
// does not check it at link time, so it must match what callers pass.
CHART_EXPORT ChartWord PromptDataAnalyzerDialog(ChartWord, ChartWord, ChartWord, ChartWord, ChartWord, ChartWord) { return 0; }
CHART_EXPORT ChartWord PromptChartTypesDialog(ChartWord, ChartWord, ChartWord, ChartWord, ChartWord, ChartWord) { return 0; }
CHART_EXPORT ChartWord PromptChartOptionsDialog(ChartWord, ChartWord, ChartWord, ChartWord, ChartWord, ChartWord, ChartWord,
    ChartWord) { return 0; }
CHART_EXPORT ChartWord PromptSeriesOptionsDialog(ChartWord, ChartWord, ChartWord, ChartWord, ChartWord, ChartWord, ChartWord,
    ChartWord) { return 0; }
CHART_EXPORT ChartWord PromptGridScaleDialog(ChartWord, ChartWord, ChartWord, ChartWord, ChartWord, ChartWord, ChartWord,
    ChartWord, ChartWord) { return 0; }
CHART_EXPORT ChartWord PromptTitleDialog(ChartWord, ChartWord, ChartWord, ChartWord, ChartWord, ChartWord) { return 0; }
CHART_EXPORT ChartWord PromptFormattingDialog(ChartWord, ChartWord, ChartWord, ChartWord, ChartWord, ChartWord, ChartWord) { return 0; }
CHART_EXPORT ChartWord PromptModelPresetDialog(ChartWord, ChartWord, ChartWord, ChartWord, ChartWord) { return 0; }
CHART_EXPORT ChartWord Prompt3DViewAnglePresetDialog(ChartWord, ChartWord, ChartWord, ChartWord, ChartWord) { return 0; }
