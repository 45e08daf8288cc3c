#pragma once
// Links a subreport's parameter field to a main-report field, or removes
// the link; undo gives the subreport back the links it had.
#include "commands/framework/RDReportCommand.h"

#include <vector>

class RDFieldDefinitionInterface;
class RDSubreportObject;

class RDChangeSubreportLinkCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeSubreportLinkCommand)
public:
    RDChangeSubreportLinkCommand(RDReportDocument* document, RDSubreportObject* object,
        RDFieldDefinitionInterface* parameterField, RDFieldDefinitionInterface* mainField,
        RDFieldDefinitionInterface* subreportField, bool add);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    struct Link {
        RDFieldDefinitionInterface* parameterField;
        RDFieldDefinitionInterface* mainField;
        RDFieldDefinitionInterface* subreportField;
    };

    RDSubreportObject* m_object;
    Link m_link;
    bool m_add;
    std::vector<Link> m_before;
};
