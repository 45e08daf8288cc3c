/*
 * Runs the colour format dialog directly on the live style of the selected chart, then turns what
 * the dialog left behind into text lines. The field list is recorded whichever button closed the
 * dialog, while the conditions are listed and the document marked modified only after OK. The lack
 * of a chart style is the one path that returns 1.
 */
#include "tools/lumora/design/ChartColoursDialog.h"

#include "analysis/chart/ChartHighlightingItemList.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "designer/format/HighlightingListText.h"
#include "designer/format/VChtColorFmtDialog.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <iomanip>
#include <sstream>
#include <string>

int RunChartColoursDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    // The cast of a null object gives null, so no object, an object of another kind and a chart
    // without a style all meet the same error.
    auto* chart = dynamic_cast<RDChartObject*>(context.object);
    RDChartStyle* style = chart ? chart->getStyle() : nullptr;
    if (!style) {
        ReportCommandError("the dialog chart-colours needs --object naming a chart");
        return 1;
    }
    VChtColorFmtDialog dialog(*style, chart->getValueGridDefinition(), nullptr);
    outcome.result = dialog.DoModal();
    std::string fields;
    for (int32_t i = 0; i < dialog.model().getCount(); ++i)
        fields += (i ? ", " : "") + TerminalSafe(dialog.model().getText(i).ToUtf8());
    outcome.chosen.push_back("value of: " + (fields.empty() ? std::string("nothing") : fields));
    if (outcome.result != IDOK)
        return 0;
    const ChartHighlightingItemList& conditions = style->getHighlightingItems();
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        std::ostringstream colour;
        const uint32_t riser = conditions.item(i)->riserColour;
        // The low byte is printed first: 0x00804020 comes out as 204080. The width is set again
        // for each byte because it lasts for one output, whereas fill and base stay.
        colour << std::hex << std::uppercase << std::setfill('0') << std::setw(2) << (riser & 0xFF) << std::setw(2)
               << ((riser >> 8) & 0xFF) << std::setw(2) << ((riser >> 16) & 0xFF);
        outcome.chosen.push_back("condition: " + TerminalSafe(HighlightingListText(*conditions.item(i)).ToUtf8()) +
            ", colour " + colour.str());
    }
    // The chart took its conditions directly, as its expert does.
    context.document->setModified(TRUE, FALSE);
    outcome.changed = true;
    return 0;
}
