#include "tools/lumora/design/FieldValuesDialog.h"

#include "database/interface/DBDataInterface.h"
#include "designer/experts/BrowseFieldValues.h"
#include "designer/experts/ListDialog.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSObArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

struct FieldValueItems : CSObArray {
    ~FieldValueItems() override { deleteAll(); }
};

// The report's field written as `name` ("{customers.country}", braces
// optional): a database field of the report, or a formula or SQL
// expression by its marked name. Looking never adds a field to the report.
RDFieldDefinition* findBrowsedField(RDFieldManager& manager, CString name)
{
    if (name.GetLength() >= 2 && name[0] == u'{' && name[name.GetLength() - 1] == u'}')
        name = name.Mid(1, name.GetLength() - 2);
    if (name.IsEmpty())
        return nullptr;
    if (name[0] == u'@' || name[0] == u'%') {
        RDFieldDefinition* field = nullptr;
        return manager.findFieldByFormulaName(name, field) == 0 ? field : nullptr;
    }
    for (int32_t i = 0; i < manager.getNDatabaseFields(); ++i) {
        RDFieldDefinition* field = manager.getDatabaseField(i);
        if (field && field->getFormulaName() == name)
            return field;
    }
    return nullptr;
}

} // namespace

int RunFieldValuesDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDefinition* definition = context.document->getReportDefinition();
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    if (context.field.empty()) {
        ReportCommandError("the dialog field-values needs --field NAME");
        return 1;
    }
    RDFieldDefinition* field = manager && manager->IsKindOf(RUNTIME_CLASS(RDFieldManager))
        ? findBrowsedField(*static_cast<RDFieldManager*>(manager), CString::FromUtf8(context.field))
        : nullptr;
    if (!field) {
        ReportCommandError("the report has no database field, formula or SQL expression %s",
            TerminalSafe(context.field).c_str());
        return 1;
    }
    if (!CanBrowseFieldValues(*field)) {
        ReportCommandError("the values of %s cannot be browsed", TerminalSafe(context.field).c_str());
        return 1;
    }
    RDDataInterfaceBase* data = definition->getDataInterface();
    if (!data || !data->IsKindOf(RUNTIME_CLASS(DBDataInterface))) {
        ReportCommandError("the report has no database to browse");
        return 1;
    }
    FieldValueItems items;
    if (const uint32_t status = CollectFieldValues(*static_cast<DBDataInterface*>(data), *field, items)) {
        ReportFailureText("the values of " + TerminalSafe(context.field), status);
        return 1;
    }
    int16_t selected = -1;
    ListDialog dialog(nullptr, *field, items, &selected, ListDialogModel::PasteTemplateId);
    outcome.result = dialog.DoModal();
    const auto& entries = dialog.getModel().getEntries();
    outcome.chosen.push_back("values: " + std::to_string(entries.size()));
    for (const CString& entry : entries)
        outcome.chosen.push_back("value: " + TerminalSafe(entry.ToUtf8()));
    if (outcome.result == IDOK && selected >= 0 && static_cast<size_t>(selected) < entries.size())
        outcome.chosen.push_back("pasted: " + TerminalSafe(entries[static_cast<size_t>(selected)].ToUtf8()));
    return 0;
}
