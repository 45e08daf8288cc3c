#pragma once
// The resolved values of a border: the style of each side, the colours of
// lines and background, the line width with the widths derived from it,
// the background fill, a drop shadow, the gap between the lines and the
// object, the border mode and the corner ellipse of a rounded box. Page
// formatting, export and the designer draw from it; `RDAdornmentType`
// adds the condition formulas.
//
// Records: 236 the values (1-byte length); page record 15 the values with
// the derived widths and the options the formulas changed.
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "platform/base/HResult.h"
#include "platform/base/WinTypes.h"

class CSPort;
class ExternalModelObject;
class CSRecordArchive;

// The border values that editing commands and object creation fill and
// read; the defaults match a new border.
struct BorderAttributes {
    int32_t leftLineStyle = 0;
    int32_t rightLineStyle = 0;
    int32_t topLineStyle = 0;
    int32_t bottomLineStyle = 0;
    uint16_t tightHorizontal = 0;
    uint16_t hasDropShadow = 0;
    uint32_t borderColor = 0;
    uint32_t backColor = 0xFFFFFFFF;
    int32_t lineWidth = 20;
    int32_t fillStyle = 1;
    uint16_t gapEnabled = 1;
    int32_t borderMode = 0;
    int32_t cornerWidth = 0;
    int32_t cornerHeight = 0;
};

// The rectangles of a border on a port, in the port's units (see
// computeBorderRects).
struct BorderRects {
    RECT content{};
    RECT singleLineEdge{};
    RECT outerEdge{};
    SIZE shadowOffset{};
};

class RDAdornmentTypeInstance : public RDFormatOptionsBase {
    DECLARE_DYNCREATE(RDAdornmentTypeInstance)
public:
    static constexpr uint16_t RecordTag = 236;
    static constexpr uint16_t PageRecordTag = 15;

    // Line styles; OpenSide is set by page formatting on the side where a
    // split object continues, for one drawing.
    static constexpr int32_t NoLine = 0;
    static constexpr int32_t SingleLine = 1;
    static constexpr int32_t DoubleLine = 2;
    static constexpr int32_t DashLine = 3;
    static constexpr int32_t DotLine = 4;
    static constexpr int32_t OpenSide = 6;
    // Fill styles: 0 none, 1 solid, 2 to 7 the hatches horizontal,
    // vertical, cross, backward diagonal, forward diagonal, diagonal cross.
    static constexpr int32_t NoFill = 0;
    static constexpr int32_t SolidFill = 1;
    // Border modes: lines outside the object, inside it, outside with the
    // extents of the opposite sides.
    static constexpr int32_t OutsideMode = 0;
    static constexpr int32_t InsideMode = 1;
    static constexpr int32_t OppositeMode = 2;
    static constexpr uint32_t NoColor = 0xFFFFFFFF;
    static constexpr int32_t ShadowSize = 60;

    // Option bits (bottom before top).
    static constexpr uint32_t LeftLineStyleBit = 0x1;
    static constexpr uint32_t RightLineStyleBit = 0x2;
    static constexpr uint32_t BottomLineStyleBit = 0x4;
    static constexpr uint32_t TopLineStyleBit = 0x8;
    static constexpr uint32_t TightHorizontalBit = 0x10;
    static constexpr uint32_t TightVerticalBit = 0x20;
    static constexpr uint32_t DropShadowBit = 0x40;
    static constexpr uint32_t BorderColorBit = 0x80;
    static constexpr uint32_t BackColorBit = 0x100;
    static constexpr uint32_t LineWidthBit = 0x200;
    static constexpr uint32_t FillStyleBit = 0x400;
    static constexpr uint32_t GapEnabledBit = 0x800;
    static constexpr uint32_t BorderModeBit = 0x1000;
    static constexpr uint32_t CornersBit = 0x2000;
    static constexpr uint32_t AllOptionBits = 0x3FFF;
    static constexpr int32_t OptionCount = 13;
    static const uint32_t OptionMasks[OptionCount];

