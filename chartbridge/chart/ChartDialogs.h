#pragma once
// The chart engine's own dialogs (data analysis, types, options, formatting,
// series options, grid and scale, 3-D view angle, titles) as the bridge asks
// for them: every call goes through the host's chart dialog interface, whose
// default hands it to the chart dialog module. The designer's dialog font
// and the chart help file chosen by language go with them.
#include "engines/chartengine/ChartEngineApi.h"

#include <functional>
#include <string>
#include <vector>

// One dialog call: the kind asked for (0 to 8), the dialog module's function
// and its words (the parent window twice first).
struct ChartDialogCall {
    int16_t kind = 0;
    const char* function = "";
    std::vector<chartengine::ChartWord> words;
};

class IChartDialogHost {
public:
    virtual ~IChartDialogHost() = default;
    // Runs the dialog and answers its result (1 for OK).
    virtual chartengine::ChartWord runChartDialog(const ChartDialogCall& call) = 0;
    // The dialog module is not there: no dialog can be shown.
    virtual void chartDialogsUnavailable() {}
};

// Installs the host's interface (null: back to the dialog module) and
// returns the previous one, null for the default.
IChartDialogHost* SetChartDialogHost(IChartDialogHost* host);
IChartDialogHost& GetChartDialogHost();

// The designer's dialog font, process-wide, as a host set it.
void SetChartDialogFont(const std::u16string& face, int32_t size);
bool ChartDialogFontSetByHost();
std::u16string GetDialogFontName();
int32_t GetDialogFontSize();

// The chart help file: support folder + "Help\Chart_" + language + ".chm"
// for the three-letter language name, else its first two letters, else
// "en" (that last one unchecked).
std::u16string ChartHelpFilePath(const std::u16string& supportFolder, const std::u16string& language,
                                 const std::function<bool(const std::u16string&)>& exists);
