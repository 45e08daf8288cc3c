#pragma once
// Makes and deletes report formulas (use kind 0), kept by name, text and
// syntax: undo of a new formula deletes it, undo of a delete makes it
// again. The designer hosts hear hint 1010 for the one and 1011 for the
// other.
#include "commands/formulas/RDNewOrDeleteFieldCommand.h"

// What both make a formula with.
class RDFormulaFieldCommand : public RDNewOrDeleteFieldCommand {
    DECLARE_DYNAMIC(RDFormulaFieldCommand)
protected:
    using RDNewOrDeleteFieldCommand::RDNewOrDeleteFieldCommand;
    [[nodiscard]] uint32_t makeField(bool again) override;
};

class RDNewFormulaCommand : public RDFormulaFieldCommand {
    DECLARE_DYNAMIC(RDNewFormulaCommand)
public:
    // "New Formula"
    static constexpr int32_t NameId = 16872;
    static constexpr int32_t Hint = 1010;
    RDNewFormulaCommand(RDReportDocument* document, const CString& name, const CString& text, uint32_t syntax);
};

class RDDeleteFormulaCommand : public RDFormulaFieldCommand {
    DECLARE_DYNAMIC(RDDeleteFormulaCommand)
public:
    // "Delete Formula"
    static constexpr int32_t NameId = 16899;
    static constexpr int32_t Hint = 1011;
    // The deleted formula's text and syntax, for undo.
    RDDeleteFormulaCommand(RDReportDocument* document, const CString& name, const CString& text, uint32_t syntax);
};
