// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FatCheck.h"

#include "platform/HostFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <QtEndian>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

// Checks a FAT file system by reading it only, and keeps sound verdicts in a text file. Checker
// reads the boot sector into a Geometry, loads the first FAT, then walks the folders from the
// root, and each chain it follows claims its clusters in one shared owner table. A cluster claimed
// twice shows a loop or a cross-link, and the first fault found ends the walk with a BadFormat
// status made here. FatVerdictCache skips that walk when a kept line matches the file's present
// state and offset, and records the file after a walk that succeeds.
Status damaged(const QString& why)
{
    return Status::failure(FileError::BadFormat, why);
}

// The layout the boot sector gives.
struct Geometry {
    int fatBits = 16;
    quint32 bytesPerSector = 512;
    quint32 sectorsPerCluster = 1;
    quint64 fatOffset = 0;  // bytes from the start of the file
    quint64 fatBytes = 0;   // one FAT
    quint64 rootOffset = 0; // FAT12/16: the fixed root folder
    quint32 rootEntries = 0;
    quint64 dataOffset = 0; // cluster 2
    quint32 clusterCount = 0;
    quint32 rootCluster = 0; // FAT32

    // Widened before the product, so that it is computed in 64 bits.
    quint64 clusterBytes() const { return quint64(bytesPerSector) * sectorsPerCluster; }
    // Clusters are numbered from 2, so 100 clusters are 2 to 101 and the last is the count plus 1.
    quint32 lastCluster() const { return clusterCount + 1; }
    // The lowest value that ends a chain; every value from here up to the width's maximum ends it
    // as well.
    quint32 endMarker() const
    {
        return fatBits == 12 ? 0xFF8 : fatBits == 16 ? 0xFFF8 : 0x0FFFFFF8;
    }
    quint32 badMarker() const { return endMarker() - 1; }
};

