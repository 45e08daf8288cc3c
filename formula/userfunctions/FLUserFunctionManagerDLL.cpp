/*
 * Keeps one manager module for the process in g_instance and hands it to callers. A load searches
 * for the file, builds the object, has its entry points resolved and publishes it only when all of
 * that succeeded, so a failed attempt leaves g_instance null. Name lookups go through the
 * published instance, first giving a waiting manager the chance to load it. The destructor clears
 * the pointer, so a later load after an unload starts from the search again.
 */
#include "formula/userfunctions/FLUserFunctionManagerDLL.h"

#include "formula/userfunctions/FLUserFunctionManager.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFileFinder.h"
#include "foundation/module/ShutdownSteps.h"
#include "foundation/module/SystemFolders.h"
#include "foundation/utilities/ProductSettings.h"

#include <new>

IMPLEMENT_DYNAMIC(FLUserFunctionManagerDLL, CSDLL)

namespace {

FLUserFunctionManagerDLL* g_instance = nullptr;
CString g_searchFolders;

// Initialised for its side effect: the lambda registers the unload with the shutdown steps, and
// the value itself carries no information.
const bool shutdownStepRegistered = [] {
    registerShutdownStep(ShutdownStep::UnloadUserFunctionManager, UnloadUserFunctionManagerDLL);
    return true;
}();

template <typename Entry> bool resolve(const CSDLL& dll, Entry& entry, const char* name)
{
    entry = reinterpret_cast<Entry>(dll.getProcAddress(name));
    return entry != nullptr;
}

} // namespace

FLUserFunctionManagerDLL::FLUserFunctionManagerDLL(const CString& path) : CSDLL(path) {}

FLUserFunctionManagerDLL::~FLUserFunctionManagerDLL()
{
    if (g_instance == this)
        g_instance = nullptr;
}

// Counts the missing names instead of stopping at the first. A single miss out of 23 still empties
// the whole table, so entries() never shows a partly filled one, and sets the flag by which the
// loader tells this failure from others.
uint32_t FLUserFunctionManagerDLL::resolveEntryPoints()
{
    UserFunctionManagerEntries& e = m_entries;
    int32_t missing = 0;
    const auto need = [&](auto& entry, const char* name) { missing += resolve(*this, entry, name) ? 0 : 1; };
    need(e.initialize, "UFManagerInitialize");
    need(e.terminate, "UFManagerTerminate");
    need(e.getVersion, "UFManagerGetVersion");
    need(e.getNUserFunctions, "UFManagerGetNUserFunctions");
    need(e.lookUpUF, "UFManagerLookUpUF");
    need(e.loadUFText, "UFManagerLoadUFText");
    need(e.loadUFModuleName, "UFManagerLoadUFModuleName");
    need(e.loadUFTemplate, "UFManagerLoadUFTemplate");
    need(e.freeString, "UFManagerFreeString");
    need(e.getNInUseUFLs, "UFManagerGetNInUseUFLs");
    need(e.getNthInUseUFLInfo, "UFManagerGetNthInUseUFLInfo");
    need(e.getFunctionInfo, "UFManagerGetFunctionInfo");
    need(e.usingFunction, "UFManagerUsingFunction");
    need(e.notUsingFunction, "UFManagerNotUsingFunction");
    need(e.callUFEntry, "UFManagerCallUFEntry");
    need(e.callUFMemCalc, "UFManagerCallUFMemCalc");
    need(e.startJob, "UFManagerStartJob");
    need(e.endJob, "UFManagerEndJob");
    need(e.saveUFLState, "UFManagerSaveUFLState");
    need(e.restoreUFLState, "UFManagerRestoreUFLState");
    need(e.errorHandler, "UFManagerErrorHandler");
    need(e.getWordsLoadStatus, "UFManagerGetRORiVezerDLLLoadStatus");
    need(e.translateNumberToWords, "UFManagerTranslateNumberToWordsUnicode");
    if (missing == 0)
        return 0;
    m_entries = {};
    m_lacksEntryPoint = true;
    return ReportError(UserFunctionStatus::ManagerDamaged, 0, m_path);
}

uint32_t LoadUserFunctionManagerDLL(FLUserFunctionManagerDLL*& dll)
{
    (void)shutdownStepRegistered;
    dll = g_instance;
    if (dll)
        return 0;
    CString folders = g_searchFolders;
    if (folders.IsEmpty())
        GetModuleFolder(folders);
    CSFileFinder finder;
    finder.setup(UserFunctionManagerLibraryName, folders, true, false, ProductSettingsKey, u"CommonFiles");
    CString path;
    // The search's own error is cleared first, so that ManagerNotFound is the one reported.
    if (finder.next(path, true) != Status::Ok) {
        (void)ClearCurrentError();
        return ReportError(UserFunctionStatus::ManagerNotFound);
    }
    auto* made = new (std::nothrow) FLUserFunctionManagerDLL(path);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->load()) {
        // The flag is read before the delete, and the error below names the local path, because
        // the object is gone by then. A failure other than a missing entry point keeps the status
        // that load gave.
        const bool damaged = made->lacksEntryPoint();
        delete made;
        return damaged ? ReportError(UserFunctionStatus::ManagerDamaged, 0, path) : status;
    }
    g_instance = made;
    dll = made;
    return 0;
}

FLUserFunctionManagerDLL* GetUserFunctionManagerDLL()
{
    return g_instance;
}

void UnloadUserFunctionManagerDLL()
{
    // The instance forgets itself as it goes.
    delete g_instance;
}

bool IsLoadedUserFunctionName(const CString& name)
{
    // A formula interface made so far loads the module now rather than
    // when it was made.
    if (!g_instance)
        FLUserFunctionManager::initializeAWaitingManager();
    // Tested again because no manager may have been waiting, or its load may have failed; the name
    // then counts as unknown.
    if (!g_instance || g_instance->lacksEntryPoint())
        return false;
    uint16_t index = 0;
    return g_instance->entries().lookUpUF(name, &index) != 0;
}

void SetUserFunctionManagerSearchFolders(const CString& folders)
{
    // Read only when a load searches, so an instance already loaded stays in use.
    g_searchFolders = folders;
}
