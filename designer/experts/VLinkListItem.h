#pragma once
// One link of the subreport link dialog: a field of the container report
// that feeds a parameter of one subreport, and the subreport field that may
// be compared with that parameter to select the subreport's records. The
// item holds its fields while it lives and turns itself into the commands
// that make the link in the model; VLinkItemList owns the items.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <memory>
#include <vector>

class CSCommand;
class RDFieldDefinitionInterface;
class RDPromptingVarFieldDefinition;
class RDPromptingVarLinkItem;
class RDReportDefinition;
class RDReportDocument;
class RDSubreportObject;
class VLinkListItemReference;

class VLinkListItem : public CSObject {
public:
    // For a placed subreport (`object`) or, in document mode, for a
    // subreport document not yet placed; the container field is held.
    VLinkListItem(RDReportDefinition* container, RDSubreportObject* object, RDReportDocument* subreport,
        RDFieldDefinitionInterface* containerField);
    ~VLinkListItem() override;
    VLinkListItem(const VLinkListItem&) = delete;
    VLinkListItem& operator=(const VLinkListItem&) = delete;

    // The container field's formula name, without braces.
    const CString& getDisplayText() const { return m_displayText; }
    RDFieldDefinitionInterface* getContainerField() const { return m_containerField; }
    RDFieldDefinitionInterface* getSelectField() const { return m_selectField; }
    RDFieldDefinitionInterface* getParameterField() const { return m_parameterField; }
    // Held while set.
    void setSelectField(RDFieldDefinitionInterface* field);
    void setParameterField(RDFieldDefinitionInterface* field);
    RDSubreportObject* getSubreportObject() const { return m_subreportObject; }
    // The document-mode document, else the object's.
    RDReportDocument* getSubreportDocument() const;
    RDReportDefinition* getSubreportDefinition() const;
    // The link the subreport object now has for the item's parameter; none.
    RDPromptingVarLinkItem* currentLink() const;

    // The command for the standalone dialog; none when the link is as the
    // model has it or cannot be made.
    CSCommand* makeLinkCommand();
    // The link change for `subreport`, making the link parameter first when
    // the item has none: an RDChangeSubreportLinkCommand, in a group after
    // the step that made the parameter when one was made. None on failure.
    CSCommand* makeChangeCommand(RDReportDocument* subreport);
    // The item's link parameter, found or made ("Pm-" + the container
    // field's formula name, then ??01 to ??98). `made` gets the step that
    // made one. None when none can be had.
    RDFieldDefinitionInterface* createLinkParameter(std::unique_ptr<CSCommand>& made);
    // The two formula-text steps, already run, for the formula the old
    // condition leaves and the one the new condition enters; each none when
    // that formula does not change.
    void buildConditionCommands(CSCommand*& leaving, CSCommand*& entering);
    // The item by its fields' names; none for want of memory.
    std::unique_ptr<VLinkListItemReference> makeReference() const;

private:
    RDReportDefinition* m_container;
    RDSubreportObject* m_subreportObject;
    RDReportDocument* m_subreportDocument;
    RDFieldDefinitionInterface* m_containerField;
    RDFieldDefinitionInterface* m_selectField = nullptr;
    CString m_displayText;
    RDFieldDefinitionInterface* m_parameterField = nullptr;
};

// The dialog's link items, owned.
class VLinkItemList {
public:
    int32_t getCount() const { return static_cast<int32_t>(m_items.size()); }
    VLinkListItem* item(int32_t index) const
    {
        return index >= 0 && index < getCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    VLinkListItem* add(std::unique_ptr<VLinkListItem> item);
    void remove(const VLinkListItem* item);
    void clear() { m_items.clear(); }
    // The items of one subreport: by document when `document` is set,
    // else by object.
    std::vector<VLinkListItem*> itemsOf(const RDSubreportObject* object, const RDReportDocument* document) const;

private:
    std::vector<std::unique_ptr<VLinkListItem>> m_items;
};
