// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/compose/BrowserFixture.h"

#include "compose/ComposeModel.h"

#include "pictures/ImagingKit.h"
#include "pictures/LogoFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace vistamond::test {

// Makes one-colour logo files, reads their shade back, and sets up the machine and program state
// that the browser tests share. Every pixel uses palette entry 0, so the shade sits in that entry
// alone; makeSet writes it into set folders and shadeAt later tells which source a file came from.
// The constructor fills in the paths and settings and makes the logo folder before a test body
// runs.
QByteArray logoBytes(int shade)
{
    std::vector<quint8> indices(pictures::logoWidth * pictures::logoHeight, 0);
    std::vector<quint8> palette(pictures::logoColours * 4, 0);
    palette[0] = quint8(shade);
    palette[1] = quint8(shade);
    palette[2] = quint8(shade);
    return pictures::imaging::encodeColormappedBmp(indices, pictures::logoWidth,
                                                   pictures::logoHeight, pictures::logoBits,
                                                   pictures::logoColours, palette);
}

int logoShade(const QByteArray& bytes)
{
    // The colour table follows the 14-byte file header and the 40-byte info header.
    constexpr int colourTable = 14 + 40;
    if (bytes.size() != pictures::logoFileSize || !pictures::logoFormatProblem(bytes).isEmpty()) {
        return -1;
    }
    // Without the cast a shade of 200 could come back as -56 where char is signed.
    return quint8(bytes.at(colourTable));
}

QString corpusPicture(const QString& relativePath)
{
    const QString corpus = qEnvironmentVariable("VISTAMOND_TESTDATA");
    if (corpus.isEmpty()) {
        return {};
    }
    const QString path = QDir(corpus).filePath(relativePath);
    return QFileInfo::exists(path) ? path : QString();
}

BrowserFixture::BrowserFixture()
    : program(machine.machine()), trash(trashDir.path()), context(program, prompter, trash),
      list(context.model())
{
    // The model under test is built after this constructor, so it finds these values already set.
    program.settings.logoPath = logoPath;
    program.programFolder = QStringLiteral("C:\\Program Files\\Vistamond\\");
    program.windowsFolder = QStringLiteral("C:\\WINDOWS\\");
    program.settings.defaultLogoSet = QStringLiteral("<Don't know>");
    machine.makeFolder(logoPath);
    // The tests run as root on some systems; the browser's question for
    // root has tests of its own.
    compose::ComposeModel::setRunsAsRootForTests(false);
}

BrowserFixture::~BrowserFixture()
{
    // The override is static and would otherwise outlive this test.
    compose::ComposeModel::setRunsAsRootForTests(std::nullopt);
}

void BrowserFixture::makeSet(const QString& name, const QStringList& members, int shade)
{
    machine.makeFolder(logoPath + name);
    for (const QString& member : members) {
        machine.writeFile(logoPath + name + QLatin1Char('\\') + member, logoBytes(shade));
    }
}

int BrowserFixture::shadeAt(const QString& drivePath) const
{
    QFile file(machine.host(drivePath));
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    return logoShade(file.readAll());
}

void BrowserFixture::fillSetList(const QStringList& names, const QString& selected)
{
    QList<library::SetItem> items;
    for (const QString& name : names) {
        items.append({name, QString()});
    }
    list.setItems(items);
    if (!selected.isEmpty()) {
        // A name that is not in the list leaves the selection as it was.
        if (const std::optional<int> row = list.findText(selected)) {
            context.select(*row);
        }
    }
}

} // namespace vistamond::test