bool isPowerOfTwo(quint32 value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// Holds the state of one check. run() must fill m_geometry and m_fat, in that order, before a
// chain can be followed.
class Checker {
public:
    // Borrows the descriptor: the caller keeps it open during run() and closes it afterwards.
    Checker(int fd, qint64 offset) : m_fd(fd), m_offset(offset) {}

    Status run()
    {
        if (const Status read = readGeometry(); !read) {
            return read;
        }
        if (const Status read = readFat(); !read) {
            return read;
        }
        // Indexed by cluster number directly, so it has one place more than the last cluster;
        // places 0 and 1 stay unused.
        m_owner.assign(size_t(m_geometry.lastCluster()) + 1, 0);
        m_paths.append(QString()); // owner 0: nobody
        // On FAT32 the root folder is a chain like any other and claims its clusters. On FAT12 and
        // FAT16 it is a fixed area before cluster 2, read in one piece and owned by nobody.
        if (m_geometry.fatBits == 32) {
            Folder root{QStringLiteral("\\"), m_geometry.rootCluster, {}};
            const quint32 owner = addOwner(root.path);
            auto chain = followChain(m_geometry.rootCluster, owner);
            if (!chain) {
                return chain.status();
            }
            return walk(root, chain.value());
        }
        QByteArray entries;
        if (const Status read =
                readAt(m_geometry.rootOffset, quint64(m_geometry.rootEntries) * 32, entries);
            !read) {
            return read;
        }
        Folder root{QStringLiteral("\\"), 0, {}};
        return walkEntries(root, entries);
    }

private:
    struct Folder {
        QString path;
        quint32 firstCluster = 0;
        QList<quint32> ancestors; // first clusters of the folders above
    };

    // Fills the buffer completely or fails. The position counts from the start of the file system;
    // m_offset is added here and nowhere else.
    Status readAt(quint64 position, quint64 size, QByteArray& into) const
    {
        into.resize(qsizetype(size));
        quint64 done = 0;
        // pread may give fewer bytes than asked for, so the rest is asked for again from where it
        // stopped.
        while (done < size) {
            const ssize_t got = ::pread(m_fd, into.data() + done, size - done,
                                        off_t(quint64(m_offset) + position + done));
            if (got < 0) {
                // A signal interrupted the call before it read anything, which is no error of the
                // file.
                if (errno == EINTR) {
                    continue;
                }
                return Status::fromErrno(errno, QStringLiteral("reading the file system"));
            }
            if (got == 0) {
                return damaged(QStringLiteral("the file system runs past the end of the file"));
            }
            done += quint64(got);
        }
        return Status::success();
    }

    // Fills m_geometry and refuses values the later steps could not work with: zero divisors, a
    // data area outside the volume, or a FAT shorter than next() needs.
    Status readGeometry()
    {
        QByteArray boot;
        if (const Status read = readAt(0, 512, boot); !read) {
            return read;
        }
        const auto* b = reinterpret_cast<const uchar*>(boot.constData());
        Geometry& g = m_geometry;
        g.bytesPerSector = qFromLittleEndian<quint16>(b + 11);
        g.sectorsPerCluster = b[13];
        const quint32 reserved = qFromLittleEndian<quint16>(b + 14);
        const quint32 fats = b[16];
        g.rootEntries = qFromLittleEndian<quint16>(b + 17);
        quint32 totalSectors = qFromLittleEndian<quint16>(b + 19);
        // The 16-bit count is zero when the volume is described by the 32-bit field; the FAT size
        // below works the same way.
        if (totalSectors == 0) {
            totalSectors = qFromLittleEndian<quint32>(b + 32);
        }
        quint32 fatSectors = qFromLittleEndian<quint16>(b + 22);
        if (fatSectors == 0) {
            fatSectors = qFromLittleEndian<quint32>(b + 36);
        }
        // This must come before the arithmetic below, which divides by the sector and cluster
        // sizes.
        if (!isPowerOfTwo(g.bytesPerSector) || g.bytesPerSector < 512 || g.bytesPerSector > 4096 ||
            !isPowerOfTwo(g.sectorsPerCluster) || reserved == 0 || fats == 0 || fatSectors == 0 ||
            totalSectors == 0) {
            return damaged(QStringLiteral("the boot sector does not describe a FAT file system"));
        }
        // Rounded up to whole sectors: 512 entries of 32 bytes are 16384 bytes, so 32 sectors of
        // 512 bytes. With no fixed root folder the result is 0.
        const quint64 rootSectors =
            (quint64(g.rootEntries) * 32 + g.bytesPerSector - 1) / g.bytesPerSector;
        const quint64 dataSector = reserved + quint64(fats) * fatSectors + rootSectors;
        // Keeps the subtraction below from wrapping around.
        if (dataSector >= totalSectors) {
            return damaged(QStringLiteral("the boot sector leaves no room for data"));
        }
        // Sectors at the end that do not fill a cluster are left out.
        g.clusterCount = quint32((totalSectors - dataSector) / g.sectorsPerCluster);
        // The cluster count alone decides the type, not any text in the boot sector: 4084 clusters
        // are FAT12, 4085 are FAT16, and 65525 are FAT32.
        g.fatBits = g.clusterCount < 4085 ? 12 : g.clusterCount < 65525 ? 16 : 32;
        g.fatOffset = quint64(reserved) * g.bytesPerSector;
        g.fatBytes = quint64(fatSectors) * g.bytesPerSector;
        // The fixed root folder follows all copies of the FAT, though only the first copy is read.
        g.rootOffset = g.fatOffset + quint64(fats) * g.fatBytes;
        g.dataOffset = dataSector * g.bytesPerSector;
        if (g.fatBits == 32) {
            // A FAT32 cluster number has 28 bits; the upper four are not part of it.
            g.rootCluster = qFromLittleEndian<quint32>(b + 44) & 0x0FFFFFFF;
            if (g.rootCluster < 2 || g.rootCluster > g.lastCluster()) {
                return damaged(QStringLiteral("the root folder starts outside the volume"));
            }
        } else if (g.rootEntries == 0) {
            return damaged(QStringLiteral("the boot sector gives the root folder no room"));
        }
        // The FAT must hold an entry for every cluster.
        if (g.fatBytes * 8 / quint64(g.fatBits) < quint64(g.lastCluster()) + 1) {
            return damaged(QStringLiteral("the FAT is too small for the volume"));
        }
        return Status::success();
    }

    Status readFat() { return readAt(m_geometry.fatOffset, m_geometry.fatBytes, m_fat); }

    // Gives the FAT's entry for a cluster: the next cluster, or a free, bad or end marker. The
    // cluster must not be above lastCluster(), for there is no bounds check here; followChain
    // tests it first.
    quint32 next(quint32 cluster) const
    {
        const auto* fat = reinterpret_cast<const uchar*>(m_fat.constData());
        switch (m_geometry.fatBits) {
        case 12: {
            // Two FAT12 entries share three bytes. Cluster 4 is read at byte 6 and uses the low 12
            // bits; cluster 5 is read at byte 7 and uses the high 12 bits.
            const quint32 pair = qFromLittleEndian<quint16>(fat + cluster + cluster / 2);
            const quint32 value = (cluster & 1) ? pair >> 4 : pair & 0xFFF;
            return value;
        }
        case 16:
            return qFromLittleEndian<quint16>(fat + quint64(cluster) * 2);
        default:
            return qFromLittleEndian<quint32>(fat + quint64(cluster) * 4) & 0x0FFFFFFF;
        }
    }

    // The number given is the path's place in m_paths, so a cluster's owner can be named in a
    // message. It is never 0, because run() has put an empty text there first.
    quint32 addOwner(const QString& path)
    {
        m_paths.append(path);
        return quint32(m_paths.size() - 1);
    }

    // Follows a chain from its first cluster, claiming each cluster for the
    // owner; gives the clusters in order.
    Result<std::vector<quint32>> followChain(quint32 first, quint32 owner)
    {
        const Geometry& g = m_geometry;
        const QString& path = m_paths[qsizetype(owner)];
        std::vector<quint32> chain;
        quint32 cluster = first;
        // This ends even on a damaged FAT: each round claims a cluster nobody held, and there are
        // only clusterCount of them.
        while (true) {
            // Tested before m_owner and the FAT are indexed. It covers the first cluster from a
            // folder entry as well as each value read from the FAT, such as the reserved value 1.
            if (cluster < 2 || cluster > g.lastCluster()) {
                return damaged(
                    QStringLiteral("the chain of %1 leaves the volume at cluster %2 (a bad chain)")
                        .arg(path)
                        .arg(cluster));
            }
            const quint32 holder = m_owner[cluster];
            // Tested before the cross-link case, since a cluster this chain has already claimed is
            // also not 0.
            if (holder == owner) {
                return damaged(QStringLiteral("the chain of %1 runs in a loop at cluster %2")
                                   .arg(path)
                                   .arg(cluster));
            }
            if (holder != 0) {
                return damaged(QStringLiteral("%1 and %2 share cluster %3 (a cross-link)")
                                   .arg(m_paths[qsizetype(holder)], path)
                                   .arg(cluster));
            }
            m_owner[cluster] = owner;
            chain.push_back(cluster);
            const quint32 value = next(cluster);
            // The cluster just claimed is the last one, so a chain holds at least one cluster.
            if (value >= g.endMarker()) {
                return chain;
            }
            if (value == 0) {
                return damaged(
                    QStringLiteral("the chain of %1 runs into free cluster %2 (a bad chain)")
                        .arg(path)
                        .arg(cluster));
            }
            if (value == g.badMarker()) {
                return damaged(
                    QStringLiteral("the chain of %1 runs into a bad cluster after cluster %2")
                        .arg(path)
                        .arg(cluster));
            }
            cluster = value;
        }
    }

    // Joins the folder's clusters into one buffer, so that walkEntries can treat a folder in
    // scattered clusters like the fixed root area. The chain must come from followChain, which has
    // checked that its clusters lie in the volume.
    Status walk(const Folder& folder, const std::vector<quint32>& chain)
    {
        QByteArray entries;
        entries.reserve(qsizetype(chain.size() * m_geometry.clusterBytes()));
        QByteArray piece;
        for (quint32 cluster : chain) {
            // The data area begins with cluster 2: with clusters of 2048 bytes, cluster 5 starts
            // 6144 bytes into it.
            const quint64 position =
                m_geometry.dataOffset + quint64(cluster - 2) * m_geometry.clusterBytes();
            if (const Status read = readAt(position, m_geometry.clusterBytes(), piece); !read) {
                return read;
            }
            entries.append(piece);
        }
        return walkEntries(folder, entries);
    }

    // Builds the name from the 8 and 3 padded bytes of an entry: "README  " and "TXT" become
    // README.TXT. It serves the messages and the test for the dot entries.
    static QString shortName(const uchar* entry)
    {
        const QString base = QString::fromLatin1(reinterpret_cast<const char*>(entry), 8).trimmed();
        const QString extension =
            QString::fromLatin1(reinterpret_cast<const char*>(entry + 8), 3).trimmed();
        QString name = base;
        // A first byte of 0xE5 marks a deleted entry, so a name that really begins with that byte
        // is stored with 0x05 in its place.
        if (!name.isEmpty() && name[0] == QChar(0x05)) {
            name[0] = QChar(0xE5);
        }
        return extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    }

    // Checks the entries of one folder, then goes down into its subfolders. All chains that start
    // in this folder are claimed before any subfolder is read, so a cross-link may be reported at
    // the second owner met in that order, not at the entry that is at fault.
    Status walkEntries(const Folder& folder, const QByteArray& entries)
    {
        const Geometry& g = m_geometry;
        QList<Folder> subfolders;
        QList<std::vector<quint32>> subchains;
        for (qsizetype at = 0; at + 32 <= entries.size(); at += 32) {
            const auto* e = reinterpret_cast<const uchar*>(entries.constData() + at);
            // A zero first byte ends the folder; whatever lies behind it is not looked at.
            if (e[0] == 0x00) {
                break;
            }
            const quint8 attributes = e[11];
            // Skips deleted entries, whose clusters may belong to others by now, and the pieces of
            // long names, which have no clusters.
            if (e[0] == 0xE5 || (attributes & 0x3F) == 0x0F) {
                continue;
            }
            if ((attributes & 0x08) && !(attributes & 0x10)) {
                continue; // the volume label
            }
            const QString name = shortName(e);
            // These point to the folder itself and to its parent; following them would report each
            // sound subfolder as a loop.
            if (name == QLatin1String(".") || name == QLatin1String("..")) {
                continue;
            }
            quint32 first = qFromLittleEndian<quint16>(e + 26);
            // The upper half of the cluster number is read on FAT32 only.
            if (g.fatBits == 32) {
                first |= quint32(qFromLittleEndian<quint16>(e + 20)) << 16;
            }
            const quint32 size = qFromLittleEndian<quint32>(e + 28);
            // The root's path already ends with a backslash, so no second one is added there.
            const QString path =
                (folder.path.endsWith(QLatin1Char('\\')) ? folder.path : folder.path + u'\\') +
                name;
            const bool isFolder = attributes & 0x10;
            if (isFolder) {
                // Tested before the chain is followed. The clusters of those folders are claimed
                // already, so followChain would call this a cross-link and not a folder loop.
                if (first == folder.firstCluster || folder.ancestors.contains(first)) {
                    return damaged(QStringLiteral("the folder %1 holds itself or a folder above "
                                                  "it (a folder loop)")
                                       .arg(path));
                }
                if (first == 0) {
                    return damaged(QStringLiteral("the folder %1 has no clusters").arg(path));
                }
                const quint32 owner = addOwner(path);
                auto chain = followChain(first, owner);
                if (!chain) {
                    return chain.status();
                }
                Folder sub{path, first, folder.ancestors};
                // The list grows by one for each level, so its length is also the depth that is
                // limited below.
                sub.ancestors.append(folder.firstCluster);
                subfolders.append(sub);
                subchains.append(std::move(chain).value());
                continue;
            }
            // An empty file owns no cluster and needs no owner number. An empty file that does
            // name a cluster goes on and fails the length test below, as it needs 0 clusters.
            if (size == 0 && first == 0) {
                continue;
            }
            if (first == 0) {
                return damaged(QStringLiteral("%1 holds %2 bytes but no clusters (a bad chain)")
                                   .arg(path)
                                   .arg(size));
            }
            const quint32 owner = addOwner(path);
            const auto chain = followChain(first, owner);
            if (!chain) {
                return chain.status();
            }
            // Rounded up to whole clusters: 5000 bytes in clusters of 2048 need 3, and a chain of
            // 2 or 4 is refused.
            const quint64 needed = (quint64(size) + g.clusterBytes() - 1) / g.clusterBytes();
            if (chain->size() != needed) {
                return damaged(QStringLiteral("%1 holds %2 bytes but its chain has %3 clusters "
                                              "(a bad chain)")
                                   .arg(path)
                                   .arg(size)
                                   .arg(chain->size()));
            }
        }
        for (qsizetype i = 0; i < subfolders.size(); ++i) {
            // walk and walkEntries call each other for each level, so this bounds the recursion. A
            // folder directly below the root has one ancestor.
            if (subfolders[i].ancestors.size() > 256) {
                return damaged(
                    QStringLiteral("the folders below %1 nest too deeply").arg(folder.path));
            }
            if (const Status walked = walk(subfolders[i], subchains[i]); !walked) {
                return walked;
            }
        }
        return Status::success();
    }

    int m_fd;
    qint64 m_offset;
    Geometry m_geometry;
    QByteArray m_fat;
    // For each cluster, the number of the owner that claimed it, or 0 while nobody has.
    std::vector<quint32> m_owner;
    // The owners' paths, indexed by owner number. Entries are only appended, so a number in
    // m_owner stays valid.
    QStringList m_paths;
};

// Names one file system of one file, so that two partitions of the same image have separate
// verdicts.
QString fileKey(const QString& file, qint64 offset)
{
    return QFileInfo(file).absoluteFilePath() + QLatin1Char('@') + QString::number(offset);
}

} // namespace

