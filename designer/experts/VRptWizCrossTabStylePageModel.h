#pragma once
// What the cross-tab wizard's "Grid Style" page edits: which of the
// nineteen built-in grid styles the cross-tab takes, listed with "Original"
// first and the others by name, and the picture that previews it ("Custom"
// has none). Stored by applying the style to the wizard's cross-tab.
#include "platform/base/WinTypes.h"

#include <array>
#include <cstdint>

struct ReportWizardInfo;

class VRptWizCrossTabStylePageModel {
public:
    static constexpr uint32_t StyleCount = 19;
    static constexpr uint32_t CustomStyle = 18;
    // The names are string 22781 + id, the previews bitmap 16844 + id.
    static constexpr UINT FirstNameId = 22781;
    static constexpr UINT FirstPreviewId = 16844;

    explicit VRptWizCrossTabStylePageModel(ReportWizardInfo& info) : m_info(info) {}

    // The style ids in list order.
    static const std::array<uint32_t, StyleCount>& listOrder();
    // The list position of a style id; -1 for none.
    static int32_t positionOf(uint32_t style);

    uint32_t getStyle() const { return m_style; }
    // By list position; one out of range keeps the style.
    void choose(int32_t position);
    // 0 for "Custom".
    UINT previewBitmap() const { return m_style == CustomStyle ? 0 : FirstPreviewId + m_style; }
    bool showsCustomText() const { return m_style == CustomStyle; }

    // The style applied to the wizard's cross-tab; 14594 when a format cannot be made.
    [[nodiscard]] uint32_t store();

private:
    ReportWizardInfo& m_info;
    uint32_t m_style = 0;
};
