#pragma once
// The summaries a place folds each record into (a level's accumulated
// indices), with what each asks of its info taken once: the operation,
// the field read and its type, and the places of the fields among the
// totaller's reads. A union made over the same list accumulates a record
// by the plan as it would by the indices, without a forced record.
#include "totals/summaries/DSRecordFieldReads.h"

#include <cstdint>
#include <vector>

class CSDWordArray;
class DSSummaryInfoList;
class RDFieldDefinition;

class DSSummaryReadPlan {
public:
    struct Entry {
        uint16_t index = 0;
        // An index outside the list: the union refuses it where it stands.
        bool outside = false;
        int32_t operation = 0;
        // The field read (the override field when there is one) and its
        // value type.
        RDFieldDefinition* field = nullptr;
        int32_t type = 0;
        bool fromOverride = false;
        uint16_t place = DSRecordFieldReads::NoPlace;
        // The second field (none: none) and its place.
        RDFieldDefinition* secondField = nullptr;
        uint16_t secondPlace = DSRecordFieldReads::NoPlace;
    };

    // Over the infos of `list` at `indices`, the fields placed in `reads`;
    // the infos only forced records reach and those without a field are
    // left out, as the union skips them. 14594 when memory is short.
    [[nodiscard]] uint32_t build(DSSummaryInfoList* list, const CSDWordArray& indices, DSRecordFieldReads& reads);

    DSSummaryInfoList* getList() const { return m_list; }
    const std::vector<Entry>& getEntries() const { return m_entries; }
    // Whether the indices listed any summary at all.
    bool listsAny() const { return m_listsAny; }

private:
    DSSummaryInfoList* m_list = nullptr;
    std::vector<Entry> m_entries;
    bool m_listsAny = false;
};
