// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the built vistamond program (VISTAMOND_BINARY) for the tests that
// drive it from outside, as a user's shell would.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vistamond::test {

// How a run ended: the exit code (-1 when the program crashed or had to be
// stopped) and what it wrote.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The built program named by VISTAMOND_BINARY; empty when that names no
// program that can be run.
QString builtProgram();

// The environment of a run on a test's own folders: no machine chosen by
// the environment the tests run in, and the user's data and configuration
// (and the exports of disk images) in dataHome.
QProcessEnvironment isolatedEnvironment(const QString& dataHome);

// Runs the program with its standard input closed, so that nothing waits
// for a terminal, and waits for it up to a minute; one that does not end by
// then is stopped and its standard error says "timed out".
ProgramRun
runProgram(const QString& binary, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// isolatedEnvironment with Qt drawing off screen, for runs that may open
// a window or ask a question.
QProcessEnvironment offscreenEnvironment(const QString& dataHome);

// Writes a host file, making the folders it lies in first.
bool writeHostFile(const QString& path, const QByteArray& bytes);

// The base of the tests that run the built program, with a folder of their
// own: each is skipped, saying why, when there is no program to run. A
// fixture that adds to SetUp calls this one first and returns when the
// test is skipped or has failed.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;

    QString binary;
    QTemporaryDir dir;
};

} // namespace vistamond::test
