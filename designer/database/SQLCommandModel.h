#pragma once
// What the SQL command dialog edits: the command's SQL text, as the user
// typed it, and its parameters. The caller hands parameter descriptions in
// before the dialog opens; the dialog then holds copies, sorted by name
// as its list shows them. OK hands back exactly the parameters the text
// refers to by "{?name}" marks; Cancel hands back, in modify mode only,
// the ones that came with the command.
#include "database/parameters/PromptParameterValue.h"
#include "foundation/containers/CSStringArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSQLParameter;

class SQLCommandModel {
public:
    enum Mode : int32_t { AddMode = 0, ModifyMode = 1, ViewMode = 2 };

    explicit SQLCommandModel(int32_t mode);

    int32_t getMode() const { return m_mode; }
    // A text without "\r\n" has each "\n" made one, for the multi-line edit.
    void setCommandText(const CString& text);
    const CString& getCommandText() const { return m_commandText; }
    // The descriptions handed in and, after the dialog, handed back.
    PromptParameterValueList& getParameters() { return m_parameters; }

    // The dialog opens: the handed-in descriptions move into the list as
    // copies; 14594 when memory runs out.
    [[nodiscard]] uint32_t open();
    // OK is offered with a text, and always in view mode.
    bool isOkEnabled() const;

    int32_t getListedCount() const { return static_cast<int32_t>(m_listed.size()); }
    const PromptParameterValue& getListed(int32_t index) const { return *m_listed[static_cast<size_t>(index)]; }
    // The names of the listed parameters but `except` (-1: none), which the
    // parameter dialog refuses to take again.
    void takenNames(CSStringArray& names, int32_t except) const;
    // Fills the parameter dialog from the listed parameter.
    void fillParameterDialog(int32_t index, CSQLParameter& dialog) const;
    // A parameter made from the confirmed parameter dialog joins the list
    // (in place of `replacing`, -1 for a new one); false when memory ran
    // out. Returns its place in the list.
    int32_t storeParameterDialog(const CSQLParameter& dialog, int32_t replacing);
    // Deletes the listed parameter.
    void removeListed(int32_t index);
    // "{?name}" of the listed parameter.
    CString markOf(int32_t index) const;

    // OK: the listed parameters the text refers to become the handed-back ones.
    void accept();
    // Cancel: in modify mode those that came with the command are handed back.
    void cancel();

    // The value types of the parameter dialog's list, in its order.
    static int32_t valueTypeOfIndex(int32_t index);
    // The list position of a value type; 5 (String) for any other.
    static int32_t indexOfValueType(int32_t valueType);

private:
    int32_t insertSorted(std::unique_ptr<PromptParameterValue> value);
    // Moves the listed parameters in use into the handed-back list.
    void handBackInUse();

    int32_t m_mode;
    CString m_commandText;
    PromptParameterValueList m_parameters;
    std::vector<std::unique_ptr<PromptParameterValue>> m_listed;
};
