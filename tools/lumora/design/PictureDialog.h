#pragma once
// `lumora design REPORT --dialog picture --object NAME`: the Format Editor
// of an OLE object or picture field, opened on its Picture page; on OK what
// changed is run as one undoable command and the report is saved.
struct DesignContext;
struct DesignOutcome;
class HeadlessDesignSession;

int RunPictureDialog(const DesignContext& context, HeadlessDesignSession& session, DesignOutcome& outcome);
