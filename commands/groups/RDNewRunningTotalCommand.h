#pragma once
// Makes a running total. The field is made already when the command is
// built, so that the dialog or method that builds it can use it at once;
// perform only tells the designer hosts. Undo keeps the field as its image
// and deletes it; redo makes it again from the image.
#include "commands/groups/RDRunningTotalCommand.h"

class RDFieldDefinition;
class RDRTotalConditionRef;

class RDNewRunningTotalCommand : public RDRunningTotalCommand {
    DECLARE_DYNAMIC(RDNewRunningTotalCommand)
public:
    // "New Running Total"
    static constexpr int32_t NameId = 17340;

    // Makes the running total through the field manager; a name another
    // running total has fails (the field manager would hand back that one
    // instead). A condition the new field does not take a reference on is
    // deleted; none is allowed for either.
    RDNewRunningTotalCommand(RDReportDocument* document, const CString& name, RDFieldDefinition* summarizedField,
        int32_t operation, RDFieldDefinition* secondField, int32_t operationParameter,
        RDRTotalConditionRef* evaluateCondition, RDRTotalConditionRef* resetCondition, int16_t percentageFlag);

    // The status of the making.
    [[nodiscard]] uint32_t setup() override { return m_creationStatus; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;
    [[nodiscard]] uint32_t redo() override;

    const CString& getFieldName() const { return m_name; }
    // The running total of the command's name now; none.
    RDRunningTotalFieldDefinition* getRunningTotal() const { return findRunningTotal(m_name); }

private:
    CString m_name;
    RDStoredImage m_fieldImage;
    uint32_t m_creationStatus;
};
