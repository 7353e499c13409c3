// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/images/DirectReads.h"

#include "platform/Attributes.h"
#include "platform/HostFiles.h"

#include <QHash>
#include <QtEndian>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform::image {

namespace {

// Reads folders and files of a FAT12, FAT16 or FAT32 volume straight out of an image file, and
// gives std::nullopt wherever the structure is not one it follows. A Reader opens the image, and
// start() must succeed before anything else is called, since it works out the offsets, FAT width
// and cluster limits that the other methods rely on. folder() fetches the raw directory bytes,
// through chain() unless the root has a fixed area, and parse() turns them into entries. chain()
// follows the FAT through next() and fatByte(). The two free functions at the end each build their
// own Reader, so its cached FAT blocks and folders last for one call.
class Reader {
public:
    explicit Reader(const Volume& volume) : m_offset(volume.offset)
    {
        // O_NONBLOCK keeps the open from hanging when the path is a FIFO; start() then turns away
        // whatever is not a regular file. A failed open leaves -1 here, which start() reports.
        m_fd = ::open(host::encodeName(volume.image).constData(),
                      O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }
    ~Reader()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // The reader owns its descriptor, so a copy would close it a second time.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The layout from the boot sector; false when it is not one this
    // reader follows.
    bool start()
    {
        struct stat info {};
        QByteArray boot;
        if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) ||
            !readAt(0, 512, boot)) {
            return false;
        }
        const auto* b = reinterpret_cast<const uchar*>(boot.constData());
        const quint32 sectorBytes = qFromLittleEndian<quint16>(b + 11);
        const quint32 clusterSectors = b[13];
        const quint32 reserved = qFromLittleEndian<quint16>(b + 14);
        const quint32 fats = b[16];
        m_rootEntries = qFromLittleEndian<quint16>(b + 17);
        const quint32 small = qFromLittleEndian<quint16>(b + 19);
        // The 16-bit total is zero when the count does not fit it, and the 32-bit field then holds
        // it. The FAT size below follows the same pattern.
        const quint64 sectors = small != 0 ? small : qFromLittleEndian<quint32>(b + 32);
        const quint32 fatSmall = qFromLittleEndian<quint16>(b + 22);
        const quint64 fatSectors = fatSmall != 0 ? fatSmall : qFromLittleEndian<quint32>(b + 36);
        // Zero is tested apart because the bit trick alone would accept it, and both values are
        // divided by later.
        const auto powerOfTwo = [](quint32 value) { return value && !(value & (value - 1)); };
        if (!powerOfTwo(sectorBytes) || sectorBytes < 512 || !powerOfTwo(clusterSectors) ||
            reserved == 0 || fats == 0 || fatSectors == 0) {
            return false;
        }
        // Directory slots are 32 bytes, rounded up to whole sectors: 224 entries in 512-byte
        // sectors take 14.
        const quint64 rootSectors = (quint64(m_rootEntries) * 32 + sectorBytes - 1) / sectorBytes;
        const quint64 dataSector = reserved + fats * fatSectors + rootSectors;
        // Also keeps the unsigned subtraction below from wrapping around.
        if (dataSector >= sectors) {
            return false;
        }
        const quint64 clusters = (sectors - dataSector) / clusterSectors;
        // The cluster count alone decides the FAT width. With 2880 sectors, 1 reserved, two FATs
        // of 9, 14 root sectors and one sector a cluster, data begins at sector 33, which leaves
        // 2847 clusters and so 12 bits.
        m_fatBits = clusters < 4085 ? 12 : clusters < 65525 ? 16 : 32;
        m_clusterBytes = quint64(sectorBytes) * clusterSectors;
        m_fatOffset = quint64(reserved) * sectorBytes;
        m_rootOffset = m_fatOffset + fats * fatSectors * sectorBytes;
        m_dataOffset = dataSector * sectorBytes;
        // Cluster numbers begin at 2, so the last of 2847 clusters is number 2848.
        m_lastCluster = quint32(clusters + 1);
        if (m_fatBits == 32) {
            // The top four bits of a FAT32 cluster number are reserved and must be masked off.
            m_rootCluster = qFromLittleEndian<quint32>(b + 44) & 0x0FFFFFFF;
            return m_rootCluster >= 2 && m_rootCluster <= m_lastCluster;
        }
        return m_rootEntries != 0;
    }

    bool isFat32() const { return m_fatBits == 32; }

