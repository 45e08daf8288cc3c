#pragma once
// What lines and boxes share: a second anchor, the end point, which lies
// in an end section that may differ from the object's own, so that a line
// or a box can run from a group header down to its footer. While the end
// section is set the object is in that section's list of drawing objects
// that end in it. The look (line style, width, colours, shadow, fill)
// lives in the border format, drawn in mode 2 for a line and 1 for a box.
//
// Records: each kind's record (170 line, 172 box) holds record 169 (record
// 158, the end section's index in the definition's list of all sections,
// the end point packed, the extend flag) and the kind's flag; the
// placement follows, then the kind's empty closing record (171, 173). The
// end section is found from the index once the whole report is read
// (resolveAfterLoad), which also puts the anchors in order.
#include "report/objects/RDReportObject.h"

class RDAdornmentType;

class RDDrawingObject : public RDReportObject {
    DECLARE_DYNAMIC(RDDrawingObject)
public:
    static constexpr uint16_t RecordTag = 169;
    static constexpr uint16_t LayoutVersion = 0x550;
    static constexpr int32_t NoSectionIndex = -1;
    static constexpr uint32_t DrawingObjectTextId = 21463;

    // For reading: no end section, end point (0, 0), index -1.
    RDDrawingObject();
    // In `section` at (left, top), ending at (endX, endY) of `endSection`,
    // with the line thickness and colour in a border without its gap. The
    // width is endX - left and the height 0 until updateExtent; the kinds
    // apply the style.
    RDDrawingObject(RDSection* section, int32_t left, int32_t top, RDSection* endSection, int32_t endX, int32_t endY,
        int32_t lineThickness, uint32_t lineColour, bool extendToBottomOfSection);
    // Leaves the end section's list.
    ~RDDrawingObject() override;
    RDDrawingObject(const RDDrawingObject&) = delete;
    RDDrawingObject& operator=(const RDDrawingObject&) = delete;

    bool usesFormatPainter() const override { return true; }
    // The format's tool-tip text, else "Drawing Object"; always true.
    bool getToolTipText(CString& text) const override;

    // ---- anchors ----
    RDSection* getEndSection() const override { return m_endSection; }
    // Moves the object from the old end section's list to the new one's;
    // the object hears of the end section's destruction and forgets it.
    void setEndSection(RDSection* section) override;
    void update(CSObject* sender, int32_t hint, void* data) override;
    POINT getEndPoint() const override { return POINT{m_endX, m_endY}; }
    void setEndPoint(const POINT& point);
    bool extendsToBottomOfSection() const override { return m_extendToBottom != 0; }
    void setExtendToBottomOfSection(bool extend) override { m_extendToBottom = extend ? 1 : 0; }
    // The index read from or last written to the file; -1 when none.
    int16_t getEndSectionIndex() const { return m_endSectionIndex; }
    // Height from `top` of `startSection` down to the end point, across
    // the sections between (hidden ones only while the designer shows
    // them), and width from `left` to the end point; through the setters,
    // so instance mode applies.
    void updateExtent(RDSection* startSection, int32_t left, int32_t top);
    // Finds the end section from the stored index (the own section for an
    // index that names none, 0 included), then lets the kind put its
    // anchors in order. 14596 for a vertical line or box without section.
    [[nodiscard]] uint32_t resolveAfterLoad() override;

    // ---- look ----
    virtual int32_t getLineStyle() const = 0;
    virtual void setLineStyle(int32_t style) = 0;
    int32_t getLineThickness() const;
    void setLineThickness(int32_t width);
    void setLineColour(uint32_t colour);
    // The effective object format's spare flag C; 0 without that format.
    uint16_t getFormatOption() const;
    // Draws the object's border on its bounds moved by (dx, dy); a
    // selected object in the designer's suppressed colours. Boxes add the
    // corner marks of the sides without lines.
    void draw(CSPort& port, int32_t dx, int32_t dy, bool selected) const override;

    // ---- records ----
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    // Record 169 and the kind's flag; the caller has read the kind's header.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storeAfterPlacement(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadAfterPlacement(CSRecordArchive& archive) override;
    // Record 43 or 44: the base's layout values, the flag as a byte, the name.
    [[nodiscard]] uint32_t writeLayout(CSRecordArchive& archive) const override;
    [[nodiscard]] uint32_t writeEncapsulatedDefinition(CSRecordArchive& archive, RDFontColourIndexer*) const override
    {
        return writeLayout(archive);
    }
    // The legacy form: the base's, version 0x500, the end section as an
    // archived section (the own one when none), the end point, the extend
    // flag, then the kind's version 0x500 and flag; the anchors are then
    // put in order without clamping.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The clipboard form: the base's items, then the end section index, the
    // end point, the extend flag and the kind's flag.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    // An index that names no section of the definition takes the own one.
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;

protected:
    // The kind's codes and its 16-bit flag (horizontal, close at page break).
    virtual uint16_t getClosingTag() const = 0;
    virtual uint16_t getLayoutTag() const = 0;
    virtual int16_t getKindFlag() const = 0;
    virtual void setKindFlag(int16_t flag) = 0;
    // Puts the anchors in order; clamping to the sections' heights only
    // after a load from the report file.
    virtual void normaliseAnchors(bool clampToSections) = 0;
    // Vertical lines and boxes: the top and the end y moved up into their
    // sections when they lie beyond them.
    void clampToSectionHeights();
    void swapHorizontalAnchors();
    void swapVerticalAnchorsInOwnSection();

    // The design border as the formats subsystem's class; none for another.
    RDAdornmentType* getBorder() const;
    // Record 169's section index: the end section's place in the list of
    // all sections, -1 when it is not there.
    int32_t computeEndSectionIndex() const;
    void setEndX(int32_t x) { m_endX = x; }
    void setEndY(int32_t y) { m_endY = y; }
    int32_t getEndX() const { return m_endX; }
    int32_t getEndY() const { return m_endY; }

private:
    RDSection* m_endSection = nullptr;
    int32_t m_endX = 0;
    int32_t m_endY = 0;
    int16_t m_extendToBottom = 0;
    int16_t m_endSectionIndex = NoSectionIndex;
};
