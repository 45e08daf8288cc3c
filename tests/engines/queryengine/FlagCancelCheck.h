#pragma once
// A cancel check that answers a flag another thread may set, and its
// installation on the calling thread for one scope.
#include "engines/queryengine/common/QECancelCheck.h"

#include <atomic>

namespace qetest {

class FlagCancelCheck : public QECancelCheck {
public:
    bool cancelRequested() override
    {
        asks.fetch_add(1);
        return requested.load();
    }
    std::atomic<bool> requested{false};
    std::atomic<unsigned> asks{0};
};

class InstalledCancelCheck {
public:
    explicit InstalledCancelCheck(QECancelCheck& check) : m_previous(SetQECancelCheck(&check)) {}
    ~InstalledCancelCheck() { SetQECancelCheck(m_previous); }
    InstalledCancelCheck(const InstalledCancelCheck&) = delete;
    InstalledCancelCheck& operator=(const InstalledCancelCheck&) = delete;

private:
    QECancelCheck* m_previous;
};

} // namespace qetest
