// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QString>

namespace vistamond::platform {

class Machine;

// An ini file handled with the private-profile rules of Windows: section
// and key names without regard to case (the first of duplicates wins),
// values trimmed of blanks and of one pair of enclosing quotes. A change
// touches only that key's line, or appends the key at the end of its
// section, or the section at the end of the file; every other byte, comment
// and line end stays as it was (new lines take the file's own line end).
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(QByteArray bytes);

    const QByteArray& bytes() const { return m_bytes; }

    // Whether the key is present in the section.
    bool contains(const QString& section, const QString& key) const;
    // GetPrivateProfileString: the value, or the default when missing.
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = {}) const;
    // GetPrivateProfileInt: the default when the key is missing or empty,
    // else the leading decimal number of the value (0 when none).
    int intValue(const QString& section, const QString& key, int defaultValue) const;

    // WritePrivateProfileString with a value. A section, key or value that
    // holds a line break (or a key with '=', a section with ']') would change
    // other lines of the file and fails with BadFileName, changing nothing.
    Status setValue(const QString& section, const QString& key, const QString& value);
    // WritePrivateProfileString with no value: removes the key's line.
    // Returns whether a line was removed.
    bool removeKey(const QString& section, const QString& key);

private:
    QByteArray m_bytes;
};

// The private-profile functions on a file of the machine. Reading a file
// that does not exist gives the default; writing creates the file (its
// folder must exist) and replaces it atomically, keeping its attributes. A
// read-only file is not changed (PermissionDenied).
Result<IniFile> loadIniFile(const Machine& machine, const QString& drivePath);
QString readProfileString(const Machine& machine, const QString& drivePath, const QString& section,
                          const QString& key, const QString& defaultValue = {});
int readProfileInt(const Machine& machine, const QString& drivePath, const QString& section,
                   const QString& key, int defaultValue);
Status writeProfileString(const Machine& machine, const QString& drivePath, const QString& section,
                          const QString& key, const QString& value);
Status deleteProfileKey(const Machine& machine, const QString& drivePath, const QString& section,
                        const QString& key);

} // namespace vistamond::platform
