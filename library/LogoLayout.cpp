// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LogoLayout.h"

namespace vistamond::library {

// Works out names and paths by string handling alone, without looking at the disk. The suffix test
// in isSingleLogoSet decides a set's kind, and with it the icon key and the folder of its screens.
QString slotFileName(LogoSlot slot)
{
    switch (slot) {
    case LogoSlot::Startup:
        return QStringLiteral("LOGO.SYS");
    case LogoSlot::Wait:
        return QStringLiteral("LOGOW.SYS");
    case LogoSlot::Shutdown:
        return QStringLiteral("LOGOS.SYS");
    }
    return {};
}

bool isSingleLogoSet(const QString& setName)
{
    // A name shorter than four characters is compared whole, so it is never single.
    return setName.right(4).toUpper() == QLatin1String(".SLS");
}

SetKind setKind(const QString& setName)
{
    return isSingleLogoSet(setName) ? SetKind::Single : SetKind::Multi;
}

QString iconKey(SetKind kind)
{
    return kind == SetKind::Single ? singleLogoIcon : multiLogoIcon;
}

QString slotFilePath(const QString& logoPath, const QString& setName, LogoSlot slot)
{
    // With logoPath "C:\L\" and set "A.sls", Wait gives "C:\L\LOGOW.SYS" but Startup gives
    // "C:\L\A.sls\LOGO.SYS".
    if (slot != LogoSlot::Startup && isSingleLogoSet(setName)) {
        return logoPath + slotFileName(slot);
    }
    return logoPath + setName + QLatin1Char('\\') + slotFileName(slot);
}

bool isSetName(const QString& name)
{
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/'))) {
        return false;
    }
    // Windows drops trailing dots and blanks from a name, so "...", ". " or
    // "   " would all come to mean the logo folder itself.
    return !folderNameAsKept(name).isEmpty();
}

QString folderNameAsKept(const QString& name)
{
    // For "Autumn. " end goes from 8 to 6; for "..." it reaches 0 and the result is empty.
    qsizetype end = name.size();
    while (end > 0 &&
           (name.at(end - 1) == QLatin1Char('.') || name.at(end - 1) == QLatin1Char(' '))) {
        --end;
    }
    return name.left(end);
}

} // namespace vistamond::library
