#pragma once
// Inserting a line or a box that runs from a point of the command's section
// to an end point of its end section (the same one or a later one).
#include "commands/objects/RDInsertObjectCommand.h"

// The look a new line or box takes; the designer passes these defaults.
struct RDDrawingAttributes {
    int32_t lineStyle = 1;
    int32_t lineWidth = 20;
    uint32_t lineColour = 0;
    bool dropShadow = false;
    // 0xFFFFFFFF: no fill.
    uint32_t fillColour = 0xFFFFFFFF;
    bool closeAtPageBreak = false;
    bool extendToBottomOfSection = false;
};

class RDInsertDrawingObjectCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDInsertDrawingObjectCommand)
public:
    // The rectangle's top-left corner is the start point; the end section
    // is kept by its index.
    RDInsertDrawingObjectCommand(RDReportDocument* document, int32_t nameId, bool box, RDSection* section,
        const RECT& rectangle, RDSection* endSection, const POINT& end, const RDDrawingAttributes& attributes);
    // The object reaches from its start to its end across the sections
    // between: the placement rectangle takes that extent.
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;

private:
    bool m_box;
    uint16_t m_endSectionIndex;
    POINT m_end;
    RDDrawingAttributes m_attributes;
};

class RDInsertLineObjectCommand : public RDInsertDrawingObjectCommand {
    DECLARE_DYNAMIC(RDInsertLineObjectCommand)
public:
    // "Insert Line".
    static constexpr int32_t NameId = 30293;
    RDInsertLineObjectCommand(RDReportDocument* document, RDSection* section, const RECT& rectangle,
        RDSection* endSection, const POINT& end, const RDDrawingAttributes& attributes = RDDrawingAttributes())
        : RDInsertDrawingObjectCommand(document, NameId, false, section, rectangle, endSection, end, attributes)
    {
    }
};

class RDInsertBoxObjectCommand : public RDInsertDrawingObjectCommand {
    DECLARE_DYNAMIC(RDInsertBoxObjectCommand)
public:
    // "Insert Box".
    static constexpr int32_t NameId = 30294;
    RDInsertBoxObjectCommand(RDReportDocument* document, RDSection* section, const RECT& rectangle,
        RDSection* endSection, const POINT& end, const RDDrawingAttributes& attributes = RDDrawingAttributes())
        : RDInsertDrawingObjectCommand(document, NameId, true, section, rectangle, endSection, end, attributes)
    {
    }
};
