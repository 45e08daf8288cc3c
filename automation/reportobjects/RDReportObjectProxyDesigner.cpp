// The designer's report-object interface (IDReportObject) of every report
// object's automation object: its rectangles, the undoable commands that
// move and resize it, the direct setters of lines and boxes, and drawing.
// Its edits of alignment, font, order, the clipboard and the repository
// link are in RDReportObjectProxyDesignerEdits.cpp, the Format Editor and
// the experts in RDReportObjectProxyDesignerFormat.cpp.
#include "automation/reportobjects/RDReportObjectProxy.h"

#include "commands/framework/RDMoveObjectCommand.h"
#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/printers/Printer.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/ISection.h"

#include <new>

namespace {

// The model section of a section argument: none for a null pointer; false
// for one that is no section object of this library (or an orphan's).
bool designerSectionOf(ISection* argument, RDSection*& section)
{
    // The result tells whether the argument was acceptable, not whether there is a section: a null
    // argument gives true with a null section. A caller that must have a section has to check the
    // pointer as well.
    section = nullptr;
    if (!argument)
        return true;
    CSObjectWithProxy* model = GetModelObject(argument);
    // The runtime class is checked first because static_cast verifies nothing; another kind of
    // model object would otherwise be used as a section.
    section = model && model->IsKindOf(RUNTIME_CLASS(RDSection)) ? static_cast<RDSection*>(model) : nullptr;
    return section != nullptr;
}

void writeDesignerRect(const RECT& rectangle, LONG* left, LONG* top, LONG* right, LONG* bottom)
{
    *left = rectangle.left;
    *top = rectangle.top;
    *right = rectangle.right;
    *bottom = rectangle.bottom;
}

} // namespace



// Takes over the command from the caller, which must not use or delete it afterwards. Callers
// create it with a nothrow new in the argument itself, so a failed allocation arrives here as
// null.
HRESULT RDReportObjectProxy::runDesignerCommand(REFIID iid, CSCommand* command)
{
    RDReportObject* object = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT reached = reachObject(object, document); FAILED(reached)) {
        // The command has not been handed to the document yet, so it must be freed here. Deleting
        // null is harmless, which is why this can come before the null check.
        delete command;
        return reached;
    }
    if (!command)
        return E_OUTOFMEMORY;
    bool executed = false;
    // From this call on the command is not deleted here. Any status other than 0 becomes an
    // automation error for the given interface.
    if (const uint32_t status = document->executeCommandWithConfirmation(command, executed))
        return SetAutomationErrorFromStatus(iid, status);
    return S_OK;
}

HRESULT RDReportObjectProxy::XDesignerReportObject::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDReportObjectProxy::XDesignerReportObject::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDReportObjectProxy::XDesignerReportObject::Release()
{
    return outer()->ExternalRelease();
}

// Gives the outer rectangle, border included, in contrast to getContentRect, which gives the
// object's plain bounds.
HRESULT RDReportObjectProxy::XDesignerReportObject::getFullRect(LONG* Left, LONG* Top, LONG* Right, LONG* Bottom)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        // All four pointers are required, even from a caller that wants one edge, so a rectangle
        // is never written in part.
        if (!Left || !Top || !Right || !Bottom)
            return E_POINTER;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        writeDesignerRect(object->getOuterBounds(), Left, Top, Right, Bottom);
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::getContentRect(LONG* Left, LONG* Top, LONG* Right, LONG* Bottom)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (!Left || !Top || !Right || !Bottom)
            return E_POINTER;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        writeDesignerRect(object->getBounds(), Left, Top, Right, Bottom);
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::changeObjectBounds(LONG Left, LONG Top, LONG Right, LONG Bottom,
    ISection* pEndSection, LONG endX, LONG endY)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = outer()->reachObject(object, document); FAILED(reached))
            return reached;
        // The end section is optional: a null argument is passed to the command as null, while an
        // object that is not a section gives E_INVALIDARG.
        RDSection* end = nullptr;
        if (!designerSectionOf(pEndSection, end))
            return E_INVALIDARG;
        // The bounds are not changed directly but through a command run by the document.
        // runDesignerCommand reaches the object again; here it was needed to construct the
        // command.
        return outer()->runDesignerCommand(IID_IDReportObject,
            new (std::nothrow) RDChangeObjectBoundsCommand(document, object, RECT{Left, Top, Right, Bottom}, end, endX,
                endY, 1, 1, 0, 0, 0, 0, 0));
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::drawObject(LONG hDC, SHORT num, SHORT den, LONG xOffset,
    LONG yOffset)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        // Drawing needs the printer's port as the parent of the port made below. Without a
        // definition or printer nothing is drawn, and the caller still gets S_OK.
        RDReportDefinition* definition = object->getReportDefinition();
        Printer* printer = definition ? definition->getPrinter() : nullptr;
        if (!printer)
            return S_OK;
        CDC dc;
        // The handle arrives as a 32-bit LONG and is widened with its sign, the way Windows
        // extends 32-bit handle values on 64-bit systems. If it cannot be attached, nothing is
        // drawn and the answer is still S_OK.
        if (!dc.Attach(reinterpret_cast<HDC>(static_cast<intptr_t>(hDC))))
            return S_OK;
        {
            // The port uses dc, so it has a scope of its own and is gone before dc gives up the
            // handle. The device context belongs to the caller: the Detach after this block is
            // needed because the CDC destructor would otherwise delete it.
            CSPort port(&dc, static_cast<uint16_t>(num), static_cast<uint16_t>(den));
            // The object is drawn only if the port accepts the printer's port as its parent. The
            // port lets go of the device context either way.
            if (port.setParentPort(&printer->getPort()) == 1)
                object->draw(port, xOffset, yOffset, false);
            (void)port.detachDC();
        }
        (void)dc.Detach();
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::moveObject(ISection* pNewSection, LONG newXOffset,
    LONG newYOffset, ISection* pNewEndSection, LONG newXEndOffset, LONG newYEndOffset)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = outer()->reachObject(object, document); FAILED(reached))
            return reached;
        RDSection* target = nullptr;
        RDSection* end = nullptr;
        // The target is mandatory and the end section optional. The extra check of target is
        // needed because designerSectionOf accepts a null argument; the same null is fine for the
        // end section.
        if (!designerSectionOf(pNewSection, target) || !target || !designerSectionOf(pNewEndSection, end))
            return E_INVALIDARG;
        return outer()->runDesignerCommand(IID_IDReportObject,
            new (std::nothrow) RDMoveObjectCommand(document, object, target, newXOffset, newYOffset, end, newXEndOffset,
                newYEndOffset, 0, 0, 1));
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::canMove(VARIANT_BOOL* answer)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (!answer)
            return E_POINTER;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        *answer = object->canMove() ? 1 : 0;
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::canResize(VARIANT_BOOL* answer)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (!answer)
            return E_POINTER;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        *answer = object->canResize() ? 1 : 0;
        return S_OK;
    });
}

// The width goes straight to the object, without a command, a section test or a change fired from
// here, unlike changeObjectBounds. The height and top setters work the same way, and none of the
// three checks the kind of object or the range of the value.
HRESULT RDReportObjectProxy::XDesignerReportObject::setLineBoxWidth(LONG Width)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        object->setWidth(Width);
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::setLineBoxHeight(LONG Height)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        object->setHeight(Height);
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::setLineBoxTop(LONG Top)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        object->setTop(Top);
        return S_OK;
    });
}
