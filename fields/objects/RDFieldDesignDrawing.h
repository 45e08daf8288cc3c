#pragma once
// How a field object shows itself in design view: its field's name, or a
// formatted sample value of the field's type. The formatting of values
// lives above the field objects, so page formatting installs the drawer
// (InstallFieldDesignDrawer, formatting/values/PFFieldDesignDrawer.h);
// without one a field object draws nothing.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSPort;
class RDFieldObject;

class RDFieldDesignDrawer {
public:
    virtual ~RDFieldDesignDrawer() = default;
    // Draws into `rect` (twips of the port) in the object's font and
    // colour, or in `colour` unless that is 0xFFFFFFFF: with `name` that
    // text as plain text in `alignment` (1 left, 2 centre, 3 right), else
    // a sample value of the field's value type and length formatted by the
    // object's formats. A status; nothing is drawn on a failure.
    [[nodiscard]] virtual uint32_t drawDesignText(CSPort& port, const RECT& rect, const RDFieldObject& object,
        const CString* name, uint32_t alignment, uint32_t colour) = 0;
};

// The installed drawer (none: null); returns the previous one.
RDFieldDesignDrawer* SetFieldDesignDrawer(RDFieldDesignDrawer* drawer);
RDFieldDesignDrawer* GetFieldDesignDrawer();
