#pragma once
// The dialogs of a link update after a document opens: the standard Update
// Links dialog, the prompt that a link could not be updated and the Edit
// Links dialog. The dialogs themselves belong to the host's user interface;
// the engine asks for them here and decides by their results.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <vector>

class CSDoc;

// The prompt template that says a link could not be updated, and its button
// that leads to the Edit Links dialog.
constexpr UINT IDD_LINKSOURCEUNAVAILABLE = 1008;
constexpr int IDC_PU_LINKS = 900;

class ILinkUpdateHost {
public:
    virtual ~ILinkUpdateHost() = default;
    // Updates the automatic links of `document`; the button that ended the
    // dialog (IDOK, IDCANCEL or another result when an update failed).
    virtual int runUpdateLinksDialog(CSDoc& document) = 0;
    // The prompt of template IDD_LINKSOURCEUNAVAILABLE with the
    // application's name; the button pressed.
    virtual int promptLinkNotUpdated(const CString& applicationName) = 0;
    // Lets the user edit the links of `document`.
    virtual void runEditLinksDialog(CSDoc& document) = 0;
};

// The host used when none is installed: it records what it was asked, runs
// the Update Links dialog without a screen (CSOleUpdateDialog: OK when
// every link was updated) and ends the other dialogs with their default
// button (OK).
class HeadlessLinkUpdateHost : public ILinkUpdateHost {
public:
    enum class Asked { UpdateLinks, LinkNotUpdated, EditLinks };

    int runUpdateLinksDialog(CSDoc& document) override;
    int promptLinkNotUpdated(const CString& applicationName) override;
    void runEditLinksDialog(CSDoc& document) override;

    const std::vector<Asked>& asked() const { return m_asked; }
    void clear() { m_asked.clear(); }

private:
    std::vector<Asked> m_asked;
};

// Installs the host's dialogs (null restores the headless default) and
// returns the previous ones; they must stay alive while installed.
ILinkUpdateHost* SetLinkUpdateHost(ILinkUpdateHost* host);
ILinkUpdateHost* GetLinkUpdateHost();
HeadlessLinkUpdateHost& GetHeadlessLinkUpdateHost();
