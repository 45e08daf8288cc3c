#pragma once
// An undoable command of the designer: made by its caller, handed to the
// document's command history, which runs, records, undoes and redoes it.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

class CSDoc;

class CSCommand : public CSObject {
    DECLARE_DYNAMIC(CSCommand)
public:
    // `nameId`: the string-table id of the command's name, -1 for none.
    explicit CSCommand(CSDoc* document, int32_t nameId = -1) : m_document(document), m_nameId(nameId) {}

    // Prepares the command before its first run. Default: 0.
    [[nodiscard]] virtual uint32_t setup();
    // Default: false.
    virtual BOOL isUndoable() const;
    // Default: the negation of isUndoable.
    virtual BOOL isNotUndoable() const;
    // The name id's text, else "Command".
    virtual void getName(CString& name) const;
    // Runs the command the first time.
    [[nodiscard]] virtual uint32_t perform() = 0;
    // Default: 14593 "Not implemented.".
    [[nodiscard]] virtual uint32_t undo();
    // Runs the command again after an undo. Default: perform.
    [[nodiscard]] virtual uint32_t redo();

    CSDoc* getDocument() const { return m_document; }
    int32_t getNameId() const { return m_nameId; }

protected:
    CSDoc* m_document;
    int32_t m_nameId;
};
