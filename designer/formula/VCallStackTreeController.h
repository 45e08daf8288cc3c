#pragma once
// The controller of the workshop's error call stack: read-only frames and
// variables whose context menu offers the property display, never checked.
#include "designer/formula/VReadOnlyTreeController.h"

class RDReportDocument;

class VCallStackTreeController : public VReadOnlyTreeController {
public:
    VCallStackTreeController(VTreeControllerOwner* owner, VTreeControllerTree* tree, RDReportDocument* document)
        : VReadOnlyTreeController(owner, tree, false, false), m_document(document)
    {
    }

    RDReportDocument* getDocument() const { return m_document; }

private:
    RDReportDocument* m_document;
};
