/*
 * Carries a group path and its running totals under one use count. The count starts at 0, so
 * whoever calls create must call addRef.
 */
#include "formatting/pages/PFGroupNodePath.h"

#include "formatting/pages/PFPrintTimeState.h"

#include <new>

PFGroupNodePath* PFGroupNodePath::create(const GroupPath& path)
{
    return new (std::nothrow) PFGroupNodePath(path);
}

PFGroupNodePath::~PFGroupNodePath()
{
    setTotals(nullptr);
}

int32_t PFGroupNodePath::release()
{
    const int32_t left = --m_references;
    if (left <= 0)
        delete this;
    return left;
}

void PFGroupNodePath::setTotals(PFPrintTimeState* totals)
{
    if (totals == m_totals)
        return;
    if (totals)
        totals->addRef();
    PFPrintTimeState* old = m_totals;
    // The new totals are stored before the old are released, so m_totals never points at a
    // released object.
    m_totals = totals;
    if (old)
        old->release();
}

bool PFGroupNodePath::holdsRunningTotals() const
{
    return m_totals && m_totals->getRunningTotals();
}
