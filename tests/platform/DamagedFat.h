// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Damage made on purpose in the FAT file system of an image: entries of the
// FAT and of folders written byte by byte, as a crash, a bad tool or an
// attacker would leave them.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <optional>

namespace vistamond::platform::test {

// The constructor reads the boot sector once and works out where the FATs, the root folder and the
// clusters lie; the other methods rely on those numbers, so check ok() before using them. A usual
// edit takes a position from entryPosition, hands it to startCluster, setStartCluster or setSize,
// and ends with flush.
class FatPatcher {
public:
    FatPatcher(const QString& image, qint64 offset) : m_file(image), m_offset(offset)
    {
        // When the open fails, m_bytesPerSector stays 0 and ok() gives false.
        if (!m_file.open(QIODevice::ReadWrite))
            return;
        const QByteArray boot = readAt(0, 512);
        const auto* b = reinterpret_cast<const uchar*>(boot.constData());
        m_bytesPerSector = qFromLittleEndian<quint16>(b + 11);
        m_sectorsPerCluster = b[13];
        const quint32 reserved = qFromLittleEndian<quint16>(b + 14);
        const quint32 fats = b[16];
        const quint32 rootEntries = qFromLittleEndian<quint16>(b + 17);
        // The 16-bit sector count is 0 when the 32-bit one at byte 32 is used instead.
        quint32 total = qFromLittleEndian<quint16>(b + 19);
        if (total == 0)
            total = qFromLittleEndian<quint32>(b + 32);
        // FAT32 leaves the 16-bit FAT size at 0 and keeps the size at byte 36.
        quint32 fatSectors = qFromLittleEndian<quint16>(b + 22);
        if (fatSectors == 0)
            fatSectors = qFromLittleEndian<quint32>(b + 36);
        // Rounded up to whole sectors: 512 entries take 16384 bytes, or 32 sectors of 512 bytes.
        // FAT32 has 0 root entries here and so gets 0 sectors.
        const quint32 rootSectors = (rootEntries * 32 + m_bytesPerSector - 1) / m_bytesPerSector;
        const quint32 data = reserved + fats * fatSectors + rootSectors;
        const quint32 clusters = (total - data) / m_sectorsPerCluster;
        // The number of clusters alone decides the FAT size, not a label in the boot sector: 4084
        // clusters mean FAT12, 4085 mean FAT16 and 65525 mean FAT32.
        m_bits = clusters < 4085 ? 12 : clusters < 65525 ? 16 : 32;
        m_fats = fats;
        m_fatBytes = qint64(fatSectors) * m_bytesPerSector;
        m_fatOffset = qint64(reserved) * m_bytesPerSector;
        // The fixed root folder follows the last FAT copy. On FAT32 its size is 0, and the root is
        // a cluster chain that starts at m_rootCluster.
        m_rootOffset = m_fatOffset + fats * m_fatBytes;
        m_rootBytes = qint64(rootEntries) * 32;
        m_dataOffset = qint64(data) * m_bytesPerSector;
        m_rootCluster = m_bits == 32 ? qFromLittleEndian<quint32>(b + 44) : 0;
    }

    bool ok() const { return m_file.isOpen() && m_bytesPerSector != 0; }
    int fatBits() const { return m_bits; }

    quint32 fatEntry(quint32 cluster)
    {
        // A FAT12 entry takes one and a half bytes, so two neighbours share a byte. Cluster 4 is
        // the low 12 bits of the pair at byte 6, cluster 5 the high 12 bits of the pair at byte 7.
        if (m_bits == 12) {
            const QByteArray pair = readAt(m_fatOffset + cluster + cluster / 2, 2);
            const quint32 value = qFromLittleEndian<quint16>(pair.constData());
            return (cluster & 1) ? value >> 4 : value & 0xFFF;
        }
        // Reads the first copy of the FAT. The top four bits of a FAT32 entry are reserved and
        // masked off, so that end marks compare correctly.
        const QByteArray bytes = readAt(m_fatOffset + qint64(cluster) * (m_bits / 8), m_bits / 8);
        return m_bits == 16 ? qFromLittleEndian<quint16>(bytes.constData())
                            : qFromLittleEndian<quint32>(bytes.constData()) & 0x0FFFFFFF;
    }

    // Writes the entry in every copy of the FAT, as a tool that knew no
    // better would.
    void setFatEntry(quint32 cluster, quint32 value)
    {
        for (quint32 copy = 0; copy < m_fats; ++copy) {
            const qint64 fat = m_fatOffset + copy * m_fatBytes;
            if (m_bits == 12) {
                const qint64 at = fat + cluster + cluster / 2;
                QByteArray pair = readAt(at, 2);
                quint16 old = qFromLittleEndian<quint16>(pair.constData());
                // Keeps the four bits that belong to the neighbouring entry. Writing 0xABC over a
                // pair of 0x1234 gives 0xABC4 for an odd cluster and 0x1ABC for an even one.
                old = (cluster & 1) ? quint16((old & 0x000F) | (value << 4))
                                    : quint16((old & 0xF000) | (value & 0xFFF));
                qToLittleEndian<quint16>(old, pair.data());
                writeAt(at, pair);
            } else if (m_bits == 16) {
                QByteArray bytes(2, '\0');
                qToLittleEndian<quint16>(quint16(value), bytes.data());
                writeAt(fat + qint64(cluster) * 2, bytes);
            } else {
                QByteArray bytes(4, '\0');
                qToLittleEndian<quint32>(value, bytes.data());
                writeAt(fat + qint64(cluster) * 4, bytes);
            }
        }
    }

