// The edits of the designer's report-object interface (IDReportObject)
// that are no moves: alignment and font by undoable commands, the drawing
// order, the baseline, the clipboard, the tool tip and the repository link.
#include "automation/reportobjects/RDReportObjectProxy.h"

#include "automation/reportobjects/RDProxyFontSlot.h"
#include "automation/reportobjects/RDReportObjectOptionCopies.h"
#include "commands/formats/RDChangeFieldFontColourCommand.h"
#include "commands/formats/RDChangeObjectFormatCommand.h"
#include "commands/formats/RDChangeTextFontColourCommand.h"
#include "commands/formats/RDChangeTextObjectAlignmentCommand.h"
#include "commands/formulas/RDDisconnectRepositoryCommand.h"
#include "commands/objects/RDMoveObjectOrderCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/OleFont.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>

namespace {

// The property the font get reads on a field's or a text's own interface.
constexpr DISPID DesignerFontMember = 0x76;

// The command name of a direction; 0 for a direction outside 0 to 3.
int32_t moveOrderNameId(LMObjectMoveDirection direction)
{
    switch (direction) {
    case lmMoveForward:
        return RDMoveObjectOrderCommand::MoveForwardNameId;
    case lmMoveBackward:
        return RDMoveObjectOrderCommand::MoveBackwardNameId;
    case lmMoveToFront:
        return RDMoveObjectOrderCommand::MoveToFrontNameId;
    case lmMoveToBack:
        return RDMoveObjectOrderCommand::MoveToBackNameId;
    }
    return 0;
}

// A text object holding fields is not linked to a repository object.
bool canLinkToRepository(const RDReportObject& object)
{
    const auto* text = dynamic_cast<const RDTextObject*>(&object);
    return !text || !text->getTextDefinition() || !text->getTextDefinition()->hasFieldElements();
}

} // namespace

