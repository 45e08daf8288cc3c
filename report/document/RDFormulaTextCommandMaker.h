#pragma once
// How a report document makes the undoable command that gives a formula a
// new text, which the command layer defines: the automation layer installs
// the maker, so that a change made in the formula workshop reaches the
// report as a command of its history without the document knowing the
// class.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSCommand;
class RDFieldDefinitionInterface;
class RDReportDocument;

class RDFormulaTextCommandMaker {
public:
    // A new command that sets `text` and `syntax` on `formula` when run;
    // null when it cannot be made.
    using Maker = CSCommand* (*)(RDReportDocument& document, RDFieldDefinitionInterface& formula,
        const CString& text, uint32_t syntax);

    // Installs `maker` (null: none) and returns the previous one.
    static Maker install(Maker maker);
    // The installed maker's command; null without a maker.
    static CSCommand* make(RDReportDocument& document, RDFieldDefinitionInterface& formula, const CString& text,
        uint32_t syntax);
};
