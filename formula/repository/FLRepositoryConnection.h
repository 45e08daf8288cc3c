#pragma once
// The engine's client of a custom-function repository. A connection is
// short-lived: built around a report document's repository object for one
// task (list, save, load, delete, refresh) and discarded after it. It keeps
// the repositories it found and the index of each one's custom functions as
// caches: a failed step leaves nothing behind, so a later call tries again.
//
// Without a repository component (RepositoryServicesAvailable false) every
// handle request is refused: no repository is found, every operation that
// needs one answers 14593 and nothing changes.
#include "formula/repository/FLCustomFunctionIndexInfo.h"
#include "formula/repository/FLRepositoryInfo.h"
#include "foundation/containers/CSMapStringToPtr.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class RDCustomFunctionFieldDefinition;
class RDFieldManager;
class RepositoryCustomFunctionInfoArray;
struct IRepositoryObject;
struct IUnknown;

class FLRepositoryConnection {
public:
    // The folder every repository keeps its custom functions in, and the
    // program id of a custom-function object.
    static const CString& CustomFunctionFolderName();
    static const CString& CustomFunctionProgramId();

    // `repositoryObject` (none allowed) must outlive the connection.
    explicit FLRepositoryConnection(IUnknown* repositoryObject);
    ~FLRepositoryConnection();
    FLRepositoryConnection(const FLRepositoryConnection&) = delete;
    FLRepositoryConnection& operator=(const FLRepositoryConnection&) = delete;

    // An index load refuses a folder of more functions than this (14598),
    // so that a repository cannot make the engine allocate without bound.
    static constexpr int32_t DefaultMaxIndexedFunctions = 65536;
    void setMaxIndexedFunctions(int32_t limit) { m_maxIndexedFunctions = limit; }

    // ---- repositories and their index ----
    // The key under which the repository of `address` is filed; empty for
    // an empty address or when any step fails.
    CString resolveRepositoryKey(const CString& address);
    // Repository keys to FLRepositoryInfo, built on first use. None when it
    // cannot be allocated or the repository cannot be reached; the next call
    // then tries again.
    CSMapStringToOb* getRepositories();
    // The repository of `key` (exact) with its custom-function folder
    // resolved; none when either is missing (the folder is tried again on
    // the next call).
    FLRepositoryInfo* findRepository(const CString& key);
    // The loaded index of `info`; none when loading fails (the next call
    // loads again).
    CSMapStringToOb* getIndex(FLRepositoryInfo& info);
    // Fills `index` from the repository's custom-function folder; stops at
    // the first problem: 14593 without handle, a refused call's mapped
    // status, 14598 for a missing object, an "ExposedInExperts" text that
    // is no flag or more functions than the limit, 14594 when memory is
    // short.
    [[nodiscard]] uint32_t loadIndex(FLRepositoryInfo& info, CSMapStringToOb& index);

    // Appends every repository key, in table order; 14593 without table.
    [[nodiscard]] uint32_t listRepositoryKeys(CSStringArray& keys);
    // The first key; empty when there is none.
    CString getDefaultRepositoryKey();

    // ---- custom functions in a repository ----
    // Appends one entry per indexed function (14593 without repository or
    // index); stops silently when memory is short.
    [[nodiscard]] uint32_t listCustomFunctions(const CString& key, RepositoryCustomFunctionInfoArray& functions);
    // Deletes the function (name without case) in the repository, then
    // from the index; 14593 without repository or index, 14598 when the
    // name is not indexed or the repository refuses (the index unchanged).
    [[nodiscard]] uint32_t deleteCustomFunction(const CString& key, const CString& name);

    // Saves the report's function to the repository, then gives it the
    // object's identifier and version, clears its modified flag and marks
    // it connected.
    [[nodiscard]] uint32_t addCustomFunction(const CString& key, RDCustomFunctionFieldDefinition& definition);
    // Writes `definition` as a repository object described by `indexInfo`,
    // which receives the object's identifier and version; on success a
    // copy of it is entered in the index. An indexed function of the same
    // name (without case) is updated, renamed first when only the case
    // differs. 14593 without repository or index, 14598 when a rename is
    // refused, 14594 when no object can be made, else a refused call's
    // mapped status (nothing is stored then).
    [[nodiscard]] uint32_t saveCustomFunction(const CString& key, RDCustomFunctionFieldDefinition& definition,
        FLCustomFunctionIndexInfo& indexInfo);
    // Adds the object (no identifier in `indexInfo` yet: version 1) or
    // updates the one of that identifier; the mapped status.
    [[nodiscard]] uint32_t commitCustomFunction(FLRepositoryInfo& info, IRepositoryObject* object,
        FLCustomFunctionIndexInfo& indexInfo);

