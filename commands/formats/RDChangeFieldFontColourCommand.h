#pragma once
// Sets a field object's font (face, size and style from a description)
// and its colour. The object takes the size its contents need in the new
// font through a bounds command the command owns: made in setup, only
// when the size changes.
#include "commands/framework/RDChangeObjectCommand.h"
#include "foundation/fonts/CSFontDescription.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <memory>

class LogicalFont;
class RDChangeObjectBoundsCommand;
class RDFieldObject;

class RDChangeFieldFontColourCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeFieldFontColourCommand)
public:
    static constexpr int32_t NameId = 16969;
    // A colour that leaves the object's colour as it is.
    static constexpr uint32_t KeepColour = 0xFF000000;

    // An empty face name in `font` leaves the font as it is; the
    // description's other properties replace those of the object's font.
    RDChangeFieldFontColourCommand(RDReportDocument* document, RDFieldObject* object, const CSFontDescription& font,
        uint32_t colour);
    ~RDChangeFieldFontColourCommand() override;

    // 14596 when the field object or its font and colour are gone; 14594
    // when the font cannot be had; else the bounds command's setup.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

    bool hasBoundsCommand() const { return m_bounds != nullptr; }

private:
    bool changesFont() const { return !m_newFont.faceName.IsEmpty(); }
    bool changesColour() const { return m_newColour != KeepColour; }
    // The report's font for `description` based on the object's font; none.
    LogicalFont* fontFor(const RDFieldObject& object, const CSFontDescription& description) const;
    // The size the object takes with `font`: false when it keeps its size.
    bool sizeFor(const RDFieldObject& object, const LogicalFont& font, SIZE& size) const;
    [[nodiscard]] uint32_t apply(bool after);

    std::unique_ptr<RDChangeObjectBoundsCommand> m_bounds;
    CSFontDescription m_oldFont;
    CSFontDescription m_newFont;
    uint32_t m_oldColour = KeepColour;
    uint32_t m_newColour;
};
