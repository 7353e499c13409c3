// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Attributes.h"
#include "platform/Machine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>

// Lets GoogleTest print texts in its messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vistamond::platform::test {

// A fresh demo machine in a temporary folder, with helpers that make and
// read host files of drive C.
class MachineTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto opened = Machine::open(temp.path() + QStringLiteral("/machine"));
        ASSERT_TRUE(opened) << opened.message().toStdString();
        machine = opened.value();
    }

    // The host path of a path below drive C, given with '/'.
    QString onC(const QString& relative) const
    {
        return machine.folder() + QStringLiteral("/drive_c/") + relative;
    }

    void make(const QString& relative, const QByteArray& data = "data", quint32 attributes = 0)
    {
        const QString path = onC(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(data);
        file.close();
        if (attributes) {
            ASSERT_TRUE(setHostAttributes(path, attributes));
        }
    }

    void makeFolder(const QString& relative, quint32 attributes = 0)
    {
        ASSERT_TRUE(QDir().mkpath(onC(relative)));
        if (attributes) {
            ASSERT_TRUE(setHostAttributes(onC(relative), attributes));
        }
    }

    QByteArray read(const QString& relative) const
    {
        QFile file(onC(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    bool exists(const QString& relative) const { return QFileInfo::exists(onC(relative)); }

    // Every name in a host folder, hidden ones too, sorted.
    QStringList hostNames(const QString& relative) const
    {
        QStringList names =
            QDir(onC(relative))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    QTemporaryDir temp;
    Machine machine;
};

} // namespace vistamond::platform::test
