#pragma once
// One entry of a sort order: the field sorted on and the direction. The
// definition keeps lists of them for the record sort order and for the
// group sort order (groups sorted by a summary, through which a group sort
// field reaches its group pair).
//
// The sort field counts its field either as a use or as a hold (`held`) and
// watches it: a field that goes away drops out, and the sort field then
// tells its own dependants that it goes too (hint 2), so that the list
// holding it can drop it.
//
// Record 41 (version 0x701) holds the field reference by name and the
// direction; the legacy archive has a load-only form and the list form
// that editing commands and analysis grids keep.
#include "foundation/containers/CSObArray.h"
#include "foundation/automation/CSObjectWithProxy.h"

class CSArchive;
class CSRecordArchive;
class RDFieldDefinitionInterface;
class RDGroupAreaPair;
class RDReportDefinition;

class RDSortField : public CSObjectWithProxy {
    DECLARE_SERIAL(RDSortField)
public:
    static constexpr uint16_t RecordTag = 41;
    static constexpr uint16_t RecordVersion = 0x701;
    static constexpr uint16_t StopTag = 2;
    static constexpr uint16_t LegacyVersion = 0x500;
    static constexpr int32_t DestroyedHint = 2;

    // Directions.
    static constexpr int32_t Ascending = 0;
    static constexpr int32_t Descending = 1;
    static constexpr int32_t OriginalOrder = 2;
    static constexpr int32_t SpecifiedOrder = 3;

    // No field, not held, ascending.
    RDSortField() = default;
    // The field counted as a use.
    RDSortField(RDFieldDefinitionInterface* field, int32_t direction);
    // The other's field counted as a use, whatever the other's mode.
    RDSortField(const RDSortField& other);
    RDSortField& operator=(const RDSortField&) = delete;
    // Releases the field with the count it was taken with.
    ~RDSortField() override;

    // The definition's index of the first footer section of the group a
    // summary is taken over, where such a sort field is made again; -1 for
    // other fields and grand totals.
    [[nodiscard]] static int32_t getSummarySectionIndex(const RDFieldDefinitionInterface* field);
    // A new sort field read from record 41; 14594 when it cannot be made,
    // else the reader's status (the sort field is then deleted).
    [[nodiscard]] static uint32_t createSortFieldFromRecord(CSRecordArchive& archive, RDSortField*& sortField);

    // Hint 2 from the field: the field is let go and the dependants hear
    // hint 2. Other hints are ignored.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // The same object, or a sort field with the same field and direction.
    BOOL isEqual(const CSObject* other) const override;
    // Legacy form: loading only (14596 when storing), version word 0x500
    // (else 14598), the field as an object reference, the direction as a
    // 16-bit value.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Record 41.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The document of the field's report; none without a field.
    CSDoc* getDocument() const override;
    // A new proxy by the installed maker; none without one.
    CSProxy* createProxy() override;
    // What makes a sort field's automation object: the automation layer
    // installs it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDSortField* sortField);
    static ProxyMaker setProxyMaker(ProxyMaker maker);

    RDFieldDefinitionInterface* getField() const { return m_field; }
    // Replaces the field, counting the new one as a use.
    void setField(RDFieldDefinitionInterface* field);
    // Replaces the field, counting the new one as a hold.
    void setFieldHeld(RDFieldDefinitionInterface* field);
    bool isHeld() const { return m_held != 0; }
    int32_t getDirection() const { return m_direction; }
    void setDirection(int32_t direction) { m_direction = direction; }
    // Reads record 41 (stop tag 2), resolving the field through the field
    // manager of the report the archive reads.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);

    // The group pair of the summary sorted on; none otherwise.
    RDGroupAreaPair* getGroupAreaPair() const;

    // The list form: direction (word), null word (1 = no field), then for a
    // field the section index of its summary's group (-1 for none, long)
    // and the field's identity. Stops at the first failing write.
    [[nodiscard]] uint32_t storeSortFieldLegacy(CSArchive& archive) const;
    // Reads the list form into a new sort field whose field is found in
    // `definition`'s field manager; 14594 when it cannot be made.
    [[nodiscard]] static uint32_t loadSortFieldLegacy(CSArchive& archive, RDReportDefinition* definition,
        RDSortField*& sortField);

private:
    // Lets go of the field with the count it was taken with.
    void releaseField();
    void assignField(RDFieldDefinitionInterface* field, uint16_t held);

    RDFieldDefinitionInterface* m_field = nullptr;
    uint16_t m_held = 0;
    int32_t m_direction = Ascending;
};

// Owns its sort fields.
class RDSortFieldList : public CSObjectArray {
    DECLARE_DYNAMIC(RDSortFieldList)
public:
    RDSortFieldList() = default;
    RDSortField* field(int32_t index) const { return static_cast<RDSortField*>(getAt(index)); }
};
