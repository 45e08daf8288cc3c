#pragma once
// What the page margins dialog edits, apart from its window: the four
// margins shown (twips, in the order left, right, top, bottom), the
// printer's default margins, the page size that limits them, and the two
// switches Use Default Margins and Adjust Automatically.
//
// A margin of 0x80000000 is one the report does not set (it follows the
// printer's default); when all four are unset the dialog opens on the
// defaults with Use Default Margins on, and then hands back four unset
// margins whatever is shown.
#include <array>
#include <cstdint>

class PageMarginValues {
public:
    static constexpr int32_t NotSet = static_cast<int32_t>(0x80000000);
    enum Side : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    // The least extent of the page that the margins must leave.
    static constexpr int32_t LeastPrintable = 180;

    // The shown margins start as the defaults; each set current margin
    // replaces its side. Use Default Margins is on when none is set, and
    // then Adjust Automatically is off.
    PageMarginValues(bool adjustAutomatically, const std::array<int32_t, 4>& current,
        const std::array<int32_t, 4>& defaults, int32_t pageWidth, int32_t pageHeight);

    bool useDefaultMargins() const { return m_useDefaultMargins; }
    bool adjustAutomatically() const { return m_adjustAutomatically; }
    // Adjust Automatically can be changed only while the margins are not the defaults.
    bool adjustAutomaticallyEnabled() const { return !m_useDefaultMargins; }
    const std::array<int32_t, 4>& shownMargins() const { return m_margins; }
    int32_t margin(Side side) const { return m_margins[side]; }

    // The largest value each side takes; the others as they are shown now.
    int32_t maximum(Side side) const;

    // Ticking takes the defaults back and turns Adjust Automatically off;
    // unticking keeps what is shown.
    void setUseDefaultMargins(bool on);
    void setAdjustAutomatically(bool on) { m_adjustAutomatically = on; }
    void setMargin(Side side, int32_t twips) { m_margins[side] = twips; }
    // A margin edit's text changed: unless the dialog itself is refreshing
    // the edits from these values, the user typed, and the margins are no
    // longer the defaults. True when it counted as typing.
    bool marginTextChanged();
    // Between the two the dialog shows these values in its controls; the
    // change notifications that raises are its own, not the user's.
    void beginRefresh() { ++m_refreshDepth; }
    void endRefresh() { --m_refreshDepth; }
    bool refreshing() const { return m_refreshDepth > 0; }

    // After OK: four unset margins with Use Default Margins, else the shown ones.
    std::array<int32_t, 4> getMargins() const;

private:
    bool m_useDefaultMargins;
    bool m_adjustAutomatically;
    std::array<int32_t, 4> m_margins;
    std::array<int32_t, 4> m_defaults;
    int32_t m_pageWidth;
    int32_t m_pageHeight;
    int32_t m_refreshDepth = 0;
};
