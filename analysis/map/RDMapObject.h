#pragma once
// The report object that places a map in a section: an analysis object
// whose definition is a map definition. The design view draws it through
// the application's map interface with no report data (the map engine's
// sample picture); without a map interface nothing is drawn.
//
// Record 182 (version 0x700, four-byte length) holds the analysis object's
// record 179 and the saved size (two packed values); the placement records
// follow, then the definition's records (281 ... 282) and the empty 183.
#include "analysis/object/RDAnalysisObject.h"

#include <cstdint>

class RDMapDefinition;
class RDMapStyle;

class RDMapObject : public RDAnalysisObject {
    DECLARE_SERIAL(RDMapObject)
public:
    static constexpr uint16_t RecordTag = 182;
    static constexpr uint16_t EndRecordTag = 183;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t TypeCode = 5;
    static constexpr uint16_t PageRecordTag = 78;
    static constexpr uint16_t PageRecordVersion = 0x550;
    static constexpr int32_t DefaultSavedSize = 1440;

    RDMapObject() = default;
    RDMapObject(RDSection* section, RDMapDefinition* definition);

    RDMapDefinition* getMapDefinition() const;
    RDMapStyle* getStyle() const;
    SIZE getSavedSize() const { return m_savedSize; }
    // The designer's insert and paste give the size of the placed rectangle.
    void setSavedSize(const SIZE& size) { m_savedSize = size; }
    void setNaturalSize(const SIZE& size) override { setSavedSize(size); }

    // ---- kind ----
    bool isMapObject() const override { return true; }
    uint16_t getObjectTypeCode() const override { return TypeCode; }
    uint16_t getRecordTag() const override { return RecordTag; }
    bool getClassId(CLSID& classId) const override;
    // A new proxy by the installed maker; without one, the plain proxy
    // every report object has.
    CSProxy* createProxy() override;
    // What makes a map object's automation object: the automation layer installs
    // it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDMapObject* object);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    // The object format's text, else "Map".
    CString getObjectLabel() const;
    // The flag byte of the page record for the data layout: 0x01 group,
    // 0x02 cross-tab, 0x04 detail, 0x08 OLAP, else 0.
    static uint8_t layoutFlag(uint32_t layoutCode);

    // ---- records ----
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context) override;
    [[nodiscard]] uint32_t storeAfterPlacement(CSRecordArchive& archive) override;
    // Reads what follows the header of record 182.
    [[nodiscard]] uint32_t loadRecords(CSRecordArchive& archive, RDSection* section);
    // A new object read from its records; none and the status on a failure.
    [[nodiscard]] static uint32_t loadMap(CSRecordArchive& archive, RDSection* section, RDReportObject*& object);
    // Once every section is read: the value grid finds the report groups
    // its records only counted.
    [[nodiscard]] uint32_t resolveAfterLoad() override;
    // Record 78: the layout, the data layout flag, the object format's text
    // and the name.
    [[nodiscard]] uint32_t writeEncapsulatedDefinition(CSRecordArchive& archive, RDFontColourIndexer*) const override;

    // ---- the copy form ----
    // The graphic object's form, the definition's, the saved size, the
    // instances and the token of the report.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    // Refuses a map of another report (14597, after the message).
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;

    // ---- the design view ----
    void drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) override;

private:
    CString sourceReportText() const;

    SIZE m_savedSize{DefaultSavedSize, DefaultSavedSize};
};

// Installs the map object as the kind of record 182.
void installMapObjectKind();
