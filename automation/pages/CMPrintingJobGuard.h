#pragma once
// The job of one supervisor request: detaches it on every way out of the
// request (its counters kept), and tells whether it was cancelled while it
// was asked for a page.
#include <cstdint>

class CMPrintingSupervisor;
class CSPort;
class PFFormattedPage;
class RFPageViewRouter;

class CMPrintingJobGuard {
public:
    explicit CMPrintingJobGuard(CMPrintingSupervisor& supervisor) : m_supervisor(supervisor) {}
    ~CMPrintingJobGuard() { detach(); }
    CMPrintingJobGuard(const CMPrintingJobGuard&) = delete;
    CMPrintingJobGuard& operator=(const CMPrintingJobGuard&) = delete;

    // Page `pageNumber` of the job's router (the number it delivers comes
    // back in it); a status.
    [[nodiscard]] uint32_t askPage(RFPageViewRouter& router, uint32_t& pageNumber, CSPort& port,
        PFFormattedPage*& page);
    // The router or its data source was cancelled, or a cancel halted the
    // data source during askPage.
    bool wasCancelled(RFPageViewRouter& router) const;
    // Detaches the supervisor's job now, its data source no longer
    // cancelled or halted by a cancel; later calls do nothing.
    void detach();

private:
    CMPrintingSupervisor& m_supervisor;
    bool m_halted = false;
    bool m_detached = false;
};
