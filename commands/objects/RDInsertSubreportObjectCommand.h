#pragma once
// Placing the object of a new subreport: an underlined blue caption for a
// subreport shown on demand, else a black one in a single-line frame. The
// command runs inside the command that makes the subreport, which is the
// one the history keeps: by itself it neither can be undone nor asks to be
// confirmed.
#include "commands/objects/RDInsertObjectCommand.h"
#include "platform/gdi/GdiTypes.h"

class RDInsertSubreportObjectCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDInsertSubreportObjectCommand)
public:
    // "Insert Subreport".
    static constexpr int32_t NameId = 30296;
    // A subreport object that cannot be made.
    static constexpr uint32_t SubreportFailedStatus = 30273;
    static constexpr int32_t CaptionHeight = 240;
    static constexpr uint32_t OnDemandColour = 0xFF0000;

    RDInsertSubreportObjectCommand(RDReportDocument* document, RDSection* section, const RECT& rectangle,
        RDReportDocument* subreport, const LOGFONTW& font, uint16_t onDemand);
    BOOL isUndoable() const override { return FALSE; }
    BOOL isNotUndoable() const override { return FALSE; }
    // The rectangle moves so that the object's frame keeps its top-left
    // corner, and up when the frame would end below the section.
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;

private:
    RDReportDocument* m_subreport;
    LOGFONTW m_font;
    uint16_t m_onDemand;
};
