/*
 * Applies the requested edit steps to the report, shows its summary sheet, and compares what the
 * sheet's page holds after OK with a snapshot taken before it opened. The order matters: the steps
 * run before the snapshot, so a title set by a step is a starting value and not an edit made in
 * the sheet. The caller gets the texts in outcome.chosen and learns from outcome.changed whether
 * there is something to save.
 */
#include "tools/lumora/design/DocumentPropertiesDialog.h"

#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignSteps.h"
#include "tools/lumora/host/TerminalText.h"
#include "widgets/docprops/CSDocPropertiesDialog.h"

#include <string>

namespace {

struct DocumentPropertiesLine {
    const char* label;
    CString SummaryFields::*field;
};

// A pointer to member for each text lets one loop both print and compare it, so a row added here
// gets both.
constexpr DocumentPropertiesLine documentPropertiesLines[] = {{"title", &SummaryFields::m_title},
    {"subject", &SummaryFields::m_subject}, {"author", &SummaryFields::m_author},
    {"keywords", &SummaryFields::m_keywords}, {"comments", &SummaryFields::m_comments},
    {"template", &SummaryFields::m_template}};

} // namespace

int RunDocumentPropertiesDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    if (!context.steps.empty() && ApplyDesignSteps(document, context.steps) != 0)
        return 1;
    // A report without summary information is compared with a default SummaryFields.
    SummaryFields before;
    if (const CSSummaryInfo* summary = document.getSummaryInfo())
        before.readFrom(*summary, document);
    CSDocPropertiesDialog sheet(&document, nullptr, 1);
    outcome.result = sheet.DoModal();
    // Steps that ran change the report whatever the sheet's end.
    outcome.changed = !context.steps.empty();
    if (outcome.result != IDOK)
        return 0;
    const SummaryFields& after = sheet.m_summaryPage;
    for (const DocumentPropertiesLine& line : documentPropertiesLines) {
        outcome.chosen.push_back(std::string(line.label) + ": " + TerminalSafe((after.*line.field).ToUtf8()));
        // Earlier changes are kept: once changed is true, through steps or a previous field, an
        // equal field does not reset it.
        outcome.changed = outcome.changed || after.*line.field != before.*line.field;
    }
    outcome.chosen.push_back(std::string("save preview picture: ") + (after.m_savePreview ? "yes" : "no"));
    outcome.changed = outcome.changed || after.m_savePreview != before.m_savePreview;
    return 0;
}
