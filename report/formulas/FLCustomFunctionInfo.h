#pragma once
// What the formula language tells of a compiled custom function: its
// return type and its arguments (name and type of each, in order, and the
// default the author gave an optional one), and the argument map entries a
// custom function keeps to pair each compiled argument with the
// description and default values its author gave. Types are the formula
// language's value types.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/mfc/core/CString.h"

#include <memory>

class FLParseTreeNode;
struct FLCustomFunctionBody;

// One argument of a signature: its declared name and type and, for an
// optional argument, the default the declaration gives.
class FLCustomFunctionArgInfo : public CSObject {
    DECLARE_DYNAMIC(FLCustomFunctionArgInfo)
public:
    FLCustomFunctionArgInfo() = default;
    FLCustomFunctionArgInfo(const CString& name, int32_t valueType, bool hasDefault = false)
        : m_name(name), m_valueType(valueType), m_hasDefault(hasDefault)
    {
    }

    const CString& getName() const { return m_name; }
    void setName(const CString& name) { m_name = name; }
    int32_t getValueType() const { return m_valueType; }
    void setValueType(int32_t type) { m_valueType = type; }
    // Whether the declaration makes the argument optional.
    bool hasDefault() const { return m_hasDefault; }
    // The default's value as the formula language checked it: a constant,
    // or an array of constants. None for a required argument and for a
    // description read from a file; calls take their defaults from the
    // function's code, so the value only describes the function.
    const FLParseTreeNode* getDefaultValue() const { return m_defaultValue.get(); }
    // Replaces the default value (none clears it and makes the argument
    // required); copies of a description share the value.
    void setDefaultValue(std::shared_ptr<const FLParseTreeNode> value)
    {
        m_defaultValue = std::move(value);
        m_hasDefault = m_defaultValue != nullptr;
    }

private:
    friend class FLCustomFunctionInfo;

    CString m_name;
    int32_t m_valueType = 0;
    bool m_hasDefault = false;
    std::shared_ptr<const FLParseTreeNode> m_defaultValue;
};

// Owns its entries.
class FLCustomFunctionArgInfoList : public CSObjectArray {
    DECLARE_DYNAMIC(FLCustomFunctionArgInfoList)
public:
    FLCustomFunctionArgInfoList() = default;
    ~FLCustomFunctionArgInfoList() override { deleteAll(); }
    FLCustomFunctionArgInfo* entry(int32_t index) const { return static_cast<FLCustomFunctionArgInfo*>(getAt(index)); }
};

class FLCustomFunctionInfo : public CSObject {
    DECLARE_DYNAMIC(FLCustomFunctionInfo)
public:
    explicit FLCustomFunctionInfo(int32_t returnType = 0) : m_returnType(returnType) {}
    // A whole copy: the arguments with their defaults, and the return
    // declaration (shared). Throws std::bad_alloc when memory is short.
    FLCustomFunctionInfo(const FLCustomFunctionInfo& other);
    FLCustomFunctionInfo& operator=(const FLCustomFunctionInfo& other);
    ~FLCustomFunctionInfo() override = default;

    int32_t getReturnType() const { return m_returnType; }
    void setReturnType(int32_t type) { m_returnType = type; }

    int32_t getNArguments() const { return m_arguments.getSize(); }
    const FLCustomFunctionArgInfoList& getArguments() const { return m_arguments; }
    // The index must be valid.
    const FLCustomFunctionArgInfo& getArgument(int32_t index) const { return *m_arguments.entry(index); }
    const CString& getArgumentName(int32_t index) const { return getArgument(index).getName(); }
    int32_t getArgumentType(int32_t index) const { return getArgument(index).getValueType(); }
    bool argumentHasDefault(int32_t index) const { return getArgument(index).hasDefault(); }
    const FLParseTreeNode* getArgumentDefault(int32_t index) const { return getArgument(index).getDefaultValue(); }
    // The index must be valid.
    void setArgumentDefault(int32_t index, std::shared_ptr<const FLParseTreeNode> value)
    {
        m_arguments.entry(index)->setDefaultValue(std::move(value));
    }
    // Deletes the current arguments and takes over the elements of
    // `arguments`, which keeps none of them (its pointers are cleared).
    void setArguments(FLCustomFunctionArgInfoList& arguments);
    // How many arguments a call must give: the index of the first with a
    // default, or all. Defaults therefore form the tail of the list.
    int32_t getNRequiredArguments() const;
    // Appends an argument; false when memory is short.
    bool addArgument(const CString& name, int32_t type, bool hasDefault = false);
    // The index of the argument with exactly this name and type, or -1.
    int32_t findArgument(const CString& name, int32_t type) const;

    // The return declaration: what the formula language keeps of a function
    // whose result is a string or a string array to size its calls (none
    // for others); whole copies share it.
    const std::shared_ptr<FLCustomFunctionBody>& getReturnDeclaration() const { return m_returnDeclaration; }
    // Drops the current declaration and takes `declaration` over, leaving
    // the caller's pointer empty.
    void setReturnDeclaration(std::shared_ptr<FLCustomFunctionBody>& declaration)
    {
        m_returnDeclaration = std::move(declaration);
        declaration.reset();
    }

private:
    int32_t m_returnType;
    std::shared_ptr<FLCustomFunctionBody> m_returnDeclaration;
    FLCustomFunctionArgInfoList m_arguments;
};

// The signature of `info` alone: its return type and each argument's name
// and type. A clone carries no defaults (every argument counts as
// required) and no return declaration. None for none or when memory is
// short.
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
