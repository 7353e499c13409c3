// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The count label and the kind label of the set list.

#include <QString>

namespace vistamond::library {

class SetListModel;

// " 1 logo set" or " {n} logo sets"; an empty list also empties m_kindLabel.
void updateCountLabel(SetListModel& list);

// The caption of m_kindLabel for a set: "Single logo" or "Multi logo".
QString kindCaption(const QString& setName);

} // namespace vistamond::library
