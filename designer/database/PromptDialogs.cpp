/*
 * Saves the installed prompts, puts the designer's dialogs in their place, and undoes this when a
 * ScopedPromptDialogs object is destroyed.
 */
#include "designer/database/PromptDialogs.h"

#include "data/parameters/DSParameterPromptDialog.h"
#include "database/parameters/DBParameterPromptHost.h"
#include "database/queryfiles/QueryFileDialogs.h"
#include "designer/database/PromptForParameterValues.h"
#include "designer/database/chooseQueryDialog.h"

void InstallPromptDialogs()
{
    InstallParameterPromptDialog();
    InstallChooseQueryDialog();
}

// The initialisers read the previous prompts before the body replaces them.
ScopedPromptDialogs::ScopedPromptDialogs()
    : m_previousDialog(&GetParameterPromptDialog()), m_previousHost(&GetParameterPromptHost())
{
    InstallPromptDialogs();
}

ScopedPromptDialogs::~ScopedPromptDialogs()
{
    // A saved headless prompt is put back as null, not as its address.
    SetParameterPromptDialog(m_previousDialog == &GetHeadlessParameterPromptDialog() ? nullptr : m_previousDialog);
    SetParameterPromptHost(m_previousHost == &GetHeadlessParameterPromptHost() ? nullptr : m_previousHost);
    InstallQueryFileDialogs(nullptr);
}
