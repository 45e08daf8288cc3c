/*
 * Finds, loads, starts and stops the two chart modules, with one global loader object for each.
 * Loading composes a path from the chosen or default folder, creates the loader, publishes its
 * handle and then initialises the module through the forwarders, which need that handle. Unloading
 * deletes the loader, and its destructor or onUnload undoes those steps in reverse. A mutex guards
 * the chosen folder but not the loader pointers, so loads and unloads must not overlap.
 */
#include "chartbridge/exports/ChartLibraryLoading.h"

#include "chartbridge/exports/ChartEntries.h"
#include "chartbridge/exports/ChartExports.h"
#include "engines/chartengine/CEText.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/ShutdownSteps.h"
#include "foundation/utilities/ProductSettings.h"
#include "platform/gdi/ShapedText.h"
#include "platform/kernel/Module.h"
#include "platform/registry/Registry.h"

#include <memory>
#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(PGDLL, CSDLL)
IMPLEMENT_DYNAMIC(VidudDLL, CSDLL)

const char16_t* const ChartEngineFileName = u"chartengine.so";
const char16_t* const ChartDialogFileName = u"chartdialogs.so";

namespace {

// Counts the terminating zero, so a path may have at most 259 units.
constexpr size_t PathBufferUnits = 260;

std::mutex folderLock;
std::u16string chosenFolder;

// The loaders in use, or null; each clears its own when it goes.
PGDLL* engineLoader = nullptr;
VidudDLL* dialogLoader = nullptr;

// Runs from both onUnload and the destructor. The first run sets the handle to null, so the second
// finds nothing to do, and a loader that is not the current one never stops the engine.
void stopEngine(const PGDLL* loader)
{
    if (engineLoader != loader || !ChartEngineLibraryHandle())
        return;
    // The engine must be stopped while its handle is still set, because the closing call is itself
    // a forwarder that may need to look its name up.
    StopChartEngine();
    SetChartEngineLibraryHandle(nullptr);
}

// The engine draws its texts with the host's shaped text (our engine's own
// export: an engine without it draws its simple text). The functions are the
// host's for the process's life, so the engine may keep them.
void lendShapedText(const PGDLL& loader)
{
    // Static because the engine is given its address and may read it long after this function
    // returns.
    static const chartengine::ChartTextFunctions functions{&gdi::ShapedTextWidth, &gdi::DrawShapedText};
    using Lend = void (*)(ChartWord);
    if (void* lend = loader.getProcAddress("SetTextFunctions"))
        reinterpret_cast<Lend>(lend)(reinterpret_cast<ChartWord>(&functions));
}

// Calls nothing in the dialog module, so running it twice does no harm and no handle check is
// needed.
void forgetDialogs(const VidudDLL* loader)
{
    if (dialogLoader != loader)
        return;
    ClearChartDialogEntries();
    SetChartDialogLibraryHandle(nullptr);
}

std::u16string defaultFolder()
{
    // The address of a function in this file identifies the module that contains this code. If
    // that is /opt/app/lib/libhost.so, the folder is /opt/app/lib/chartengine.
    const std::u16string module = ModulePathOfAddress(reinterpret_cast<const void*>(&ChartEngineFolder));
    if (module.empty() || module[0] != u'/')
        return std::u16string();
    return module.substr(0, module.rfind(u'/')) + u"/chartengine";
}

// The full path of a module, or empty (reported) when there is none.
std::u16string modulePath(const char16_t* file)
{
    const std::u16string folder = ChartEngineFolder();
    std::u16string path;
    // Only an absolute folder is accepted; an empty or relative one, or a path that is too long,
    // is reported as a module that was not loaded.
    if (folder.empty() || folder[0] != u'/' || !ComposeChartLibraryPath(folder, file, path)) {
        (void)ReportError(Status::DllNotLoaded, 0, CString(file));
        return std::u16string();
    }
    return path;
}

} // namespace

PGDLL::~PGDLL()
{
    // Has to run before engineLoader is set to null, since stopEngine compares the two.
    stopEngine(this);
    if (engineLoader == this)
        engineLoader = nullptr;
}

uint32_t PGDLL::onUnload()
{
    stopEngine(this);
    return Status::Ok;
}

VidudDLL::~VidudDLL()
{
    forgetDialogs(this);
    if (dialogLoader == this)
        dialogLoader = nullptr;
}

uint32_t VidudDLL::onUnload()
{
    forgetDialogs(this);
    return Status::Ok;
}

std::u16string ChartEngineFolder()
{
    {
        // The lock ends with this block, so the default folder is worked out without it.
        std::lock_guard guard(folderLock);
        if (!chosenFolder.empty())
            return chosenFolder;
    }
    return defaultFolder();
}

// An empty folder brings the default back. A module that is already loaded stays; the new folder
// counts from the next load.
void SetChartEngineFolder(const std::u16string& folder)
{
    std::lock_guard guard(folderLock);
    chosenFolder = folder;
}

// Adds a slash unless the folder is empty or already ends in a slash or backslash. The path is
// cleared first, so it must not be the same object as folder or file, and it stays empty on
// failure. For /opt/charts and chartengine.so the length is 11 + 1 + 14 = 26 units, 27 with the
// terminator.
bool ComposeChartLibraryPath(const std::u16string& folder, const std::u16string& file, std::u16string& path)
{
    path.clear();
    const bool separator = !folder.empty() && folder.back() != u'/' && folder.back() != u'\\';
    const size_t units = folder.size() + (separator ? 1 : 0) + file.size();
    if (units + 1 > PathBufferUnits)
        return false;
    path = folder;
    if (separator)
        path.push_back(u'/');
    path += file;
    return true;
}

