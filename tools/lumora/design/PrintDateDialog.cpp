/*
 * Lets the user choose between a print date fixed in the report and the current one. The dialog
 * and this code share one model, which is initialised first and afterwards tells the choice, the
 * value and whether the value was altered. After OK the choice is printed in any case, but a
 * command is run only for a real change.
 */
#include "tools/lumora/design/PrintDateDialog.h"

#include "automation/designer/VSetReportDateDialogModel.h"
#include "commands/report/RDSetReportDateCommand.h"
#include "designer/formula/VSetReportDateDialog.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

// Turns a day number and a time in seconds into fixed width text; a time of 3661 ends it in
// 01:01:01.
std::string printDateText(int32_t date, int32_t time)
{
    const DateParts parts = DatePartsOf(date);
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    SplitSecondsToHMS(time, hours, minutes, seconds);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(parts.year),
        static_cast<int>(parts.month), static_cast<int>(parts.day), static_cast<int>(hours),
        static_cast<int>(minutes), static_cast<int>(seconds));
    return text;
}

} // namespace

int RunPrintDateDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    VSetReportDateDialogModel model(document.getPrintDate(), document.getPrintTime(), GetCurrentDateNumber(),
        GetCurrentTimeSeconds(), !document.isPrintDateFixed());
    model.onInitDialog();
    VSetReportDateDialog dialog(model, nullptr);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    const bool fixed = model.getChoice() == VSetReportDateDialogModel::FixedDateChoice;
    int32_t date = -1;
    int32_t time = -1;
    const bool valued = model.getValue(date, time);
    outcome.chosen.push_back(std::string("choice: ") + (fixed ? "other" : "today"));
    if (valued)
        outcome.chosen.push_back("date and time: " + printDateText(date, time));
    // An OK that kept both the choice and the value makes no command, so no undo step arises and
    // outcome.changed stays as it was.
    if (model.getChoice() == model.getInitialChoice() && !model.valueChanged())
        return 0;
    // For today's date the command gets -1 for both numbers and 0 as its fixed flag, even if the
    // model gave a value that was printed above.
    if (!fixed) {
        date = -1;
        time = -1;
    }
    auto* command = new (std::nothrow)
        RDSetReportDateCommand(&document, date, time, static_cast<uint16_t>(fixed ? 1 : 0));
    if (const uint32_t status = command ? document.executeCommand(command) : Status::MemoryFull) {
        ReportHostFailure("setting the print date", status, NothingSaved);
        return 1;
    }
    outcome.changed = true;
    return 0;
}
