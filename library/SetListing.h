// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rebuilding the set list from the logo folder, selecting a set by name and
// the count label.

#include "library/LibraryContext.h"

#include <QString>

namespace vistamond::library {

class SetListModel;

// Rebuilds the set list from the logo folder: every folder that is neither
// hidden nor system is a set. Marks the default set by selecting it, shows
// its name in m_defaultSetLabel (or "<Don't know>", which then also becomes the
// in-memory default set name), refreshes the count and empties the previews.
// The list is refilled in one step, so a view repaints once.
void reloadSets(LibraryContext& context);

// Selects the first item whose text equals the name, scrolls it into view
// and redraws the previews; with no such item only the previews are redrawn.
void selectSetByName(LibraryContext& context, const QString& setName);

// " 1 logo set" or " {n} logo sets"; an empty list also empties m_kindLabel.
void updateCountLabel(SetListModel& list);

// The caption of m_kindLabel for a set: "Single logo" or "Multi logo".
QString kindCaption(const QString& setName);

} // namespace vistamond::library
