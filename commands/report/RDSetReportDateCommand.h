#pragma once
// Fixes (or frees) the date and time the report prints as its print date.
// They belong to the top-level document: a command built on a subreport's
// document reads the old ones from the main report.
#include "commands/framework/RDReportCommand.h"

class RDSetReportDateCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDSetReportDateCommand)
public:
    static constexpr int32_t NameId = 17076;
    // The hint the designer hosts hear the change with.
    static constexpr int32_t PrintDateHint = 1028;

    // A day number and a time value, -1 for not fixed; `userSetFlag` marks
    // them as the user's.
    RDSetReportDateCommand(RDReportDocument* document, int32_t printDate, int32_t printTime, uint16_t userSetFlag);

    BOOL isUndoable() const override;
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    uint32_t apply(int32_t printDate, int32_t printTime, uint16_t userSetFlag);

    int32_t m_oldPrintDate = -1;
    int32_t m_newPrintDate;
    int32_t m_oldPrintTime = -1;
    int32_t m_newPrintTime;
    uint16_t m_oldUserSetFlag = 0;
    uint16_t m_newUserSetFlag;
};
