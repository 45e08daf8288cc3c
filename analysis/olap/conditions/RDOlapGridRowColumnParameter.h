#pragma once
// A parameter field bound to a dimension on one of a grid's two result
// axes (0 or 1, in the order the server lists them), by the dimension's
// name. The field is held (hold and dependency).
//
// Record 364 (version 0x700, four-byte length): the parameter field
// (field reference), the axis (packed word), the name. Copy form: the
// field's identity in the report's field manager, the axis (16 bits, read
// back sign-widened), the name.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSObjectWithDependencies.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;
struct IOlapView;

class RDOlapGridRowColumnParameter : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(RDOlapGridRowColumnParameter)
public:
    static constexpr uint16_t RecordTag = 364;
    static constexpr uint16_t RecordVersion = 0x700;

    // The empty parameter a reader fills.
    RDOlapGridRowColumnParameter() = default;
    RDOlapGridRowColumnParameter(uint32_t axis, const CString& name, RDFieldDefinitionInterface* parameterField);
    // Gives back the field's hold.
    ~RDOlapGridRowColumnParameter() override;
    RDOlapGridRowColumnParameter(const RDOlapGridRowColumnParameter&) = delete;
    RDOlapGridRowColumnParameter& operator=(const RDOlapGridRowColumnParameter&) = delete;

    // A new parameter read from record 364; nothing is left on failure.
    [[nodiscard]] static uint32_t loadParameter(CSRecordArchive& archive, RDOlapGridRowColumnParameter*& parameter);

    // The field going away (hint 2) is forgotten.
    void update(CSObject* sender, int32_t hint, void* data) override;

    uint32_t getAxis() const { return m_axis; }
    void setAxis(uint32_t axis) { m_axis = axis; }
    const CString& getName() const { return m_name; }
    RDFieldDefinitionInterface* getParameterField() const { return m_parameterField; }
    void setParameterField(RDFieldDefinitionInterface* field);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t storeCopy(CSArchive& archive, const RDFieldManagerInterface* manager) const;
    [[nodiscard]] uint32_t loadCopy(CSArchive& archive, const RDFieldManagerInterface* manager);

private:
    uint32_t m_axis = 0;
    CString m_name;
    RDFieldDefinitionInterface* m_parameterField = nullptr;
};

class RDOlapGridRowColumnParameterListBase : public CSObjectArray {
    DECLARE_DYNAMIC(RDOlapGridRowColumnParameterListBase)
public:
    RDOlapGridRowColumnParameterListBase() = default;
};

// Holds its parameters without owning them: the grid definition deletes
// them.
class RDOlapGridRowColumnParameterList : public RDOlapGridRowColumnParameterListBase {
    DECLARE_DYNAMIC(RDOlapGridRowColumnParameterList)
public:
    RDOlapGridRowColumnParameterList() = default;
    RDOlapGridRowColumnParameter* parameter(int32_t index) const
    {
        return static_cast<RDOlapGridRowColumnParameter*>(getAt(index));
    }
    // The destination's parameters deleted, then new ones made from the
    // source's non-empty entries in order; false when one cannot be made.
    static bool copyParameterList(RDOlapGridRowColumnParameterList& destination,
        const RDOlapGridRowColumnParameterList& source);
    // Every parameter whose dimension is not on its axis but on the other
    // has its axis flipped; one whose dimension is on neither is removed
    // and deleted. Axis 0 is the view's column orientation, 1 its row
    // orientation; 31779 when they cannot be read.
    [[nodiscard]] static uint32_t fixParameterAxes(RDOlapGridRowColumnParameterList& list, IOlapView* view);
};
