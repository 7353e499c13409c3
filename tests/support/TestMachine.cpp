// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestMachine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vistamond::test {

// Builds a machine on the host, with one folder per drive and a machine.ini naming them, then
// opens it through the platform layer. The helpers reach the same folders through host(), which
// needs m_folderPath alone and so works before the machine is opened.
TestMachine::TestMachine(QList<TestDrive> drives)
{
    m_folderPath = m_dir.path() + QStringLiteral("/machine");
    QDir().mkpath(m_folderPath);
    QByteArray ini = "[Drives]\n";
    // Both sections grow in one loop but must each stay whole in the file, so the types are
    // gathered aside and appended afterwards.
    QByteArray types = "[DriveTypes]\n";
    for (const TestDrive& drive : drives) {
        const QString folder = QStringLiteral("drive_") + drive.letter.toLower();
        QDir(m_folderPath).mkpath(folder);
        ini += QString(drive.letter).toUtf8() + "=" + folder.toUtf8() + "\n";
        types += QString(drive.letter).toUtf8() + "=" + drive.type.toUtf8() + "\n";
    }
    ini += types;
    ini += "[Folders]\nWindows=C:\\WINDOWS\nProgram=C:\\Program Files\\Vistamond\n"
           "Temp=C:\\WINDOWS\\TEMP\n[Programs]\nPaint=\n";
    QFile file(m_folderPath + QStringLiteral("/machine.ini"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(ini);
    }
    file.close();
    makeFolder(QStringLiteral("C:\\WINDOWS\\TEMP"));
    makeFolder(QStringLiteral("C:\\Program Files\\Vistamond"));

    auto opened = platform::Machine::open(m_folderPath);
    if (opened) {
        m_machine.emplace(std::move(opened).value());
    } else {
        m_message = opened.message();
    }
}

QString TestMachine::host(const QString& drivePath) const
{
    QString rest = drivePath.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rest.endsWith(QLatin1Char('/'))) {
        rest.chop(1);
    }
    return m_folderPath + QStringLiteral("/drive_") + drivePath.at(0).toLower() + rest;
}

bool TestMachine::makeFolder(const QString& drivePath) const
{
    return QDir().mkpath(host(drivePath));
}

bool TestMachine::writeFile(const QString& drivePath, const QByteArray& bytes) const
{
    const QString path = host(drivePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool TestMachine::exists(const QString& drivePath) const
{
    return QFileInfo::exists(host(drivePath));
}

} // namespace vistamond::test
