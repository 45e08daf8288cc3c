#pragma once
// Moves or resizes several report objects as one step: one child command
// per object, each set up just before it runs, so that a child sees where
// the children before it put their objects.
#include "commands/framework/RDMultipleCommandCommand.h"

class RDMoveMultipleObjectsCommand : public RDMultipleCommandSetupPerformTogetherCommand {
    DECLARE_DYNAMIC(RDMoveMultipleObjectsCommand)
public:
    // "Move Objects" and "Resize Objects".
    static constexpr int32_t MoveObjectsNameId = 16966;
    static constexpr int32_t ResizeObjectsNameId = 17129;
    enum Kind : int32_t { Move = 0, Resize = 1 };

    // Named after its kind (Move or Resize).
    RDMoveMultipleObjectsCommand(RDReportDocument* document, Kind kind);
};
