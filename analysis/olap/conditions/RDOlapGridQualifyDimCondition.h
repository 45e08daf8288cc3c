#pragma once
// Which member fixes (qualifies) one OLAP dimension that a grid or chart
// does not lay out: a member named outright, one given by the current
// value of a parameter field, or one given by the values of member fields.
// The dimension field is held by a use, each member field by a use and a
// dependency (a member field that goes away is dropped), the parameter
// field by a hold, the selection by reference count and the server's
// dimension object by a COM reference.
//
// Record 228 (version 0x700, two-byte length): the dimension (field
// reference), the member field count (word) and each member field; with no
// member fields the member name and flags (packed word); 1 when a
// selection follows (short); usesMemberFields (packed word); the parameter
// name and value; with no member fields and a parameter name, the
// parameter field. Readers take the items from the selection flag on only
// while the record has bytes left; the selection's records follow.
//
// Copy form (flat archive, for undo and the clipboard, which stay inside
// their report): every field as its identity in the report's field
// manager, otherwise in the record's order; member flags are not part of it.
#include "fields/definitions/RDUseFieldDefinitionList.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSObjectWithDependencies.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;
class RDFieldManager;
class RDOlapCubeInfo;
class RDOlapDimensionSelection;
struct IOlapDimension;
struct IOlapView;
struct IUnknown;

class RDOlapGridQualifyDimCondition : public CSObjectWithDependencies {
    DECLARE_SERIAL(RDOlapGridQualifyDimCondition)
public:
    static constexpr uint16_t RecordTag = 228;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t LegacyVersion = 0x500;
    static constexpr uint16_t LegacyFlagsVersion = 0x501;

    RDOlapGridQualifyDimCondition();
    // Releases, in order, the dimension, the member fields, the selection,
    // the server dimension and the parameter field.
    ~RDOlapGridQualifyDimCondition() override;
    RDOlapGridQualifyDimCondition(const RDOlapGridQualifyDimCondition&) = delete;
    RDOlapGridQualifyDimCondition& operator=(const RDOlapGridQualifyDimCondition&) = delete;

    // A new condition read from record 228 (and its selection); 14594 when
    // it cannot be made, else the reader's status (nothing is left then).
    [[nodiscard]] static uint32_t loadCondition(CSRecordArchive& archive, RDOlapGridQualifyDimCondition*& condition);
    [[nodiscard]] static uint32_t createFromRecord(CSRecordArchive& archive, RDOlapGridQualifyDimCondition*& condition)
    {
        return loadCondition(archive, condition);
    }
    // A new condition read from the value grid's legacy form.
    [[nodiscard]] static uint32_t createFromLegacy(CSArchive& archive, const RDFieldManagerInterface* manager,
        RDOlapGridQualifyDimCondition*& condition);
    // A copy: the same dimension, server dimension and parameter, the
    // member fields with a selection of their own of equal contents, or the
    // named member. 14594 (none made) when any part cannot be made.
    [[nodiscard]] uint32_t copy(RDOlapGridQualifyDimCondition*& made) const;

    // A member field that goes away (hint 2) is dropped from the list; the
    // dimension or parameter field is forgotten.
    void update(CSObject* sender, int32_t hint, void* data) override;

    RDFieldDefinitionInterface* getDimension() const { return m_dimension; }
    // Takes a use of the new dimension and gives back the old one's.
    void setDimension(RDFieldDefinitionInterface* field);
    // The dimension's first name (the server's matching name, the field's
    // key) and preferred name (its display name when it has one, else the
    // first).
    CString getDimensionFirstName() const;
    CString getDimensionPreferredName() const;
    // The name the server resolves for the condition's member: the member
    // it names when set, else its dimension's preferred name, which stands
    // for the dimension's default members.
    CString getPreferredOrDefault() const;
    // Whether `name` is the dimension's preferred or first name.
    bool hasDimensionName(const CString& name) const;

    const RDDependencyUseFieldDefinitionList& getMemberFields() const { return m_memberFields; }
    const CString& getMemberName() const { return m_memberName; }
    uint32_t getMemberFlags() const { return m_memberFlags; }
    uint16_t getUsesMemberFields() const { return m_usesMemberFields; }
    // Empties the member fields and names the member.
    bool setMemberName(const CString& name, uint32_t flags);
    // The same, dropping the selection too.
    bool setMemberNameWithoutSelection(const CString& name, uint32_t flags);
    // The member comes from copies of `fields`; a non-empty list releases
    // the parameter field. False when the list cannot grow.
    bool setMemberFields(const RDUseFieldDefinitionList& fields);

    RDOlapDimensionSelection* getSelection() const { return m_selection; }
    // Counts a reference of the new selection and releases the old one.
    void setSelection(RDOlapDimensionSelection* selection);
    // Holds a selection that already counts this holder, releasing the old.
    void adoptSelection(RDOlapDimensionSelection* selection);

