#pragma once
// Change records: what a document hands to its views (and designer hosts
// read through the record's automation interface) with a change. Records
// live with the code that broadcasts them, so their final release never
// deletes them.
#include "foundation/automation/CSDualObject.h"

class CSChangeData : public CSDualObject {
    DECLARE_DYNAMIC(CSChangeData)
public:
    CSChangeData() = default;

    uint16_t getFlag() const { return m_flag; }
    void setFlag(uint16_t flag) { m_flag = flag; }

    // The record as a change listener receives it: a counted object of its
    // own answering `iid`, valid past the notification (its getters refuse
    // once the record is gone). E_NOINTERFACE here: a record without a data
    // interface reaches listeners as its hint alone.
    virtual HRESULT queryInterface(REFIID iid, void** object);

private:
    uint16_t m_flag = 0;
};

// Passes a sub-document's change on to its parent document's views.
class CSChildDocumentChangedData : public CSChangeData {
    DECLARE_DYNAMIC(CSChildDocumentChangedData)
public:
    // `record` is the sub-document's record, not owned and valid only during
    // the broadcast; `flag` is that record's flag, which this record answers.
    CSChildDocumentChangedData(int32_t hint, CSChangeData* record, uint16_t flag);

    // The hint of the sub-document's change.
    int32_t getHint() const { return m_hint; }
    CSChangeData* getRecord() const { return m_record; }

private:
    int32_t m_hint;
    CSChangeData* m_record;
};
