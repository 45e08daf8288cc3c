#pragma once
// Commands on report objects.
#include "commands/framework/RDChangeObjectCommand.h"
#include "commands/framework/RDReportCommand.h"
#include "platform/base/WinTypes.h"
#include "report/editing/RDFontChange.h"
#include "report/sections/RDGuideline.h"

#include <utility>
#include <vector>

class LogicalFont;
class RDReportObject;
class RDReportObjectFormatInterface;
class RDSection;

// Where an object is: its section (by index in the definition's section
// list), its place in the section's drawing order and its bounds, with the
// heights of the sections a move can grow.
struct RDObjectPlacement {
    uint16_t sectionIndex = 0xFFFF;
    int32_t index = -1;
    RECT bounds{0, 0, 0, 0};
    std::vector<std::pair<uint16_t, int32_t>> heights;

    void take(const RDReportDefinition& definition, const RDReportObject& object, const RDSection* target);
    RDSection* getSection(const RDReportDefinition& definition) const;
    // Moves the object back and gives the sections their heights again.
    [[nodiscard]] uint32_t restore(RDReportDefinition& definition, RDReportObject& object) const;
};

// Inserts a new object into a section at `index` (0xFFFF appends); the
// command owns the object while it is out of the report.
class RDInsertObjectCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDInsertObjectCommand)
public:
    RDInsertObjectCommand(RDReportDocument* document, RDReportObject* object, RDSection* section, const RECT& bounds,
        uint32_t index = 0xFFFF);
    ~RDInsertObjectCommand() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDReportObject* m_object;
    RDSection* m_section;
    RECT m_bounds;
    uint32_t m_index;
    bool m_inReport = false;
};

// Removes an object; undo puts it back at its place with its guideline
// connections.
class RDDeleteObjectCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDDeleteObjectCommand)
public:
    RDDeleteObjectCommand(RDReportDocument* document, RDReportObject* object);
    ~RDDeleteObjectCommand() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDReportObject* m_object;
    RDObjectPlacement m_placement;
    RDGuidelinePositions m_guidelines;
    bool m_inReport = true;
};

// Moves an object to a point of a section (moveReportObject) or gives it
// new bounds, possibly in another section (changeObjectBoundsAndSection).
// The object and the section are found again by location and index in
// each operation; after each the location follows the object.
class RDMoveObjectCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDMoveObjectCommand)
public:
    // To (x, y) of `section`, keeping the size; `index` 0xFFFF keeps the
    // place in the drawing order.
    static RDMoveObjectCommand* toPoint(RDReportDocument* document, RDReportObject* object, RDSection* section,
        int32_t x, int32_t y, uint32_t index = 0xFFFF);
    // To `bounds` of `section`.
    static RDMoveObjectCommand* toBounds(RDReportDocument* document, RDReportObject* object, RDSection* section,
        const RECT& bounds);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDMoveObjectCommand(RDReportDocument* document, RDReportObject* object, RDSection* section, const RECT& target,
        bool keepSize, uint32_t index);

    uint16_t m_sectionIndex;
    RECT m_target;
    bool m_keepSize;
    uint32_t m_index;
    RDObjectPlacement m_placement;
};

// Moves an object in its section's drawing order (modes of
// RDReportDefinition::moveObjectOrder).
class RDChangeObjectOrderCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeObjectOrderCommand)
public:
    RDChangeObjectOrderCommand(RDReportDocument* document, RDReportObject* object, int32_t mode);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    RDReportObject* m_object;
    int32_t m_mode;
    RDObjectPlacement m_placement;
};

// Gives an object a copy of an object format; undo gives the old one back.
// The object is found again by its location in each operation.
class RDChangeObjectFormatCommand : public RDChangeObjectCommand {
    DECLARE_DYNAMIC(RDChangeObjectFormatCommand)
public:
    // `format` is copied.
    RDChangeObjectFormatCommand(RDReportDocument* document, RDReportObject* object,
        const RDReportObjectFormatInterface& format);
    ~RDChangeObjectFormatCommand() override;
    // 14596 when the object is gone or has no format of its own.
    [[nodiscard]] uint32_t setup() override;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t apply(const RDReportObjectFormatInterface& format);

    RDReportObjectFormatInterface* m_format;
    RDReportObjectFormatInterface* m_oldFormat = nullptr;
};

// Changes one part of the font of several objects
// (RDReportDefinition::changeObjectFonts); undo gives each its old font
// back and puts it where it was, with the heights of its section.
class RDChangeObjectFontsCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeObjectFontsCommand)
public:
    RDChangeObjectFontsCommand(RDReportDocument* document, std::vector<RDReportObject*> objects,
        const RDFontChange& change);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    struct Before {
        RDReportObject* object;
        // Owned by the report's font manager, which outlives the command.
        LogicalFont* font;
        RDObjectPlacement placement;
    };

    std::vector<RDReportObject*> m_objects;
    RDFontChange m_change;
    std::vector<Before> m_before;
};
