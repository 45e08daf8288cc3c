#pragma once
// Where a section instance stands in the group tree: the keys of its group
// and every group around it, and the running totals as they stood there.
// Counted: each section that prints the instance holds a use, the last
// release deletes it.
#include "data/parameters/GroupPath.h"
#include "foundation/object/CSObject.h"

#include <cstdint>

class PFPrintTimeState;

class PFGroupNodePath : public CSObject {
public:
    // Null when memory runs out.
    static PFGroupNodePath* create(const GroupPath& path);
    PFGroupNodePath(const PFGroupNodePath&) = delete;
    PFGroupNodePath& operator=(const PFGroupNodePath&) = delete;

    int32_t addRef() { return ++m_references; }
    // The new count; at 0 the path deletes itself.
    int32_t release();

    const GroupPath& getPath() const { return m_path; }
    // The running totals at the instance, held by a use; none: the
    // instance carries no running total.
    void setTotals(PFPrintTimeState* totals);
    PFPrintTimeState* getTotals() const { return m_totals; }
    bool holdsRunningTotals() const;

private:
    explicit PFGroupNodePath(const GroupPath& path) : m_path(path) {}
    ~PFGroupNodePath() override;

    int32_t m_references = 0;
    GroupPath m_path;
    PFPrintTimeState* m_totals = nullptr;
};
