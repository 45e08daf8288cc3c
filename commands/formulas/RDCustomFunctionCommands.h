#pragma once
// Makes and deletes custom functions, and changes their properties and
// their link to the function repository. A new function is the report's
// own (marked changed); a deleted one comes back on undo with the
// properties it had. Hints 1073 and 1074.
#include "commands/formulas/RDNewOrDeleteFieldCommand.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"

class RDCustomFunctionFieldCommand : public RDNewOrDeleteFieldCommand {
    DECLARE_DYNAMIC(RDCustomFunctionFieldCommand)
protected:
    using RDNewOrDeleteFieldCommand::RDNewOrDeleteFieldCommand;
    [[nodiscard]] uint32_t makeField(bool again) override;
    // The properties a function made again takes; none: the defaults,
    // marked changed.
    virtual const CustomFunctionProperties* getKeptProperties() const { return nullptr; }
};

class RDNewCustomFunctionCommand : public RDCustomFunctionFieldCommand {
    DECLARE_DYNAMIC(RDNewCustomFunctionCommand)
public:
    // "New Custom Function"
    static constexpr int32_t NameId = 18111;
    static constexpr int32_t Hint = 1073;
    RDNewCustomFunctionCommand(RDReportDocument* document, const CString& name, const CString& text,
        uint32_t syntax);
};

class RDDeleteCustomFunctionCommand : public RDCustomFunctionFieldCommand {
    DECLARE_DYNAMIC(RDDeleteCustomFunctionCommand)
public:
    // "Delete Custom Function"
    static constexpr int32_t NameId = 18109;
    static constexpr int32_t Hint = 1074;
    // The deleted function's text, syntax and properties (copied), for undo.
    RDDeleteCustomFunctionCommand(RDReportDocument* document, const CString& name, const CString& text,
        uint32_t syntax, const CustomFunctionProperties& properties);

protected:
    const CustomFunctionProperties* getKeptProperties() const override { return &m_properties; }

private:
    CustomFunctionProperties m_properties;
};

// Gives a custom function new properties; undo gives back the old ones
// (without marking the document modified). The function is marked changed
// unless the two differ in the connected flag alone.
class RDChangeCustomFunctionPropertiesCommand : public RDNamedFieldCommand {
    DECLARE_DYNAMIC(RDChangeCustomFunctionPropertiesCommand)
public:
    // "Edit Custom Function Properties"
    static constexpr int32_t NameId = 18125;
    // Copies the function's current properties as the old ones.
    RDChangeCustomFunctionPropertiesCommand(RDReportDocument* document,
        const RDCustomFunctionFieldDefinition* function, const CustomFunctionProperties& properties);

    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDCustomFunctionFieldDefinition* findFunction() const;

    CString m_functionName;
    CustomFunctionProperties m_oldProperties;
    CustomFunctionProperties m_newProperties;
};

// Clears a custom function's connected flag; undo sets it. The disconnect
// dialog runs one per function as one composite step.
class RDDisconnectCustomFunctionCommand : public RDNamedFieldCommand {
    DECLARE_DYNAMIC(RDDisconnectCustomFunctionCommand)
public:
    // "Disconnect Custom Functions"
    static constexpr int32_t NameId = 46636;
    RDDisconnectCustomFunctionCommand(RDReportDocument* document, const RDCustomFunctionFieldDefinition* function);

    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    CString m_functionName;
    // Whether perform disconnected it: undo connects only such a function.
    bool m_disconnected = false;
};
