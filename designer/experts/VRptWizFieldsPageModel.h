#pragma once
// What the report wizard's Fields page edits: the fields to display, in
// display order, with the selected one. A field is shown once; the list is
// taken from the wizard's record when the page comes to front and written
// back when it is left. Leaving it empty drops every group; otherwise the
// group fields go first, in group order, as the report shows them.
#include <cstdint>
#include <vector>

class RDFieldDefinition;
struct ReportWizardInfo;

class VRptWizFieldsPageModel {
public:
    // The record must outlive the model.
    explicit VRptWizFieldsPageModel(ReportWizardInfo& info) : m_info(info) {}

    // The record's fields, the first selected.
    void load();
    // The fields into the record (see above).
    void store() const;

    const std::vector<RDFieldDefinition*>& getFields() const { return m_fields; }
    int32_t getCount() const { return static_cast<int32_t>(m_fields.size()); }
    bool contains(const RDFieldDefinition* field) const { return indexOf(field) >= 0; }
    int32_t indexOf(const RDFieldDefinition* field) const;
    // -1 for none.
    int32_t getSelection() const { return m_selection; }
    void select(int32_t index);

    // The field before the one at `before` (at the end for -1 or past the
    // end); false, changing nothing, for no field or one shown already.
    // The only field of the list becomes the selection.
    bool add(RDFieldDefinition* field, int32_t before = -1);
    // The field at `from` moved before the one at `before` (-1: to the
    // end); it becomes the selection.
    void move(int32_t from, int32_t before);
    void removeAt(int32_t index);
    bool removeSelected();
    void removeAll();
    bool canMoveUp() const { return m_selection > 0; }
    bool canMoveDown() const { return m_selection >= 0 && m_selection + 1 < getCount(); }
    // One place up (-1) or down (1), keeping the selection on it.
    void moveSelected(int32_t by);

private:
    ReportWizardInfo& m_info;
    std::vector<RDFieldDefinition*> m_fields;
    int32_t m_selection = -1;
};