HRESULT RDReportObjectProxy::XDesignerReportObject::getAlignment(LMAlignment* alignment)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (!alignment)
            return E_POINTER;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        const RDReportObjectFormatInterface* format = object->getObjectFormat();
        if (!object->isFieldObject() || !format)
            return E_INVALIDARG;
        *alignment = static_cast<LMAlignment>(AlignmentFromFormatModel(format->getHorizontalAlignment()));
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::getFont(IFontDisp** font)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (!font)
            return E_POINTER;
        *font = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        if (!object->isFieldObject() && !object->isTextObject())
            return E_INVALIDARG;
        // The Font get of the kind's own interface, as a client calls it.
        IDispatch* own = outer()->getIDispatch(FALSE);
        if (!own)
            return E_NOINTERFACE;
        VARIANT answer;
        VariantInit(&answer);
        DISPPARAMS none{};
        if (const HRESULT got = own->Invoke(DesignerFontMember, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &answer, nullptr,
                nullptr);
            FAILED(got))
            return got;
        if (answer.vt != VT_DISPATCH) {
            VariantClear(&answer);
            return E_UNEXPECTED;
        }
        *font = answer.pdispVal;
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::setAlignment(LMAlignment alignment)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = outer()->reachObject(object, document); FAILED(reached))
            return reached;
        if (auto* text = dynamic_cast<RDTextObject*>(object))
            return outer()->runDesignerCommand(IID_IDReportObject,
                new (std::nothrow) RDChangeTextObjectAlignmentCommand(document, text, alignment));
        if (!object->isFieldObject())
            return E_INVALIDARG;
        const std::unique_ptr<RDReportObjectFormat> format = CopyReportObjectFormat(*object);
        if (!format)
            return E_OUTOFMEMORY;
        format->setHorizontalAlignment(alignment);
        return outer()->runDesignerCommand(IID_IDReportObject,
            new (std::nothrow) RDChangeObjectFormatCommand(document, object, *format, -1, nullptr));
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::setFont(IFontDisp* pDispFont)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = outer()->reachObject(object, document); FAILED(reached))
            return reached;
        auto* text = dynamic_cast<RDTextObject*>(object);
        auto* field = dynamic_cast<RDFieldObject*>(object);
        if (!text && !field)
            return E_INVALIDARG;
        if (!pDispFont)
            return E_POINTER;
        ComPtr<IFont> oleFont;
        if (const HRESULT queried = pDispFont->QueryInterface(IID_IFont, reinterpret_cast<void**>(oleFont.out()));
            FAILED(queried))
            return queried;
        RDReportDefinition* definition = document->getTopLevelReportDocument()->getReportDefinition();
        FontManager* fonts = definition ? definition->getFontManager() : nullptr;
        LogicalFont* logical = fonts ? fonts->getFontFromOleFont(oleFont.get()) : nullptr;
        CSFontDescription description;
        if (!logical || !logical->getFontDescription(description))
            return E_INVALIDARG;
        constexpr uint32_t unchangedColour = 0xFF000000;
        CSCommand* command = text
            ? static_cast<CSCommand*>(new (std::nothrow)
                  RDChangeTextFontColourCommand(document, text, description, unchangedColour))
            : static_cast<CSCommand*>(new (std::nothrow)
                  RDChangeFieldFontColourCommand(document, field, description, unchangedColour));
        if (!command)
            return E_OUTOFMEMORY;
        // The font object stays the proxy's whatever becomes of the command.
        if (RDProxyFontSlot* slot = outer()->getFontSlot()) {
            if (const HRESULT attached = slot->attachFontOf(pDispFont); FAILED(attached)) {
                delete command;
                return attached;
            }
        }
        return outer()->runDesignerCommand(IID_IDReportObject, command);
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::canMoveObjectOrder(LMObjectMoveDirection direction,
    VARIANT_BOOL* answer)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (!answer)
            return E_POINTER;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        if (moveOrderNameId(direction) == 0)
            return E_INVALIDARG;
        const RDSection* section = object->getSection();
        const bool forward = direction == lmMoveForward || direction == lmMoveToFront;
        const bool there = section && (forward ? section->isLastOfItsType(object) : section->isFirstOfItsType(object));
        *answer = !there && object->canMove() ? 1 : 0;
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::moveObjectOrder(LMObjectMoveDirection direction)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = outer()->reachObject(object, document); FAILED(reached))
            return reached;
        const int32_t nameId = moveOrderNameId(direction);
        if (nameId == 0)
            return E_INVALIDARG;
        return outer()->runDesignerCommand(IID_IDReportObject,
            new (std::nothrow) RDMoveObjectOrderCommand(document, object, nameId));
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::getObjectBaseline(LONG* baseline)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (!baseline)
            return E_POINTER;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        int32_t offset = 0;
        *baseline = object->getBaseline(offset) ? offset : object->getHeight();
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::copyToClipboard()
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        // A copy that cannot be made leaves the clipboard as it was.
        RDClipboardData data;
        if (RDObjectClipboard::copyToDataSource(*object, data, nullptr) == 0)
            (void)data.putOnClipboard();
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::getToolTipText(BSTR* text)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (!text)
            return E_POINTER;
        *text = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        CString tip;
        (void)object->getFormulaText(tip);
        return ReturnBstr(text, tip);
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::isConnectedToRepository(VARIANT_BOOL* connected)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (!connected)
            return E_POINTER;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        CString id;
        *connected = canLinkToRepository(*object) && object->getRepositoryId(id) && !id.IsEmpty() ? VARIANT_TRUE
                                                                                                  : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::disconnectRepository()
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = outer()->reachObject(object, document); FAILED(reached))
            return reached;
        CString id;
        if (!object->getRepositoryId(id) || id.IsEmpty())
            return S_OK;
        // Straight into the history: nothing to confirm, and no status told.
        if (auto* command = new (std::nothrow) RDDisconnectRepositoryCommand(document, id, object))
            (void)document->executeCommand(command);
        return S_OK;
    });
}