    // The entries of the folder whose chain begins at first (0: the root).
    std::optional<QList<Entry>> folder(quint32 first)
    {
        // Paths that share parent folders parse each parent once. Only successful results are
        // kept.
        if (const auto known = m_folders.constFind(first); known != m_folders.constEnd()) {
            return known.value();
        }
        QByteArray bytes;
        if (first == 0 && !isFat32()) {
            if (!readAt(m_rootOffset, qsizetype(m_rootEntries) * 32, bytes)) {
                return std::nullopt;
            }
        } else {
            // A negative size follows the chain to its end marker, since a directory's own entry
            // does not record its length.
            auto read = chain(first == 0 ? m_rootCluster : first, -1);
            if (!read) {
                return std::nullopt;
            }
            bytes = std::move(read).value();
        }
        auto entries = parse(bytes);
        if (entries) {
            m_folders.insert(first, entries.value());
        }
        return entries;
    }

    // The bytes of a cluster chain, up to size bytes (all of it: -1).
    std::optional<QByteArray> chain(quint32 first, qint64 size)
    {
        // Whole clusters needed, rounded up: 5000 bytes in clusters of 2048 need 3, and the 6144
        // bytes read are cut back to 5000 at the end.
        const quint64 wanted = size < 0 ? 0 : (quint64(size) + m_clusterBytes - 1) / m_clusterBytes;
        std::vector<quint32> clusters;
        quint32 cluster = first;
        while (true) {
            // Checked before each use of a cluster number. The range test turns away free (0) and
            // bad-cluster marks, and the length test ends a chain that loops back on itself.
            if (cluster < 2 || cluster > m_lastCluster || clusters.size() > m_lastCluster) {
                return std::nullopt;
            }
            clusters.push_back(cluster);
            // Stops as soon as the size is covered, so the last cluster's FAT entry is not looked
            // up.
            if (size >= 0 && clusters.size() >= wanted) {
                break;
            }
            const auto after = next(cluster);
            if (!after) {
                return std::nullopt;
            }
            if (*after >= endMarker()) {
                break;
            }
            cluster = *after;
        }
        // The chain ended before the entry's size was covered; no shortened file is returned.
        if (size >= 0 && clusters.size() < wanted) {
            return std::nullopt;
        }
        // Clusters that follow each other are read at once.
        QByteArray bytes;
        // Clusters 5, 6, 7, 12 become two reads: a run of three from 5, then one at 12.
        for (size_t at = 0; at < clusters.size();) {
            size_t run = 1;
            while (at + run < clusters.size() && clusters[at + run] == clusters[at] + run) {
                ++run;
            }
            QByteArray piece;
            if (!readAt(m_dataOffset + quint64(clusters[at] - 2) * m_clusterBytes,
                        qsizetype(run * m_clusterBytes), piece)) {
                return std::nullopt;
            }
            bytes.append(piece);
            at += run;
        }
        if (size >= 0) {
            bytes.truncate(qsizetype(size));
        }
        return bytes;
    }

private:
    // The lowest end-of-chain value for the FAT width; anything from it upward ends a chain.
    quint32 endMarker() const
    {
        return m_fatBits == 12 ? 0xFF8 : m_fatBits == 16 ? 0xFFF8 : 0x0FFFFFF8;
    }

