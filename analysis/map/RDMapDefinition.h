#pragma once
// What a map shows: the analysis definition (which data, at which grouping)
// plus the field the map refers to and the map's style. The definition
// holds one use of the field (and watches it: a field being destroyed is
// forgotten) and one use of the style.
//
// Records: 281 (version 0x700, four-byte length) holds the field reference;
// the analysis definition's records 284 ... 285 follow, then the style's
// 283 and kind record, and the empty 282 closes the definition.
#include "analysis/object/RDAnalysisObjectDefinition.h"

#include <cstdint>

class RDFieldDefinition;
class RDMapStyle;
class RDSection;

class RDMapDefinition : public RDAnalysisObjectDefinition {
    DECLARE_DYNAMIC(RDMapDefinition)
public:
    static constexpr uint16_t OpeningTag = 281;
    static constexpr uint16_t ClosingTag = 282;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t StopTag = 183;

    // For loading: no field, no style.
    explicit RDMapDefinition(RDReportDefinition* reportDefinition = nullptr);
    RDMapDefinition(RDReportDefinition* reportDefinition, RDValueGridDefinitionBase* valueGrid,
        RDFieldDefinition* field, RDMapStyle* style);
    // Gives back the field and the style.
    ~RDMapDefinition() override;

    RDFieldDefinition* getMapField() const { return m_mapField; }
    void setMapField(RDFieldDefinition* field);
    RDMapStyle* getStyle() const { return m_style; }
    // Releases the old style (which may delete it) and takes a use of the new.
    void setStyle(RDMapStyle* style);

    // Hint 2 from the map field: it is being destroyed.
    void update(CSObject* sender, int32_t hint, void* data) override;
    bool isMapDefinition() const override { return true; }

    // Records 281, 284 ... 285, 283 with its kind record, 282.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The caller has found record 281.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);
    // The analysis definition's copy form, the field (unless the data layout
    // is OLAP) and the style's copy form.
    [[nodiscard]] uint32_t storeCopy(CSArchive& archive);
    // Fields are found through the report's field manager, placed at
    // `section`.
    [[nodiscard]] uint32_t loadCopy(CSArchive& archive, RDSection* section);

private:
    RDFieldDefinition* m_mapField = nullptr;
    RDMapStyle* m_style = nullptr;
};
