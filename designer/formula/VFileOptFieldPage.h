#pragma once
// The options' "Fields" page (template 16390): seven buttons, each opening
// the format editor on the default formats of one class of value types.
// OK in the editor changes only the page's copies; the options take them
// when the options sheet is confirmed.
#include "designer/formula/VFileOptFieldPageModel.h"
#include "widgets/sheets/CSPropertyPage.h"

#include <array>
#include <utility>

class VFileOptFieldPage : public CSPropertyPage, public VFileOptFieldPageModel {
    DECLARE_DYNAMIC(VFileOptFieldPage)
public:
    static constexpr UINT TemplateId = 16390;
    // The buttons and the value type each edits.
    static constexpr std::array<std::pair<int, int32_t>, 7> Buttons = {{{16483, 11}, {16484, 6}, {16485, 7},
        {16486, 9}, {16786, 10}, {16787, 15}, {16487, 8}}};

    VFileOptFieldPage();

    // The format editor on the value type's formats; 1 when it ended with
    // OK and the formats took its changes.
    int editFormats(int32_t valueType);

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
};