    // Positions count from the start of the volume; m_offset, where the volume lies in the image
    // file, is added here and nowhere else. Short reads are continued, and reaching the end of the
    // file counts as failure, after which the contents of into must not be used.
    bool readAt(quint64 position, qsizetype size, QByteArray& into) const
    {
        into.resize(size);
        qsizetype done = 0;
        while (done < size) {
            const ssize_t got = ::pread(m_fd, into.data() + done, size_t(size - done),
                                        off_t(quint64(m_offset) + position + quint64(done)));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return false;
            }
            done += got;
        }
        return true;
    }

    // A byte of the first FAT, read in blocks.
    std::optional<quint8> fatByte(quint64 position)
    {
        constexpr quint64 block = 1 << 16;
        const quint64 index = position / block;
        auto found = m_fatBlocks.find(index);
        if (found == m_fatBlocks.end()) {
            QByteArray bytes;
            if (!readAt(m_fatOffset + index * block, qsizetype(block), bytes)) {
                return std::nullopt;
            }
            found = m_fatBlocks.insert(index, bytes);
        }
        return quint8(found->at(qsizetype(position % block)));
    }

    std::optional<quint32> next(quint32 cluster)
    {
        const int bytes = m_fatBits == 32 ? 4 : 2;
        // A 12-bit entry takes one and a half bytes, so entries 4 and 5 share bytes 6 to 8: entry
        // 4 is read from byte 6 and entry 5 from byte 7.
        const quint64 position = m_fatBits == 12   ? quint64(cluster) + cluster / 2
                                 : m_fatBits == 16 ? quint64(cluster) * 2
                                                   : quint64(cluster) * 4;
        quint32 value = 0;
        for (int at = 0; at < bytes; ++at) {
            const auto byte = fatByte(position + quint64(at));
            if (!byte) {
                return std::nullopt;
            }
            value |= quint32(*byte) << (8 * at);
        }
        if (m_fatBits == 12) {
            // Two bytes giving 0x1234 mean 0x234 for an even cluster and 0x123 for an odd one.
            return (cluster & 1) ? value >> 4 : value & 0xFFF;
        }
        return m_fatBits == 16 ? value : value & 0x0FFFFFFF;
    }

    // The entries of a folder's bytes as the tools show them, or nothing
    // when one might be shown otherwise.
    std::optional<QList<Entry>> parse(const QByteArray& bytes) const
    {
        QList<Entry> entries;
        QList<QString> pieces; // the long name's slots, the last first
        int expected = 0;      // the number of the next slot, 0 after the first
        quint8 checksum = 0;
        bool broken = false;
        for (qsizetype at = 0; at + 32 <= bytes.size(); at += 32) {
            const auto* e = reinterpret_cast<const uchar*>(bytes.constData() + at);
            // A zero first byte marks the end of the folder; the slots after it hold nothing
            // valid.
            if (e[0] == 0x00) {
                break;
            }
            const quint8 attributes = e[11];
            // A deleted slot also cuts off any long name collected so far, which can no longer
            // belong to the next entry.
            if (e[0] == 0xE5) {
                pieces.clear();
                expected = 0;
                broken = false;
                continue;
            }
            // Must come before the volume label test, because long-name slots carry the label bit
            // too.
            if ((attributes & 0x3F) == 0x0F) {
                const int number = e[0] & 0x1F;
                // Slots lie on disk last piece first, and 0x40 marks that first one. A
                // 20-character name takes two: 0x42 sets expected to 1, then 0x01 matches and
                // brings it to 0, ready for the short entry.
                if (e[0] & 0x40) {
                    broken = !pieces.isEmpty() || broken;
                    pieces.clear();
                    checksum = e[13];
                } else if (number != expected || e[13] != checksum) {
                    broken = true;
                }
                expected = number - 1;
                QString piece;
                // The 13 UTF-16 units of a slot lie in three groups around its attribute, checksum
                // and cluster fields.
                for (const int offset : {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30}) {
                    piece.append(QChar(qFromLittleEndian<quint16>(e + offset)));
                }
                pieces.append(piece);
                continue;
            }
            if ((attributes & 0x08) && !(attributes & 0x10)) {
                pieces.clear();
                expected = 0;
                broken = false;
                continue; // the volume label
            }
            // The short name as the tools show it: plain ASCII in upper
            // case, no case bits.
            if (e[0] == 0x05 || (e[12] & 0x18) != 0) {
                // One doubtful entry gives up the whole folder, as a list that silently lacked it
                // would look complete.
                return std::nullopt;
            }
            for (int c = 0; c < 11; ++c) {
                if (e[c] < 0x20 || e[c] > 0x7E || (e[c] >= 'a' && e[c] <= 'z')) {
                    return std::nullopt;
                }
            }
            const QString base = QString::fromLatin1(reinterpret_cast<const char*>(e), 8).trimmed();
            const QString extension =
                QString::fromLatin1(reinterpret_cast<const char*>(e + 8), 3).trimmed();
            Entry entry;
            entry.shortName = extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
            const bool dots =
                entry.shortName == QLatin1String(".") || entry.shortName == QLatin1String("..");
            QString longName;
            if (!pieces.isEmpty()) {
                quint8 sum = 0;
                for (int c = 0; c < 11; ++c) {
                    // Rotates the sum right by one bit and adds the next raw name byte: 0x01
                    // becomes 0x80, and adding 0x41 gives 0xC1. The padding blanks count too, so
                    // this uses the 11 bytes on disk and not the trimmed name.
                    sum = quint8(((sum & 1) << 7) + (sum >> 1) + e[c]);
                }
                // A nonzero expected means that the lowest-numbered slots were absent.
                if (broken || expected != 0 || sum != checksum) {
                    return std::nullopt;
                }
                for (auto piece = pieces.crbegin(); piece != pieces.crend(); ++piece) {
                    longName += *piece;
                }
                // A name that does not fill its last slot ends with a zero unit followed by
                // padding.
                if (const qsizetype end = longName.indexOf(QChar(0)); end >= 0) {
                    longName.truncate(end);
                }
                for (const QChar c : longName) {
                    if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
                        return std::nullopt;
                    }
                }
            }
            pieces.clear();
            expected = 0;
            broken = false;
            if (dots || base.isEmpty()) {
                continue;
            }
            const quint16 date = qFromLittleEndian<quint16>(e + 24);
            const quint16 time = qFromLittleEndian<quint16>(e + 22);
            // Packed bit fields: a time of 0x6C40 gives hour 13 and minute 34. The low five bits,
            // the seconds, are left out. An all-zero date has month 0 and day 0, so it is invalid
            // and gives up the folder.
            entry.modified = QDateTime(QDate(1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F),
                                       QTime(time >> 11, (time >> 5) & 0x3F));
            if (!entry.modified.isValid()) {
                return std::nullopt;
            }
            entry.name = longName.isEmpty() ? entry.shortName : longName;
            entry.isFolder = attributes & 0x10;
            entry.size = entry.isFolder ? 0 : qFromLittleEndian<quint32>(e + 28);
            entry.attributes = (attributes & (Attribute::ReadOnly | Attribute::Hidden |
                                              Attribute::System | Attribute::Archive)) |
                               (entry.isFolder ? Attribute::Directory : 0);
            entry.firstCluster = qFromLittleEndian<quint16>(e + 26);
            // The upper half of the cluster number counts on FAT32 alone; elsewhere those two
            // bytes are ignored.
            if (isFat32()) {
                entry.firstCluster |= quint32(qFromLittleEndian<quint16>(e + 20)) << 16;
            }
            // readFileDirectly() refuses entries without this mark, because their firstCluster was
            // not filled in.
            entry.readDirectly = true;
            entries.append(entry);
        }
        return entries;
    }

    int m_fd = -1;
    qint64 m_offset = 0;
    int m_fatBits = 16;
    quint64 m_clusterBytes = 0;
    quint64 m_fatOffset = 0;
    quint64 m_rootOffset = 0;
    quint32 m_rootEntries = 0;
    quint64 m_dataOffset = 0;
    quint32 m_lastCluster = 0;
    quint32 m_rootCluster = 0;
    QHash<quint64, QByteArray> m_fatBlocks;
    QHash<quint32, QList<Entry>> m_folders;
};

} // namespace

