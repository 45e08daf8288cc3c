#pragma once
// "Insert OLAP Grid": a new OLAP grid on a copy of the cube information,
// its state (view, row and column parameters, qualify-dimension conditions
// and option record) kept as a stored image and its looks as a layout
// description, placed at the rectangle's top-left corner with its own size.
// Perform, undo and redo are those of every insert.
#include "analysis/olap/style/VGridObjectLayoutDesc.h"
#include "commands/analysis/OlapGridStateImage.h"
#include "commands/objects/RDInsertObjectCommand.h"
#include "report/olap/RDOlapCubeInfo.h"

class RDOlapGridQualifyDimConditionList;
class RDOlapGridRowColumnParameterList;

class RDInsertOlapGridObjectCommand : public RDInsertObjectCommand {
    DECLARE_DYNAMIC(RDInsertOlapGridObjectCommand)
public:
    static constexpr int32_t NameId = 17095;

    // The cube information, the lists, the option record (or none) and the
    // layout are copied; a failure is answered by createObject.
    RDInsertOlapGridObjectCommand(RDReportDocument* document, const RDOlapCubeInfo& cubeInfo, IUnknown* cubeObject,
        const RDOlapGridRowColumnParameterList& parameters, const RDOlapGridQualifyDimConditionList& conditions,
        const VGridObjectLayoutDesc& layout, const OlapGridOptionRecord* options, RDSection* section,
        const RECT& rectangle);
    ~RDInsertOlapGridObjectCommand() override;

    // The grid with its style and lists from the layout, the state read
    // into it, its section heading built and the layout applied; any
    // failure leaves no grid.
    [[nodiscard]] uint32_t createObject(RDReportObject*& object) override;

private:
    uint32_t m_constructionStatus = 0;
    RDOlapCubeInfo m_cubeInfo;
    OlapGridStateImage m_state;
    VGridObjectLayoutDesc m_layout;
};
