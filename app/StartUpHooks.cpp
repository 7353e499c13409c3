// SPDX-License-Identifier: GPL-3.0-or-later
// The points where the start-up hands over to other parts of the program.
// Each part adds its call here.
#include "app/StartUpHooks.h"

#include "core/Program.h"

namespace vistamond::app {

platform::Status demoMachineCreated(core::Program& program)
{
    (void)program;
    return platform::Status::success();
}

platform::Status ensureHelpDocument(core::Program& program)
{
    (void)program;
    return platform::Status::success();
}

} // namespace vistamond::app