// Walks each path from the root, one component at a time, with one Reader for all of them. The
// result matches folders in number and order; a single failure gives up the whole request.
std::optional<QList<QList<Entry>>> readFoldersDirectly(const Volume& volume,
                                                       const QStringList& folders)
{
    Reader reader(volume);
    if (!reader.start()) {
        return std::nullopt;
    }
    QList<QList<Entry>> all;
    for (const QString& folder : folders) {
        if (!folder.startsWith(QLatin1String("::/"))) {
            return std::nullopt;
        }
        // Zero stands for the root, so "::/" has no components and lists the root itself.
        quint32 first = 0;
        for (const QString& component : folder.mid(3).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            const auto entries = reader.folder(first);
            if (!entries) {
                return std::nullopt;
            }
            const auto found = findIn(entries.value(), component);
            // A folder with first cluster 0 must not get through, as reader.folder(0) would list
            // the root in its place.
            if (!found || !found->isFolder || found->firstCluster < 2) {
                return std::nullopt;
            }
            first = found->firstCluster;
        }
        auto entries = reader.folder(first);
        if (!entries) {
            return std::nullopt;
        }
        all.append(std::move(entries).value());
    }
    return all;
}

// The entry must come from this same volume, unchanged since it was listed: its first cluster and
// size are used as they stand, against a freshly read layout.
std::optional<QByteArray> readFileDirectly(const Volume& volume, const Entry& entry)
{
    if (!entry.readDirectly || entry.isFolder) {
        return std::nullopt;
    }
    // An empty file normally has no clusters and a first cluster of 0, which chain() would reject.
    if (entry.size == 0) {
        return QByteArray();
    }
    Reader reader(volume);
    if (!reader.start()) {
        return std::nullopt;
    }
    return reader.chain(entry.firstCluster, entry.size);
}

} // namespace vistamond::platform::image
