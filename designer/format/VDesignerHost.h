#pragma once
// The designer's answer to what a report document asks of its host: one
// host for every document the designer shows, handing each request to the
// runner registered for it. A request nobody registered keeps the
// headless answer (Cancel, nothing chosen). The field value list is the
// value browser's, whichever the experts installed.
#include "report/document/RDDesignerHostInterface.h"

#include <functional>

class VDesignerHost : public RDDesignerHostInterface {
public:
    using HighlightingRunner =
        std::function<int(RDReportObject& object, const HighlightingItemList& items, HighlightingItemList*& edited)>;

    // The process's host (registered runners live as long as it does).
    static VDesignerHost& instance();

    // Replaces the runner; an empty one puts the headless answer back.
    void registerHighlightingDialog(HighlightingRunner runner);

    void sectionRemoving(RDSection* section) override;
    int runHighlightingDialog(RDReportObject& object, const HighlightingItemList& items,
        HighlightingItemList*& edited) override;
    // The browser's list over the field's values, for looking only.
    void browseFieldValues(HWND parent, RDFieldManagerInterface* fields, RDFieldDefinitionInterface* field) override;

private:
    VDesignerHost() = default;

    HighlightingRunner m_highlighting;
};
