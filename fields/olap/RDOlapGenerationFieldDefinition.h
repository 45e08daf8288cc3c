#pragma once
// One level (generation) of an OLAP dimension as a field (kind 7): the
// dimension field, of which it holds a use, and the level number as the
// server counts it. Its name is the dimension's name, ", Level " and the
// generation less one. It lives while something uses or holds it; deleting
// it gives back the dimension's use, which may delete the dimension too.
//
// Record 124 (two-byte length): record 113, the generation (short), the
// dimension's position in the field manager's dimension list (word).
//
// Legacy form (archive version 0x500, read only): the field base's legacy
// part, the word 0x500, the generation (short) and the dimension field as
// an object.
#include "fields/definitions/RDFieldDefinition.h"

class RDOlapDimensionFieldDefinition;

class RDOlapGenerationFieldDefinition : public RDFieldDefinition {
    DECLARE_SERIAL(RDOlapGenerationFieldDefinition)
public:
    static constexpr uint16_t RecordTag = 124;

    // The reader's: no dimension, generation -1.
    RDOlapGenerationFieldDefinition() = default;
    // Takes a use of `dimension` and builds the name.
    RDOlapGenerationFieldDefinition(RDFieldManager* manager, RDOlapDimensionFieldDefinition* dimension,
        int16_t generation);
    // Gives back the dimension's use; a listed field leaves its manager's
    // list.
    ~RDOlapGenerationFieldDefinition() override;

    bool isOlapGenerationField() const override { return true; }
    // The dimension's qualified name, ", Level " and the generation less one.
    CString getQualifiedName() const override;
    void releaseUse() override;
    void releaseHold() override;

    RDOlapDimensionFieldDefinition* getDimension() const { return m_dimension; }
    int16_t getGeneration() const { return m_generation; }

    // Record 124; 14596 when the dimension is not in the field manager's
    // dimension list.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads record 124 (stop tag 101); the position must name one of the
    // manager's dimensions (14596 otherwise), which gets a use.
    [[nodiscard]] uint32_t loadGenerationRecord(CSRecordArchive& archive, RDFieldManager* manager);
    // The flat reference: the kind, the generation as a word, then its
    // dimension's flat reference; 14596 without a dimension.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;
    // Legacy form, loading only (14596 when storing; 14598 for another
    // version). The dimension read, made by the read or a reference back,
    // must be listed by this field's manager (14596 otherwise, and without a
    // field manager); it gets a use, and the field joins the manager's
    // generation list, which owns it.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    void buildName();
    void deleteWhenUnused();

    RDOlapDimensionFieldDefinition* m_dimension = nullptr;
    int16_t m_generation = -1;
};

// "Name, Level n" for generation n + 1 of a dimension named so.
CString MakeOlapLevelName(const CString& dimensionName, int32_t generation);
