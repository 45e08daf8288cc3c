/*
 * Runs the parameter value dialog for two callers through one object that implements both prompt
 * interfaces. Both routes end in PromptForParameterValues(), which fills the records from earlier
 * values, lets the user edit working copies in a model, and writes them back after OK.
 */
#include "designer/database/PromptForParameterValues.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSParameterPromptDialog.h"
#include "data/parameters/DSReportParameters.h"
#include "database/parameters/DBParameterPromptHost.h"
#include "designer/database/VEnterPromptingVarValueDialog.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

namespace {

// The document whose fields hold the parameter: the report or one of its subreports.
RDReportDocument* promptDocumentOf(RDReportDocument* document, const RDPromptingVarFieldDefinition* field)
{
    // A field belongs to the document whose definition has the same field manager, compared by
    // address. The search covers the direct subreports and falls back to the given document.
    for (int32_t index = 0; document && index < document->getSubDocumentCount(); ++index) {
        RDReportDocument* sub = document->getSubDocument(index);
        const RDReportDefinition* definition = sub ? sub->getReportDefinition() : nullptr;
        if (definition && field->getFieldManagerInterface() == definition->getFieldManager())
            return sub;
    }
    return document;
}

class DesignerParameterPrompt : public IDSParameterPromptDialog, public IDBParameterPromptHost {
public:
    bool promptForValues(RDReportDocument* document, const std::vector<DSPromptingVarValue*>& parameters,
        bool isMainPrompt, const DSReportParameters* previous) override
    {
        // A result other than 1 becomes false, so a failure to copy values looks like Cancel to
        // the data engine.
        return PromptForParameterValues(nullptr, document, parameters, isMainPrompt ? 1 : 0, previous) == 1;
    }

    // The table's or connection's parameters whose value sets are the data engine's records.
    DBParameterPromptAnswer askParameterValues(DBParameterPromptQuestion& question) override
    {
        std::vector<DSPromptingVarValue*> records;
        for (DBParameterPromptEntry& entry : question.entries) {
            auto* record = dynamic_cast<DSPromptingVarValue*>(entry.values);
            // Entries whose values are not a data engine record, or whose record has no field
            // definition, are left out of the dialog.
            if (record && record->getFieldDefinition())
                records.push_back(record);
        }
        // With no record to show, the whole question goes to the headless host instead of opening
        // an empty dialog.
        if (records.empty())
            return GetHeadlessParameterPromptHost().askParameterValues(question);
        return PromptForParameterValues(nullptr, nullptr, records, 0, nullptr) == 1 ? DBParameterPromptAnswer::Ok
                                                                                    : DBParameterPromptAnswer::Cancel;
    }
};

DesignerParameterPrompt& designerParameterPrompt()
{
    // Created on first use and never deleted, so the pointers handed to the two setters stay valid
    // until the program ends.
    static auto* prompt = new DesignerParameterPrompt;
    return *prompt;
}

} // namespace

int32_t PromptForParameterValues(CWnd* parent, RDReportDocument* document,
    const std::vector<DSPromptingVarValue*>& parameters, int16_t, const DSReportParameters* sets)
{
    if (sets) {
        for (DSPromptingVarValue* parameter : parameters) {
            // A null parameter or a missing field, set or held value passes down this chain as
            // null, and the record then keeps its own values.
            const RDPromptingVarFieldDefinition* field = parameter ? parameter->getFieldDefinition() : nullptr;
            const DSDataSourceParameters* set = field ? sets->find(promptDocumentOf(document, field)) : nullptr;
            const DSPromptingVarValue* held = set ? set->findParameter(field->getNumber()) : nullptr;
            // A record that is itself the held one is not copied onto itself. A failed copy ends
            // the call before the dialog opens.
            if (held && held != parameter && parameter->copyFrom(*held) != Status::Ok)
                return 0;
        }
    }
    // The model is built after the earlier values are in place, so its working copies start from
    // them.
    VEnterPromptingVarValueModel model(document, parameters, GetCurrentDateNumber(), GetCurrentTimeSeconds());
    if (!model.allCopiesMade()) {
        (void)ReportError(Status::MemoryFull);
        return 0;
    }
    VEnterPromptingVarValueDialog dialog(parent, model);
    if (dialog.DoModal() != IDOK)
        return 0;
    model.copyBack(parameters);
    return 1;
}

void InstallParameterPromptDialog()
{
    SetParameterPromptDialog(&designerParameterPrompt());
    SetParameterPromptHost(&designerParameterPrompt());
}
