#pragma once
// Gives the field and text objects of a list the face name, each keeping
// its size and style; not undoable (RDMultipleObjectFontChange).
#include "commands/formats/RDMultipleObjectFontChange.h"
#include "platform/mfc/core/CString.h"

class RDMultipleObjectFontNameCommand : public RDMultipleObjectFontChange {
    DECLARE_DYNAMIC(RDMultipleObjectFontNameCommand)
public:
    RDMultipleObjectFontNameCommand(RDReportDocument* document, std::vector<RDReportObject*> objects,
        const CString& faceName);
};
