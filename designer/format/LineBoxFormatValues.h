#pragma once
// What the "Line" and "Box" pages of the Format Editor edit: the border
// style, width and colours, the fill, the check boxes (each 0 clear, 1 set,
// 2 indeterminate) and the two flags that live on the drawing object
// (extend to the bottom of the section, and for boxes close the border on
// page breaks), loaded from one object or from the shared formats of a
// selection. The rules between the controls and the writing back into an
// object format and a border format live here; the pages only show them.
#include <cstdint>
#include <memory>
#include <vector>

class RDAdornmentType;
class RDBoxObject;
class RDLineObject;
class RDReportObject;
class RDReportObjectFormat;

class LineBoxFormatValues {
public:
    static constexpr uint16_t Clear = 0;
    static constexpr uint16_t Set = 1;
    static constexpr uint16_t Indeterminate = 2;
    static constexpr uint32_t ColourNotSet = 0xFF000000;
    static constexpr uint32_t NoFill = 0xFFFFFFFF;
    static constexpr int32_t WidthNotSet = static_cast<int32_t>(0x80000000);
    // Style list positions: "None", "Single", "Dashed", "Dotted".
    static constexpr int32_t StyleNone = 0;
    static constexpr int32_t StyleSingle = 1;
    static constexpr int32_t StyleDashed = 2;
    static constexpr int32_t StyleDotted = 3;
    static constexpr int32_t WidthButtonCount = 8;
    // Width button i is 10 x i twips; its text is string 21000 + i.
    static constexpr int32_t WidthStep = 10;
    static constexpr uint32_t FirstWidthTextId = 21000;
    // Orientation of the lines: every one vertical, every one horizontal,
    // or both kinds.
    static constexpr uint16_t Vertical = 0;
    static constexpr uint16_t Horizontal = 1;
    static constexpr uint16_t MixedOrientation = 2;

    explicit LineBoxFormatValues(bool box) : m_box(box) {}

    // A border format's side style as a list position (a double line shows
    // as Single) and back; -1 for a style the list lacks.
    static int32_t styleIndexOf(int32_t lineStyle);
    static int32_t lineStyleOf(int32_t styleIndex);

    void loadFromLine(const RDLineObject& line);
    void loadFromLines(const std::vector<RDReportObject*>& lines, const RDReportObjectFormat& format,
        const RDAdornmentType& border);
    void loadFromBox(const RDBoxObject& box);
    void loadFromBoxes(const std::vector<RDReportObject*>& boxes, const RDReportObjectFormat& format,
        const RDAdornmentType& border);

    // A width button: any width but hairline makes a dashed or dotted
    // style single.
    void clickWidth(int32_t button);
    // Dashed and dotted lines are hairlines.
    void chooseStyle(int32_t index);
    // The fill check box's new state; a set fill without a colour takes
    // `windowColour`.
    void clickFill(uint16_t state, uint32_t windowColour);
    // The box page's reaction to the rounding page: a rounded box closes
    // its border and drops its shadow, both fixed; a mixed selection fixes
    // both as they are; else both are free again with their saved states.
    void followRounding(bool rounded, bool mixed);

    bool widthButtonsEnabled() const;
    // The width button shown pressed, or -1.
    int32_t pressedWidthButton() const;
    // String 21000 + width / 10, or 0 (no text).
    uint32_t widthTextId() const;
    // The extend check box reads "&Move to Bottom ..." unless every line
    // is vertical.
    bool extendReadsMove() const { return !m_box && orientation != Vertical; }
    bool shadowAndCloseEnabled() const { return m_shadowAndCloseEnabled; }
    bool isBox() const { return m_box; }

    // Writes the values into the formats (with their set bits) and gives
    // the flag states.
    void applyTo(RDReportObjectFormat& format, RDAdornmentType& border, uint16_t& extend) const;
    void applyTo(RDReportObjectFormat& format, RDAdornmentType& border, uint16_t& extend,
        uint16_t& closeBorder) const;

    int32_t styleIndex = -1;
    uint16_t dropShadow = Clear;
    uint16_t closeBorder = Clear;
    uint16_t fill = Clear;
    uint16_t suppress = Clear;
    uint16_t extend = Clear;
    uint16_t repeat = Clear;
    uint16_t lock = Clear;
    uint16_t readOnly = Clear;
    uint32_t lineColour = ColourNotSet;
    uint32_t fillColour = ColourNotSet;
    int32_t lineWidth = WidthNotSet;
    int32_t loadedStyleIndex = -1;
    uint16_t loadedExtend = Clear;
    uint16_t orientation = Horizontal;
    uint16_t loadedCloseBorder = Clear;

private:
    void loadShared(const RDReportObjectFormat& format, const RDAdornmentType& border);
    void loadOwn(const RDReportObject& object);

    bool m_box;
    bool m_shadowAndCloseEnabled = true;
    uint16_t m_savedDropShadow = Clear;
    uint16_t m_savedCloseBorder = Clear;
};
