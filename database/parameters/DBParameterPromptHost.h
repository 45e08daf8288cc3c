#pragma once
// When the values of a table's or connection's parameters are collected
// and asking is allowed, the host asks the user for them once, for all the
// parameters together. Each parameter comes with the value set it starts
// from (the values remembered for it, else its field's defaults), which the
// host changes into the user's answer. Without an installed host the
// headless one keeps the starting values, never blocking, and records what
// it was asked.
#include "database/parameters/DBPromptingVarInfo.h"
#include "platform/mfc/CString.h"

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
    // What one question asked: the table and, per parameter, its name and
    // the number of values (or ranges) it started with.
    struct Asked {
        CString tableAlias;
        std::vector<std::pair<CString, int32_t>> parameters;
    };
    DBParameterPromptAnswer askParameterValues(DBParameterPromptQuestion& question) override;
    const std::vector<Asked>& asked() const { return m_asked; }
    void clear() { m_asked.clear(); }

private:
    std::vector<Asked> m_asked;
};

// Installs the host's side (null restores the headless one) and returns the
// previous host; it must stay alive while installed.
IDBParameterPromptHost* SetParameterPromptHost(IDBParameterPromptHost* host);
IDBParameterPromptHost& GetParameterPromptHost();
HeadlessParameterPromptHost& GetHeadlessParameterPromptHost();