    // Bits of changedByFormulas (here the top side is 0x4).
    static constexpr uint32_t ChangedLeft = 0x1;
    static constexpr uint32_t ChangedRight = 0x2;
    static constexpr uint32_t ChangedTop = 0x4;
    static constexpr uint32_t ChangedBottom = 0x8;
    static constexpr uint32_t ChangedTightHorizontal = 0x10;
    static constexpr uint32_t ChangedDropShadow = 0x40;
    static constexpr uint32_t ChangedBorderColor = 0x80;
    static constexpr uint32_t ChangedBackColor = 0x100;
    static constexpr uint32_t ChangedLineWidth = 0x200;
    static constexpr uint32_t ChangedFillStyle = 0x400;

    // No lines, black, no background, width 20, solid fill, gap on, mode 0;
    // set mask 0x3FFF.
    RDAdornmentTypeInstance();
    RDAdornmentTypeInstance(const RDAdornmentTypeInstance& other);
    RDAdornmentTypeInstance& operator=(const RDAdornmentTypeInstance& other);

    int32_t getLeftLineStyle() const { return m_leftLineStyle; }
    int32_t getRightLineStyle() const { return m_rightLineStyle; }
    int32_t getTopLineStyle() const { return m_topLineStyle; }
    int32_t getBottomLineStyle() const { return m_bottomLineStyle; }
    uint16_t getTightHorizontal() const { return m_tightHorizontal; }
    uint16_t getTightVertical() const { return m_tightVertical; }
    uint16_t getHasDropShadow() const { return m_hasDropShadow; }
    uint32_t getBorderColor() const { return m_borderColor; }
    uint32_t getBackColor() const { return m_backColor; }
    int32_t getLineWidth() const { return m_lineWidth; }
    int32_t getFillStyle() const { return m_fillStyle; }
    uint16_t getGapEnabled() const { return m_gapEnabled; }
    int32_t getBorderMode() const { return m_borderMode; }
    int32_t getGap() const { return m_gap; }
    int32_t getLineThickness() const { return m_lineThickness; }
    int32_t getSingleLineExtent() const { return m_singleLineExtent; }
    int32_t getInnerLineOffset() const { return m_innerLineOffset; }
    int32_t getDoubleLineExtent() const { return m_doubleLineExtent; }
    int32_t getCornerWidth() const { return m_cornerWidth; }
    int32_t getCornerHeight() const { return m_cornerHeight; }
    uint32_t getReservedValue() const { return m_reservedValue; }
    uint32_t getChangedByFormulas() const { return m_changedByFormulas; }

    // The setters store the value and set no mask bit.
    virtual void setLeftLineStyle(int32_t style);
    virtual void setRightLineStyle(int32_t style);
    virtual void setTopLineStyle(int32_t style);
    virtual void setBottomLineStyle(int32_t style);
    virtual void setTightHorizontal(uint16_t flag);
    virtual void setHasDropShadow(uint16_t flag);
    virtual void setBorderColor(uint32_t colour);
    virtual void setBackColor(uint32_t colour);
    // Also recomputes the derived widths.
    virtual void setLineWidth(int32_t twips);
    virtual void setFillStyle(int32_t style);
    void setGapEnabled(uint16_t flag) { m_gapEnabled = flag; }
    void setBorderMode(int32_t mode) { m_borderMode = mode; }
    void setCorners(int32_t width, int32_t height);
    void setChangedByFormulas(uint32_t mask) { m_changedByFormulas = mask; }

    // Every value but reservedValue, then changedByFormulas and the set
    // mask; a copy keeps its drop shadow (the rounded-box rule is the
    // drawing's).
    void assignValues(const RDAdornmentTypeInstance& other);
    // Every option to its default (reservedValue stays), set mask bits
    // 0x3FFF.
    virtual void resetToDefaults();

    void toBorderAttributes(BorderAttributes& record) const;
    // Sets bits 0x3FFF and the values, through the setters where there are.
    void fromBorderAttributes(const BorderAttributes& record);

