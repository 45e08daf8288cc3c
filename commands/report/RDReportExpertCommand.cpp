/*
 * Guards and starts a rerun of the report expert: perform checks the report's origin, asks the
 * user, finds the installed wizard and then runs it, stopping at the first step that fails.
 */
#include "commands/report/RDReportExpertCommand.h"

#include "commands/report/RDReportWizard.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/IUnknown.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(RDReportExpertCommand, RDReportCommand)

RDReportExpertCommand::RDReportExpertCommand(RDReportDocument* document, HWND owner, IUnknown* interface)
    : RDReportCommand(document), m_owner(owner), m_interface(interface)
{
    // This reference pairs with the Release in the destructor; a copied command would release
    // without having added one, hence the deleted copying.
    if (m_interface)
        m_interface->AddRef();
}

RDReportExpertCommand::~RDReportExpertCommand()
{
    if (m_interface)
        m_interface->Release();
}

BOOL RDReportExpertCommand::isUndoable() const
{
    return FALSE;
}

BOOL RDReportExpertCommand::isNotUndoable() const
{
    return FALSE;
}

uint32_t RDReportExpertCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    // Tested before the question, so a report of another kind is refused without asking the user.
    if (!definition || definition->getCreationWizardKind() != ReportExpertKind)
        return ReportError(Status::UserCancelled);
    if (MessageBoxFromResourcesForWindow(m_owner, ConfirmCaptionId, ConfirmTextId, MB_YESNO | MB_ICONEXCLAMATION)
        == IDNO)
        return ReportError(Status::UserCancelled);
    RDReportWizard* wizard = RDReportWizard::installed();
    if (!wizard)
        return ReportError(Status::NotSupported);
    // The call returns nothing, so Ok follows even if the user cancels the wizard.
    wizard->run(m_owner, ReportExpertKind, getDocument(), m_interface);
    return Status::Ok;
}
