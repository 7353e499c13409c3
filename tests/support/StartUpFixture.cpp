// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/StartUpFixture.h"

#include "core/SettingsRegistry.h"
#include "install/StartUpActions.h"

namespace vistamond::testing {

// Adds the start-up folder and the Run key to the machine that LogoTest prepares, unless the base
// has skipped the test.
void StartUpTest::SetUp()
{
    LogoTest::SetUp();
    if (IsSkipped()) {
        return;
    }
    f.program.startupFolder = startupFolder;
    f.machine.makeFolder(startupFolder);
    core::createRegistryKey(f.program, core::RegRoot::LocalMachine, install::runKeyPath);
}

} // namespace vistamond::testing
