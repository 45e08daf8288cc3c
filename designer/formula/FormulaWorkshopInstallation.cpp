#include "designer/formula/FormulaWorkshopInstallation.h"

#include "designer/format/FormatFormulaRequest.h"
#include "designer/format/VDesignerHost.h"
#include "designer/formula/RunFormulaWorkshop.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "platform/mfc/windows/CWnd.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "report/objects/RDReportObject.h"

namespace {

// A format page's formula (new, or a formatting formula) opens restricted
// to it under "Current Formula"; any other formula it hands over (the
// select expert's selection formula) opens restricted as the formula it is.
int runWorkshopForFormatRequest(FormatFormulaRequest& request)
{
    RDFormulaFieldDefinition* formula = request.formula;
    const bool formatting = !formula || formula->getUseKind() == RDFieldDefinitionInterface::FormatFormula;
    FormulaWorkshopRequest workshop(formula, request.fieldManager, request.owner ? request.owner->m_hWnd : nullptr,
        1, 0);
    if (formatting) {
        workshop.valueChoice = static_cast<uint32_t>(request.valueKind > 0 ? request.valueKind : 1);
        workshop.attribute = static_cast<uint32_t>(request.attributeId);
        workshop.owner = request.object;
        workshop.currentFormula = 1;
        workshop.formattedObject = request.object;
    }
    if (!RunFormulaWorkshop(workshop))
        return 0;
    if (formatting)
        request.formula = workshop.field ? dynamic_cast<RDFormulaFieldDefinition*>(workshop.field->asFieldDefinition())
                                         : nullptr;
    return 1;
}

// The workshop records every change it makes as commands of the document's
// history, so the caller has nothing to make again: the host answers so.
FormulaWorkshopOutcome runWorkshopForHostRequest(const FormulaWorkshopRequest& request)
{
    FormulaWorkshopRequest workshop = request;
    (void)RunFormulaWorkshop(workshop);
    return FormulaWorkshopOutcome::Cancelled;
}

} // namespace

FormulaWorkshopInstallation::FormulaWorkshopInstallation()
    : m_previous(SetFormulaWorkshopRunner(&runWorkshopForFormatRequest))
{
    VDesignerHost::instance().registerFormulaWorkshop(&runWorkshopForHostRequest);
}

FormulaWorkshopInstallation::~FormulaWorkshopInstallation()
{
    VDesignerHost::instance().registerFormulaWorkshop(nullptr);
    (void)SetFormulaWorkshopRunner(m_previous);
}

std::unique_ptr<FormulaWorkshopInstallation> InstallFormulaWorkshop()
{
    return std::make_unique<FormulaWorkshopInstallation>();
}
