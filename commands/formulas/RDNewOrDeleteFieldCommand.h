#pragma once
// The shape of the commands that make a named field and of those that
// delete one: the one's undo is the other's perform. The field is kept by
// its name, text and syntax; a new field's name is checked in setup, and a
// new text that does not compile fails the command with nothing reported.
#include "commands/formulas/RDNamedFieldCommand.h"

class RDNewOrDeleteFieldCommand : public RDNamedFieldCommand {
    DECLARE_DYNAMIC(RDNewOrDeleteFieldCommand)
public:
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

    const CString& getFieldName() const { return m_name; }
    const CString& getText() const { return m_text; }
    uint32_t getSyntax() const { return m_syntax; }

protected:
    // `deletes` for a delete command; `hint` is what the designer hosts
    // hear either way.
    RDNewOrDeleteFieldCommand(RDReportDocument* document, int32_t nameId, int32_t fieldKind, bool deletes,
        int32_t hint, const CString& name, const CString& text, uint32_t syntax);

    // Makes the field with the command's name, text and syntax, telling no
    // one yet. `again` when it gives back a deleted field: its text is then
    // taken as it is, otherwise one that does not compile fails with the
    // field taken away again.
    [[nodiscard]] virtual uint32_t makeField(bool again) = 0;
    // Compiles a field makeField made; see makeField for `again`.
    [[nodiscard]] uint32_t compileMadeField(RDFieldDefinitionInterface* field, bool again);

private:
    [[nodiscard]] uint32_t create(bool again);

    bool m_deletes;
    int32_t m_hint;
    CString m_name;
    CString m_text;
    uint32_t m_syntax;
};