    // Fills `definition` (name, repository block, arguments, text and
    // syntax) from the repository function `name`. 14593 without repository
    // or index, or for a title that is empty, no formula name or a reserved
    // word (detail 18101, 18102 or 18103); 14598 when the name is not
    // indexed or a repository call is refused; 14594 when memory is short.
    [[nodiscard]] uint32_t readCustomFunction(const CString& key, const CString& name,
        RDCustomFunctionFieldDefinition& definition);
    // Reads `name` and, with `createNew`, answers a new definition of the
    // manager not yet entered in the report (the caller owns it); without
    // it brings the report's function of that name up to date (made and
    // entered when missing) and answers it without function information.
    // Either way the result is connected and unmodified. A failed read
    // changes nothing.
    [[nodiscard]] uint32_t loadCustomFunction(RDFieldManager& manager, const CString& key, const CString& name,
        RDCustomFunctionFieldDefinition*& definition, bool createNew);

    // Appends the "Dependees" of `name` (14593 / 14598 as readCustomFunction).
    [[nodiscard]] uint32_t readDependees(const CString& key, const CString& name, CSStringArray& dependees);
    // Appends, depth first, every function `name` calls directly or not
    // that `dependees` does not hold yet (without case); only the first
    // read's failure is returned.
    [[nodiscard]] uint32_t collectDependees(const CString& key, const CString& name, CSStringArray& dependees);

private:
    // The repository of `key` and its index; 14593 when either is missing.
    [[nodiscard]] uint32_t findRepositoryAndIndex(const CString& key, FLRepositoryInfo*& info,
        CSMapStringToOb*& index);
    // The repository of `key` and its entry for `name`; 14593 without
    // repository or index, 14598 when the name is not indexed.
    [[nodiscard]] uint32_t findIndexedFunction(const CString& key, const CString& name, FLRepositoryInfo*& info,
        FLCustomFunctionIndexInfo*& entry);
    // findIndexedFunction, then the function's object opened (14598 when
    // refused) with the version the repository gave it.
    [[nodiscard]] uint32_t openIndexedFunction(const CString& key, const CString& name,
        FLCustomFunctionIndexInfo*& entry, ComPtr<IRepositoryObject>& object, uint32_t& version);
    // The index entry of `name` (lower-cased), or none.
    static FLCustomFunctionIndexInfo* findEntry(CSMapStringToOb& index, const CString& name);
    // Enters a copy of `entry` under its lower-cased name, deleting the one
    // it replaces; false when memory is short.
    static bool enterEntry(CSMapStringToOb& index, const FLCustomFunctionIndexInfo& entry);
    // collectDependees below `depth` levels of calls.
    [[nodiscard]] uint32_t collectDependeesFrom(const CString& key, const CString& name, CSStringArray& dependees,
        int32_t depth);
    [[nodiscard]] uint32_t writeObject(IRepositoryObject& object, RDCustomFunctionFieldDefinition& definition,
        const FLCustomFunctionIndexInfo& indexInfo);

    IUnknown* m_repositoryObject;
    int32_t m_maxIndexedFunctions = DefaultMaxIndexedFunctions;
    std::unique_ptr<CSMapStringToOb> m_repositories;
};

// The key of `address` through a connection of its own.
CString GetRepositoryKey(IUnknown* repositoryObject, const CString& address);

// Brings every connected custom function of the manager's report up to
// date from the default repository; `changed` tells whether any text,
// syntax or repository block changed. 31939 when no repository can be
// reached; the first failing load's status ends the refresh (the functions
// refreshed before it stay refreshed).
[[nodiscard]] uint32_t RefreshCustomFunctionsFromRepository(RDFieldManager& manager, bool& changed);
