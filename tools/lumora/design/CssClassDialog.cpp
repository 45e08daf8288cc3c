#include "tools/lumora/design/CssClassDialog.h"

#include "designer/format/VCssClassDialog.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

// The views' update hint of a CSS class given to a scope.
constexpr int32_t CssClassChangeHint = 1021;

} // namespace

int RunCssClassDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    VCssClassDialog dialog(nullptr, document);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    CString scope;
    scope.LoadString(VCssClassDialog::FirstScopeTextId + static_cast<UINT>(dialog.scopeIndex()));
    outcome.chosen.push_back("scope " + std::to_string(dialog.scopeIndex()) + ": " + TerminalSafe(scope.ToUtf8()));
    outcome.chosen.push_back("class: " + TerminalSafe(dialog.className().ToUtf8()));
    // The class went straight into the model, as the designer's menu
    // command does it: the views hear of it and the report is modified.
    document.fireChange(nullptr, CssClassChangeHint, nullptr);
    document.setModified(TRUE, FALSE);
    outcome.changed = true;
    return 0;
}
