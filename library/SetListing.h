// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rebuilding the set list from the logo folder, selecting a set by name and
// the count label.

#include "library/LibraryContext.h"

#include <QString>

namespace vistamond::library {

class SetList;

// Rebuilds the set list from the logo folder: every folder that is neither
// hidden nor system is a set. Marks the default set by selecting it, shows
// its name in DefaultLogo (or "<Don't know>", which then also becomes the
// in-memory default set name), refreshes the count and empties the previews.
// The list is refilled in one step, so a view repaints once.
void LeggiDatiDisco(LibraryContext& context);

// Selects the first item whose text equals the name, scrolls it into view
// and redraws the previews; with no such item only the previews are redrawn.
void SelItem(LibraryContext& context, const QString& setName);

// " 1 logo set" or " {n} logo sets"; an empty list also empties LogoType.
void VisualizzaNumLogo(SetList& list);

// The caption of LogoType for a set: "Single logo" or "Multi logo".
QString kindCaption(const QString& setName);

} // namespace vistamond::library
