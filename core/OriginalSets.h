// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The set that keeps a machine's own logos from before the first change.
// The logo library of attached machines is shared, so each attached machine
// keeps its originals under a name of its own, "Original Logos (WIN98)";
// the demo machine, and a machine made by hand, keep "Original Logos".

#include <QString>

namespace vistamond::core {

struct Program;

// The name of this machine's own original set.
QString originalSetName(const Program& program);

// Whether a set name is the original set of another attached machine,
// given this machine's (originalSetName): such a set is not this machine's
// to show, pick at random or install (its logos belong to another Windows).
bool isAnotherMachinesOriginals(const QString& ownOriginals, const QString& setName);

} // namespace vistamond::core
