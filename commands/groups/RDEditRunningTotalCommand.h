#pragma once
// Changes what a running total sums and when. The new values are applied
// when the command is built, so that the dialog that builds it sees them at
// once; perform tells the designer hosts and keeps the new state. Undo and
// redo apply the old or the new state: the plain values as they are, the
// fields and conditions from their images. A changed percentage flag turns
// the percent format of the running total's first field object on or off.
#include "commands/groups/RDRunningTotalCommand.h"

class RDFieldDefinition;
class RDRTotalConditionRef;

class RDEditRunningTotalCommand : public RDRunningTotalCommand {
    DECLARE_DYNAMIC(RDEditRunningTotalCommand)
public:
    // "Edit Running Total"
    static constexpr int32_t NameId = 17344;

    // The format option is the running total's percentage flag. A condition
    // the field does not take a reference on (no running total of that
    // name) is deleted; none is allowed for either.
    RDEditRunningTotalCommand(RDReportDocument* document, const CString& name, RDFieldDefinition* summarizedField,
        int32_t operation, int16_t operationParameter, int16_t formatOption, RDRTotalConditionRef* evaluateCondition,
        RDRTotalConditionRef* resetCondition, RDFieldDefinition* secondField);

    // What the capture of the old state answered: 14596 without a running
    // total of the name, 14594 when its image could not be kept.
    [[nodiscard]] uint32_t setup() override { return m_captureStatus; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

private:
    struct State {
        int32_t operation = 0;
        int16_t operationParameter = 0;
        int16_t formatOption = 0;
        RDStoredImage conditions;
    };

    // Steps of perform and of applying a state; `direction` 0 for the new
    // state, 1 for the old.
    [[nodiscard]] uint32_t applyState(const State& state, int32_t direction);
    void finishChange(RDRunningTotalFieldDefinition& field, int32_t direction);
    void applyFormatStep(const RDRunningTotalFieldDefinition& field, int32_t direction) const;

    CString m_name;
    State m_old;
    State m_new;
    uint32_t m_captureStatus = 0;
};
