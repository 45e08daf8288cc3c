#pragma once
// What the formula language tells of a compiled custom function: its
// return type and its arguments (name and type of each, in order, and
// whether the author gave it a default), and the
// argument map entries a custom function keeps to pair each compiled
// argument with the description and default values its author gave.
// Types are the formula language's value types.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/mfc/core/CString.h"

#include <memory>
#include <vector>

class FLParseTreeNode;
struct FLCustomFunctionBody;

class FLCustomFunctionInfo {
public:
    explicit FLCustomFunctionInfo(int32_t returnType = 0) : m_returnType(returnType) {}

    int32_t getReturnType() const { return m_returnType; }
    void setReturnType(int32_t type) { m_returnType = type; }

    int32_t getNArguments() const { return static_cast<int32_t>(m_arguments.size()); }
    // The index must be valid.
    const CString& getArgumentName(int32_t index) const { return m_arguments[static_cast<size_t>(index)].name; }
    int32_t getArgumentType(int32_t index) const { return m_arguments[static_cast<size_t>(index)].type; }
    bool argumentHasDefault(int32_t index) const { return m_arguments[static_cast<size_t>(index)].hasDefault; }
    // The default's value as the formula language checked it: a constant,
    // or an array of constants. None for an argument without a default and
    // for a description read from a file; calls take their defaults from
    // the function's code, so the value only describes the function.
    const FLParseTreeNode* getArgumentDefault(int32_t index) const
    {
        return m_arguments[static_cast<size_t>(index)].defaultValue.get();
    }
    // The index must be valid; copies of the description share the value.
    void setArgumentDefault(int32_t index, std::shared_ptr<const FLParseTreeNode> value)
    {
        m_arguments[static_cast<size_t>(index)].defaultValue = std::move(value);
    }
    // How many arguments a call must give: those before the first with a
    // default.
    int32_t getRequiredArgumentCount() const;
    // Appends an argument; false when memory is short.
    bool addArgument(const CString& name, int32_t type, bool hasDefault = false);
    // The index of the argument with exactly this name and type, or -1.
    int32_t findArgument(const CString& name, int32_t type) const;

    // What the formula language keeps of a function with a string result
    // to size its calls (none for others); copies share it.
    const std::shared_ptr<FLCustomFunctionBody>& getKeptBody() const { return m_keptBody; }
    void keepBody(std::shared_ptr<FLCustomFunctionBody> body) { m_keptBody = std::move(body); }

private:
    friend FLCustomFunctionInfo* CloneCustomFunctionInfo(const FLCustomFunctionInfo* info);

    struct Argument {
        CString name;
        int32_t type = 0;
        bool hasDefault = false;
        std::shared_ptr<const FLParseTreeNode> defaultValue;
    };

    int32_t m_returnType;
    std::vector<Argument> m_arguments;
    std::shared_ptr<FLCustomFunctionBody> m_keptBody;
};

// A new copy of `info`; none for none or when memory is short.
FLCustomFunctionInfo* CloneCustomFunctionInfo(const FLCustomFunctionInfo* info);

class FLCustomFunctionArgMapInfo : public CSObject {
    DECLARE_DYNAMIC(FLCustomFunctionArgMapInfo)
public:
    // The position of an entry not (yet) given a compiled argument.
    static constexpr uint16_t Unplaced = 65535;

    // The default values are copied; the copy is empty when memory is short.
    FLCustomFunctionArgMapInfo(uint16_t position, const CString& name, int32_t type, const CString& description,
        const CSStringArray& defaultValues);

    uint16_t position;
    CString name;
    int32_t type;
    CString description;
    CSStringArray defaultValues;
};

// Owns its entries.
class FLCustomFunctionArgMapInfoList : public CSObjectArray {
    DECLARE_DYNAMIC(FLCustomFunctionArgMapInfoList)
public:
    FLCustomFunctionArgMapInfoList() = default;
    ~FLCustomFunctionArgMapInfoList() override { deleteAll(); }
    FLCustomFunctionArgMapInfo* entry(int32_t index) const
    {
        return static_cast<FLCustomFunctionArgMapInfo*>(getAt(index));
    }
    // The index of the entry with exactly this name and type, or -1.
    int32_t find(const CString& name, int32_t type) const;
    // The index of the entry at `position`, or -1.
    int32_t findPosition(uint16_t position) const;
    // Replaces the entries by copies of `other`'s; false (some copied)
    // when memory is short.
    bool copyEntries(const FLCustomFunctionArgMapInfoList& other);
};

// Two default value lists are equal when they hold the same strings in the
// same order.
bool SameDefaultValues(const CSStringArray& a, const CSStringArray& b);
