#pragma once
// Our own repository component: one repository kept in a repository file
// (RepositoryFile.h), for hosts without a repository server and for tests.
// Its folders exist as soon as they are named; every change is written to
// the file at once, and a change the file does not take is undone.
#include "platform/com/ComPtr.h"
#include "report/repository/RepositoryComponent.h"
#include "report/repository/RepositoryFile.h"

#include <cstdint>

class FileRepositoryHandle;

class FileRepositoryComponent final : public RepositoryComponent {
public:
    FileRepositoryComponent();
    ~FileRepositoryComponent() override;
    FileRepositoryComponent(const FileRepositoryComponent&) = delete;
    FileRepositoryComponent& operator=(const FileRepositoryComponent&) = delete;

    // Reads the file (LoadRepositoryFile's statuses). A missing file is,
    // with `createMissing`, an empty repository that the first change
    // writes; without it 14531.
    [[nodiscard]] uint32_t open(const CString& path, bool createMissing, const RepositoryFileLimits& limits = {});
    // Serves `contents`, already read, as the repository of the file at
    // `path`, which the first change writes.
    void serve(const CString& path, RepositoryFileContents contents);

    // E_NOTIMPL until a file is open.
    HRESULT getHandle(IUnknown* repositoryObject, IRepositoryHandle** handle) override;
    // Files a repository under its own name.
    HRESULT createAddressResolver(IRepositoryAddressResolver** resolver) override;

    // What the repository holds now; empty until a file is open.
    const RepositoryFileContents& contents() const;

private:
    ComPtr<FileRepositoryHandle> m_handle;
};

// Installs `component` while it lives and puts back the one it replaced.
class InstalledRepositoryComponent {
public:
    explicit InstalledRepositoryComponent(RepositoryComponent* component);
    ~InstalledRepositoryComponent();
    InstalledRepositoryComponent(const InstalledRepositoryComponent&) = delete;
    InstalledRepositoryComponent& operator=(const InstalledRepositoryComponent&) = delete;

private:
    RepositoryComponent* m_replaced;
};
