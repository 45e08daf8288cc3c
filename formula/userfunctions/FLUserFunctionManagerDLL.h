#pragma once
// The user function library manager's module (ufmanager.so, ours, in
// engines/ufmanager) as the formula language loads it: once per process,
// by the first formula interface that needs a library function, with all
// 23 of its entry points, until the engine shuts down.
#include "engines/ufmanager/UFManagerApi.h"
#include "foundation/module/CSDLL.h"

#include <cstdint>

// The module's file on this platform.
constexpr const char16_t* UserFunctionManagerLibraryName = u"ufmanager.so";

namespace UserFunctionStatus {
// "ufmanager.dll is not found."
constexpr uint32_t ManagerNotFound = 31685;
// The manager lacks an entry point.
constexpr uint32_t ManagerDamaged = 31681;
} // namespace UserFunctionStatus

// The entry points, resolved by name.
struct UserFunctionManagerEntries {
    decltype(&UFManagerInitialize) initialize = nullptr;
    decltype(&UFManagerTerminate) terminate = nullptr;
    decltype(&UFManagerGetVersion) getVersion = nullptr;
    decltype(&UFManagerGetNUserFunctions) getNUserFunctions = nullptr;
    decltype(&UFManagerLookUpUF) lookUpUF = nullptr;
    decltype(&UFManagerLoadUFText) loadUFText = nullptr;
    decltype(&UFManagerLoadUFModuleName) loadUFModuleName = nullptr;
    decltype(&UFManagerLoadUFTemplate) loadUFTemplate = nullptr;
    decltype(&UFManagerFreeString) freeString = nullptr;
    decltype(&UFManagerGetNInUseUFLs) getNInUseUFLs = nullptr;
    decltype(&UFManagerGetNthInUseUFLInfo) getNthInUseUFLInfo = nullptr;
    decltype(&UFManagerGetFunctionInfo) getFunctionInfo = nullptr;
    decltype(&UFManagerUsingFunction) usingFunction = nullptr;
    decltype(&UFManagerNotUsingFunction) notUsingFunction = nullptr;
    decltype(&UFManagerCallUFEntry) callUFEntry = nullptr;
    decltype(&UFManagerCallUFMemCalc) callUFMemCalc = nullptr;
    decltype(&UFManagerStartJob) startJob = nullptr;
    decltype(&UFManagerEndJob) endJob = nullptr;
    decltype(&UFManagerSaveUFLState) saveUFLState = nullptr;
    decltype(&UFManagerRestoreUFLState) restoreUFLState = nullptr;
    decltype(&UFManagerErrorHandler) errorHandler = nullptr;
    decltype(&UFManagerGetRORiVezerDLLLoadStatus) getWordsLoadStatus = nullptr;
    decltype(&UFManagerTranslateNumberToWordsUnicode) translateNumberToWords = nullptr;
};

class FLUserFunctionManagerDLL : public CSDLL {
    DECLARE_DYNAMIC(FLUserFunctionManagerDLL)
public:
    explicit FLUserFunctionManagerDLL(const CString& path);
    // Forgets itself as the process's instance when it is.
    ~FLUserFunctionManagerDLL() override;

    // 31681 when any entry point is missing.
    [[nodiscard]] uint32_t resolveEntryPoints() override;
    bool lacksEntryPoint() const { return m_lacksEntryPoint; }
    const UserFunctionManagerEntries& entries() const { return m_entries; }

private:
    UserFunctionManagerEntries m_entries;
    bool m_lacksEntryPoint = false;
};

// The process's instance, loading it when there is none: searched in the
// engine's own folder (or the folders set below) and the folder of the
// product setting "CommonFiles". 31685 when no folder holds it, 31681 when
// it lacks an entry point (the instance is then deleted, and the next call
// searches again), else the load's status.
[[nodiscard]] uint32_t LoadUserFunctionManagerDLL(FLUserFunctionManagerDLL*& dll);
// The instance; none until loaded.
FLUserFunctionManagerDLL* GetUserFunctionManagerDLL();
// Deletes the instance, which unloads it (engine shut-down).
void UnloadUserFunctionManagerDLL();
// True when the instance is loaded and a library it found gives a function
// of `name` (without case); it finds none before a formula interface has
// been set up. Loads nothing but what such an interface has not loaded
// yet (FLUserFunctionManager::initializeOnFirstUse).
bool IsLoadedUserFunctionName(const CString& name);
// Replaces the engine's own folder at the head of the search (folders
// separated by ';'; empty restores it), for hosts and tests.
void SetUserFunctionManagerSearchFolders(const CString& folders);
