#pragma once
// What the report document tells the designer that hosts it. The designer
// implements it and hands it to the top-level document; a document without
// a host tells nobody.
#include "report/document/FormulaWorkshopRequest.h"

class RDSection;

class RDDesignerHostInterface {
public:
    virtual ~RDDesignerHostInterface() = default;
    // The section is about to leave the report: the host drops whatever it
    // shows or keeps of it (its band, a selection in it).
    virtual void sectionRemoving(RDSection* section) = 0;
    // Runs the formula workshop modally on the request; the workshop edits
    // the field directly. A host without a workshop of its own (a headless
    // one) answers that the user cancelled.
    virtual FormulaWorkshopOutcome RunFormulaWorkshop(const FormulaWorkshopRequest& request)
    {
        (void)request;
        return FormulaWorkshopOutcome::Cancelled;
    }
};
