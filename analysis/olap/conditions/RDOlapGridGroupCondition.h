#pragma once
// What an OLAP grid row or column groups on: a generation field (held,
// with a dependency: a field that goes away is dropped), the dimension
// selection and the save info (both counted, shared by the groups of one
// dimension) and the server's dimension object (a COM reference).
//
// Records 221 (one-byte length: the generation field's reference) and the
// empty 222. It has no copy form.
#include "analysis/grid/RDGridGroup.h"

#include <cstdint>

class RDOlapDimensionFieldDefinition;
class RDOlapDimensionSelection;
class RDOlapDimensionSelectionSaveInfo;
class RDOlapGenerationFieldDefinition;
struct IUnknown;

class RDOlapGridGroupCondition : public RDGridGroupCondition {
    DECLARE_SERIAL(RDOlapGridGroupCondition)
public:
    static constexpr uint16_t RecordTag = 221;
    static constexpr uint16_t EndRecordTag = 222;
    static constexpr uint16_t LegacyVersion = 0x500;

    RDOlapGridGroupCondition() = default;
    // Lets go of all four.
    ~RDOlapGridGroupCondition() override;
    RDOlapGridGroupCondition(const RDOlapGridGroupCondition&) = delete;
    RDOlapGridGroupCondition& operator=(const RDOlapGridGroupCondition&) = delete;

    // The held generation field going away (hint 2) is let go.
    void update(CSObject* sender, int32_t hint, void* data) override;

    // Both the generation field.
    RDFieldDefinition* getField() const override;
    RDFieldDefinition* getHeadingField() const override { return getField(); }

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive) override;
    // Legacy load (14596 when storing): version 0x500 (else 14598), the
    // selection and the generation field as class-tagged objects (a
    // generation the read makes belongs to its field manager).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    RDOlapDimensionSelection* getSelection() const { return m_selection; }
    void setSelection(RDOlapDimensionSelection* selection);
    RDOlapGenerationFieldDefinition* getGenerationField() const { return m_generationField; }
    void setGenerationField(RDOlapGenerationFieldDefinition* field);
    // The object with a reference added; `object` untouched without one.
    void getDimensionObject(IUnknown*& object) const;
    void setDimensionObject(IUnknown* object);
    RDOlapDimensionSelectionSaveInfo* getSaveInfo() const { return m_saveInfo; }
    void setSaveInfo(RDOlapDimensionSelectionSaveInfo* saveInfo);
    // The generation field's dimension; none without one.
    RDOlapDimensionFieldDefinition* getDimension() const;

private:
    RDOlapDimensionSelection* m_selection = nullptr;
    RDOlapGenerationFieldDefinition* m_generationField = nullptr;
    IUnknown* m_dimensionObject = nullptr;
    RDOlapDimensionSelectionSaveInfo* m_saveInfo = nullptr;
};
