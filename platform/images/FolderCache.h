// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The folders of an image as the tools list them, and the folders kept
// while the image file is unchanged.

#include "platform/FileError.h"
#include "platform/images/ImageTools.h"

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <time.h>

namespace vistamond::platform::image {

struct Entry {
    QString name;      // the long name, or the short one when there is none
    QString shortName; // as the tool shows it ("LOGO.SYS", or "h.txt" with case bits)
    bool isFolder = false;
    qint64 size = 0;
    quint32 attributes = 0;
    QDateTime modified;
    // Where its clusters begin, when the entry was read from the image
    // itself rather than from the tools' listing.
    bool readDirectly = false;
    quint32 firstCluster = 0;

    bool matches(const QString& wanted) const
    {
        return name.compare(wanted, Qt::CaseInsensitive) == 0 ||
               shortName.compare(wanted, Qt::CaseInsensitive) == 0;
    }
};

// The tool path of a folder from its components: "::/" for the root.
QString toolFolder(const QStringList& shortComponents);
QString inFolder(const QString& folder, const QString& name);

// Reads folders without asking the kept folders: from the image itself
// (DirectReads.h) where it can, else with the tools.
Result<QList<QList<Entry>>> readFoldersFresh(const Volume& volume, const QStringList& folders,
                                             const QString& drivePath);
// Reads folders with one mdir and one mattrib for all of them (each tool
// start costs more than the reading).
Result<QList<QList<Entry>>> readFoldersWithTools(const Volume& volume, const QStringList& folders,
                                                 const QString& drivePath);

// The folders read from an image, kept while the image file is unchanged
// (its inode, size and change times), so that the many lookups of one
// operation do not each start the tools again. The kernel's file times are
// coarse, so a listing is trusted only when the image had not been changed
// for a while when it was read; changes this process makes under its write
// lock are applied to the kept folders, which stay trusted.
struct Signature {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    struct timespec changed {};

    bool operator==(const Signature& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<Signature> signatureOf(const Volume& volume);
qint64 nanoseconds(const struct timespec& time);

// Reads the folders not kept yet, all at once, and keeps them; gives the
// entries of each folder in the order given.
Result<QList<QList<Entry>>> readFolders(const Volume& volume, const QStringList& folders,
                                        const QString& drivePath);
Result<QList<Entry>> readFolder(const Volume& volume, const QString& folder,
                                const QString& drivePath);

// After this process changed the entries of one folder under the image's
// lock: that folder is brought up to date by update (or dropped).
void changedFolder(const Volume& volume, const QString& folder,
                   const std::function<bool(QList<Entry>&)>& update = {});
// After a change whose effect is not followed: nothing kept is trusted.
void forgetFolders(const Volume& volume);

// Forgets the kept folders of a volume when a change ends without saying
// what it changed.
class ChangeGuard {
public:
    explicit ChangeGuard(const Volume& volume) : m_volume(volume) {}
    ~ChangeGuard()
    {
        if (!m_done) {
            forgetFolders(m_volume);
        }
    }
    ChangeGuard(const ChangeGuard&) = delete;
    ChangeGuard& operator=(const ChangeGuard&) = delete;

    void done(const QString& folder, const std::function<bool(QList<Entry>&)>& update)
    {
        changedFolder(m_volume, folder, update);
        m_done = true;
    }

private:
    Volume m_volume;
    bool m_done = false;
};

// The entry of a name in a folder: the exact spelling first, then any.
std::optional<Entry> findIn(const QList<Entry>& entries, const QString& name);

// Whether a name can be handed to the tools as it is.
bool isPlain(const QString& name);

} // namespace vistamond::platform::image
