#pragma once
// What the report wizard's style page edits: which of the ten report
// styles the list shows selected, and with it the preview picture; stored
// as the wizard's style when the page is left forward or finished (Back
// does not store it).
#include "platform/base/WinTypes.h"

#include <cstdint>

struct ReportWizardInfo;

class VRptWizStylePageModel {
public:
    static constexpr int32_t StyleCount = 10;
    // "Standard" ... "Maroon/Teal Box", style by style.
    static constexpr UINT FirstStyleName = 20521;
    // The preview of style i is bitmap FirstPreview + i.
    static constexpr UINT FirstPreview = 30;

    explicit VRptWizStylePageModel(ReportWizardInfo& info) : m_info(info) {}

    static UINT styleNameId(int32_t style) { return FirstStyleName + static_cast<UINT>(style); }

    // On activation: the wizard's style selected.
    void activate();
    int32_t getSelection() const { return m_selection; }
    // A list selection out of range keeps the one before.
    void select(int32_t style);
    UINT previewBitmap() const { return FirstPreview + static_cast<UINT>(m_selection); }
    void store();

private:
    ReportWizardInfo& m_info;
    int32_t m_selection = 0;
};
