/*
 * Attaches a temporary view to the report, runs the find dialog and returns the selection requests
 * the view heard. The dialog is not asked for its matches: they arrive through the document's view
 * updates, so the view has to be attached before the dialog runs and detached before it goes out
 * of scope.
 */
#include "tools/lumora/design/FindTextDialog.h"

#include "automation/designer/ReportTextSearcher.h"
#include "designer/formula/VFindDialogdsr.h"
#include "platform/mfc/documents/CView.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeSelectionData.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>
#include <vector>

namespace {

// Hears the selections the dialog asks the designer for.
class FindTextSelectionView : public CView {
public:
    // Updates with another hint, or with a record of another type, are ignored.
    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        auto* chosen = dynamic_cast<RDChangeSelectionObjects*>(record);
        if (static_cast<int32_t>(hint) != ReportTextSearcher::SelectObjectsHint || !chosen)
            return;
        std::string line = "selected:";
        // An object in a section prints as "Section/Object", one without a section by its name
        // alone. Elements that are not report objects are skipped, so a line can be just
        // "selected:".
        for (int32_t i = 0; i < chosen->getObjects().getSize(); ++i) {
            auto* object = dynamic_cast<RDReportObject*>(chosen->getObjects().getAt(i));
            if (!object)
                continue;
            RDSection* section = object->getSection();
            line += " " + (section ? TerminalSafe(section->getName().str()) + "/" : std::string())
                + TerminalSafe(object->getName().str());
        }
        lines.push_back(line);
    }

    std::vector<std::string> lines;
};

} // namespace

int RunFindTextDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    FindTextSelectionView view;
    // The view goes before the dialog ends; the document is not its to delete.
    const BOOL autoDelete = document.m_bAutoDelete;
    // In MFC a document with this flag set deletes itself when its last view is removed, which
    // RemoveView below could cause. The old value is put back afterwards.
    document.m_bAutoDelete = FALSE;
    document.AddView(&view);
    {
        // The inner block destroys the dialog and the searcher while the view is still attached.
        ReportTextSearcher searcher(document, nullptr);
        VFindDialogdsr dialog(searcher, nullptr);
        outcome.result = dialog.DoModal();
    }
    document.RemoveView(&view);
    document.m_bAutoDelete = autoDelete;
    outcome.chosen = view.lines;
    return 0;
}
