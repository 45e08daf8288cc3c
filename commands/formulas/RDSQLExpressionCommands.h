#pragma once
// Makes and deletes SQL expression fields, kept by name and text: undo of a
// new expression deletes it, undo of a delete makes it again and resolves
// it against the report's database (DBDataInterface::compileSQLExpression,
// through the field's resolve). A new expression of a report that has a
// database is resolved too, and one the database refuses fails the
// command with nothing reported. Hints 1060 and 1061.
#include "commands/formulas/RDNewOrDeleteFieldCommand.h"

class RDSQLExpressionFieldCommand : public RDNewOrDeleteFieldCommand {
    DECLARE_DYNAMIC(RDSQLExpressionFieldCommand)
protected:
    using RDNewOrDeleteFieldCommand::RDNewOrDeleteFieldCommand;
    [[nodiscard]] uint32_t makeField(bool again) override;
};

class RDNewSQLExpressionCommand : public RDSQLExpressionFieldCommand {
    DECLARE_DYNAMIC(RDNewSQLExpressionCommand)
public:
    // "New SQL Expression"
    static constexpr int32_t NameId = 17420;
    static constexpr int32_t Hint = 1060;
    RDNewSQLExpressionCommand(RDReportDocument* document, const CString& name, const CString& text);
};

class RDDeleteSQLExpressionCommand : public RDSQLExpressionFieldCommand {
    DECLARE_DYNAMIC(RDDeleteSQLExpressionCommand)
public:
    // "Delete SQL Expression"
    static constexpr int32_t NameId = 17422;
    static constexpr int32_t Hint = 1061;
    // The deleted expression's text, for undo.
    RDDeleteSQLExpressionCommand(RDReportDocument* document, const CString& name, const CString& text);
};
