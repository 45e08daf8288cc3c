#pragma once
// A straight line, horizontal or vertical: its style is the border's top
// line when horizontal and its left line when vertical (border mode 2).
// A horizontal line keeps to its own section; only its width resizes. A
// vertical one may end in a later section; only its height resizes.
#include "objects/drawing/RDDrawingObject.h"

class RDLineObject : public RDDrawingObject {
    DECLARE_SERIAL(RDLineObject)
public:
    static constexpr uint16_t RecordTag = 170;
    static constexpr uint16_t ClosingTag = 171;
    static constexpr uint16_t LayoutTag = 43;
    static constexpr int32_t BorderMode = 2;

    // For reading: vertical.
    RDLineObject() = default;
    // Horizontal when it ends in its own section at its own top; named at
    // once when placed in a section.
    RDLineObject(RDSection* section, int32_t left, int32_t top, RDSection* endSection, int32_t endX, int32_t endY,
        int32_t style, int32_t lineThickness, uint32_t lineColour, bool extendToBottomOfSection);

    uint16_t getObjectTypeCode() const override { return 7; }
    uint16_t getRecordTag() const override { return RecordTag; }
    bool isLineObject() const override { return true; }
    // The type library's LineObject coclass.
    bool getClassId(CLSID& classId) const override;
    // A new proxy by the installed maker; without one, the plain proxy
    // every report object has.
    CSProxy* createProxy() override;
    // What makes a line's automation object: the automation layer
    // installs it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDLineObject* object);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    bool canResizeWidth() const override { return m_horizontal != 0 && canResize(); }
    bool canResizeHeight() const override { return m_horizontal == 0 && canResize(); }

    bool isHorizontal() const { return m_horizontal != 0; }
    int32_t getLineStyle() const override;
    void setLineStyle(int32_t style) override;

    static RDReportObject* make();

protected:
    uint16_t getClosingTag() const override { return ClosingTag; }
    uint16_t getLayoutTag() const override { return LayoutTag; }
    int16_t getKindFlag() const override { return m_horizontal; }
    void setKindFlag(int16_t flag) override { m_horizontal = flag; }
    void normaliseAnchors(bool clampToSections) override;

private:
    int16_t m_horizontal = 0;
};
