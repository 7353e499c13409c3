// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program starter that keeps what would have been started instead of
// starting it, for the tests of commands that open programs, folders and
// addresses.

#include "platform/Shell.h"

#include <QList>
#include <QStringList>

namespace vistamond::test {

class RecordingStarter : public platform::ProgramStarter {
public:
    // Each start as the program followed by its arguments.
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString&) override
    {
        started.append(QStringList{program} + arguments);
        return succeed;
    }
    QList<QStringList> started;
    // What each start reports: false plays a program that cannot be started.
    bool succeed = true;
};

} // namespace vistamond::test
