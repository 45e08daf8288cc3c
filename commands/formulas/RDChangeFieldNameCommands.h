#pragma once
// Renames a formula, SQL expression or custom function, found by its old
// name; undo renames it back from the new name. Every reference in the
// report's formulas follows the name (RDReportDefinition::renameNamedField).
#include "commands/formulas/RDNamedFieldCommand.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"

// The rename of every kind: setup refuses a bad new name before anything
// changes.
class RDChangeFieldNameCommand : public RDNamedFieldCommand {
    DECLARE_DYNAMIC(RDChangeFieldNameCommand)
public:
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

    const CString& getOldName() const { return m_oldName; }
    const CString& getNewName() const { return m_newName; }

protected:
    RDChangeFieldNameCommand(RDReportDocument* document, int32_t nameId, int32_t fieldKind, const CString& oldName,
        const CString& newName);

private:
    CString m_oldName;
    CString m_newName;
};

class RDChangeFormulaNameCommand : public RDChangeFieldNameCommand {
    DECLARE_DYNAMIC(RDChangeFormulaNameCommand)
public:
    // "Rename Formula"
    static constexpr int32_t NameId = 16870;
    RDChangeFormulaNameCommand(RDReportDocument* document, const CString& oldName, const CString& newName);
};

class RDChangeSQLExpressionNameCommand : public RDChangeFieldNameCommand {
    DECLARE_DYNAMIC(RDChangeSQLExpressionNameCommand)
public:
    // "Rename SQL Expression"
    static constexpr int32_t NameId = 17423;
    RDChangeSQLExpressionNameCommand(RDReportDocument* document, const CString& oldName, const CString& newName);
};

// A renamed custom function is no longer the repository's: it is marked
// changed and disconnected, its repository identification emptied. Undo
// renames it back and gives back the properties it had.
class RDChangeCustomFunctionNameCommand : public RDChangeFieldNameCommand {
    DECLARE_DYNAMIC(RDChangeCustomFunctionNameCommand)
public:
    // "Rename Custom Function"
    static constexpr int32_t NameId = 18110;
    RDChangeCustomFunctionNameCommand(RDReportDocument* document, const CString& oldName, const CString& newName);

    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    // Captured by perform.
    CustomFunctionProperties m_properties;
};
