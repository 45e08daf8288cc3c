#pragma once
// The "Database" page of the designer's options, shown alone in the
// explorer's "Options" sheet: three radios choose how the explorer and the
// field lists label tables and fields (0 name, 1 description, 2 both). A
// click changes only the page's display mode; leaving the page (also by
// OK) takes the radios and writes "DisplayDBFieldBy"; Cancel writes
// nothing.
#include "widgets/sheets/CSPropertyPage.h"

#include <cstdint>

class VFileOptDatabasePage : public CSPropertyPage {
    DECLARE_DYNAMIC(VFileOptDatabasePage)
public:
    static constexpr UINT TemplateId = 16387;
    static constexpr int ShowNameId = 17121;
    static constexpr int ShowDescriptionId = 17122;
    static constexpr int ShowBothId = 17123;

    VFileOptDatabasePage();

    // The display mode from "DisplayDBFieldBy"; nothing without the option group.
    void loadOptions();
    // The display mode's low 16 bits into "DisplayDBFieldBy"; nothing without the group.
    void applyOptions();

    void onShowName() { m_displayMode = 0; }
    void onShowDescription() { m_displayMode = 1; }
    void onShowBoth() { m_displayMode = 2; }

    // The position of the chosen radio; -1 when none is chosen (also before
    // the options are loaded).
    int32_t m_displayMode = -1;

protected:
    // Taking the radios' values raises the options' change counter.
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnKillActive() override;
    BOOL OnCmdMsg(UINT id, int code) override;
};
