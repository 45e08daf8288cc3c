#pragma once
// What the section expert's Layout page edits: its copy of the report's
// multiple-column layout, shown in the user's unit with three decimals,
// the texts the size and gap fields accept, how many details fit across
// and down the page when the columns are fixed, and when OK is allowed.
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"

#include <array>
#include <cstdint>

class VMultiColumnLayoutPageModel {
public:
    static constexpr int WidthEdit = 16901;
    static constexpr int HeightEdit = 16902;
    static constexpr int HorizontalGapEdit = 16903;
    static constexpr int VerticalGapEdit = 16904;
    static constexpr int AcrossThenDownRadio = 16905;
    static constexpr int DownThenAcrossRadio = 16906;
    static constexpr int AcrossCount = 16907;
    static constexpr int DownCount = 16908;
    static constexpr int FormatGroupsBox = 17169;
    static constexpr int HeightLabel = 17160;
    static constexpr int CountsGroup = 17161;
    // The largest width, in the unit.
    static constexpr int32_t LargestWidth = 9999;

    // `unit`: 2 inches, any other centimetres.
    VMultiColumnLayoutPageModel(const RDMultiColumnInfo& layout, int32_t unit);

    // Twips to the unit's text with three decimals and the user's
    // separator, and back (value × 1440 or × 567, + 0.5, truncated); false
    // for a text that is no number.
    CString formatLength(int32_t twips) const;
    bool readLength(const CString& text, int32_t& twips) const;
    // Digits with at most one decimal separator (the user's).
    static bool isAcceptedText(const CString& text);

    // A field's value in twips; a change marks the page modified.
    int32_t getLength(int editId) const;
    void setLength(int editId, int32_t twips);
    // 0 across then down, 1 down then across.
    void setPrintingDirection(int32_t direction);
    void setFormatGroups(bool on);

    // The details that fit across and down the page (printable size and
    // margins in twips: left, right, top, bottom).
    std::array<uint32_t, 2> countDetails(const SIZE& page, const std::array<int32_t, 4>& margins) const;
    // OK is refused for fixed columns whose detail has no size.
    bool isOkAllowed(bool multipleColumns, bool fixedColumns) const;
    // The width lies in 0 to 9999 of the unit.
    bool isWidthInRange() const;

    const RDMultiColumnInfo& getLayout() const { return m_layout; }
    int32_t getUnit() const { return m_unit; }
    bool isModified() const { return m_modified; }

private:
    int32_t twipsPerUnit() const;

    RDMultiColumnInfo m_layout;
    int32_t m_unit;
    bool m_modified = false;
};
