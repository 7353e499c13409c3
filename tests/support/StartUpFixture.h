// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The base of the tests of what the program sets up to run at start-up: a
// LogoTest whose machine has the Start menu's StartUp folder, known to the
// program, and the registry's Run key.

#include "tests/support/LogoFixture.h"

#include <QString>

namespace vistamond::testing {

inline const QString programFolder = QStringLiteral("C:\\Program Files\\Vistamond\\");
inline const QString startupFolder = QStringLiteral("C:\\WINDOWS\\Start Menu\\Programs\\StartUp\\");

class StartUpTest : public LogoTest {
protected:
    // A fixture that adds to SetUp calls this one first and returns when
    // the test is skipped.
    void SetUp() override;
};

} // namespace vistamond::testing
