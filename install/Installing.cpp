// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/Installing.h"

#include "core/FileServices.h"
#include "core/Locations.h"
#include "core/Program.h"
#include "library/LogoLayout.h"
#include "pictures/LogoFormat.h"
#include "pictures/PictureOperations.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/Machine.h"

#include <QCoreApplication>
#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace vistamond::install {

using library::LogoSlot;

// Holds the steps an install is built from: where each system logo lies, the check of a set's
// picture, the clearing of attributes and the random draw. An install checks each picture it will
// use before it clears attributes, so a refused set changes nothing. The draw numbers the sets
// from 1, while the list's rows count from 0.
QString systemLogoPath(const core::Program& program, LogoSlot slot)
{
    if (slot == LogoSlot::Startup) {
        return core::startUpDriveLetter(program) + QStringLiteral(":\\") +
               library::slotFileName(slot);
    }
    return program.windowsFolder + library::slotFileName(slot);
}

void clearSystemLogoAttributes(core::Program& program, const QStringList& replaced)
{
    for (LogoSlot slot : library::allLogoSlots) {
        const QString path = systemLogoPath(program, slot);
        // Each change of a disk image's file is a tool run under its lock:
        // one that changes nothing is not made.
        const auto attributes = platform::attributes(program.machine, path);
        if (!attributes) {
            continue;
        }
        const quint32 set =
            *attributes & ~(platform::Attribute::Directory | platform::Attribute::Normal);
        // Archive alone stays on a file about to be replaced, but is cleared from one that is not.
        // Any further attribute, such as Archive with ReadOnly, is cleared in both cases.
        if (set == 0 || (set == platform::Attribute::Archive && replaced.contains(path))) {
            continue;
        }
        platform::setAttributes(program.machine, path, platform::Attribute::Normal);
    }
}

MemberCheck checkSetPicture(core::Program& program, const QString& path)
{
    const platform::Result<QByteArray> bytes = platform::readFile(program.machine, path);
    if (!bytes) {
        // A missing file is no problem: the set lacks that picture, and the install removes the
        // system's file for it. Other read errors must not look like this, so they report the file
        // as present with a problem.
        if (bytes.error() == platform::FileError::FileNotFound ||
            bytes.error() == platform::FileError::PathNotFound) {
            return {false, {}};
        }
        return {true, bytes.message()};
    }
    const auto problem = [&](const QString& why) {
        return MemberCheck{true, path + QStringLiteral(": ") + why};
    };
    if (bytes->isEmpty()) {
        return problem(QCoreApplication::translate("Install", "the file is empty"));
    }
    if (!bytes->startsWith("BM")) {
        return problem(QCoreApplication::translate("Install", "the file is not a BMP picture"));
    }
    qint32 width = 0;
    qint32 height = 0;
    qint16 bits = 0;
    pictures::readLogoHeader(*bytes, width, height, bits);
    if (!pictures::hasLogoHeader(width, height, bits)) {
        return problem(QCoreApplication::translate(
            "Install", "the picture is not 320 x 400 pixels with 256 colours"));
    }
    // Uncompressed pixels (compression 0 at offset 30) must all be there: a
    // file cut short would show a broken screen at the next start.
    const QByteArray& file = *bytes;
    // The compression field takes four bytes from offset 30, so both reads below need at least 34
    // bytes.
    if (file.size() < 34) {
        return problem(QCoreApplication::translate("Install", "the file is cut short"));
    }
    const quint32 compression = qFromLittleEndian<quint32>(file.constData() + 30);
    const quint32 pixelOffset = qFromLittleEndian<quint32>(file.constData() + 10);
    // With 256 colours a pixel takes one byte: 320 x 400 is 128000 bytes, so pixels starting at
    // 1078 need a file of 129078. The sum is made in 64 bits so that a huge offset cannot wrap
    // round. Compressed pictures skip this test.
    if (compression == 0 &&
        quint64(file.size()) <
            quint64(pixelOffset) + quint64(pictures::logoWidth) * quint64(pictures::logoHeight)) {
        return problem(QCoreApplication::translate("Install", "the file is cut short"));
    }
    return {true, {}};
}

RandomSource::RandomSource(double seed)
{
    // Every bit of the seed counts, so two calls a fraction of a second
    // apart start from different states.
    quint64 bits = 0;
    static_assert(sizeof(bits) == sizeof(seed));
    std::memcpy(&bits, &seed, sizeof(bits));
    // seed_seq keeps 32 bits of each value, so the seed goes in as two halves.
    std::seed_seq sequence{quint32(bits), quint32(bits >> 32)};
    m_engine.seed(sequence);
}

RandomSource RandomSource::fromTimeOfDay()
{
    return RandomSource(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
}

double RandomSource::next()
{
    return m_uniform(m_engine);
}

// Draws again until the result differs from excluded. With n = 1 and excluded = 1 it would not
// end; installRandom() returns before that.
int drawOtherItem(RandomSource& source, int n, std::optional<int> excluded)
{
    for (;;) {
        // A draw of 0.5 with n = 4 gives 2, so r is 3. The cap keeps r at n should the product
        // reach n.
        const int r = std::min(int(source.next() * n), n - 1) + 1;
        if (!excluded || r != *excluded) {
            return r;
        }
    }
}

} // namespace vistamond::install
