#pragma once
// The dialogs that ask before records are read, installed where the designer
// runs: the parameter prompt (for the data engine and the database layer)
// and the choice of a missing query file.
class IDSParameterPromptDialog;
class IDBParameterPromptHost;

void InstallPromptDialogs();

// Installs them for the life of the object, then puts back the prompts that
// were installed before and the headless query file choice.
class ScopedPromptDialogs {
public:
    ScopedPromptDialogs();
    ~ScopedPromptDialogs();
    ScopedPromptDialogs(const ScopedPromptDialogs&) = delete;
    ScopedPromptDialogs& operator=(const ScopedPromptDialogs&) = delete;

private:
    IDSParameterPromptDialog* m_previousDialog;
    IDBParameterPromptHost* m_previousHost;
};
