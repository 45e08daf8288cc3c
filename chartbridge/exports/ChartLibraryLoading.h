#pragma once
// Loading the chart engine module and its dialog module on demand, starting
// and stopping the engine, and unloading both at engine shut-down (dialog
// module first). Both modules are loaded by their full path in the chart
// engine's own folder, never by bare name or through a search path. A load
// that fails is reported into the thread's error chain and leaves no loader
// behind, so a later request tries again. No locks: loading happens on the
// thread that drives the charts, while no forwarder runs.
#include "foundation/module/CSDLL.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <string>

// The loaders: they resolve nothing when loading (the forwarders look each
// name up on its first use). The loader in use stops its module before the
// module is freed and forgets itself when deleted, whoever frees or deletes
// it (the module's end deletes every library still loaded).
class PGDLL : public CSDLL {
    DECLARE_DYNAMIC(PGDLL)
public:
    explicit PGDLL(const CString& path) : CSDLL(path) {}
    ~PGDLL() override;
    [[nodiscard]] uint32_t resolveEntryPoints() override { return 0; }
    uint32_t onUnload() override;
};

class VidudDLL : public CSDLL {
    DECLARE_DYNAMIC(VidudDLL)
public:
    explicit VidudDLL(const CString& path) : CSDLL(path) {}
    ~VidudDLL() override;
    [[nodiscard]] uint32_t resolveEntryPoints() override { return 0; }
    uint32_t onUnload() override;
};

// The module file names, in the chart engine's folder.
extern const char16_t* const ChartEngineFileName;
extern const char16_t* const ChartDialogFileName;

// The chart engine's folder: "chartengine" beside the file that holds this
// library (or the program it is linked into), unless one was set.
std::u16string ChartEngineFolder();
// Sets the folder (empty: back to the default); for hosts that install the
// engine elsewhere, and for tests.
void SetChartEngineFolder(const std::u16string& folder);

// The path of `file` in `folder`, composed in a buffer of 260 units
// (terminator included): a separator is put between them unless the folder
// is empty or ends in one. False, leaving `path` empty, when it does not fit.
bool ComposeChartLibraryPath(const std::u16string& folder, const std::u16string& file, std::u16string& path);

// One REG_SZ value of the product's key; false, `text` untouched, when the
// key or value is missing or of another type.
bool ReadChartRegistryString(const char16_t* valueName, CString& text);
bool GetChartCommonFilesFolder(CString& folder);
// "CommonFiles" and, only when that was read, "ChartSupportPath".
bool GetChartSupportPaths(CString& folder, CString& supportPath);

// Loaded and started already, or loaded now: true.
uint16_t LoadChartEngineLibrary();
void StartChartEngine();
void StopChartEngine();
// Stops the engine and frees its module; 1 (0 when a failure was caught).
uint16_t UnloadChartEngineLibrary();

uint16_t LoadChartDialogLibrary();
// InitVidudDialog's 16-bit result: non-zero is success.
int16_t InitChartDialogLibrary();
uint16_t UnloadChartDialogLibrary();

// The loaders in use, or null.
CSDLL* ChartEngineLoader();
CSDLL* ChartDialogLoader();

// Both modules unloaded, dialog module first.
void UnloadChartLibraries();
// Registers the two unload steps with the engine's shut-down.
void InstallChartLibraryShutdown();
