#pragma once
// What the section expert's Color page edits for one entry: whether the
// section has a background and its colour (0xFFFFFFFF none), starting from
// silver when the box is checked.
#include <cstdint>

class RVSectionInfo;

class VBGColourPageModel {
public:
    static constexpr int BackgroundBox = 16867;
    static constexpr int ColourPicker = 16886;
    static constexpr int FormulaButton = 17046;
    static constexpr uint32_t NoBackground = 0xFFFFFFFF;
    static constexpr uint32_t Silver = 0xC0C0C0;
    // The formula workshop's value kind of a background colour.
    static constexpr int32_t BackgroundValueKind = 2;

    // The entry's colour; its controls are enabled only when neither it
    // nor its area is read-only.
    void loadEntry(const RVSectionInfo& entry);
    // The colour given to the entry's working options when the page was
    // changed.
    void applyEntry(RVSectionInfo& entry) const;

    bool isChecked() const { return m_colour != NoBackground; }
    void setChecked(bool checked);
    void chooseColour(uint32_t colour);
    uint32_t getColour() const { return m_colour; }
    // What the picker shows: the colour, silver while there is none.
    uint32_t getPickerColour() const { return isChecked() ? m_colour : Silver; }
    bool isPickerEnabled() const { return m_enabled && isChecked(); }
    bool isEnabled() const { return m_enabled; }
    bool isModified() const { return m_modified; }

private:
    uint32_t m_colour = NoBackground;
    bool m_enabled = true;
    bool m_modified = false;
};
