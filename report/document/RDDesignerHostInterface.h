#pragma once
// What the report document tells the designer that hosts it. The designer
// implements it and hands it to the top-level document; a document without
// a host tells nobody.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/MessageBox.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "report/document/RunningTotalDialogRequest.h"

class CSCommand;
class CSOleItem;
class HighlightingItemList;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSection;

class RDDesignerHostInterface {
public:
    virtual ~RDDesignerHostInterface() = default;
    // The section is about to leave the report: the host drops whatever it
    // shows or keeps of it (its band, a selection in it).
    virtual void sectionRemoving(RDSection* section) = 0;
    // Runs the formula workshop modally on the request; the workshop edits
    // the field directly. A host without a workshop of its own (a headless
    // one) answers that the user cancelled.
    virtual FormulaWorkshopOutcome RunFormulaWorkshop(const FormulaWorkshopRequest& request)
    {
        (void)request;
        return FormulaWorkshopOutcome::Cancelled;
    }

    // ---- the designer's picture, OLE object and find dialogs ----
    // The modal open-file dialog for one existing picture file, owned by
    // `owner` (may be null), offering `filter`: IDOK with `path`, else
    // IDCANCEL (the headless answer).
    virtual int choosePictureFile(HWND owner, const CString& filter, CString& path)
    {
        (void)owner;
        (void)filter;
        (void)path;
        return IDCANCEL;
    }
    // The modal insert-object dialog offering new objects of every class
    // but the OLE packager; on OK it creates the chosen object into `item`:
    // IDOK when made, IDABORT when the object could not be created, else
    // IDCANCEL (the headless answer).
    virtual int runInsertObjectDialog(CSOleItem& item)
    {
        (void)item;
        return IDCANCEL;
    }
    // The modal find dialog over the document's objects from `start` (may
    // be null), which searches and selects on its own. False when the host
    // has no find dialog (headless).
    virtual bool runFindDialog(RDReportDocument& document, RDReportObject* start)
    {
        (void)document;
        (void)start;
        return false;
    }
    // ---- the running-total dialogs ----
    // The running-total dialog over `request`: IDOK with the request
    // changed, else IDCANCEL (the headless answer).
    virtual int runRunningTotalDialog(RunningTotalDialogRequest& request)
    {
        (void)request;
        return IDCANCEL;
    }
    // The field-name dialog: IDOK with the new name in the request, else
    // IDCANCEL (the headless answer).
    virtual int runFieldNameDialog(FieldNameDialogRequest& request)
    {
        (void)request;
        return IDCANCEL;
    }
    // The field's distinct values in the modal list dialog over `parent`
    // (may be null), for browsing only; nothing is shown when there are
    // none, nor by a headless host.
    virtual void browseFieldValues(HWND parent, RDFieldManagerInterface* fields, RDFieldDefinitionInterface* field)
    {
        (void)parent;
        (void)fields;
        (void)field;
    }

    // Asks the user to go on with a step that cannot be undone, `question`
    // saying which: IDYES to go on, else IDNO (the headless answer).
    virtual int confirmIrreversibleStep(const CString& question)
    {
        (void)question;
        return IDNO;
    }

    // ---- the parameter dialogs ----
    // The parameter dialog on `parameter` of `document`, modal over `owner`
    // (may be null): when the user confirms, the command that gives the
    // parameter the new settings in `command` (the caller runs and owns
    // it); none when the user cancels (the headless answer). A status.
    virtual uint32_t editPromptingVarWithDialog(RDReportDocument& document, RDFieldDefinitionInterface& parameter,
        HWND owner, CSCommand*& command)
    {
        (void)document;
        (void)parameter;
        (void)owner;
        command = nullptr;
        return 0;
    }
    // ---- the designer's field-object dialogs ----
    // The modal summary editor for the summary behind `object` (the
    // cross-tab's summary editor for a field object in a cross-tab): the
    // new command that makes the edit (the caller runs and owns it), or
    // none when the user cancelled (the headless answer).
    virtual CSCommand* runEditSummaryDialog(RDReportDefinition& definition, RDReportObject& object)
    {
        (void)definition;
        (void)object;
        return nullptr;
    }
    // The modal highlighting dialog over the field object's `items`: IDOK
    // with a new list of the edited items in `edited` (the caller's), else
    // IDCANCEL (the headless answer) with `edited` left null.
    virtual int runHighlightingDialog(RDReportObject& object, const HighlightingItemList& items,
        HighlightingItemList*& edited)
    {
        (void)object;
        (void)items;
        edited = nullptr;
        return IDCANCEL;
    }
};
