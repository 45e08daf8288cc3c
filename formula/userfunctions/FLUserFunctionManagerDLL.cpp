#include "formula/userfunctions/FLUserFunctionManagerDLL.h"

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

uint32_t FLUserFunctionManagerDLL::resolveEntryPoints()
{
    UserFunctionManagerEntries& e = m_entries;
    const bool all = resolve(*this, e.initialize, "UFManagerInitialize")
        & resolve(*this, e.terminate, "UFManagerTerminate") & resolve(*this, e.getVersion, "UFManagerGetVersion")
        & resolve(*this, e.getNUserFunctions, "UFManagerGetNUserFunctions")
        & resolve(*this, e.lookUpUF, "UFManagerLookUpUF") & resolve(*this, e.loadUFText, "UFManagerLoadUFText")
        & resolve(*this, e.loadUFModuleName, "UFManagerLoadUFModuleName")
        & resolve(*this, e.loadUFTemplate, "UFManagerLoadUFTemplate")
        & resolve(*this, e.freeString, "UFManagerFreeString")
        & resolve(*this, e.getNInUseUFLs, "UFManagerGetNInUseUFLs")
        & resolve(*this, e.getNthInUseUFLInfo, "UFManagerGetNthInUseUFLInfo")
        & resolve(*this, e.getFunctionInfo, "UFManagerGetFunctionInfo")
        & resolve(*this, e.usingFunction, "UFManagerUsingFunction")
        & resolve(*this, e.notUsingFunction, "UFManagerNotUsingFunction")
        & resolve(*this, e.callUFEntry, "UFManagerCallUFEntry")
        & resolve(*this, e.callUFMemCalc, "UFManagerCallUFMemCalc") & resolve(*this, e.startJob, "UFManagerStartJob")
        & resolve(*this, e.endJob, "UFManagerEndJob") & resolve(*this, e.saveUFLState, "UFManagerSaveUFLState")
        & resolve(*this, e.restoreUFLState, "UFManagerRestoreUFLState")
        & resolve(*this, e.errorHandler, "UFManagerErrorHandler")
        & resolve(*this, e.getWordsLoadStatus, "UFManagerGetRORiVezerDLLLoadStatus")
        & resolve(*this, e.translateNumberToWords, "UFManagerTranslateNumberToWordsUnicode");
    if (all)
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
    if (finder.next(path, true) != Status::Ok) {
        (void)ClearCurrentError();
        return ReportError(UserFunctionStatus::ManagerNotFound);
    }
    auto* made = new (std::nothrow) FLUserFunctionManagerDLL(path);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->load()) {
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

void SetUserFunctionManagerSearchFolders(const CString& folders)
{
    g_searchFolders = folders;
}
