#pragma once
// The change record of view update 1072: the document's pages must be
// invalidated, regenerating them or not (the page views also read the
// flag as suspend, 0, or resume, 1).
#include "foundation/automation/CSChangeData.h"

class RDInvalidatePagesControl : public CSChangeData {
    DECLARE_DYNAMIC(RDInvalidatePagesControl)
public:
    RDInvalidatePagesControl(uint16_t kind, uint16_t regenerate);

    uint16_t getKind() const { return m_kind; }
    uint16_t getRegenerate() const { return m_regenerate; }

private:
    uint16_t m_kind;
    uint16_t m_regenerate;
};
