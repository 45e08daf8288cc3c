#pragma once
// The change record that tells the views (hint 1003) that an object's
// bounds changed: the object, its section, its outer bounds before the
// change, and whether the change is blocked by a formula that can change
// the object's extent while it prints.
#include "foundation/object/CSChangeData.h"
#include "platform/base/WinTypes.h"

class RDReportObject;
class RDSection;

class RDChangeObjectBoundsData : public CSChangeData {
    DECLARE_DYNAMIC(RDChangeObjectBoundsData)
public:
    static constexpr int32_t Hint = 1003;

    RDChangeObjectBoundsData(RDReportObject* object, RDSection* section, const RECT& oldBounds, bool changeBlocked,
        bool secondFlag);

    RDReportObject* getObject() const { return m_object; }
    RDSection* getSection() const { return m_section; }
    const RECT& getOldBounds() const { return m_oldBounds; }
    bool isChangeBlocked() const { return m_changeBlocked != 0; }
    bool getSecondFlag() const { return m_secondFlag != 0; }

private:
    RDReportObject* m_object;
    RDSection* m_section;
    RECT m_oldBounds;
    uint16_t m_secondFlag;
    uint16_t m_changeBlocked;
};