    // The byte position of the entry with the 8.3 name ("LOGOS   SYS") in
    // the root folder, or in the folder that starts at a cluster.
    std::optional<qint64> entryPosition(const QByteArray& shortName, quint32 folderCluster = 0)
    {
        QList<std::pair<qint64, qint64>> regions;
        // The root of FAT12 and FAT16 is one fixed region outside the clusters. Other folders, and
        // the FAT32 root, are collected cluster by cluster.
        if (folderCluster == 0 && m_bits != 32) {
            regions.append({m_rootOffset, m_rootBytes});
        } else {
            quint32 cluster = folderCluster == 0 ? m_rootCluster : folderCluster;
            // The guard ends the walk after 1000 clusters, since a chain damaged by setFatEntry
            // may run in a circle. A next cluster of 0 or 1 ends it too.
            for (int guard = 0; cluster >= 2 && cluster < 0x0FFFFFF0 && guard < 1000; ++guard) {
                regions.append({clusterOffset(cluster), clusterBytes()});
                const quint32 next = fatEntry(cluster);
                if (next >= (m_bits == 12 ? 0xFF8u : m_bits == 16 ? 0xFFF8u : 0x0FFFFFF8u))
                    break;
                cluster = next;
            }
        }
        for (const auto& [start, size] : regions) {
            const QByteArray bytes = readAt(start, size);
            for (qint64 at = 0; at + 32 <= size; at += 32) {
                // Compares the raw 11 bytes, so the name has to be in upper case as stored, padded
                // with spaces and without a dot. The result counts from the start of the file
                // system, as the entry methods expect.
                if (bytes.mid(at, 11) == shortName)
                    return start + at;
            }
        }
        return std::nullopt;
    }

    // The low half of the cluster number is at byte 26 of the entry. The high half at byte 20
    // counts on FAT32 alone and is ignored for the smaller sizes.
    quint32 startCluster(qint64 entry)
    {
        const QByteArray bytes = readAt(entry, 32);
        quint32 first = qFromLittleEndian<quint16>(bytes.constData() + 26);
        if (m_bits == 32)
            first |= quint32(qFromLittleEndian<quint16>(bytes.constData() + 20)) << 16;
        return first;
    }

    void setStartCluster(qint64 entry, quint32 cluster)
    {
        // Cluster 0x00012345 is stored as 0x2345 at byte 26 and, on FAT32, 0x0001 at byte 20. The
        // FAT is left alone, so the old chain stays allocated.
        QByteArray low(2, '\0');
        qToLittleEndian<quint16>(quint16(cluster & 0xFFFF), low.data());
        writeAt(entry + 26, low);
        if (m_bits == 32) {
            QByteArray high(2, '\0');
            qToLittleEndian<quint16>(quint16(cluster >> 16), high.data());
            writeAt(entry + 20, high);
        }
    }

    // Changes the size in the folder entry without touching the chain, which lets the two
    // disagree.
    void setSize(qint64 entry, quint32 size)
    {
        QByteArray bytes(4, '\0');
        qToLittleEndian<quint32>(size, bytes.data());
        writeAt(entry + 28, bytes);
    }

    // The clusters of a chain from its first one, at most limit of them.
    QList<quint32> chain(quint32 first, int limit = 10000)
    {
        // A chain that loops gives a list of limit clusters with repeats, so a result of that
        // length need not be a real chain. A first cluster of 0, as an empty file has, gives an
        // empty list.
        QList<quint32> clusters;
        const quint32 end = m_bits == 12 ? 0xFF8 : m_bits == 16 ? 0xFFF8 : 0x0FFFFFF8;
        for (quint32 cluster = first; cluster >= 2 && cluster < end && clusters.size() < limit;
             cluster = fatEntry(cluster))
            clusters.append(cluster);
        return clusters;
    }

    // QFile buffers its writes, so another program may not see the damage until this is called or
    // the patcher is destroyed.
    void flush() { m_file.flush(); }

private:
    qint64 clusterBytes() const { return qint64(m_bytesPerSector) * m_sectorsPerCluster; }
    qint64 clusterOffset(quint32 cluster) const
    {
        // Cluster numbers start at 2, so cluster 2 lies right at m_dataOffset. Numbers below 2
        // must not be passed, as the unsigned subtraction would wrap.
        return m_dataOffset + qint64(cluster - 2) * clusterBytes();
    }
    QByteArray readAt(qint64 position, qint64 size)
    {
        m_file.seek(m_offset + position);
        return m_file.read(size);
    }
    void writeAt(qint64 position, const QByteArray& bytes)
    {
        m_file.seek(m_offset + position);
        m_file.write(bytes);
    }

    QFile m_file;
    // Added in readAt and writeAt alone; the other offsets count from the start of the file
    // system, also inside a partition.
    qint64 m_offset = 0;
    quint32 m_bytesPerSector = 0;
    quint32 m_sectorsPerCluster = 0;
    int m_bits = 16;
    quint32 m_fats = 2;
    qint64 m_fatBytes = 0;
    qint64 m_fatOffset = 0;
    qint64 m_rootOffset = 0;
    qint64 m_rootBytes = 0;
    qint64 m_dataOffset = 0;
    quint32 m_rootCluster = 0;
};

} // namespace vistamond::platform::test
