#pragma once
// What the highlighting expert edits, apart from its window: copies of a
// field object's conditions in priority order, the subjects its "Value
// of:" list offers (the object's own value, other report fields, or in a
// cross-tab or OLAP grid the aliases of the enclosing groups), the typed
// values with their checks, the priority moves, and the list of new
// conditions OK hands back. The field object is never changed here.
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/objects/HighlightingItemList.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class RDFieldDefinitionInterface;
class RDFieldObject;
class RDGridObjectDefinition;
class RDReportDefinition;

class HighlightingDialogModel : public HighlightingSubjectList {
public:
    static constexpr UINT ThisFieldText = 17365;
    static constexpr UINT OtherFieldsText = 17527;
    // No subject value type yet.
    static constexpr int32_t NoValueType = 255;

    struct Subject {
        enum Kind { ThisField, Field, Group, OtherFields };
        Kind kind;
        CString text;
        // The field (one hold taken while listed); none for "this field"
        // and "Other Fields...".
        RDFieldDefinitionInterface* field;
    };

    // What "Other Fields..." asks of the field chooser: a field passing
    // the subject filter, or none when cancelled.
    using FieldChooser = std::function<RDFieldDefinitionInterface*(const std::vector<RDFieldDefinitionInterface*>&)>;

    HighlightingDialogModel(RDFieldObject& object, const HighlightingItemList& conditions);
    ~HighlightingDialogModel() override;
    HighlightingDialogModel(const HighlightingDialogModel&) = delete;
    HighlightingDialogModel& operator=(const HighlightingDialogModel&) = delete;

    // Fills the subjects and copies the conditions, the last one selected;
    // 14594 when a copy cannot be made (the dialog is then cancelled).
    [[nodiscard]] uint32_t start(RDReportDefinition* definition);

    // ---- the "Value of:" list ----
    int32_t getCount() const override { return static_cast<int32_t>(m_subjects.size()); }
    CString getText(int32_t index) const override;
    RDFieldDefinitionInterface* getField(int32_t index) const override;
    const Subject& getSubject(int32_t index) const { return m_subjects[static_cast<size_t>(index)]; }
    int32_t getDefaultSubject() const { return m_defaultSubject; }
    // The entry of the selected condition's subject; -1 without one.
    int32_t getSubjectIndex() const;
    // A subject passes when it is a number, or a boolean, date, time, text
    // or date-time, and no parameter of several or range values.
    static bool passesSubjectFilter(const RDFieldDefinitionInterface& field);
    // The fields "Other Fields..." offers.
    std::vector<RDFieldDefinitionInterface*> otherFieldCandidates() const;

    // ---- the conditions ----
    int32_t getRowCount() const { return static_cast<int32_t>(m_rows.size()); }
    HighlightingItem* getRow(int32_t index) const;
    HighlightingItem* getSelectedRow() const { return getRow(m_selected); }
    int32_t getSelected() const { return m_selected; }
    // The condition's text in the list: its subject name, comparison and
    // values (the range's values in order).
    CString getRowText(int32_t index) const;

    // ---- what the window enables ----
    bool isEditorEnabled() const { return !m_rows.empty(); }
    bool isNewEnabled() const { return !m_subjects.empty(); }
    bool canRaise() const { return m_selected > 0 && m_selected < getRowCount(); }
    bool canLower() const { return m_selected >= 0 && m_selected + 1 < getRowCount(); }
    // 2 for a boolean subject (equal, not equal), else 8.
    int32_t getOperatorCount() const { return m_valueType == 8 ? 2 : 8; }
    int32_t getValueType() const { return m_valueType; }
    bool isRangeOperator() const;

