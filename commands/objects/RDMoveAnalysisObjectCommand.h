#pragma once
// What follows a chart or map into another section: its saved instance
// data, kept before the move and given back on undo, and the target's
// visibility: a section suppressed or an area hidden for drill-down is
// shown, so that the moved object can be seen. It runs only inside the
// move of its object.
#include "commands/framework/RDChangeObjectCommand.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

class RDAnalysisObject;
class RDSection;

class RDMoveAnalysisObjectCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDMoveAnalysisObjectCommand)
public:
    RDMoveAnalysisObjectCommand(RDReportDocument* document, RDReportObject* object, RDSection* target);
    ~RDMoveAnalysisObjectCommand() override;
    // 14596 when the target is gone; 14594 when a command cannot be made.
    [[nodiscard]] uint32_t setup() override;
    // 14596 when the object is no chart or map or its data cannot be kept;
    // a report without an instance manager has none to keep.
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t keepInstances(RDAnalysisObject& object);
    [[nodiscard]] uint32_t restoreInstances(RDAnalysisObject& object);

    struct FreeBytes {
        void operator()(BYTE* bytes) const { std::free(bytes); }
    };

    uint16_t m_targetSection;
    std::unique_ptr<BYTE, FreeBytes> m_instanceData;
    UINT m_instanceLength = 0;
    std::unique_ptr<RDReportCommand> m_areaFormat;
    std::unique_ptr<RDReportCommand> m_sectionFormat;
};
