#pragma once
// The set-location dialog for OLAP grids, as the location update asks for
// it: the user chooses a new cube location for one grid and, after OK, the
// dialog hands out the chosen cube information (listed by the report). The
// designer installs the dialog that shows it; without one (headless) the
// dialog answers Cancel, as its default button would.
#include "platform/base/WinTypes.h"

class RDOlapCubeInfo;
class RDOlapGridObject;

class VOlapGridSetLocation {
public:
    // The dialog's run: true for OK with `chosen` set, false for Cancel.
    using Chooser = bool (*)(RDOlapGridObject& grid, HWND owner, RDOlapCubeInfo*& chosen);

    VOlapGridSetLocation(RDOlapGridObject& grid, HWND owner) : m_grid(grid), m_owner(owner) {}

    // IDOK with a chosen cube information, else IDCANCEL.
    int doModal();
    RDOlapCubeInfo* getCubeInfo() const { return m_chosen; }

    // Installs the dialog's run (none: Cancel) and returns the previous one.
    static Chooser install(Chooser chooser);

private:
    RDOlapGridObject& m_grid;
    HWND m_owner;
    RDOlapCubeInfo* m_chosen = nullptr;
};
