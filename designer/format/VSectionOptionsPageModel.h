#pragma once
// What the section expert's Common page edits for one entry: a value per
// check box read from and written back to the entry's working options
// (Suppress and Hide shown inverted), where each option applies, and the
// condition formulas behind its formula buttons.
#include <array>
#include <cstdint>

class RDFieldManager;
class RVSectionInfo;
class VFormatSectionSheetModel;

class VSectionOptionsPageModel {
public:
    static constexpr int FreeFormPlacementBox = 17170;
    static constexpr int HideBox = 17127;
    static constexpr int SuppressBox = 16892;
    static constexpr int PrintAtBottomBox = 16893;
    static constexpr int NewPageBeforeBox = 16894;
    static constexpr int NewPageAfterBox = 16895;
    static constexpr int ResetPageNumberBox = 16896;
    static constexpr int KeepTogetherBox = 16897;
    static constexpr int SuppressBlankBox = 16898;
    static constexpr int UnderlayBox = 16988;
    static constexpr int MultipleColumnsBox = 16899;
    static constexpr int ReserveMinimumFooterBox = 17273;
    static constexpr int ReadOnlyBox = 16551;
    static constexpr int RelativePositionsBox = 16552;
    // The formula workshop's value kind of section options.
    static constexpr int32_t SectionOptionsValueKind = 22;

    // A box with its formula button and the formula's attribute id (0 for
    // none).
    struct Box {
        int boxId;
        int formulaButtonId;
        int32_t attributeId;
    };
    static constexpr int BoxCount = 14;
    static const std::array<Box, BoxCount>& boxes();

    // Reads the entry's working options and the sheet's column settings.
    void loadEntry(RVSectionInfo& entry, const VFormatSectionSheetModel& sheet);
    // Gives the boxes back to the entry's working options; the details
    // entry also gives the sheet its multiple-columns flag.
    void applyEntry(RVSectionInfo& entry, VFormatSectionSheetModel& sheet) const;

    // A box's value (0 or 1); a click sets it and marks the page modified.
    int32_t getCheck(int boxId) const;
    void setCheck(int boxId, int32_t value);
    // The option of a box can be set for the entry at all.
    bool applies(int boxId) const;
    bool isEnabled(int boxId) const;
    bool isShown(int boxId) const;
    bool isFormulaButtonEnabled(int formulaButtonId) const;
    // Runs the formula workshop on the option's condition formula; a
    // formula given back with an empty text removes it. True when the
    // workshop ended with OK (the page is then modified).
    bool editConditionFormula(int32_t attributeId, RDFieldManager* fieldManager);

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    RVSectionInfo* getEntry() const { return m_entry; }

private:
    static int indexOf(int boxId);
    bool isLocked() const;

    RVSectionInfo* m_entry = nullptr;
    std::array<int32_t, BoxCount> m_values{};
    bool m_detailEntry = false;
    bool m_fixedColumns = false;
    bool m_modified = false;
};
