#pragma once
// One dimension of one OLAP cube as a field (kind 6): its cube information
// (held by one use), the dimension's name, which is the field's name, and
// its unique name, by which the field manager finds it again (the
// dimension name serves when there is none). It lives while something uses
// or holds it: the last release has its field manager delete it.
//
// Record 123 (two-byte length): record 113, the dimension name, the cube's
// position in the report's cube list (word), the unique name, which older
// writers leave out.
//
// Legacy form (archive version 0x500, read only): the field base's legacy
// part, the word 0x500, the dimension name as an optional text and the
// cube information as an object. The unique name is not part of it.
#include "fields/definitions/RDFieldDefinition.h"

class RDOlapCubeInfo;
class RDOlapCubeInfoIndex;

class RDOlapDimensionFieldDefinition : public RDFieldDefinition {
    DECLARE_SERIAL(RDOlapDimensionFieldDefinition)
public:
    static constexpr uint16_t RecordTag = 123;

    // The reader's: no cube, no names.
    RDOlapDimensionFieldDefinition() = default;
    // Takes a use of `cubeInfo` and copies both names; a null `uniqueName`
    // leaves the unique name unset.
    RDOlapDimensionFieldDefinition(RDFieldManager* manager, RDOlapCubeInfo* cubeInfo, const CString& dimensionName,
        const CString* uniqueName);
    // Gives back the cube information's use; a listed field leaves its
    // manager's list.
    ~RDOlapDimensionFieldDefinition() override;

    bool isOlapDimensionField() const override { return true; }
    // The field's name becomes the dimension name; 14594 when there is none.
    [[nodiscard]] uint32_t refreshFromSource();
    // The cube's qualifier text (its fifth text) and "." before the name,
    // when the cube has one.
    CString getQualifiedName() const override;
    // When both counts are 0 afterwards, the field manager deletes it.
    void releaseUse() override;
    void releaseHold() override;

    RDOlapCubeInfo* getCubeInfo() const { return m_cubeInfo; }
    const CString& getDimensionName() const { return m_dimensionName; }
    bool hasUniqueName() const { return m_hasUniqueName; }
    const CString& getUniqueName() const { return m_uniqueName; }
    // Both names replaced (an empty unique name leaves none) and the
    // field's name made the dimension name.
    void setNames(const CString& dimensionName, const CString& uniqueName);
    // The unique name, or the dimension name when there is none.
    const CString& getKey() const { return m_hasUniqueName ? m_uniqueName : m_dimensionName; }

    // Record 123; 14596 when the cube is not in the field manager's cube
    // list (or there is none).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads record 123 (stop tag 101); the cube position must name an entry
    // of `cubes` (14596 otherwise), which gets a use.
    [[nodiscard]] uint32_t loadDimensionRecord(CSRecordArchive& archive, RDFieldManager* manager,
        const RDOlapCubeInfoIndex& cubes);
    // The flat reference: the kind, the dimension name as an optional text
    // (a word 1 when missing, 0 and the text when present), the cube's copy
    // form (its setting as a long and its seven texts as optional texts)
    // and the unique name as an optional text. 14596 without a cube.
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;
    // Legacy form, loading only (14596 when storing; 14598 for another
    // version). The cube information read, when the read made it, joins the
    // report's cube list; made or a reference back, it must be in the field
    // manager's cube list (14596 otherwise, and without a field manager),
    // and it gets a use. The field then joins its manager's dimension list,
    // which owns it.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    [[nodiscard]] uint32_t takeLegacyCube(CSArchive& archive, RDOlapCubeInfo* cubeInfo, bool made);
    void deleteWhenUnused();

    RDOlapCubeInfo* m_cubeInfo = nullptr;
    CString m_dimensionName;
    CString m_uniqueName;
    bool m_hasUniqueName = false;
};
