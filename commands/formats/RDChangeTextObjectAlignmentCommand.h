#pragma once
// Gives every paragraph of a text object one horizontal alignment.
#include "commands/formats/RDChangeTextObjectCommand.h"

class RDChangeTextObjectAlignmentCommand : public RDChangeTextObjectCommand {
    DECLARE_DYNAMIC(RDChangeTextObjectAlignmentCommand)
public:
    // "Alignment".
    static constexpr int32_t NameId = 25898;

    // `alignment`: 0 default, 1 left, 2 centred, 3 right, 4 justified.
    RDChangeTextObjectAlignmentCommand(RDReportDocument* document, RDTextObject* object, int32_t alignment);

    // Through the definition's text alignment change: hint 1026, the
    // document marked modified.
    [[nodiscard]] uint32_t perform() override;

private:
    int32_t m_alignment;
};
