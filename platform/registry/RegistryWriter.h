// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"
#include "platform/registry/RegistryDocument.h"

#include <QByteArray>
#include <QString>

namespace vistamond::platform::registry_detail {

// The file's bytes, in the encoding it was read in; a text that encoding
// cannot hold fails, and the file is then left as it is.
Result<QByteArray> serialize(const QString& file, const Document& document);

} // namespace vistamond::platform::registry_detail
