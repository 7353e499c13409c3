// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"
#include "platform/registry/RegistryDocument.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace vistamond::platform::registry_detail {

// The registry as the file holds it now; a missing file is an empty
// registry. The parse is kept while the file stays the same.
Result<std::shared_ptr<const Document>> load(const QString& file);

// After a replacement this process made under the lock: the file holds
// exactly these bytes, so their parse is kept for the next read.
void remember(const QString& file, const QByteArray& bytes,
              const std::shared_ptr<const Document>& document);

// Holds the exclusive lock of the registry file while it lives.
class FileLock {
public:
    explicit FileLock(const QString& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    const Status& status() const { return m_status; }

private:
    QString m_lockFile;
    int m_fd = -1;
    Status m_status;
};

// Temporary files are only written under the lock, so one found while the
// lock is held was left by a writer that died before its rename.
void removeStaleTemporaries(const QString& file);

// A registry file whose owner may not write it was made read-only on
// purpose; it is not replaced behind that (as root, rename would).
Status writable(const QString& file);

} // namespace vistamond::platform::registry_detail
