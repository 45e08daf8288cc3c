#pragma once
// What the custom function properties dialog edits: the author's documents
// of one custom function (summary, category, author, help text, argument
// descriptions and default values, and whether the experts offer it) next
// to what its text decides (name, return type, arguments), which is shown
// only. A function connected to a repository is shown read-only. Applying
// stores the values as one undoable command, or straight into a function
// that is not in the report yet.
#include "designer/formula/VGeneralEditItemSource.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/types/FLValueType.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FLCustomFunctionInfo;
class FormulaExpertArrayValue;
class FormulaExpertValue;
class RDReportDocument;

class CustomFunctionPropertiesModel {
public:
    // The answers of apply and close.
    static constexpr int Yes = 6;
    static constexpr int No = 7;
    static constexpr int Cancel = 2;
    static constexpr uint32_t SaveQuestion = 18043;
    static constexpr uint32_t TitleText = 17450;
    static constexpr uint32_t DefaultValuesTitle = 25859;
    static constexpr uint32_t UnsupportedDefaultsMessage = 18157;

    struct ArgumentRow {
        CString name;
        FLValueType type = 0;
        CString typeName;
        CString description;
        CSStringArray defaultValues;
    };

    // The signature (none allowed) is copied; the function's argument
    // descriptions are first brought in line with it. `document` (none:
    // the function's own report) receives the command; with `useCommands`
    // off the properties go straight into the function.
    CustomFunctionPropertiesModel(RDCustomFunctionFieldDefinition& definition, const FLCustomFunctionInfo* signature,
        bool editable, RDReportDocument* document, bool useCommands);
    ~CustomFunctionPropertiesModel();
    CustomFunctionPropertiesModel(const CustomFunctionPropertiesModel&) = delete;
    CustomFunctionPropertiesModel& operator=(const CustomFunctionPropertiesModel&) = delete;

    // Line breaks as stored ("\r\n" and "\r" made "\n") and as shown ("\r\n").
    static CString StoredText(const CString& text);
    static CString DisplayText(const CString& text);

    RDCustomFunctionFieldDefinition& getDefinition() const { return m_definition; }
    RDReportDocument* getDocument() const { return m_document; }
    const FLCustomFunctionInfo* getSignature() const { return m_signature.get(); }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable && !m_definition.getProperties().fromRepository; }
    // Experts may be told to offer only a function that returns a simple value.
    bool canChangeDisplayInExperts() const;

    const CString& getName() const { return m_name; }
    const CString& getReturnTypeText() const { return m_returnTypeText; }
    const CString& getRepositoryText() const { return m_repositoryText; }
    // The name and the repository text read again from the function.
    void reloadNameAndRepository();
    // The title of the modal dialog.
    CString getWindowTitle() const;

    // In display form (line breaks "\r\n").
    CString summary;
    CString helpText;
    CString author;
    CString category;
    bool displayInExperts = true;
    std::vector<ArgumentRow> arguments;

    // Every category of the report's functions, each once.
    const std::vector<CString>& getCategories() const { return m_categories; }
    // The categories are chosen from a list (else typed in an edit).
    bool usesCategoryList() const;

    // An argument's default values can be edited: its type is simple.
    bool supportsDefaultValues(size_t row) const;
    // The row's default values as one array of its type, each stored text
    // read as a literal (a text that reads as none is left out).
    std::unique_ptr<FormulaExpertArrayValue> getDefaultValues(size_t row) const;
    // The array's elements as the row's default value texts.
    void setDefaultValues(size_t row, const FormulaExpertValue& values);
    // What the row's default values cell shows.
    CString getDefaultValuesText(size_t row) const;
    // "Default Values for NAME (TYPE) ".
    CString getDefaultValuesTitle(size_t row) const;
    // "Default values are not supported ... TYPE".
    CString getUnsupportedDefaultsText(size_t row) const;

    // The values as a properties record: the repository fields copied from
    // the function, the texts in stored form.
    CustomFunctionProperties collect() const;
    bool isModified() const { return m_editable && !(collect() == m_definition.getProperties()); }

    // Yes when stored or nothing changed; with `ask` the user's answer
    // (given by `ask`) when it is not Yes; No when storing fails.
    int apply(const std::function<int()>& ask);
    // The category changed by the last apply that stored.
    bool categoryChanged() const { return m_categoryChanged; }
    // The workshop path of the function below its category folders.
    WorkshopItemPath getCategoryPath() const;

private:
    RDCustomFunctionFieldDefinition& m_definition;
    std::unique_ptr<FLCustomFunctionInfo> m_signature;
    bool m_editable;
    RDReportDocument* m_document;
    bool m_useCommands;
    CString m_name;
    CString m_returnTypeText;
    CString m_repositoryText;
    std::vector<CString> m_categories;
    bool m_categoryChanged = false;
};
