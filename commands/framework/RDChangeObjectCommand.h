#pragma once
// The base of the commands that change one report object. Other commands
// may delete the object and put an equal one in its place between this
// command's operations (a clear and its undo), so the command keeps where
// the object sits, not the object: its location, taken when the command is
// built, and found again in every operation (getTargetObject). A command
// that moves its object points the location at the new place (retarget).
// It also keeps a copy of the object's report-part bookmark as it was, so
// that a format change can put it back on undo.
//
// How a subclass is written: it passes its name id (-1 or 0 show as
// "Command") and the object; it finds the object with getTargetObject in
// each operation and changes nothing when that is none (setup answers
// 14596); it answers isUndoable true and defines undo to bring back what
// its constructor or setup captured (the default, not undoable, empties the
// history once it has run); it marks the document modified and reports its
// change as the command conventions say. The base does neither.
#include "commands/framework/RDReportCommand.h"
#include "report/objects/RDReportObject.h"

class RDReportPartBookmark;

class RDChangeObjectCommand : public RDReportCommand {
    DECLARE_DYNAMIC(RDChangeObjectCommand)
public:
    RDChangeObjectCommand(RDReportDocument* document, int32_t nameId, RDReportObject* target);
    ~RDChangeObjectCommand() override;
    RDChangeObjectCommand(const RDChangeObjectCommand&) = delete;
    RDChangeObjectCommand& operator=(const RDChangeObjectCommand&) = delete;

    // The object at the target location now, or none.
    RDReportObject* getTargetObject() const;
    // Points the location at the object's place now; non-zero when found.
    virtual int32_t retarget(RDReportObject* object);
    // Puts `bookmark` on the target object: none removes the object's own
    // unless its effective hyperlink kind leads into a report (drill-down,
    // report object); the bookmark the object already holds stays; any
    // other is copied onto the object.
    void restoreReportPartBookmark(const RDReportPartBookmark* bookmark);

    const RDObjectIdentity& getTargetLocation() const { return m_targetLocation; }
    // The copy taken when the command was built; none when there was no
    // bookmark.
    const RDReportPartBookmark* getSavedReportPartBookmark() const { return m_savedBookmark; }

private:
    RDObjectIdentity m_targetLocation;
    RDReportPartBookmark* m_savedBookmark = nullptr;
};
