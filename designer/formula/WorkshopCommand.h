#pragma once
// The run of a workshop tree controller's command on the report.
class CSCommand;
class RDReportDocument;
class VTreeControllerOwner;

// Runs `command` on the document; a command that could not be made (none)
// shows 14594, a failing one its status, over the owner.
bool RunWorkshopCommand(RDReportDocument* document, VTreeControllerOwner* owner, CSCommand* command);