    // The server's dimension object with a reference added (none without);
    // the caller releases it.
    IUnknown* getServerDimension() const;
    void setServerDimension(IUnknown* dimension);
    // The server's member object that stands for the dimension in a chart's
    // query (none until one is applied); held with a reference of its own.
    IUnknown* peekMemberObject() const { return m_memberObject; }
    void setMemberObject(IUnknown* member);

    const CString& getParameterName() const { return m_parameterName; }
    const CString& getParameterValue() const { return m_parameterValue; }
    // A different name clears the value.
    void setParameterName(const CString& name);
    void setParameterValue(const CString& value) { m_parameterValue = value; }
    RDFieldDefinitionInterface* getParameterField() const { return m_parameterField; }
    void setParameterField(RDFieldDefinitionInterface* field);
    // Whether the member comes from a parameter.
    bool usesParameter() const { return !m_parameterName.IsEmpty(); }

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t storeCopy(CSArchive& archive, const RDFieldManagerInterface* manager) const;
    [[nodiscard]] uint32_t loadCopy(CSArchive& archive, const RDFieldManagerInterface* manager);
    // The old archive form, loading only (14596 when storing): version
    // 0x500 or 0x501 (else 14598), the dimension as an object reference
    // (14596 for none or a field of another kind), a flag; 0: the member name and, for 0x501, the flags (16 bits, sign
    // widened); else the member fields in their old list form.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The value grid's legacy form: the dimension's identity, the member
    // name, the flags, the selection flag, usesMemberFields (words), the
    // parameter name and value, the parameter field's identity, then the
    // selection's body.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive, const RDFieldManagerInterface* manager) const;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, const RDFieldManagerInterface* manager);

private:
    RDFieldDefinitionInterface* m_dimension = nullptr;
    RDDependencyUseFieldDefinitionList m_memberFields;
    uint32_t m_memberFlags = 0;
    CString m_memberName;
    RDOlapDimensionSelection* m_selection = nullptr;
    uint16_t m_usesMemberFields = 0;
    IUnknown* m_serverDimension = nullptr;
    IUnknown* m_memberObject = nullptr;
    CString m_parameterName;
    CString m_parameterValue;
    RDFieldDefinitionInterface* m_parameterField = nullptr;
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

    // Each answers the first condition that matches, and its index when
    // asked; none (and false) when none does.
    bool findByDimension(const RDFieldDefinitionInterface* dimension, RDOlapGridQualifyDimCondition*& found,
        int16_t* index = nullptr) const;
    // By the dimension's preferred or first name.
    bool findByDimensionName(const CString& name, RDOlapGridQualifyDimCondition*& found,
        int16_t* index = nullptr) const;
    // By the server dimension's name text (GetOlapObjectText2).
    bool findByServerDimension(IUnknown* dimension, RDOlapGridQualifyDimCondition*& found,
        int16_t* index = nullptr) const;
    // The destination's conditions destroyed, then copies of the source's
    // non-empty entries in order; false when a copy fails (the copies made
    // so far stay).
    static bool copyList(RDOlapGridQualifyDimConditionList& destination,
        const RDOlapGridQualifyDimConditionList& source);
    // The same count and, for every condition of `a`, one of `b` of the
    // same dimension name with the same member name.
    static bool equalLists(const RDOlapGridQualifyDimConditionList& a, const RDOlapGridQualifyDimConditionList& b);

    // With the server (RDOlapGridQualifyDimConditionServer.cpp); a server
    // that does not answer is 31779.
    // A condition for the server dimension: its dimension field found or
    // made from the dimension's two names, its current member named.
    [[nodiscard]] static uint32_t createForServerDimension(IOlapDimension* dimension, RDFieldManager& manager,
        RDOlapCubeInfo* cubeInfo, RDOlapGridQualifyDimCondition*& condition);
    // Names the dimension's first member in the condition and makes it the
    // dimension's current member.
    [[nodiscard]] static uint32_t setDefaultMember(RDOlapGridQualifyDimCondition& condition,
        IOlapDimension* dimension);
    // The list made again from the view's row and column dimensions, in
    // that order, leaving out those whose first text is a skip name: a
    // dimension `previous` has a condition for keeps a copy of it, the
    // others get a new one (with its default member when asked). Empty or
    // unreadable collections leave the list as it was (result 0).
    [[nodiscard]] static uint32_t rebuildFromServer(RDOlapGridQualifyDimConditionList& destination,
        RDFieldManager& manager, RDOlapCubeInfo* cubeInfo, IOlapView* view,
        const RDOlapGridQualifyDimConditionList& previous, const CString* skipName1, const CString* skipName2,
        bool setDefaultMembers);
};
