#pragma once
// The base of the commands on a formula, SQL expression, custom function or
// parameter field that keep the field by its name: every perform, undo and
// redo finds it again among the report's fields of its kind, so a command
// survives the field being deleted and made again by the undo and redo of
// other commands. Renames and text changes go through the definition,
// which renames every reference, fires the change record and marks the
// document modified. A new name is checked before anything changes.
#include "commands/framework/RDReportCommand.h"
#include "platform/mfc/core/CString.h"

class RDFieldDefinitionInterface;
class RDFieldManager;

class RDNamedFieldCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDNamedFieldCommand)
public:
    // The failures of a new name: "A field name cannot be empty.", "The
    // name %1s is taken by another field of its kind.", "A field name
    // cannot hold a brace: %1s".
    static constexpr uint32_t EmptyName = 22730;
    static constexpr uint32_t NameTaken = 22731;
    static constexpr uint32_t NameHoldsBrace = 22732;

    int32_t getFieldKind() const { return m_fieldKind; }

protected:
    // `fieldKind` is one of RDFieldDefinitionInterface's kinds: formula,
    // parameter, SQL expression or custom function.
    RDNamedFieldCommand(RDReportDocument* document, int32_t nameId, int32_t fieldKind);

    // The field of the command's kind whose plain name is `name`, compared
    // ignoring case (formulas: only the report's own, use kind 0); none
    // when the report has none.
    RDFieldDefinitionInterface* findField(const CString& name) const;
    // 0 when `name` may name a field of the kind in place of `renamed` (none
    // for a new field): not empty, without a brace, and no other field of
    // the kind has it. Otherwise the failure, reported.
    [[nodiscard]] uint32_t checkNewName(const CString& name, const RDFieldDefinitionInterface* renamed) const;
    // Renames the field named `from` to `to` through the definition: 14596
    // when there is none; the definition's status otherwise.
    [[nodiscard]] uint32_t renameField(const CString& from, const CString& to);
    // Sets the text of the field named `name` through the definition (the
    // syntax is not used for SQL expressions): 14596 when there is none.
    [[nodiscard]] uint32_t changeFieldText(const CString& name, const CString& text, uint32_t syntax);
    // The same for a field the caller found.
    [[nodiscard]] uint32_t changeFieldText(RDFieldDefinitionInterface* field, const CString& text, uint32_t syntax);

    // 0 when `text` compiles in place of the field's own text (SQL
    // expressions, which the database resolves, always); otherwise the
    // compiler's failure, reported.
    [[nodiscard]] uint32_t checkText(const RDFieldDefinitionInterface& field, const CString& text,
        uint32_t syntax) const;
    // Deletes the field named `name` (its dependants hear that it goes),
    // tells the designer hosts `hint` and marks the document modified:
    // 14596 when there is none.
    [[nodiscard]] uint32_t removeField(const CString& name, int32_t hint);
    // Tells the designer hosts `hint` and marks the document modified.
    void reportChange(int32_t hint) const;
    // The report's field manager; none without one.
    RDFieldManager* getFieldManager() const;

private:
    int32_t m_fieldKind;
};
