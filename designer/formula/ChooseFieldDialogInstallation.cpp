#include "designer/formula/ChooseFieldDialogInstallation.h"

#include "designer/format/ChooseFieldRequest.h"
#include "designer/formula/VChooseFieldDialog.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>

namespace {

// The request of the dialog running now: the filter's context is too
// narrow for a pointer, and the dialog is modal.
const ChooseFieldRequest* runningChooseFieldRequest = nullptr;

// Headings and tables pass; a field only when the request offers it.
uint16_t offeredFieldsOnly(VFieldListItem* item, uint32_t)
{
    if (!item || !item->isFieldLike() || !runningChooseFieldRequest)
        return 1;
    RDFieldDefinitionInterface* field = item->getFieldDefinition(false);
    const auto& offered = runningChooseFieldRequest->fields;
    return std::find(offered.begin(), offered.end(), field) != offered.end() ? 1 : 0;
}

RDFieldDefinitionInterface* chooseOfferedField(const ChooseFieldRequest& request)
{
    // A request that names no report has it from the fields it offers.
    RDReportDefinition* definition = request.definition;
    if (!definition && !request.fields.empty() && request.fields.front())
        definition = request.fields.front()->getReportDefinition();
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!manager || runningChooseFieldRequest)
        return nullptr;
    runningChooseFieldRequest = &request;
    RDFieldDefinition* chosen = RunChooseFieldDialog(request.owner, *manager, false, false, offeredFieldsOnly, 0);
    runningChooseFieldRequest = nullptr;
    // The caller keeps the field through its own list, not through a use.
    if (chosen)
        chosen->releaseUse();
    return chosen;
}

} // namespace

void InstallChooseFieldDialog()
{
    SetFieldChooserRunner(chooseOfferedField);
}