    // ---- edits ----
    // A condition of the default subject, the current colours, default
    // values, added last and selected; false when none was made (the field
    // chooser cancelled, memory out).
    bool newCondition(uint32_t fontColour, uint32_t background, const FieldChooser& chooser);
    void removeCondition();
    bool raise();
    bool lower();
    // The row `from` put just below row `to`; nothing for a drop on no row
    // or on itself.
    bool drop(int32_t from, int32_t to);
    // Another row chosen. A value of the row left that is still unread is
    // read once more; when it still does not read that row is removed (and
    // the last row selected): false then.
    bool selectRow(int32_t index);
    // The selected condition replaced by one of subject `index`, keeping
    // its attributes; false when the chooser was cancelled.
    bool chooseSubject(int32_t index, const FieldChooser& chooser);
    void setOperator(int32_t operatorCode);
    void setBorder(int32_t border);
    void setFontStyle(int32_t style);
    void setFontColour(uint32_t colour);
    void setBackground(uint32_t colour);

    // ---- values ----
    // A typed text: kept in the condition as a text value until read.
    void typeValue(bool second, const CString& text);
    // Reads the text for the subject type; true when it reads (the value
    // then replaces the text). False leaves the text and the flag cleared.
    bool validateValue(bool second);
    bool isValueValid(bool second) const { return second ? m_secondValid : m_firstValid; }
    const CString& getTypedText(bool second) const { return second ? m_secondText : m_firstText; }
    // Reads the values still typed and unread; false, with the first that
    // does not read (`invalidSecond`), when one does not. Due before the
    // row is left by New or a priority move, as leaving the field would.
    bool resolvePendingValues(bool& invalidSecond);
    // The message for a value that does not read, by the subject type.
    CString getValueMessage() const;

    // ---- the value lists ----
    // The values the browser read for the shown subject's field, in its
    // order; while there are any the value fields are the drop-down lists.
    const std::vector<BrowsedFieldValue>& getBrowsedValues() const { return m_browsed; }
    bool areValueListsInUse() const { return !m_browsed.empty(); }
    // Counts the browses, so that a window refills its lists only after one.
    uint32_t getBrowseCount() const { return m_browseCount; }

    // OK: copies of the rows' conditions, in order, go to a new list; false (the
    // dialog stays) while a value does not read, which is then the first
    // invalid one (`invalidSecond`).
    bool accept(bool& invalidSecond);
    // After a successful accept: the new list, now the caller's.
    HighlightingItemList* takeResult();

private:
    void addSubject(Subject::Kind kind, const CString& text, RDFieldDefinitionInterface* field);
    [[nodiscard]] uint32_t fillSubjects(RDReportDefinition* definition);
    // The grid holding the object, whether it is a row (1) or column (2)
    // group's heading and at which level; role 0 for a cell.
    const RDGridObjectDefinition* findGrid(RDReportDefinition& definition, int32_t& role, int32_t& level) const;
    int32_t subjectValueType(int32_t index) const;
    // The subject's new condition with the old one's attributes; none for
    // a cancelled chooser or memory out.
    HighlightingItem* makeCondition(int32_t index, const HighlightingItem* old, const FieldChooser& chooser);
    void showCondition();
    // The field subject `index` stands for; none for "Other Fields...".
    RDFieldDefinitionInterface* subjectField(int32_t index) const;
    // Browses the field's values when it is another than the last browsed.
    void browseValues(RDFieldDefinitionInterface* field);
    // The member names of the level an OLAP generation field stands for in
    // the grid holding the object, read from the grid's cube; none when no
    // group of the grid shows that level or the server cannot say.
    void browseOlapMembers(const RDFieldDefinitionInterface& field);
    void deleteResult();

    RDFieldObject& m_object;
    const HighlightingItemList& m_conditions;
    const RDGridObjectDefinition* m_grid = nullptr;
    RDReportDefinition* m_definition = nullptr;
    std::vector<Subject> m_subjects;
    std::vector<std::unique_ptr<HighlightingItem>> m_rows;
    int32_t m_selected = -1;
    int32_t m_defaultSubject = 0;
    int32_t m_valueType = NoValueType;
    bool m_firstValid = true;
    bool m_secondValid = true;
    CString m_firstText;
    CString m_secondText;
    HighlightingItemList* m_result = nullptr;
    const RDFieldDefinitionInterface* m_browsedField = nullptr;
    std::vector<BrowsedFieldValue> m_browsed;
    uint32_t m_browseCount = 0;
};