QString fatFileState(const QString& file)
{
    const auto info = host::statPath(file);
    // Other kinds of file, such as a partition's device, get no state and so no kept verdict.
    if (!info || !S_ISREG(info->st_mode)) {
        return {};
    }
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(quint64(info->st_dev))
        .arg(quint64(info->st_ino))
        .arg(qint64(info->st_size))
        .arg(qint64(info->st_mtim.tv_sec))
        .arg(qint64(info->st_mtim.tv_nsec));
}

// The descriptor is closed whatever run() gives, before the verdict goes back to the caller.
Status checkFatFileSystem(const QString& file, qint64 offset)
{
    const int fd = ::open(host::encodeName(file).constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return Status::fromErrno(errno, file);
    }
    Checker checker(fd, offset);
    const Status checked = checker.run();
    ::close(fd);
    return checked;
}

namespace {

// What a verdict is kept for: the file as it is now, and the offset.
QString signatureOf(const QString& file, qint64 offset)
{
    const QString state = fatFileState(file);
    return state.isEmpty() ? QString() : state + QLatin1Char(':') + QString::number(offset);
}

} // namespace

// Only success is kept, so a damaged file system is read again at each call. A file without a
// signature is checked in full each time.
Status FatVerdictCache::check(const QString& file, qint64 offset) const
{
    const QString signature = signatureOf(file, offset);
    const QString key = fileKey(file, offset);
    if (!signature.isEmpty()) {
        const auto kept = host::readWholeFile(m_cacheFile);
        if (kept) {
            for (const QByteArray& line : kept->split('\n')) {
                const QString text = QString::fromUtf8(line);
                // The whole line must match: state, offset and path. A changed size or time, or
                // the same file under another path, leads to a new check.
                if (text == signature + QLatin1Char(' ') + key) {
                    return Status::success();
                }
            }
        }
    }
    const Status checked = checkFatFileSystem(file, offset);
    if (checked) {
        noteSound(file, offset);
    }
    return checked;
}

