#pragma once
// Gives a text object a whole new text definition, as the in-place editor
// built it, in one undoable step. The command takes its own use of the
// definition, so the caller may release its use at once; undo puts back
// the text as it was when the command was set up.
#include "commands/formats/RDChangeTextObjectCommand.h"

class RDTextDefinition;

class RDSetTextObjectDefinitionCommand : public RDChangeTextObjectCommand {
    DECLARE_DYNAMIC(RDSetTextObjectDefinitionCommand)
public:
    static constexpr int32_t SetTextNameId = 17601;

    RDSetTextObjectDefinitionCommand(RDReportDocument* document, RDTextObject* object, RDTextDefinition* definition);
    ~RDSetTextObjectDefinitionCommand() override;
    RDSetTextObjectDefinitionCommand(const RDSetTextObjectDefinitionCommand&) = delete;
    RDSetTextObjectDefinitionCommand& operator=(const RDSetTextObjectDefinitionCommand&) = delete;

    // The object takes the definition and lays it out again (which marks the
    // document modified); hint 1004. 14596 without a definition or target.
    [[nodiscard]] uint32_t perform() override;

private:
    RDTextDefinition* m_definition;
};
