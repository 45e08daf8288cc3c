#pragma once
// The state of an OLAP grid that its commands keep: the grid's
// qualify-dimension conditions and row and column parameters in their
// legacy form, with a counted reference to the cube object (the view) they
// belong to. Written through the legacy archive: a 16-bit count and the
// conditions, a 16-bit flag and, when it is 1, a middle part, then a 16-bit
// count and the parameters. An image made from a command's arguments keeps
// the option record in the middle, one made from the grid its section
// heading.
//
// The member fields a condition is tied to are kept beside the image, per
// condition in order (a count and each field's identity): the legacy form
// of a condition names no member fields, and a grid tied to group fields
// keeps its tie through its commands and their undo and redo.
//
// Without its middle part (a flag of 0) the image still carries the
// parameter list behind it, and reading gives it: the grid keeps its
// parameters after an undo that leaves its heading alone.
#include "commands/analysis/AnalysisObjectState.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <optional>
#include <vector>

class RDFieldManagerInterface;
class RDOlapGridQualifyDimConditionList;
class RDOlapGridRowColumnParameterList;
class RDOlapGridSectionHeadingObject;
struct RDOlapSectHeadLayout;
struct IUnknown;

// How the designer wants the grid's section heading: its placement, row
// spacing, label gap and extra option, and the conditions (by their index
// in the condition list) whose dimensions it shows.
struct OlapGridOptionRecord {
    uint16_t placement = 1;
    uint32_t rowSpacing = 100;
    uint32_t labelGap = 100;
    uint16_t extraOption = 0;
    std::vector<uint16_t> conditionReferences;

    // The heading layout that shows the referenced conditions' dimensions;
    // 14596 for a reference past `conditions`, 14594 without memory.
    [[nodiscard]] uint32_t toHeadingLayout(const RDOlapGridQualifyDimConditionList& conditions,
        RDOlapSectHeadLayout& layout) const;
};

class OlapGridStateImage {
public:
    // From a command's arguments: the option record (when given) in the
    // middle. 14596 when it refers to a condition the list lacks.
    [[nodiscard]] uint32_t writeFromArguments(IUnknown* cubeObject,
        const RDOlapGridQualifyDimConditionList& conditions, const RDOlapGridRowColumnParameterList& parameters,
        const OlapGridOptionRecord* options, const RDFieldManagerInterface* manager);
    // From the grid: its heading (when given) in the middle.
    [[nodiscard]] uint32_t writeFromGrid(IUnknown* cubeObject, const RDOlapGridQualifyDimConditionList& conditions,
        const RDOlapGridRowColumnParameterList& parameters, RDOlapGridSectionHeadingObject* heading,
        const RDFieldManagerInterface* manager);
    // New elements in the two lists, which must be empty and whose elements
    // the caller then owns; each condition tied to the fields it was tied
    // to when written and bound to its dimension on the slicer axis of the
    // cube object (31779 when the axis cannot be read). An image from
    // arguments whose middle part is there gives `options` (when asked) its
    // record; one from the grid is read past the conditions only when the
    // middle part matches `heading`: given a heading, the image must hold
    // one (else 14596) and the heading loads itself from it; without one,
    // an image holding a heading ends after the conditions.
    [[nodiscard]] uint32_t read(RDOlapGridQualifyDimConditionList& conditions,
        RDOlapGridRowColumnParameterList& parameters, const RDFieldManagerInterface* manager,
        std::optional<OlapGridOptionRecord>* options = nullptr,
        RDOlapGridSectionHeadingObject* heading = nullptr) const;
    IUnknown* getCubeObject() const { return m_cubeObject.get(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }

private:
    // `middle` writes the part behind a flag of 1; none writes a flag of 0.
    template <class Middle>
    [[nodiscard]] uint32_t write(IUnknown* cubeObject, const RDOlapGridQualifyDimConditionList& conditions,
        const RDOlapGridRowColumnParameterList& parameters, const RDFieldManagerInterface* manager, bool hasMiddle,
        Middle middle);

    AnalysisStateImage m_bytes;
    AnalysisStateImage m_ties;
    ComPtr<IUnknown> m_cubeObject;
    bool m_fromGrid = false;
};
