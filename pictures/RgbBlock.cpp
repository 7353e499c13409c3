// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/ImagingKit.h"

namespace vistamond::pictures::imaging {

QString describe(KitError error)
{
    switch (error) {
    case KitError::None:
        return QStringLiteral("no error");
    case KitError::FileNotFound:
        return QStringLiteral("the file does not exist");
    case KitError::CannotOpen:
        return QStringLiteral("the file cannot be opened for reading");
    case KitError::NotAFile:
        return QStringLiteral("it is not a regular file (a folder, device, FIFO or socket is never "
                              "read as a picture)");
    case KitError::Truncated:
        return QStringLiteral("the file is cut off: it ends before the picture it declares");
    case KitError::WrongFormat:
        return QStringLiteral("the file is not a picture of this kind");
    case KitError::Undecodable:
        return QStringLiteral("the picture is damaged or uses a form that cannot be decoded");
    case KitError::TooLarge:
        return QStringLiteral("the picture is too large (more than %1 pixels across or high, "
                              "or more than %2 MiB of pixels)")
            .arg(maxPictureSide)
            .arg(maxPictureBytes / (1024 * 1024));
    case KitError::BadSize:
        return QStringLiteral("the requested size is not usable");
    case KitError::OutOfMemory:
        return QStringLiteral("there is not enough memory for the picture");
    }
    return QStringLiteral("unknown error");
}

RgbBlock::RgbBlock(QImage image)
{
    if (image.isNull()) {
        m_error = KitError::Undecodable;
        return;
    }
    // Converting to a format without alpha keeps each pixel's stored colour
    // (Qt masks the alpha away), which is what a bitmap display shows.
    // QImage shares its pixels copy-on-write, so taking the caller's image
    // costs nothing and no later change of theirs reaches the block.
    m_image = image.format() == QImage::Format_RGB32
                  ? std::move(image)
                  : std::move(image).convertToFormat(QImage::Format_RGB32);
    if (m_image.isNull()) {
        m_error = KitError::OutOfMemory;
    }
}

RgbBlock RgbBlock::failure(KitError error)
{
    RgbBlock block;
    block.m_error = error == KitError::None ? KitError::Undecodable : error;
    return block;
}

} // namespace vistamond::pictures::imaging
