#pragma once
// Sets the four page margins and whether they follow the printer. The old
// margins are the ones in effect when the command is set up: where none
// were stored, the printer's (360 twips for a side it gives as 0), so that
// undo stores what the report showed before.
#include "commands/framework/RDReportCommand.h"

#include <array>

class RDSetPageMarginCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDSetPageMarginCommand)
public:
    static constexpr int32_t NameId = 17075;
    static constexpr int32_t NotSet = static_cast<int32_t>(0x80000000);

    // Margins in twips; `adjustFlag` makes them follow the printer.
    RDSetPageMarginCommand(RDReportDocument* document, int32_t left, int32_t right, int32_t top, int32_t bottom,
        uint16_t adjustFlag);

    BOOL isUndoable() const override;
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    uint32_t apply(const std::array<int32_t, 4>& margins, uint16_t adjustFlag);

    // Left, right, top, bottom.
    std::array<int32_t, 4> m_oldMargins{NotSet, NotSet, NotSet, NotSet};
    std::array<int32_t, 4> m_newMargins;
    uint16_t m_oldAdjustFlag = 0;
    uint16_t m_newAdjustFlag;
};
