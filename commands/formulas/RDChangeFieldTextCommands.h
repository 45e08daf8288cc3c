#pragma once
// Sets the text of an SQL expression or a custom function, found by name;
// undo gives back the text (and syntax) it had when the command was built.
// A new text that does not compile in the field's place fails the command
// before anything changes.
#include "commands/formulas/RDNamedFieldCommand.h"

// The text change of every kind that is found by name alone.
class RDChangeNamedFieldTextCommand : public RDNamedFieldCommand {
    DECLARE_DYNAMIC(RDChangeNamedFieldTextCommand)
public:
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

protected:
    // Copies the field's name, text and syntax.
    RDChangeNamedFieldTextCommand(RDReportDocument* document, int32_t nameId, int32_t fieldKind,
        const RDFieldDefinitionInterface* field, const CString& text, uint32_t syntax);

    const CString& getFieldName() const { return m_fieldName; }
    // The field the command changes now; by default the one of its name.
    virtual RDFieldDefinitionInterface* resolveField() const;
    // Sets the text of the resolved field: 14596 when there is none.
    [[nodiscard]] uint32_t applyText(const CString& text, uint32_t syntax);

private:
    CString m_fieldName;
    CString m_oldText;
    CString m_newText;
    uint32_t m_oldSyntax = 0;
    uint32_t m_newSyntax;
};

class RDChangeSQLExpressionTextCommand : public RDChangeNamedFieldTextCommand {
    DECLARE_DYNAMIC(RDChangeSQLExpressionTextCommand)
public:
    // "Edit SQL Expression"
    static constexpr int32_t NameId = 17421;
    RDChangeSQLExpressionTextCommand(RDReportDocument* document, const RDFieldDefinitionInterface* expression,
        const CString& text);
};

class RDChangeCustomFunctionTextCommand : public RDChangeNamedFieldTextCommand {
    DECLARE_DYNAMIC(RDChangeCustomFunctionTextCommand)
public:
    // "Edit Custom Function"
    static constexpr int32_t NameId = 18108;
    RDChangeCustomFunctionTextCommand(RDReportDocument* document, const RDFieldDefinitionInterface* function,
        const CString& text, uint32_t syntax);
};
