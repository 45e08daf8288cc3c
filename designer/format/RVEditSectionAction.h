#pragma once
// One structural edit made in the section expert, kept in the order the
// user made them so that the report can replay them on OK.
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"

#include <cstdint>

class RDArea;

class RVEditSectionAction : public CSObject {
    DECLARE_DYNAMIC(RVEditSectionAction)
public:
    enum Kind : int32_t {
        Delete = 0,
        Insert = 1,
        Merge = 2,
        MoveUp = 3,
        MoveDown = 4,
        // An insert made on an area entry: the new section goes first in
        // the area, which an insert after section 0 could not say.
        InsertFirst = 5,
    };

    RVEditSectionAction(int32_t kind, RDArea* area, uint16_t sectionNumber)
        : m_kind(kind), m_area(area), m_sectionNumber(sectionNumber)
    {
    }

    int32_t getKind() const { return m_kind; }
    RDArea* getArea() const { return m_area; }
    uint16_t getSectionNumber() const { return m_sectionNumber; }

private:
    int32_t m_kind;
    RDArea* m_area;
    uint16_t m_sectionNumber;
};

// The actions in the order they were taken; owns them.
class RVEditSectionActionList : public CSObjectArray {
    DECLARE_DYNAMIC(RVEditSectionActionList)
public:
    RVEditSectionActionList() = default;
    ~RVEditSectionActionList() override;
    RVEditSectionAction* action(int32_t index) const;
};
