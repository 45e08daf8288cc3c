#pragma once
// What the parameter field definition dialog edits: a new or an existing
// parameter's name, prompting text, value type, one or several values,
// discrete values, ranges or both, boolean groups, and the default values
// with their options, edit mask and limits that the default values
// dialogs hand back. Its rules say which controls are enabled and shown;
// OK's checks answer the message they fail with; the properties it
// builds are what the new or edit command applies.
#include "commands/parameters/RDPromptVarProperties.h"
#include "data/parameters/CPickList.h"
#include "designer/database/CPromptFieldValues.h"

#include <cstdint>

class CSCommand;
class RDFieldManager;
class RDPromptingVarFieldDefinition;
class RDReportDocument;
class VOLAPFilterInfo;

class RVCreateNewPromptingVarModel {
public:
    static constexpr UINT CreateCaption = 16824;
    static constexpr UINT EditCaption = 16825;
    static constexpr UINT FirstValueTypeText = 20555;
    static constexpr int32_t ValueTypeEntries = 7;
    static constexpr UINT NoDefaultValuesMessage = 17047;
    static constexpr UINT NameTakenMessage = 17048;
    static constexpr UINT NoValueTypeMessage = 17139;
    static constexpr UINT GroupNumberMessage = 17567;
    static constexpr int32_t NameLimit = 255;
    static constexpr uint32_t LockedParameterType = 3;

    enum class Focus { None, Name, ValueType, GroupNumber };
    struct OkCheck {
        UINT message = 0;
        Focus focus = Focus::None;
    };

    // The value type of a value-type combo box entry and back (-1: none).
    static int32_t valueTypeOfEntry(int32_t entry);
    static int32_t entryOfValueType(int32_t valueType);

    // A new string parameter of `manager`'s report; `info` may be none.
    void setupCreate(RDFieldManager* manager, int32_t compareMode, const VOLAPFilterInfo* info);
    // `parameter` loaded for editing.
    void setupEdit(RDFieldManager* manager, int32_t compareMode, const RDPromptingVarFieldDefinition& parameter,
        const VOLAPFilterInfo* info);

    bool isCreate() const { return m_create; }
    bool isLinkMode() const;
    bool isBoolean() const { return m_valueType == RDFieldDefinitionInterface::BooleanType; }
    // The caption's string id; 0 for the link caption, which has none.
    UINT captionId() const;
    static CString linkCaption() { return CString(u"Create/Link To Parameter Field"); }

    // ---- enabling and showing rules ----
    bool nameEnabled() const { return m_create; }
    bool promptEnabled() const { return m_parameterType != LockedParameterType; }
    bool valueTypeEnabled() const;
    bool multipleEnabled() const;
    bool discreteEnabled() const;
    bool rangeEnabled() const;
    bool discreteAndRangeEnabled() const;
    bool placeInGroupEnabled() const;
    bool groupControlsEnabled() const { return placeInGroupEnabled() && m_placeInGroup; }
    bool allowEditingEnabled() const;
    bool allowEditingShown() const;
    // The group number edit's text.
    CString groupNumberText() const;
    // OK is enabled for this name (or link combo box) text.
    static bool okEnabled(const CString& text);

    // ---- reactions ----
    // The password mask forces one discrete value; any other mask lets the
    // multiple-values box be used again.
    void applyPasswordRule();
    // A new value type empties and resets the pick list (a boolean gets the
    // boolean texts) and clears the mask and limits.
    void chooseValueType(int32_t valueType);
    void setMultipleValues(bool on);
    void setDiscreteOrRange(int32_t mode);
    // The pick list takes the source's options and values; a boolean adds
    // the false and the true text when missing.
    void copyPickListIn(const CPickList& source);
    // Applies the value set of that name (link mode); a status of the
    // filter information, 0 when there is none or it accepted the values.
    uint32_t applyValueSet(const CString& name, VOLAPFilterInfo* info);

    // ---- OK ----
    // `typeEntry` the combo box's choice (-1 none), `name` the name text,
    // `groupText` the group number text. Passing checks store the choices.
    OkCheck checkOk(CString name, int32_t typeEntry, const CString& groupText, bool hasFilterInfo);

    // The properties the command applies, with the parameter's name.
    RDPromptVarProperties properties() const;
    // The new or the edit command; none without memory.
    CSCommand* makeCommand(RDReportDocument* document, bool noFilterInfo) const;

    // ---- state ----
    int32_t m_valueType = RDFieldDefinitionInterface::StringType;
    int32_t m_storedValueType = RDFieldDefinitionInterface::StringType;
    uint32_t m_parameterType = 0;
    CString m_name;
    CString m_linkName;
    CString m_promptText;
    CString m_browseFieldName;
    CPickList m_pickList;
    CPromptFieldValuesList m_valueSets;
    CString m_editMask;
    int16_t m_rangeLimit = 0;
    double m_minimum = 0;
    double m_maximum = 0;
    int32_t m_limits[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_useCount = 0;
    int16_t m_allowEditing = 1;
    int16_t m_multipleValues = 0;
    int16_t m_placeInGroup = 0;
    int16_t m_exclusiveGroup = 1;
    uint16_t m_groupNumber = 0;
    int32_t m_discreteOrRange = 0;

private:
    void resetPickList(int32_t valueType);
    bool hasFilterInfo() const { return m_filterKind != 0; }

    bool m_create = true;
    int32_t m_filterKind = 0;
    bool m_emptyFilterReference = false;
    int32_t m_compareMode = 0;
    RDFieldManager* m_manager = nullptr;
};
