// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"
#include "platform/registry/RegistryDocument.h"

#include <QByteArray>
#include <QString>

namespace vistamond::platform::registry_detail {

// The document a REGEDIT4 file's bytes hold, or why they hold none (with
// the file's name and the line).
Result<Document> parse(const QString& file, const QByteArray& bytes);

} // namespace vistamond::platform::registry_detail
