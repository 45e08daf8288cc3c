#pragma once
// Gives every run of a text object one colour; each run keeps its font
// and spacing.
#include "commands/formats/RDChangeTextObjectCommand.h"

class RDChangeTextColourCommand : public RDChangeTextObjectCommand {
    DECLARE_DYNAMIC(RDChangeTextColourCommand)
public:
    // "Font Color".
    static constexpr int32_t NameId = 25841;
    static constexpr int32_t FontColourHint = 1020;

    RDChangeTextColourCommand(RDReportDocument* document, RDTextObject* object, uint32_t colour);

    // 14596 when a run refuses the colour; else hint 1020 with the
    // contents record and the document marked modified.
    [[nodiscard]] uint32_t perform() override;

private:
    uint32_t m_colour;
};
