#pragma once
// A box from its top-left anchor to its end point, possibly in a later
// section: its four sides share one line style, and the border (mode 1,
// lines inside) also gives the fill and the drop shadow. A box split by a
// page break is closed there unless asked otherwise.
#include "objects/drawing/RDDrawingObject.h"

class RDBoxObject : public RDDrawingObject {
    DECLARE_SERIAL(RDBoxObject)
public:
    static constexpr uint16_t RecordTag = 172;
    static constexpr uint16_t ClosingTag = 173;
    static constexpr uint16_t LayoutTag = 44;
    static constexpr int32_t BorderMode = 1;

    // For reading: closed at page breaks.
    RDBoxObject() = default;
    // Named at once when placed in a section; filled solid in `fillColour`
    // (0xFFFFFFFF: no fill).
    RDBoxObject(RDSection* section, int32_t left, int32_t top, RDSection* endSection, int32_t endX, int32_t endY,
        int32_t style, int32_t lineThickness, uint32_t lineColour, bool dropShadow, uint32_t fillColour,
        bool closeAtPageBreak, bool extendToBottomOfSection);

    uint16_t getObjectTypeCode() const override { return 6; }
    uint16_t getRecordTag() const override { return RecordTag; }
    bool isBoxObject() const override { return true; }
    // The type library's BoxObject coclass.
    bool getClassId(CLSID& classId) const override;
    // A new proxy by the installed maker; without one, the plain proxy
    // every report object has.
    CSProxy* createProxy() override;
    // What makes a box's automation object: the automation layer
    // installs it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDBoxObject* object);
    static ProxyMaker setProxyMaker(ProxyMaker maker);

    bool closesAtPageBreak() const { return m_closeAtPageBreak != 0; }
    void setCloseAtPageBreak(bool close) { m_closeAtPageBreak = close ? 1 : 0; }
    // The left side's style; setting it sets all four.
    int32_t getLineStyle() const override;
    void setLineStyle(int32_t style) override;
    void setFillColour(uint32_t colour);
    void setFillStyle(int32_t style);
    void setDropShadow(bool shadow);

    static RDReportObject* make();

protected:
    uint16_t getClosingTag() const override { return ClosingTag; }
    uint16_t getLayoutTag() const override { return LayoutTag; }
    int16_t getKindFlag() const override { return m_closeAtPageBreak; }
    void setKindFlag(int16_t flag) override { m_closeAtPageBreak = flag; }
    void normaliseAnchors(bool clampToSections) override;

private:
    int16_t m_closeAtPageBreak = 1;
};