// Replaces the line of this file system in the cache file and gives no error; a verdict that could
// not be written costs the next run a new check.
void FatVerdictCache::noteSound(const QString& file, qint64 offset) const
{
    const QString signature = signatureOf(file, offset);
    if (signature.isEmpty() || m_cacheFile.isEmpty()) {
        return;
    }
    const QString key = fileKey(file, offset);
    // A file unchanged since this process noted it is not noted again.
    static QMutex mutex;
    // Shared by all caches of the process, which is why the cache file's path is part of the key.
    static QHash<QString, QString> noted;
    // Held to the end, because two threads that read and rewrite the cache file at once could lose
    // each other's lines.
    QMutexLocker locker(&mutex);
    if (noted.value(m_cacheFile + QLatin1Char('|') + key) == signature) {
        return;
    }
    noted.insert(m_cacheFile + QLatin1Char('|') + key, signature);
    // One line for each file system: the verdict on it as it is now
    // replaces the one before.
    QByteArray kept;
    if (const auto old = host::readWholeFile(m_cacheFile)) {
        for (const QByteArray& line : old->split('\n')) {
            const QString text = QString::fromUtf8(line);
            // The lines of other file systems are kept as they are; the line with this key goes,
            // whatever state it recorded.
            if (!line.isEmpty() && !text.endsWith(QLatin1Char(' ') + key)) {
                kept += line + '\n';
            }
        }
    }
    kept += (signature + QLatin1Char(' ') + key).toUtf8() + '\n';
    // The cache's folder may not exist yet on a first run.
    QDir().mkpath(QFileInfo(m_cacheFile).absolutePath());
    (void)host::writeAtomically(m_cacheFile, kept);
}

} // namespace vistamond::platform
