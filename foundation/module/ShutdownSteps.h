#pragma once
// The engine-wide tear-down that runs when the host releases its last
// application object. Its steps belong to subsystems above the foundation,
// so each subsystem registers its own step at static initialisation and the
// module runs whatever is registered, in this fixed order. A step must
// tolerate that its object was never created.

enum class ShutdownStep {
    // The module's own: the query engine's session component is released.
    ReleaseEngineSession,
    // The database expert tree's shared item cache, its COM object and its
    // string list.
    ReleaseDbTreeItemCache,
    // The database globals: map and object array emptied, query-engine
    // component released.
    ClearDatabaseGlobals,
    UnloadUserFunctionManager,
    // The export format and destination library lists with their entries.
    DeleteExportDllLists,
    UnloadChartDialog,
    // The chart engine terminated and its library unloaded.
    UnloadChartEngine,
    UnloadImplode,
    // The shared GDI object cache's pens, brushes and font.
    ReleaseGdiCache,
    // The report-part paste information cleared, every option group written
    // back to the registry.
    StoreOptionGroups,
    DeleteOptionGroups,
    StoreDefaultFieldFormats,
    DeleteDefaultFieldFormats,
    // The OLE clipboard's contents flushed when the library owns it.
    FlushClipboard,
};

constexpr int ShutdownStepCount = static_cast<int>(ShutdownStep::FlushClipboard) + 1;

using ShutdownFunction = void (*)();

// Makes `function` (null: none) the step's work and returns the one it
// replaces. The engine session's step belongs to the module object and is
// not registered: the call is refused and returns null.
ShutdownFunction registerShutdownStep(ShutdownStep step, ShutdownFunction function);

// Runs the registered steps after the engine session's, in their order.
void runRegisteredShutdownSteps();
