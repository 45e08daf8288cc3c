#pragma once
// When the values of a table's or connection's parameters are collected
// and asking is allowed, the host asks the user for them once, for all the
// parameters together. Each parameter comes with the value set it starts
// from (the values remembered for it, else its field's defaults), which the
// host changes into the user's answer. Without an installed host the
// headless one answers, never blocking, by one rule for every parameter:
// the values supplied to it for the parameter's name, else the starting
// values; a parameter with neither cancels the question. It records what it
// was asked.
#include "database/parameters/DBPromptingVarInfo.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

struct DBParameterPromptEntry {
    CString name;
    CString promptText;
    int32_t valueType = 0;
    bool allowsNull = false;
    bool allowsMultipleValues = false;
    bool allowsRanges = false;
    // The value set the answer goes into; owned by the caller.
    DBPromptingVarValueItem* values = nullptr;
};

struct DBParameterPromptQuestion {
    // The alias of the table whose parameters are asked for; empty for a
    // connection's.
    CString tableAlias;
    std::vector<DBParameterPromptEntry> entries;
};

enum class DBParameterPromptAnswer {
    Ok,
    Cancel,
};

class IDBParameterPromptHost {
public:
    virtual ~IDBParameterPromptHost() = default;
    virtual DBParameterPromptAnswer askParameterValues(DBParameterPromptQuestion& question) = 0;
};

class HeadlessParameterPromptHost : public IDBParameterPromptHost {
public:
    using Value = DBPromptingVarValueItem::Value;
    // An answer given beforehand: discrete values, or with `ranges` pairs
    // of start and end (both included).
    struct Supplied {
        std::vector<Value> values;
        bool ranges = false;
    };
    // The answer for the parameters of `name` (compared without case).
    void supply(const CString& name, Supplied answer);
    void clearSupplied() { m_supplied.clear(); }

    // What one question asked: the table and, per parameter, its name and
    // the number of values (or ranges) it started with.
    struct Asked {
        CString tableAlias;
        std::vector<std::pair<CString, int32_t>> parameters;
    };
    DBParameterPromptAnswer askParameterValues(DBParameterPromptQuestion& question) override;
    const std::vector<Asked>& asked() const { return m_asked; }
    // Forgets what was asked and what was supplied.
    void clear()
    {
        m_asked.clear();
        m_supplied.clear();
    }

private:
    // Whether the answer could be taken.
    static bool take(const Supplied& supplied, DBPromptingVarValueItem& values);
    std::vector<Asked> m_asked;
    std::vector<std::pair<CString, Supplied>> m_supplied;
};

// Installs the host's side (null restores the headless one) and returns the
// previous host; it must stay alive while installed.
IDBParameterPromptHost* SetParameterPromptHost(IDBParameterPromptHost* host);
IDBParameterPromptHost& GetParameterPromptHost();
HeadlessParameterPromptHost& GetHeadlessParameterPromptHost();
