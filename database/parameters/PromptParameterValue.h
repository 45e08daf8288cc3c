#pragma once
// The description of one input parameter of a new command table, handed to
// the command table's completion, which may ask the user for its value.
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class DBParameterList;
struct IQETable;

class PromptParameterValue : public CSObject {
    DECLARE_DYNAMIC(PromptParameterValue)
public:
    CString name;
    CString promptText;
    int32_t valueType = 0;
    bool isParameter = true;
    bool allowsNull = false;
    bool hasDefault = false;
    // The command's text refers to it ("{?name}"); set for a parameter
    // the database layer reports.
    bool inUse = false;
    // The default value in the report's representation of the value type
    // (a buffer of the parameter's length, 0x1FFFE bytes for strings), and
    // its text.
    std::vector<uint8_t> defaultValue;
    CString defaultText;

    // The default as the text: for a string the buffer holds the whole
    // text with its terminator, however long; the other types convert from
    // the text. An empty buffer when there is no default.
    void setDefaultText(const CString& text);
};

class PromptParameterValueList : public CSObjectArray {
    DECLARE_DYNAMIC(PromptParameterValueList)
public:
    PromptParameterValueList() = default;
    ~PromptParameterValueList() override { deleteAll(); }
    PromptParameterValue* getValue(int32_t index) const { return static_cast<PromptParameterValue*>(getAt(index)); }
};

// Appends one description per parameter, in order; 14594 when memory runs
// out (the list keeps what was made).
[[nodiscard]] uint32_t BuildPromptParameterValues(const DBParameterList& parameters, PromptParameterValueList& values);
// Deletes every description and empties the list.
void DeletePromptParameterValues(PromptParameterValueList& values);
// Puts the descriptions' default values into the engine parameters of
// `table` (setParameterValues), one per description in order; nothing
// happens unless every description has one.
[[nodiscard]] uint32_t ApplyPromptParameterValues(IQETable* table, const PromptParameterValueList& values);
