#pragma once
// Reads a binary query file of the older query tool into its model
// (QueryFileModel.h) and builds an engine's query definition from it. The
// file is read whole into memory (within MaximumQueryFileBytes) and every
// payload only within its length: a damaged file is refused, never read
// beyond its bytes.
#include "database/queryfiles/QueryDefinitionTarget.h"
#include "database/queryfiles/QueryFileModel.h"
#include "platform/base/HResult.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CQueryFileReader {
public:
    CQueryFileReader();
    ~CQueryFileReader();
    CQueryFileReader(const CQueryFileReader&) = delete;
    CQueryFileReader& operator=(const CQueryFileReader&) = delete;

    // Reads the file at `path`: 14593 "Not implemented." unless it ends in
    // ".qry" or ".tmp" (any case), else the status of reading its bytes.
    [[nodiscard]] uint32_t open(const CString& path);
    // Takes the bytes of a file instead of opening one.
    void setBytes(std::vector<uint8_t> bytes, const CString& path = CString());
    // True when the whole file was read into the model; otherwise
    // getFailure says why.
    bool read();
    const std::string& getFailure() const { return m_failure; }

    // Fills `definition`: the logon, then the SQL text and its result
    // columns or the tables, links, result fields, sorts and selection, and
    // the parameters of the prompt values. `formulaType` is the caller's
    // flag for formula columns without a result column; `hasPrompts` says
    // whether the file has prompt values. A failure leaves what was added in
    // the definition, which the caller drops; getFailure then says why when
    // the fault is the file's.
    HRESULT buildQueryDefinition(QueryDefinitionTarget& definition, bool formulaType, bool& hasPrompts);
    // Marks the prompt values that "{?name}" references in `text` name
    // (ignoring case); false at the first reference that names none.
    bool markUsedPrompts(const CString& text);

    // The model.
    bool isExtendedLayout() const { return m_extended; }
    bool hasDataMarker() const { return m_dataMarker; }
    const CString& getSqlText() const { return m_sqlText; }
    const CString& getPath() const { return m_path; }
    const CString& getQueryName() const { return m_queryName; }
    uint16_t getQueryOption() const { return m_queryOption; }
    bool isDictionaryBoard() const { return m_dictionaryFlag; }
    const PreQECatalog& getCatalog() const { return *m_catalog; }
    const PreQEQuery& getMainQuery() const { return *m_mainQuery; }
    const PreQEQuery* getSecondQuery() const { return m_secondQuery.get(); }
    const PreQELogon* getLogon() const { return m_logon.get(); }
    const std::vector<QueryFilePromptValue>& getPromptValues() const { return m_prompts; }
    std::vector<QueryFilePromptValue>& getPromptValues() { return m_prompts; }
    const std::vector<PreQEResultColumn>& getResultColumns() const { return m_resultColumns; }
    uint16_t getResultColumnCount() const { return m_resultColumnCount; }
    const CString& getResultColumnNames() const { return m_resultColumnNames; }

    // The first result column named `name` (case significant), or none.
    const PreQEResultColumn* findResultColumnByName(const CString& name) const;
    // A column of the main query, else of the second one.
    const PreQEDictField* findColumn(int32_t key) const;

private:
    class Items;
    bool readFile(Items& items);
    bool readTable(Items& items);
    bool readOtherTable(Items& items, uint16_t tag);
    bool readQueryRecord(Items& items, PreQEQuery& query, std::map<int32_t, std::unique_ptr<PreQEQueryTable>>* into);
    bool readQueryTable(Items& items, PreQEQuery& query, std::unique_ptr<PreQEQueryTable>* kept, int32_t& key);
    bool readLink(Items& items, PreQELink& link, int32_t& key);
    bool readDictionary(Items& items);
    bool readResultColumns(Items& items);
    bool readResultColumnRecords(Items& items);
    bool readPromptValues(Items& items);
    bool fail(const char* why);
    bool countPlaceholder();

    HRESULT buildDefinition(QueryDefinitionTarget& definition, bool formulaType, bool& hasPrompts);
    HRESULT addResultColumnFields(QueryDefinitionTarget& definition);

    std::vector<uint8_t> m_bytes;
    std::string m_failure;
    uint32_t m_placeholders = 0;
    bool m_extended = false;
    bool m_dataMarker = false;
    CString m_sqlText;
    bool m_hasSqlText = false;
    CString m_path;
    CString m_queryName;
    uint16_t m_queryOption = 0;
    bool m_dictionaryFlag = false;
    std::unique_ptr<PreQECatalog> m_catalog;
    std::unique_ptr<PreQEQuery> m_mainQuery;
    std::unique_ptr<PreQEQuery> m_secondQuery;
    std::unique_ptr<PreQELogon> m_logon;
    std::vector<QueryFilePromptValue> m_prompts;
    std::vector<PreQEResultColumn> m_resultColumns;
    uint16_t m_resultColumnCount = 0;
    uint16_t m_resultColumnWord = 0;
    CString m_resultColumnNames;
};

// Adds one parameter per prompt value of `prompts` (in order) to
// `definition`, each bound to the field of the first of `selections` (may be
// null) whose values hold the prompt's reference "{?name}"; sets the used
// flag of the prompt values it binds. The SQL command dialog gives no
// selections. `failure` (may be null) takes the reason of a fault of the
// model.
HRESULT AddQueryParameters(QueryDefinitionTarget& definition, std::vector<QueryFilePromptValue>& prompts,
    const std::map<int32_t, PreQESelection>* selections, std::string* failure = nullptr);

// The value maps of the conversion.
namespace QueryFileMaps {
// 0 to 15 and 20 to 24 stay, 250 is 25, any other 255.
int32_t mapValueType(int32_t type);
struct Join {
    int32_t kind;
    int32_t comparison;
};
Join mapJoinCode(uint16_t code);
// False for an operation outside 1 to 5.
bool mapSummaryOperation(uint16_t operation, uint16_t modifier, int32_t& mapped);
// False for an operator above 17.
bool mapSelectionOperator(uint16_t op, int32_t& mapped);
// Whether the native type `nativeType` of the old server library `library`
// holds dates and times.
bool isDateTimeNativeType(const CString& library, uint16_t nativeType);
// The "Database DLL" text of a logon's driver name.
CString driverLibraryOf(const CString& driverName);
} // namespace QueryFileMaps
