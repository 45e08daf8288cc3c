#pragma once
// What the subreport link dialog edits: the links of every subreport of a
// container report (or, in document mode, of one subreport not yet
// placed), the one subreport shown, its selected link and the choices its
// two lists offer, and the commands that make the links at OK.
#include "designer/experts/VLinkListItem.h"
#include "designer/experts/VLinkListItemReference.h"
#include "platform/mfc/core/CString.h"

#include <vector>

class CSCommand;
class RDFieldDefinitionInterface;
class RDMultipleCommandCommand;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDSubreportObject;

// An entry of the parameter or the field list: its text and its field
// (none for a header, "no field" or the proposed new parameter). A column
// of the subreport's tables that no field of its report names yet has only
// its name in `column` until it is chosen.
struct SubreportLinkChoice {
    CString text;
    RDFieldDefinitionInterface* field = nullptr;
    CString column;
};

class VSubreportLinkDialogModel {
public:
    // "Change Subreport Links".
    static constexpr int32_t CommandNameId = 16881;
    // "Parameter Fields:", the parameter list's header.
    static constexpr int32_t ParameterHeaderId = 16847;

    struct Subreport {
        RDSubreportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        CString name;
    };
    // What the controls below the link list show.
    struct Controls {
        bool addEnabled = false;
        bool removeEnabled = false;
        // The link group, its parameter list, check box and field list.
        bool linkGroupShown = false;
        CString linkCaption;
        bool selectDataEnabled = false;
        bool selectData = false;
        bool fieldListEnabled = false;
    };

    void setContainerDefinition(RDReportDefinition* definition) { m_container = definition; }
    void setInitialSubreport(RDReportObject* object) { m_initial = object; }
    // One subreport without an object; another document than the current
    // one first empties the items.
    void setDocumentMode(RDReportDocument* document);
    RDReportDocument* getDocumentMode() const { return m_document; }
    void setPageMode(bool page) { m_page = page; }
    RDReportDefinition* getContainerDefinition() const { return m_container; }

    // The subreports, the links the model has (outside document mode) and
    // the first link of the shown subreport selected.
    void open();
    const std::vector<Subreport>& getSubreports() const { return m_subreports; }
    int32_t getShownSubreport() const { return m_shown; }
    void chooseSubreport(int32_t index);

    // The container's fields the tree offers: those the shown subreport
    // does not link yet.
    std::vector<RDFieldDefinitionInterface*> availableFields() const;
    std::vector<VLinkListItem*> shownItems() const;
    int32_t getSelectedLink() const { return m_selected; }
    VLinkListItem* selectedItem() const;
    void selectLink(int32_t index);
    // A link of the shown subreport from `field`; false when it has one.
    bool addLink(RDFieldDefinitionInterface* field);
    void removeLink();

    const std::vector<SubreportLinkChoice>& getParameterChoices() const { return m_parameters; }
    int32_t getParameterIndex() const { return m_parameterIndex; }
    void chooseParameter(int32_t index);
    const std::vector<SubreportLinkChoice>& getFieldChoices() const { return m_fields; }
    int32_t getFieldIndex() const { return m_fieldIndex; }
    void chooseSelectField(int32_t index);
    // The check box "Select data in subreport based on field:".
    void setSelectData(bool checked);
    Controls controls() const;
    // The first field of the subreport compatible with the item's container
    // field, in the field list's order; none.
    RDFieldDefinitionInterface* autoPickSelectField(const VLinkListItem& item) const;

    // OK: the composite of every changed link (standalone), none when
    // nothing changed or on the page.
    CSCommand* apply();
    CSCommand* buildPageLinkCommand();
    void commitRemovedLinks(RDSubreportObject& object, RDMultipleCommandCommand& composite);
    CSCommand* makeUnlinkCommand(RDSubreportObject& object, RDFieldDefinitionInterface* parameter);

    void storeLinksAsReferences(VLinkItemRefList& references) const;
    [[nodiscard]] uint32_t loadLinksFromReferences(RDReportDocument* document, const VLinkItemRefList& references);
    void clearLinks();

private:
    void fillParameterChoices(const VLinkListItem* item);
    void fillFieldChoices(const VLinkListItem* item);
    // The entry's field, made for a column when it has none yet.
    RDFieldDefinitionInterface* resolveChoice(size_t index);
    const Subreport* shown() const;

    RDReportDefinition* m_container = nullptr;
    RDReportObject* m_initial = nullptr;
    RDReportDocument* m_document = nullptr;
    bool m_page = false;
    bool m_selectData = false;
    std::vector<Subreport> m_subreports;
    int32_t m_shown = -1;
    VLinkItemList m_items;
    int32_t m_selected = -1;
    std::vector<SubreportLinkChoice> m_parameters;
    int32_t m_parameterIndex = -1;
    std::vector<SubreportLinkChoice> m_fields;
    int32_t m_fieldIndex = 0;
};
