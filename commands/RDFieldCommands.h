#pragma once
// Commands on formulas and named fields.
#include "commands/framework/RDReportCommand.h"
#include "platform/mfc/core/CString.h"

class RDFieldDefinitionInterface;

// Sets the text of a formula, custom function or SQL expression (by the
// field's kind); undo gives back the old text and syntax.
class RDChangeFieldTextCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeFieldTextCommand)
public:
    RDChangeFieldTextCommand(RDReportDocument* document, RDFieldDefinitionInterface* field, const CString& text,
        uint32_t syntax);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t setText(const CString& text, uint32_t syntax);

    RDFieldDefinitionInterface* m_field;
    CString m_text;
    uint32_t m_syntax;
    CString m_oldText;
    uint32_t m_oldSyntax = 0;
};

// Renames a formula, custom function, running total, parameter field or
// SQL expression; undo gives back the old name.
class RDRenameFieldCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDRenameFieldCommand)
public:
    RDRenameFieldCommand(RDReportDocument* document, RDFieldDefinitionInterface* field, const CString& name);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDFieldDefinitionInterface* m_field;
    CString m_name;
    CString m_oldName;
};
