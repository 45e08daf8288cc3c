#pragma once
// A copy of an OLAP grid's settings that dialogs building a chart or map
// on the grid work on in place of the grid: its view (bound to its cube),
// copies of its slicer conditions and row and column parameters, the
// designer's description of its layout, and its section heading settings.
#include "analysis/olap/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/RDOlapGridRowColumnParameter.h"
#include "analysis/olap/VGridObjectLayoutDesc.h"
#include "platform/com/IUnknown.h"

#include <array>
#include <cstdint>

class RDOlapGridObject;

class OlapGridSettings {
public:
    // The section heading's four values as a heading without settings has
    // them.
    static constexpr std::array<int32_t, 4> DefaultHeadingValues{1, 100, 100, 0};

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
    VGridObjectLayoutDesc& getLayout() { return m_layout; }
    const std::array<int32_t, 4>& getHeadingValues() const { return m_headingValues; }

private:
    IUnknown* m_view = nullptr;
    IUnknown* m_second = nullptr;
    RDOlapGridRowColumnParameterList m_parameters;
    RDOlapGridQualifyDimConditionList m_conditions;
    VGridObjectLayoutDesc m_layout;
    std::array<int32_t, 4> m_headingValues = DefaultHeadingValues;
};

// The settings emptied, then filled from `grid`: copies of its conditions
// and parameters (14594 when one cannot be made), then its view once
// RefreshOlapGrid has bound it to the grid's cube (a failing binding is
// returned and leaves the copies without a view), then the layout
// description filled from the grid's definition (its failure returned).
[[nodiscard]] uint32_t CaptureOlapGridSettings(OlapGridSettings& settings, RDOlapGridObject& grid);
