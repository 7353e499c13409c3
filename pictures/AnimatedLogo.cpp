// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/AnimatedLogo.h"

#include "pictures/BootScreen.h"
#include "pictures/LogoFormat.h"
#include "pictures/ReadByKind.h"
#include "platform/FileOps.h"
#include "platform/Machine.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace vistamond::pictures {
namespace {

constexpr int pictureRows = logoHeight - animatedBarRows;

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

Colour entryColour(const std::array<quint8, logoColours * 4>& palette, int entry)
{
    return {palette[size_t(4 * entry + 2)], palette[size_t(4 * entry + 1)],
            palette[size_t(4 * entry)]};
}

int distanceSquared(Colour a, Colour b)
{
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

Colour mix(Colour a, Colour b, double t)
{
    const auto channel = [t](int from, int to) {
        return std::clamp(int(std::lround(from + (to - from) * t)), 0, 255);
    };
    return {channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue)};
}

// The two ends of the bar's gradient, taken from the picture: its most
// used colour, and of the colours that cover at least a hundredth of it
// the one farthest from that. A picture of one colour (or of near ones)
// gets that colour and a lighter or darker form of it, so the bar still
// shows movement.
std::pair<Colour, Colour> barEnds(const std::vector<quint8>& indices,
                                  const std::array<quint8, logoColours * 4>& palette)
{
    std::array<qint64, animatedBarFirstEntry> uses{};
    for (int i = 0; i < logoWidth * pictureRows; ++i) {
        if (indices[size_t(i)] < animatedBarFirstEntry) {
            ++uses[indices[size_t(i)]];
        }
    }
    const int mostUsed = int(std::max_element(uses.begin(), uses.end()) - uses.begin());
    const Colour first = entryColour(palette, mostUsed);
    const qint64 enough = qint64(logoWidth) * pictureRows / 100;
    Colour second = first;
    int farthest = -1;
    for (int entry = 0; entry < animatedBarFirstEntry; ++entry) {
        if (uses[size_t(entry)] < enough) {
            continue;
        }
        const Colour colour = entryColour(palette, entry);
        const int distance = distanceSquared(first, colour);
        if (distance > farthest) {
            farthest = distance;
            second = colour;
        }
    }
    constexpr int nearColours = 48 * 48;
    if (farthest < nearColours) {
        const int luma = (first.red * 299 + first.green * 587 + first.blue * 114) / 1000;
        second = luma < 128 ? mix(first, {255, 255, 255}, 0.5) : mix(first, {0, 0, 0}, 0.5);
    }
    return {first, second};
}

} // namespace

LogoFile animatedLogoFromPicture(imaging::RgbBlock picture)
{
    imaging::RgbBlock resized = imaging::resize(picture, logoWidth, pictureRows);
    picture = imaging::RgbBlock();
    if (resized.isEmpty()) {
        return {{}, imaging::describe(resized.error())};
    }

    // Entry i holds (i, 0, 0, 0) until it is filled.
    std::array<quint8, logoColours * 4> palette{};
    for (int i = 0; i < logoColours; ++i) {
        palette[size_t(4 * i)] = quint8(i);
    }
    std::vector<quint8> indices(size_t(logoWidth) * logoHeight);
    // The picture's rows come first (top-down) and take only the entries
    // below the bar's.
    if (imaging::quantize(resized, std::span(indices).first(size_t(logoWidth) * pictureRows),
                          logoWidth, pictureRows, animatedBarFirstEntry,
                          std::span(palette).first(size_t(animatedBarFirstEntry) * 4)) != 1) {
        return {
            {},
            QStringLiteral("the colours could not be reduced to %1").arg(animatedBarFirstEntry)};
    }

    // The gradient runs out and back (a raised cosine), so the last entry
    // meets the first without a step when the rotation wraps.
    const auto [from, to] = barEnds(indices, palette);
    for (int j = 0; j < animatedBarEntries; ++j) {
        const double t = (1 - std::cos(2 * std::numbers::pi * j / animatedBarEntries)) / 2;
        const Colour colour = mix(from, to, t);
        const size_t at = size_t(4 * (animatedBarFirstEntry + j));
        palette[at] = quint8(colour.blue);
        palette[at + 1] = quint8(colour.green);
        palette[at + 2] = quint8(colour.red);
        palette[at + 3] = 0;
    }
    // Each step an entry takes its upper neighbour's colour, so colours
    // move towards lower entries; with the entries falling from left to
    // right they move rightwards, as a progress bar fills.
    const int columnsPerEntry = logoWidth / animatedBarEntries;
    for (int y = pictureRows; y < logoHeight; ++y) {
        for (int x = 0; x < logoWidth; ++x) {
            indices[size_t(y) * logoWidth + x] =
                quint8(255 - std::min(x / columnsPerEntry, animatedBarEntries - 1));
        }
    }

    QByteArray bytes = imaging::encodeColormappedBmp(indices, logoWidth, logoHeight, logoBits,
                                                     logoColours, palette);
    if (bytes.isEmpty()) {
        return {{}, QStringLiteral("the logo file could not be put together")};
    }
    qToLittleEndian(quint32(animatedBarFirstEntry), bytes.data() + bmpFirstAnimatedOffset);
    return {std::move(bytes), {}};
}

LogoFile makeLogoFileWithMotion(const QString& sourceHostPath, const QString& kindPath,
                                LogoMotion motion)
{
    if (motion == LogoMotion::Still) {
        return makeLogoFile(sourceHostPath, kindPath);
    }
    const PictureKind kind = pictureKind(kindPath);
    int width = 0;
    int height = 0;
    // As for a still logo, a large JPEG is decoded at a reduced scale that
    // keeps it half as large again as the logo each way.
    imaging::RgbBlock source = readByKind(kind, sourceHostPath, width, height,
                                          QSize(logoWidth * 3 / 2, logoHeight * 3 / 2));
    if (source.isEmpty()) {
        if (source.error() == imaging::KitError::WrongFormat) {
            return {{}, QStringLiteral("the file is not a %1 picture").arg(kindName(kind))};
        }
        return {{}, imaging::describe(source.error())};
    }
    return animatedLogoFromPicture(std::move(source));
}

void convertToLogoWithMotion(const platform::Machine& machine, const QString& source,
                             const QString& destination, LogoMotion motion)
{
    const platform::Result<QString> host = platform::readableHostPath(machine, source);
    if (!host) {
        return;
    }
    const LogoFile logo = makeLogoFileWithMotion(host.value(), source, motion);
    if (!logo.ok()) {
        return;
    }
    (void)platform::writeFile(machine, destination, logo.bytes);
}

bool hasAnimatedRange(const platform::Machine& machine, const QString& path)
{
    const platform::Result<QByteArray> bytes = platform::readFile(machine, path);
    if (!bytes) {
        return false;
    }
    const AnimationRange range = animationRange(bytes.value());
    return range.first != 0 && range.problem.isEmpty();
}

} // namespace vistamond::pictures
