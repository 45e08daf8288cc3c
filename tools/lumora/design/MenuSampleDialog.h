#pragma once
// The menus' sample for `lumora design --dialog menu-sample`: the MenuSample
// dialog with a drop-down button on the report part menu (16927), the two
// flat arrow buttons, and a Commands button that opens the workshop menu
// (MenuSample) owner-drawn by a menu manager hooked on a frame of its own,
// with the workshop's image strip (16916) and shortcuts. The first command
// chosen from either menu ends the dialog with IDOK.
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

struct MenuSampleOutcome {
    INT_PTR result = 0;
    // A line for each thing chosen: "drop-down: main part", "drop-down
    // 16927: 40024 Preview Report Part", "menu MenuSample: 45540 Add to Repository".
    std::vector<std::string> chosen;
};

// Runs the dialog modally on the installed event source.
MenuSampleOutcome RunMenuSampleDialog();
