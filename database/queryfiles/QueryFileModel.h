#pragma once
// The query of a binary query file as the older query tool kept it: a
// catalog of tables with their fields and indexes, the main query (and a
// second one a file may carry) with its tables, columns, links, sort and
// selection records, the logon, the result columns and the prompt values.
// Containers own what they hold; other references point into them and stay
// valid while the reader lives. Every map is ordered by a signed key.
#include "database/connections/SQLServerInfo.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct PreQETable;

struct PreQEField {
    int32_t id = 0;
    CString name;
    // The field's table as the field record names it, used when the table
    // gives none.
    CString tableText;
    int32_t valueType = 11;
    uint16_t length = 0;
    uint16_t nativeType = 0;
    uint16_t storedWords[7] = {};
    CString description;
    // The alias of the table that holds the field.
    CString tableAlias;
};

struct PreQEIndex {
    int32_t id = 0;
    std::vector<uint16_t> keyFieldIds;
    uint16_t storedWords[7] = {};
};

struct PreQETableItem {
    int32_t id = 0;
    uint16_t word = 0;
    int16_t number = 0;
};

struct PreQETable {
    int32_t id = 0;
    uint16_t kind = 0;
    // The name of the old server library the table was read through.
    CString serverLibrary;
    CString alias;
    CString name;
    CString storedText;
    CString qualifier;
    std::map<int32_t, std::unique_ptr<PreQEField>> fields;
    std::map<int32_t, std::unique_ptr<PreQEIndex>> indexes;
    std::map<int32_t, PreQETableItem> items;
};

struct PreQECatalog {
    std::map<int32_t, std::unique_ptr<PreQETable>> tables;

    const PreQETable* findTable(int32_t id) const;
    // The first table in id order that holds it.
    const PreQEField* findField(int32_t id) const;
    const PreQEIndex* findIndex(int32_t id) const;
};

struct PreQEQueryTable;

// A column of a query table: a field of the catalog, or an SQL formula.
class PreQEDictField {
public:
    virtual ~PreQEDictField() = default;
    virtual bool isSQLFormula() const { return false; }
    virtual CString formulaText() const { return CString(); }

    CString name;
    CString text;
    const PreQEQueryTable* owner = nullptr;
    // Absent when the catalog has no field of the column's id.
    const PreQEField* field = nullptr;
    uint16_t summaryModifier = 0;
    uint16_t summaryOperation = 0;
};

class PreQEDictSQLFormulaField final : public PreQEDictField {
public:
    bool isSQLFormula() const override { return true; }
    CString formulaText() const override { return formula; }

    CString formula;
};

struct PreQEQuery;

struct PreQEQueryTable {
    CString textA;
    CString textB;
    std::map<int32_t, std::unique_ptr<PreQEDictField>> columns;
    uint16_t columnCount = 0;
    const PreQEQuery* owner = nullptr;
    // Absent when the catalog has no table of the record's id.
    const PreQETable* table = nullptr;
};

struct PreQELink {
    const PreQETable* fromTable = nullptr;
    const PreQETable* toTable = nullptr;
    std::vector<const PreQEField*> fromFields;
    uint16_t fromFieldCount = 0;
    std::vector<const PreQEIndex*> toIndexes;
    uint16_t toIndexCount = 0;
    uint16_t words[2] = {};
    uint16_t joinCode = 0;
    CString text;
};

struct PreQESortField {
    const PreQEDictField* column = nullptr;
    // 0 ascending, 1 descending, 2 not sorted.
    int32_t order = 0;
    uint16_t word = 0;
};

struct PreQESelection {
    // Absent when no column has the record's key.
    const PreQEDictField* column = nullptr;
    uint16_t op = 0;
    uint16_t words[2] = {};
    std::vector<CString> values;
};

struct PreQEQuery {
    const PreQECatalog* catalog = nullptr;
    // The tables of the dictionary section and of the query record.
    std::map<int32_t, std::unique_ptr<PreQEQueryTable>> dictionaryTables;
    std::map<int32_t, std::unique_ptr<PreQEQueryTable>> queryTables;
    std::map<int32_t, PreQELink> links;
    std::map<int32_t, PreQESortField> sorts;
    std::map<int32_t, PreQESelection> selections;

    // First the query record's tables, then the dictionary's, in key order.
    const PreQEDictField* findColumn(int32_t key) const;
};

struct PreQEResultColumn {
    CString name;
    uint16_t valueType = 11;
    uint16_t storedWords[4] = {};
    uint16_t length = 0;
};

struct PreQELogon {
    SQLServerInfo server;
    // Empty when the dictionary section's logon item made the logon.
    CString serverLibrary;
};

// One prompt value of the file: a value the user is asked for when the
// query runs, referred to as "{?name}".
struct QueryFilePromptValue {
    bool hasDefault = false;
    bool hasCurrent = false;
    int32_t valueType = 11;
    CString name;
    CString promptText;
    // For value type 11 the text; otherwise the value's bytes as stored.
    CString defaultText;
    std::vector<uint8_t> defaultValue;
    CString currentText;
    std::vector<uint8_t> currentValue;
    bool used = false;
    bool parameterOption = false;
};
