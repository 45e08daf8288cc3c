#pragma once
// The member that stands for one OLAP dimension that a grid or chart does
// not show: the dimension's field, the member's name and value (or its
// dimension selection), a level, two display texts, an extra field and the
// OLAP server's member object once one is found. The fields are held by a
// use and watched.
//
// Record 228 (four-byte length): dimension field reference, member name,
// member value (packed), selection flag (short), level (packed), the two
// texts, the extra field reference; then the selection's records when the
// flag is 1. A member value or level above 32,767 writes version 0x701, in
// which both are packed 31-bit numbers. The legacy form holds the same
// values with field identities, 16-bit numbers and the selection's body.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSObjectWithDependencies.h"
#include "platform/mfc/CString.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;
class RDOlapDimensionSelection;
struct IUnknown;

class RDOlapGridQualifyDimCondition : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(RDOlapGridQualifyDimCondition)
public:
    static constexpr uint16_t RecordTag = 228;
    static constexpr uint16_t NarrowVersion = 0x700;
    static constexpr uint16_t WideVersion = 0x701;

    RDOlapGridQualifyDimCondition() = default;
    // Drops the fields, the selection and the member object.
    ~RDOlapGridQualifyDimCondition() override;
    RDOlapGridQualifyDimCondition(const RDOlapGridQualifyDimCondition&) = delete;
    RDOlapGridQualifyDimCondition& operator=(const RDOlapGridQualifyDimCondition&) = delete;

    // A new condition read from record 228; 14594 when it cannot be made,
    // else the reader's status (nothing is left then).
    [[nodiscard]] static uint32_t createFromRecord(CSRecordArchive& archive, RDOlapGridQualifyDimCondition*& condition);
    [[nodiscard]] static uint32_t createFromLegacy(CSArchive& archive, const RDFieldManagerInterface* manager,
        RDOlapGridQualifyDimCondition*& condition);

    // A field that goes away (hint 2) is forgotten.
    void update(CSObject* sender, int32_t hint, void* data) override;

    RDFieldDefinitionInterface* getDimensionField() const { return m_dimensionField; }
    void setDimensionField(RDFieldDefinitionInterface* field);
    RDFieldDefinitionInterface* getExtraField() const { return m_extraField; }
    void setExtraField(RDFieldDefinitionInterface* field);
    const CString& getMemberName() const { return m_memberName; }
    void setMemberName(const CString& name) { m_memberName = name; }
    uint32_t getMemberValue() const { return m_memberValue; }
    void setMemberValue(uint32_t value) { m_memberValue = value; }
    uint32_t getLevelValue() const { return m_levelValue; }
    void setLevelValue(uint32_t value) { m_levelValue = value; }
    const CString& getFirstText() const { return m_firstText; }
    const CString& getSecondText() const { return m_secondText; }
    void setTexts(const CString& first, const CString& second)
    {
        m_firstText = first;
        m_secondText = second;
    }
    // The second text when it is set, else the first.
    const CString& getPreferredOrDefault() const { return m_secondText.IsEmpty() ? m_firstText : m_secondText; }
    RDOlapDimensionSelection* getSelection() const { return m_selection; }
    // Holds the selection (which already counts this holder) and releases
    // the one held before.
    void adoptSelection(RDOlapDimensionSelection* selection);
    // The member object with a reference added (none without); the caller
    // releases it.
    IUnknown* getMemberObject() const;
    // Holds `member` with a reference of its own, releasing the earlier one.
    void setMemberObject(IUnknown* member);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive, const RDFieldManagerInterface* manager) const;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, const RDFieldManagerInterface* manager);

private:
    RDFieldDefinitionInterface* m_dimensionField = nullptr;
    CString m_memberName;
    uint32_t m_memberValue = 0;
    RDOlapDimensionSelection* m_selection = nullptr;
    uint32_t m_levelValue = 0;
    IUnknown* m_memberObject = nullptr;
    CString m_firstText;
    CString m_secondText;
    RDFieldDefinitionInterface* m_extraField = nullptr;
};

// The lists below hold their elements without owning them: their owners
// destroy them. A copy holds the same elements in the same order.
class RDOlapGridQualifyDimConditionListBase : public CSObjectArray {
    DECLARE_DYNAMIC(RDOlapGridQualifyDimConditionListBase)
public:
    RDOlapGridQualifyDimConditionListBase() = default;
    RDOlapGridQualifyDimConditionListBase(const RDOlapGridQualifyDimConditionListBase& other);
    RDOlapGridQualifyDimConditionListBase& operator=(const RDOlapGridQualifyDimConditionListBase&) = delete;
    RDOlapGridQualifyDimCondition* condition(int32_t index) const
    {
        return static_cast<RDOlapGridQualifyDimCondition*>(getAt(index));
    }
    // Destroys every element and empties the list.
    void destroyAll();
    // Whether the copy held every element (it may have run out of memory).
    bool isComplete() const { return m_complete; }

private:
    bool m_complete = true;
};

class RDOlapGridQualifyDimConditionList : public RDOlapGridQualifyDimConditionListBase {
    DECLARE_DYNAMIC(RDOlapGridQualifyDimConditionList)
public:
    RDOlapGridQualifyDimConditionList() = default;
    RDOlapGridQualifyDimConditionList(const RDOlapGridQualifyDimConditionList& other) = default;
};

class RDOlapGridRowColumnParameterListBase : public CSObjectArray {
    DECLARE_DYNAMIC(RDOlapGridRowColumnParameterListBase)
public:
    RDOlapGridRowColumnParameterListBase() = default;
};

class RDOlapGridRowColumnParameterList : public RDOlapGridRowColumnParameterListBase {
    DECLARE_DYNAMIC(RDOlapGridRowColumnParameterList)
public:
    RDOlapGridRowColumnParameterList() = default;
};
