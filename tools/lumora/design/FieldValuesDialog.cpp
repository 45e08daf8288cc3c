/*
 * Finds the named field, reads its values from the report's database and shows them in a list
 * dialog. The checks run from the cheapest to the database read, and each one reports its own
 * message and returns 1. After the dialog the values are printed whatever button ended it,
 * followed by the picked value if there is one. The report itself is left as it was.
 */
#include "tools/lumora/design/FieldValuesDialog.h"

#include "database/interface/DBDataInterface.h"
#include "designer/experts/BrowseFieldValues.h"
#include "designer/experts/FieldValueCollector.h"
#include "designer/experts/ListDialog.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSObArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/BrowsedFieldLookup.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

// Owns the collected items: the destructor deletes them on every return, including the one after a
// failed collect.
struct FieldValueItems : CSObArray {
    ~FieldValueItems() override { deleteAll(); }
};

} // namespace

int RunFieldValuesDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDefinition* definition = context.document->getReportDefinition();
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    if (context.field.empty()) {
        ReportCommandError("the dialog field-values needs --field NAME");
        return 1;
    }
    // The IsKindOf test is what allows the static_cast, here and again for the collector below. A
    // missing definition leaves manager null and so ends as a field that was not found.
    RDFieldDefinition* field = manager && manager->IsKindOf(RUNTIME_CLASS(RDFieldManager))
        ? FindBrowsedField(*static_cast<RDFieldManager*>(manager), CString::FromUtf8(context.field))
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
    // A field was found, so neither definition nor manager can be null from here on.
    RDDataInterfaceBase* data = definition->getDataInterface();
    if (!data || !data->IsKindOf(RUNTIME_CLASS(DBDataInterface))) {
        ReportCommandError("the report has no database to browse");
        return 1;
    }
    FieldValueItems items;
    FieldValueCollector collector(*static_cast<RDFieldManager*>(manager), nullptr);
    collector.setForListDialog(true);
    if (const uint32_t status = collector.collect(*field, items)) {
        ReportFailureText("the values of " + TerminalSafe(context.field), status);
        return 1;
    }
    // The dialog gets the address of this index; -1 means that nothing was picked.
    int16_t selected = -1;
    ListDialog dialog(nullptr, *field, items, &selected, ListDialogModel::PasteTemplateId);
    outcome.result = dialog.DoModal();
    // A reference into the dialog's model, valid as long as dialog is in scope.
    const auto& entries = dialog.getModel().getEntries();
    outcome.chosen.push_back("values: " + std::to_string(entries.size()));
    for (const CString& entry : entries)
        outcome.chosen.push_back("value: " + TerminalSafe(entry.ToUtf8()));
    // The index is tested for a negative value before the cast to size_t, which would turn -1 into
    // a huge number. With three entries, 0 to 2 give a "pasted" line.
    if (outcome.result == IDOK && selected >= 0 && static_cast<size_t>(selected) < entries.size())
        outcome.chosen.push_back("pasted: " + TerminalSafe(entries[static_cast<size_t>(selected)].ToUtf8()));
    return 0;
}
