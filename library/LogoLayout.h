// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The layout of a logo folder: one subfolder per logo set, the member file
// names of a set, the ".SLS" kind rule and where a set's picture for each
// slot lies.

#include <QString>

#include <array>

namespace vistamond::library {

// The three screens of a set, in the order the program shows them.
enum class LogoSlot { Startup = 0, Wait = 1, Shutdown = 2 };

inline constexpr std::array<LogoSlot, 3> allLogoSlots{LogoSlot::Startup, LogoSlot::Wait,
                                                      LogoSlot::Shutdown};

// "LOGO.SYS", "LOGOW.SYS" or "LOGOS.SYS".
QString slotFileName(LogoSlot slot);

// Small-icon keys of the two kinds of set in the set list.
inline const QString singleLogoIcon = QStringLiteral("singlelogo");
inline const QString multiLogoIcon = QStringLiteral("multilogo");

enum class SetKind { Single, Multi };

// True when the last four characters of the name, in upper case, are ".SLS".
bool isSingleLogoSet(const QString& setName);

SetKind setKind(const QString& setName);
QString iconKey(SetKind kind);

// Where a set's picture for a slot lies: in the set folder, except the wait
// and shut-down screens of a single-logo set, which are the logo folder's own
// default screens. logoPath ends with "\".
QString slotFilePath(const QString& logoPath, const QString& setName, LogoSlot slot);

// A set name is exactly one folder name inside the logo folder. Names that
// hold a separator, or that the file system reduces to "", "." or ".." once
// trailing dots and blanks are dropped, would name the logo folder itself or
// a folder outside it, so every operation refuses them.
bool isSetName(const QString& name);

// The name a folder gets when it is created or renamed to name: Windows
// drops its trailing dots and blanks ("Autumn. " becomes "Autumn").
QString folderNameAsKept(const QString& name);

} // namespace vistamond::library
