#pragma once
// An undo scope around a read sequence: a unit of the component opened on
// the caller's undo manager and closed, uncommitted, when the sequence has
// run. Failures of the scope are 31781.
#include "engines/olap/IOlapComponent.h"
#include "platform/com/ComPtr.h"

#include <cstdint>

class OlapUndoScope {
public:
    OlapUndoScope() = default;
    OlapUndoScope(const OlapUndoScope&) = delete;
    OlapUndoScope& operator=(const OlapUndoScope&) = delete;
    // A scope still open (a sequence that failed) is closed here.
    ~OlapUndoScope();

    [[nodiscard]] uint32_t open(IOlapUndoManager* manager);
    [[nodiscard]] uint32_t close();

private:
    ComPtr<IOlapUndoManager> m_manager;
    ComPtr<IOlapUndoUnit> m_unit;
};
