#pragma once
// Commands on one guideline: a vertical one of the report's ruler or a
// horizontal one of a section's ruler. A guideline is named by its index
// in its ruler's list, its section by its index in the report's section
// list, and the objects connected to it by their locations, since undo and
// redo make all of them anew.
#include "commands/framework/RDObjectLocationArray.h"
#include "commands/framework/RDReportCommand.h"
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class RDAdjustAllLinesHeightCommand;
class RDGuideline;
class RDSection;

// One connection of an object to a guideline, kept so that it survives the
// object's being made anew.
class RDGuidelineConnectionReference : public CSObject {
    DECLARE_DYNAMIC(RDGuidelineConnectionReference)
public:
    // Horizontal anchor 0 left edge, 1 right edge, 2 centre; vertical
    // anchor 0 top, 1 bottom, 2 middle, 3 baseline.
    RDGuidelineConnectionReference(const RDObjectIdentity& location, int32_t horizontalAnchor,
        int32_t verticalAnchor);

    const RDObjectIdentity& getObjectLocation() const { return m_location; }
    int32_t getHorizontalAnchor() const { return m_horizontalAnchor; }
    int32_t getVerticalAnchor() const { return m_verticalAnchor; }

private:
    RDObjectIdentity m_location;
    int32_t m_horizontalAnchor;
    int32_t m_verticalAnchor;
};

// Owns its references.
class RDGuidelineConnectionReferenceList : public CSObjectArray {
    DECLARE_DYNAMIC(RDGuidelineConnectionReferenceList)
public:
    RDGuidelineConnectionReferenceList() = default;
    ~RDGuidelineConnectionReferenceList() override { deleteAll(); }
    RDGuidelineConnectionReferenceList(const RDGuidelineConnectionReferenceList&) = delete;
    RDGuidelineConnectionReferenceList& operator=(const RDGuidelineConnectionReferenceList&) = delete;
    RDGuidelineConnectionReference* reference(int32_t index) const;
};

// The base: the guideline's index and the connections it had. Perform is
// the subclass's; undo is not defined.
class RDChangeGuidelineCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeGuidelineCommand)
public:
    static constexpr uint16_t NoGuidelineIndex = 0xFFFF;

    RDChangeGuidelineCommand(RDReportDocument* document, int32_t nameId);

    // The guideline's index in the list the kind looks in; 0xFFFF when it
    // is not there (always in the base).
    virtual uint16_t getGuidelineIndex(const RDGuideline* guideline) const;
    // The guideline at that index now; none in the base.
    virtual RDGuideline* getGuidelineAt(uint16_t index) const;
    // Records each connection of the guideline at `index` (the recorded
    // index when negative) in place of what was recorded. Returns 0.
    virtual uint32_t saveConnections(int32_t index);
    // Connects again each recorded object that is not connected to the
    // guideline at `index` (the recorded index when negative), with its
    // recorded anchors. Returns 0.
    virtual uint32_t restoreConnections(int32_t index);

    uint16_t getRecordedGuidelineIndex() const { return m_guidelineIndex; }
    const RDGuidelineConnectionReferenceList& getConnectionReferences() const { return m_connections; }

protected:
    void setGuidelineIndex(uint16_t index) { m_guidelineIndex = index; }

private:
    RDGuideline* resolveGuideline(int32_t index) const;

    uint16_t m_guidelineIndex = NoGuidelineIndex;
    RDGuidelineConnectionReferenceList m_connections;
};

// Looks among the report definition's vertical guidelines.
class RDChangeVertGuidelineCommand : public RDChangeGuidelineCommand {
    DECLARE_DYNAMIC(RDChangeVertGuidelineCommand)
public:
    RDChangeVertGuidelineCommand(RDReportDocument* document, int32_t nameId);
    uint16_t getGuidelineIndex(const RDGuideline* guideline) const override;
    RDGuideline* getGuidelineAt(uint16_t index) const override;
};

// Looks among one section's horizontal guidelines.
class RDChangeHorzGuidelineCommand : public RDChangeGuidelineCommand {
    DECLARE_DYNAMIC(RDChangeHorzGuidelineCommand)
public:
    RDChangeHorzGuidelineCommand(RDReportDocument* document, int32_t nameId, RDSection* section);
    uint16_t getGuidelineIndex(const RDGuideline* guideline) const override;
    RDGuideline* getGuidelineAt(uint16_t index) const override;

protected:
    RDSection* getSection() const { return getSectionAt(m_sectionIndex); }

private:
    uint16_t m_sectionIndex;
};

// Adds a vertical guideline and connects the objects whose edge lies on
// it; undo removes it again.
class RDAddVertGuidelineCommand : public RDChangeVertGuidelineCommand {
    DECLARE_DYNAMIC(RDAddVertGuidelineCommand)
public:
    static constexpr int32_t NameId = 16861;

    RDAddVertGuidelineCommand(RDReportDocument* document, int32_t position);
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    int32_t m_position;
};

// Moves a horizontal guideline of a section. Mode 0 carries the objects
// connected to it, or stretches one whose other edge is held by another
// guideline (carried still when the stretch would take its edge onto or
// past the other one); mode 1 moves the guideline alone and lets its objects go;
// mode 2 carries every connected object.
class RDMoveHorzGuidelineCommand : public RDChangeHorzGuidelineCommand {
    DECLARE_DYNAMIC(RDMoveHorzGuidelineCommand)
public:
    static constexpr int32_t NameId = 16860;
    enum Mode : int32_t { CarryOrStretch = 0, GuidelineAlone = 1, Carry = 2 };

    // `adjustLines` non-zero resets the section's lines after the move.
    RDMoveHorzGuidelineCommand(RDReportDocument* document, RDSection* section, RDGuideline* guideline,
        int32_t newPosition, int32_t mode, uint16_t adjustLines);
    ~RDMoveHorzGuidelineCommand() override;
    RDMoveHorzGuidelineCommand(const RDMoveHorzGuidelineCommand&) = delete;
    RDMoveHorzGuidelineCommand& operator=(const RDMoveHorzGuidelineCommand&) = delete;
    BOOL isUndoable() const override { return TRUE; }
    [[nodiscard]] uint32_t setup() override;
    [[nodiscard]] uint32_t perform() override;
    [[nodiscard]] uint32_t undo() override;

private:
    [[nodiscard]] uint32_t prepareBoundsCommands(RDGuideline& guideline);
    void deleteBoundsCommands();
    // Takes off the connections the guideline gained since setup, so that
    // undo leaves it with those it had.
    void dropNewConnections(RDGuideline& guideline) const;

    int32_t m_oldPosition = 0;
    int32_t m_newPosition;
    int32_t m_mode;
    // The object-bounds follow-ups, owned.
    CSObjectArray m_boundsCommands;
    RDObjectLocationArray m_objectLocations;
    RDAdjustAllLinesHeightCommand* m_adjustLinesCommand = nullptr;
    uint16_t m_adjustLines;
};
