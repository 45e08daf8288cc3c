/*
 * Edits copies of the report's groups and compares them with the report afterwards. The
 * constructor fills m_entries and m_flags as parallel lists, and the hosted page works on those
 * same lists. After OK, hasChanges checks them against the live group area pairs, and buildCommand
 * packs them into one command if anything differs. Nothing here changes the report itself; that is
 * left to whoever runs the command.
 */
#include "designer/experts/VGroupExpert.h"

#include "commands/framework/FieldDefinitionImage.h"
#include "commands/groups/GroupImages.h"
#include "commands/groups/RDMultiGroupChangesCommand.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"

#include <algorithm>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(VGroupExpert, CSResizeDialog)

namespace {

constexpr int groupExpertHelpButton = 57670;

// Compares the options by storing both as byte images, so whatever the image holds takes part. If
// either cannot be stored the answer is false, which hasChanges treats as a change. The length
// test comes first and keeps std::equal from reading past the shorter image.
bool groupExpertSameOptions(const RDGroupOptions& first, const RDGroupOptions& second)
{
    RDStoredImage one;
    RDStoredImage other;
    if (storeGroupOptionsImage(first, one) || storeGroupOptionsImage(second, other))
        return false;
    return one.length == other.length && std::equal(one.bytes.get(), one.bytes.get() + one.length, other.bytes.get());
}

} // namespace

VGroupExpert::VGroupExpert(RDReportDocument& document, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, FALSE), m_document(document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    for (int32_t i = 0; definition && i < definition->getNGroups(); ++i) {
        const RDGroupAreaPair* pair = definition->getGroupAreaPair(i);
        auto entry = std::unique_ptr<GroupWizardInfo>(new (std::nothrow) GroupWizardInfo(pair->getGroupOptions()));
        // The pair is added before the entry is pushed, and a failure of either stops the loop, so
        // each entry has its flags at the same index.
        if (!entry || !m_flags.addPair(static_cast<DWORD>(pair->getRepeatGroupHeader()),
                          static_cast<DWORD>(pair->getKeepGroupTogether())))
            break;
        m_entries.push_back(std::move(entry));
    }
    if (definition)
        m_page = std::make_unique<VRptWizGroupsPage>(*definition, m_entries, m_flags);
}

VGroupExpert::~VGroupExpert() = default;

BOOL VGroupExpert::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    if (m_page && m_page->create(*this)) {
        RECT frame{};
        ::GetWindowRect(GetDlgItem(PageFrame), &frame);
        ScreenToClient(&frame);
        ::SetWindowPos(m_page->m_hWnd, GetDlgItem(PageFrame), frame.left, frame.top, 0, 0,
            SWP_NOSIZE | SWP_NOACTIVATE);
        ::ShowWindow(GetDlgItem(PageFrame), SW_HIDE);
        ::ShowWindow(m_page->m_hWnd, SW_SHOW);
        // The four numbers give the share of a resize that goes to width, height, left and top.
        // The page takes all growth (1, 1, 0, 0), the buttons just move (0, 0, 1, 1), and the line
        // widens while moving down (1, 0, 0, 1).
        addControl(m_page.get(), 1, 1, 0, 0);
    }
    addControl(IDOK, 0, 0, 1, 1);
    addControl(IDCANCEL, 0, 0, 1, 1);
    addControl(groupExpertHelpButton, 0, 0, 1, 1);
    addControl(ButtonLine, 1, 0, 0, 1);
    return TRUE;
}

bool VGroupExpert::hasChanges() const
{
    const RDReportDefinition* definition = m_document.getReportDefinition();
    const int32_t count = definition ? definition->getNGroups() : 0;
    // Different counts already prove a change, and equal counts keep the index in the loop below
    // valid for both lists.
    if (static_cast<int32_t>(m_entries.size()) != count)
        return true;
    for (int32_t i = 0; i < count; ++i) {
        const RDGroupAreaPair* pair = definition->getGroupAreaPair(i);
        const RDGroupOptions& options = m_entries[static_cast<size_t>(i)]->getOptions();
        DWORD repeat = 0;
        DWORD keep = 0;
        m_flags.getAt(i, repeat, keep);
        // The owner test catches reordering. If two groups with identical options and flags trade
        // places, the images match, but entry 0 is now owned by pair 1.
        if (options.getOwner() != pair || !groupExpertSameOptions(options, pair->getGroupOptions())
            || repeat != static_cast<DWORD>(pair->getRepeatGroupHeader())
            || keep != static_cast<DWORD>(pair->getKeepGroupTogether()))
            return true;
    }
    return false;
}

RDMultiGroupChangesCommand* VGroupExpert::buildCommand() const
{
    if (!hasChanges())
        return nullptr;
    std::vector<const RDGroupOptions*> options;
    // Collected in list order, so position i in options matches pair i in m_flags.
    for (const auto& entry : m_entries)
        options.push_back(&entry->getOptions());
    return new (std::nothrow) RDMultiGroupChangesCommand(&m_document, options, m_flags);
}

RDMultiGroupChangesCommand* RunGroupExpert(RDReportDocument& document, CWnd* parent)
{
    VGroupExpert expert(document, parent);
    if (expert.DoModal() != IDOK)
        return nullptr;
    return expert.buildCommand();
}
