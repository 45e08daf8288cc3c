#pragma once
// The server's functions for SQL expressions, as the engine lists them for a
// connection: one holder per category of the engine's catalogue, and one
// per function, which the SQL expression editor lists with their arguments.
#include "database/lists/DBDefinitionLists.h"
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IDispatch.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

struct IQECollection;

// What the engine's catalogue objects answer.
struct IQEServerFunctionCategory : IDispatch {
    virtual HRESULT getName(BSTR* name) = 0;
    // The category's functions, each an IQEServerFunction.
    virtual HRESULT getFunctions(IQECollection** functions) = 0;

protected:
    ~IQEServerFunctionCategory() = default;
};

struct IQEServerFunction : IDispatch {
    virtual HRESULT getName(BSTR* name) = 0;
    // The function's arguments, each an IQEServerFunctionArgument.
    virtual HRESULT getArguments(IQECollection** arguments) = 0;
    // DBServerFunction's flag bits.
    virtual HRESULT getFlags(LONG* flags) = 0;

protected:
    ~IQEServerFunction() = default;
};

struct IQEServerFunctionArgument : IDispatch {
    virtual HRESULT getName(BSTR* name) = 0;

protected:
    ~IQEServerFunctionArgument() = default;
};

constexpr IID IID_IQEServerFunctionCategory = {
    0x4D7A2B61, 0x90C3, 0x4E58, {0xA1, 0x3F, 0x6B, 0x82, 0x0D, 0xE4, 0x57, 0x19}};
constexpr IID IID_IQEServerFunction = {0x9E15C4A2, 0x3B7D, 0x4F06, {0x8C, 0x21, 0xD4, 0x5A, 0x96, 0x0E, 0x73, 0xB8}};
constexpr IID IID_IQEServerFunctionArgument = {
    0x2A6F83D9, 0xC51E, 0x4B47, {0x9D, 0x08, 0x71, 0xE3, 0xB2, 0x4C, 0x0F, 0x65}};

class DBServerFunction;

class DBServerFunctionList : public DBOwningList {
    DECLARE_DYNAMIC(DBServerFunctionList)
public:
    DBServerFunction* getFunction(int32_t index) const;
};

class DBServerFunctionCategory : public CSObject {
    DECLARE_DYNAMIC(DBServerFunctionCategory)
public:
    // Takes a reference to `category`.
    explicit DBServerFunctionCategory(IDispatch* category) : m_category(category) {}
    IDispatch* get() const { return m_category.get(); }

    // Empty when the engine gives none.
    CString getName() const;
    // Appends one new DBServerFunction per function of the category; the
    // engine's failure as a status (the functions appended so far stay),
    // 14594 "Memory full." when a holder cannot be made.
    [[nodiscard]] uint32_t getFunctions(DBServerFunctionList& list) const;

private:
    ComPtr<IDispatch> m_category;
};

class DBServerFunction : public CSObject {
    DECLARE_DYNAMIC(DBServerFunction)
public:
    // Flag bits of a function: written inside the escape "{fn " ... "}", and
    // written without an argument list.
    static constexpr uint32_t EscapeSyntax = 2;
    static constexpr uint32_t NoArgumentList = 4;

    // Takes a reference to `function`.
    explicit DBServerFunction(IDispatch* function) : m_function(function) {}
    IDispatch* get() const { return m_function.get(); }

    // Empty when the engine gives none.
    CString getName() const;
    // 0 when the engine's call fails.
    uint32_t getFlags() const;
    bool usesEscapeSyntax() const { return (getFlags() & EscapeSyntax) != 0; }
    bool hasArgumentList() const { return (getFlags() & NoArgumentList) == 0; }
    // 0, and an empty name, when the arguments cannot be had.
    int32_t getArgumentCount() const;
    CString getArgumentName(int32_t index) const;

private:
    ComPtr<IDispatch> m_function;
};