// Reads the value in two steps, first its size and type, then its data. The text changes only if
// both succeed and the type is a string; otherwise it keeps what it had.
bool ReadChartRegistryString(const char16_t* valueName, CString& text)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    LONG result = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS && type == REG_SZ) {
        // The size is in bytes. The extra zero unit ends the text even if the stored value has no
        // terminator: 10 bytes give 6 units, of which the second read may fill 5.
        std::vector<char16_t> buffer(size / 2 + 1, 0);
        DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * 2);
        result = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
        if (result == ERROR_SUCCESS && type == REG_SZ)
            text = CString(std::u16string(buffer.data()));
    }
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ;
}

bool GetChartCommonFilesFolder(CString& folder)
{
    return ReadChartRegistryString(u"CommonFiles", folder);
}

bool GetChartSupportPaths(CString& folder, CString& supportPath)
{
    // The support path is not read when the common folder is missing, and folder may already be
    // set when the result is false.
    return GetChartCommonFilesFolder(folder) && ReadChartRegistryString(u"ChartSupportPath", supportPath);
}

// The engine handle must be set before this call, or both forwarders return their defaults without
// reaching the engine.
void StartChartEngine()
{
    // Drops addresses left from an earlier module before the first forwarder can use them.
    ClearChartEngineEntries();
    (void)InitTDGLIB();
    TDGSetChartContext(2);
}

void StopChartEngine()
{
    (void)FiniTDGLIB();
    // Comes last because the closing call may itself fill a slot, and that address must not
    // outlive the module.
    ClearChartEngineEntries();
}

uint16_t LoadChartEngineLibrary()
{
    try {
        // With a loader in place nothing is loaded again; the answer is just its state.
        if (engineLoader)
            return engineLoader->isLoaded() ? 1 : 0;
        const std::u16string path = modulePath(ChartEngineFileName);
        if (path.empty())
            return 0;
        engineLoader = new PGDLL(CString(path));
        if (engineLoader->load() == Status::Ok && engineLoader->isLoaded()) {
            SetChartEngineLibraryHandle(engineLoader->getHandle());
            StartChartEngine();
            lendShapedText(*engineLoader);
            return 1;
        }
        // The loader has reported why; none stays, so the next request tries again.
        delete engineLoader;
        return 0;
    } catch (const std::bad_alloc&) {
        // Covers a failure at any point: if the loader was never created this deletes null, and if
        // the engine was already started the destructor stops it.
        delete engineLoader;
        (void)ReportError(Status::MemoryFull);
        return 0;
    }
}

uint16_t UnloadChartEngineLibrary()
{
    try {
        // The loader stops the engine before it frees it.
        delete engineLoader;
        // Also 1 when nothing was loaded, since deleting null does nothing. The destructor resets
        // engineLoader.
        return 1;
    } catch (...) {
        return 0;
    }
}

int16_t InitChartDialogLibrary()
{
    ClearChartDialogEntries();
    CString folder, supportPath;
    (void)GetChartSupportPaths(folder, supportPath);
    const auto machine = reinterpret_cast<ChartWord>(HKEY_LOCAL_MACHINE);
    const auto keyText = reinterpret_cast<ChartWord>(ProductSettingsKey);
    // Holds the text whose address goes to the module as a word, so it must live until the call
    // returns. It is empty if the registry has no path.
    std::u16string support = supportPath.str();
    auto result = static_cast<int16_t>(InitVidudDialog(0, machine, keyText, reinterpret_cast<ChartWord>(support.c_str()), 0));
    // A result of 0 leads to one more attempt, with the root folder as support path.
    if (result == 0) {
        support = u"/";
        return static_cast<int16_t>(InitVidudDialog(0, machine, keyText, reinterpret_cast<ChartWord>(support.c_str()), 0));
    }
    SetRedrawMode(1);
    return result;
}

uint16_t LoadChartDialogLibrary()
{
    try {
        if (dialogLoader)
            return dialogLoader->isLoaded() ? 1 : 0;
        const std::u16string path = modulePath(ChartDialogFileName);
        if (path.empty())
            return 0;
        dialogLoader = new VidudDLL(CString(path));
        if (dialogLoader->load() == Status::Ok && dialogLoader->isLoaded()) {
            // Set before the initialisation, whose calls go through this handle. If that returns 0
            // the module is unloaded again and the load counts as failed.
            SetChartDialogLibraryHandle(dialogLoader->getHandle());
            if (InitChartDialogLibrary() != 0)
                return 1;
        }
        (void)UnloadChartDialogLibrary();
        return 0;
    } catch (const std::bad_alloc&) {
        (void)UnloadChartDialogLibrary();
        (void)ReportError(Status::MemoryFull);
        return 0;
    }
}

uint16_t UnloadChartDialogLibrary()
{
    try {
        // The loader forgets the dialog entries as it goes.
        delete dialogLoader;
        return 1;
    } catch (...) {
        return 0;
    }
}

// The pointer is null without a loader and stays owned here; it dangles once the library is
// unloaded.
CSDLL* ChartEngineLoader()
{
    return engineLoader;
}

CSDLL* ChartDialogLoader()
{
    return dialogLoader;
}

void UnloadChartLibraries()
{
    (void)UnloadChartDialogLibrary();
    (void)UnloadChartEngineLibrary();
}

// The steps may run with nothing loaded, as each unload then deletes a null loader.
void InstallChartLibraryShutdown()
{
    (void)registerShutdownStep(ShutdownStep::UnloadChartDialog, [] { (void)UnloadChartDialogLibrary(); });
    (void)registerShutdownStep(ShutdownStep::UnloadChartEngine, [] { (void)UnloadChartEngineLibrary(); });
}
