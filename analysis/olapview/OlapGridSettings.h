#pragma once
// A copy of an OLAP grid's settings that dialogs building a chart or map
// on the grid work on in place of the grid: its view (bound to its cube),
// copies of its slicer conditions and row and column parameters, the
// designer's description of its layout, and its section heading settings.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/conditions/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "analysis/olap/style/VGridObjectLayoutDesc.h"
#include "platform/com/IUnknown.h"

#include <cstdint>

class RDOlapGridObject;

class OlapGridSettings {
public:
    OlapGridSettings() = default;
    // Deletes the copies and releases both interfaces.
    ~OlapGridSettings();
    OlapGridSettings(const OlapGridSettings&) = delete;
    OlapGridSettings& operator=(const OlapGridSettings&) = delete;

    // Each releases the interface held before and holds the new one.
    uint32_t setView(IUnknown* view);
    void setSecondInterface(IUnknown* object);
    // With a reference added; `view` untouched when none is held.
    void getView(IUnknown*& view) const;
    IUnknown* peekSecondInterface() const { return m_second; }

    RDOlapGridRowColumnParameterList& getRowColumnParameters() { return m_parameters; }
    RDOlapGridQualifyDimConditionList& getQualifyDimConditions() { return m_conditions; }
    // The copied parameters and conditions deleted.
    void emptyLists();
    // The heading's values and dimensions taken from `heading`, or the
    // defaults without one; 14594 when the list cannot be made.
    [[nodiscard]] uint32_t copyHeading(const RDOlapGridSectionHeadingObject* heading);
    VGridObjectLayoutDesc& getLayout() { return m_layout; }
    // The section heading's placement, row spacing, label gap, extra option
    // and the dimensions its labels show; 1, 100, 100, 0 and none for a
    // grid without heading.
    const RDOlapSectHeadLayout& getHeading() const { return m_heading; }

private:
    IUnknown* m_view = nullptr;
    IUnknown* m_second = nullptr;
    RDOlapGridRowColumnParameterList m_parameters;
    RDOlapGridQualifyDimConditionList m_conditions;
    VGridObjectLayoutDesc m_layout;
    RDOlapSectHeadLayout m_heading;
};

// The settings emptied, then filled from `grid`: copies of its conditions
// and parameters (14594 when one cannot be made), then its view once
// RefreshOlapGrid has bound it to the grid's cube (a failing binding is
// returned and leaves the copies without a view), then the layout
// description filled from the grid's definition (its failure returned),
// then the section heading's settings (14594 when they cannot be copied).
[[nodiscard]] uint32_t CaptureOlapGridSettings(OlapGridSettings& settings, RDOlapGridObject& grid);
