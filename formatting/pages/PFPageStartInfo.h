#pragma once
// What a page hands the next one about its objects cut at its bottom: the
// states from which their continuations resume. It keeps at most one state
// per report object; a newer one replaces the older.
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class PFFormattedReportObjectState;
class RDReportObject;

class PFPageStartInfo : public CSObject {
public:
    PFPageStartInfo() = default;
    // Deletes the states it holds.
    ~PFPageStartInfo() override;
    PFPageStartInfo(const PFPageStartInfo&) = delete;
    PFPageStartInfo& operator=(const PFPageStartInfo&) = delete;

    // Takes ownership of `state` and deletes an older state of the same
    // report object. 14594 when the list cannot grow: `state` is deleted
    // and the older one kept.
    [[nodiscard]] uint32_t addObjectState(PFFormattedReportObjectState* state);
    // The state of `object`; none.
    PFFormattedReportObjectState* findObjectState(const RDReportObject* object) const;
    int32_t getObjectStateCount() const { return m_states.getSize(); }

private:
    CSObjectArray m_states;
};