    bool isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const override;
    void intersectWith(const RDAdornmentTypeInstance& other);
    bool wouldChange(const RDAdornmentTypeInstance& other) const;
    void mergeFrom(const RDAdornmentTypeInstance& other);
    // Equal values, changedByFormulas included (the page writer shares
    // one record among equal borders).
    bool hasSameValues(const RDAdornmentTypeInstance& other) const;

    // The extent of a side of `style`: single, dashed and dotted the single
    // extent, double the double extent, any other none.
    int32_t getLineExtent(int32_t style) const;
    static bool hasLine(int32_t style) { return style != NoLine && style != OpenSide; }
    // The rectangle moved off the object by the gap on the lined sides
    // (and on the shadow's sides): outward in mode 0, inward in mode 1.
    RECT offsetForGap(const RECT& rect) const;
    // The object rectangle grown by the lines and the shadow, in twips.
    RECT getOuterRect(const RECT& rect) const;
    // The content rectangle (after the gap), the outer edge of the single
    // line, the outer edge of the border and the shadow offset on `port`.
    BorderRects computeBorderRects(const RECT& rect, const CSPort& port) const;
    // Draws the background, the lines and the drop shadow of the object at
    // `rect` (twips) onto the port's context; nothing without a context.
    // A border colour override other than NoColor replaces the line colour
    // and, with it, the fill colour by `backOverride`.
    void drawBorder(const RECT& rect, CSPort& port, uint32_t borderOverride = NoColor,
        uint32_t backOverride = NoColor) const;

    [[nodiscard]] uint32_t storeInstanceRecord(CSRecordArchive& archive) const;
    // Reads record 236; the corner pair and reservedValue only where the
    // record holds them (they keep their values otherwise).
    [[nodiscard]] uint32_t readInstanceRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] virtual uint32_t writePageRecord(CSRecordArchive& archive) const;
    // The legacy form (read only): the base's, a version word 0x500 and
    // the values without the corner pair.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The legacy form as the clipboard writes it, read back by serialize.
    [[nodiscard]] uint32_t writeLegacyValues(CSArchive& archive) const;
    [[nodiscard]] uint32_t writeOptionValues(CSArchive& archive) override;
    [[nodiscard]] uint32_t readOptionValues(CSArchive& archive, RDFieldManager* fields) override;

    // The line styles (0 to 4; any other as 0), the two flags and the two
    // colours into a border object of the external object model, stopping
    // at the first failing put; E_INVALIDARG for none.
    virtual HRESULT exportToFormatModel(ExternalModelObject* object) const;
    // The same values read back through the setters (a style outside 0 to
    // 4 as 0), stopping at the first failing get.
    virtual HRESULT importFromFormatModel(ExternalModelObject* object);

protected:
    void updateDerivedWidths(int32_t width);
    static uint32_t readBackColor(uint32_t stored);

    int32_t m_leftLineStyle = NoLine;
    int32_t m_rightLineStyle = NoLine;
    int32_t m_topLineStyle = NoLine;
    int32_t m_bottomLineStyle = NoLine;
    uint16_t m_tightHorizontal = 0;
    uint16_t m_tightVertical = 0;
    uint16_t m_hasDropShadow = 0;
    uint32_t m_borderColor = 0;
    uint32_t m_backColor = NoColor;
    int32_t m_lineWidth = 20;
    int32_t m_fillStyle = SolidFill;
    uint16_t m_gapEnabled = 1;
    int32_t m_borderMode = OutsideMode;
    int32_t m_gap = 20;
    int32_t m_lineThickness = 20;
    int32_t m_singleLineExtent = 20;
    int32_t m_innerLineOffset = 40;
    int32_t m_doubleLineExtent = 60;
    int32_t m_cornerWidth = 0;
    int32_t m_cornerHeight = 0;
    uint32_t m_reservedValue = 0;
    uint32_t m_changedByFormulas = 0;

private:
    // The line, colour, fill and mode values in the unpacked form that the
    // legacy record and the option values share.
    [[nodiscard]] uint32_t readLineValues(CSArchive& archive);
    [[nodiscard]] uint32_t writeLineValues(CSArchive& archive) const;
};
