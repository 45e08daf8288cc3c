// The format sheets IDEditTextObject opens over the selection of the
// in-place editor: the text format sheet for the text or a string field
// element, the field-element format sheet for other field elements. They
// are the host's (ReportObjectDesignerHost.h); what the user sets goes to
// the editor and is saved with the rest of the edits.
#include "automation/reportobjects/RDTextObjectProxy.h"

#include "automation/reportobjects/RVTextEditor.h"
#include "automation/reportobjects/ReportObjectDesignerHost.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/text/RDTextObject.h"

namespace {

// The 32-bit integers, whose sheet serves every integer value type.
constexpr int32_t sheetIntegerValueType = 4;

HWND sheetOwner(LONG hWnd)
{
    return reinterpret_cast<HWND>(static_cast<intptr_t>(hWnd));
}

// The text format sheet over the editor's selection; what the user set on
// it goes to the selection.
void runTextSheet(RVTextEditor& editor, RDTextObject& object, RDReportDocument& document, LONG hWnd,
    TextFormatSheetMode mode)
{
    TextFormatSheetRequest request;
    request.mode = mode;
    request.object = &object;
    request.editor = &editor;
    request.owner = sheetOwner(hWnd);
    TextFormatSheetChanges changes;
    if (GetReportObjectDesignerHost()->runTextFormatSheet(document, request, changes) != IDOK)
        return;
    if (changes.font.mask != 0)
        editor.applySelectionFont(changes.font);
    if (changes.setsColour)
        editor.setSelectionColour(changes.colour);
    if (changes.alignment != 0)
        editor.setAlignment(changes.alignment);
}

bool isTextValueType(int32_t valueType)
{
    return valueType == RDFieldDefinitionInterface::StringType
        || valueType == RDFieldDefinitionInterface::TransientMemoType
        || valueType == RDFieldDefinitionInterface::PersistentMemoType;
}

} // namespace

HRESULT RDTextObjectProxy::XDesignerEditTextObject::formatText(LONG hWnd)
{
    RDTextObjectProxy* proxy = outer();
    return proxy->runEditing([&](RDTextObject& object, RDReportDocument& document) {
        if (RVTextEditor* editor = proxy->m_editor)
            runTextSheet(*editor, object, document, hWnd, TextFormatSheetMode::Text);
        return S_OK;
    });
}

HRESULT RDTextObjectProxy::XDesignerEditTextObject::formatEmbeddedField(LONG hWnd)
{
    RDTextObjectProxy* proxy = outer();
    return proxy->runEditing([&](RDTextObject& object, RDReportDocument& document) {
        RVTextEditor* editor = proxy->m_editor;
        const RDFieldDefinition* field = editor ? editor->getSelectedField() : nullptr;
        if (!field)
            return S_OK;
        int32_t valueType = field->getValueType();
        if (isTextValueType(valueType)) {
            runTextSheet(*editor, object, document, hWnd, TextFormatSheetMode::Field);
            return S_OK;
        }
        if (valueType >= 0 && valueType <= 5)
            valueType = sheetIntegerValueType;
        RDReportDefinition* definition = object.getReportDefinition();
        if (!definition)
            return S_OK;
        const RDFieldFormat* current = editor->getSelectedFieldFormat();
        RDFieldFormat edited = current ? RDFieldFormat(*current) : RDFieldFormat();
        if (GetReportObjectDesignerHost()->runFieldElementFormatSheet(sheetOwner(hWnd), *definition, valueType, edited)
            == IDOK)
            editor->setSelectedFieldFormat(edited);
        return S_OK;
    });
}
