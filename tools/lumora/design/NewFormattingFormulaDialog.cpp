/*
 * Offers the formatting formulas a target doesn't have yet and reports the one picked. The target
 * is the named object or, without one, the first report header section. Its existing formulas are
 * gathered as titles and handed to the dialog, whose answers are read after OK. The report itself
 * is left unchanged.
 */
#include "tools/lumora/design/NewFormattingFormulaDialog.h"

#include "designer/formula/RVReportTreeItemInfo.h"
#include "designer/formula/VNewFmtFormulaDialog.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "foundation/containers/CSStringArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

int RunNewFormattingFormulaDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDefinition* definition = context.document->getReportDefinition();
    // Without a definition the section is null. That matters only when no object was named, as the
    // object is preferred.
    RDSection* section = definition ? definition->getSection(RDAreaPairCode::ReportKind, 0, 0, true) : nullptr;
    // The pointer loses its type here, and the kind passed to info says what it points to. Both
    // must be picked by the same test on context.object.
    void* target = context.object ? static_cast<void*>(context.object) : static_cast<void*>(section);
    if (!target) {
        ReportCommandError("the report has no report header section");
        return 1;
    }
    const RVReportTreeItemInfo info(CString(u"target"), target,
        context.object ? RVReportTreeItemInfo::ObjectKind : RVReportTreeItemInfo::SectionKind);
    // The titles of the formulas the target has are not offered again.
    CSStringArray existing;
    // Attributes count from 1 and the last one is included. Without an object, section can't be
    // null here, because the target check has already returned.
    for (uint32_t attribute = 1; attribute <= LastFormatAttribute; ++attribute) {
        const RDFieldDefinitionInterface* formula = context.object
            ? context.object->getConditionFormula(static_cast<int32_t>(attribute))
            : section->getConditionFormula(static_cast<int32_t>(attribute));
        if (formula)
            (void)existing.add(GetFormatFormulaTitle(attribute));
    }
    VNewFmtFormulaDialog dialog(nullptr, &info, existing);
    outcome.result = dialog.DoModal();
    // Cancel is a normal end: the result is kept, no lines are added and the code is 0.
    if (outcome.result != IDOK)
        return 0;
    outcome.chosen.push_back("attribute " + std::to_string(dialog.getAttribute()) + ": "
        + TerminalSafe(GetFormatFormulaTitle(dialog.getAttribute()).ToUtf8()));
    outcome.chosen.push_back("value kind: " + std::to_string(dialog.getValueChoice()));
    outcome.chosen.push_back(std::string("expert: ") + (dialog.getUseExpert() ? "yes" : "no"));
    return 0;
}
