// SPDX-License-Identifier: GPL-3.0-or-later
// Resampling of RGB blocks, separable: each output pixel is a weighted sum
// of a run of source pixels along each axis. The weights are a Lanczos
// filter (a sinc windowed by a wider sinc, three lobes), stretched by the
// reduction factor when shrinking, so that every source pixel contributes
// by the area it shares with the output pixel's footprint: a 12-megapixel
// photo reduced thirty-fold keeps its detail without aliasing. Weights near
// the border are renormalised over the pixels that exist.
#include "pictures/ImagingKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vistamond::pictures::imaging {
namespace {

// The taps of one output pixel along one axis.
struct Taps {
    int first = 0;
    int count = 0;
    int weightsAt = 0; // index of the first weight in AxisFilter::weights
};

struct AxisFilter {
    std::vector<Taps> taps;
    std::vector<float> weights;
    // The same weights in fixed point (fixedOne is 1.0), each output's
    // summing to exactly fixedOne, for the pass along rows, whose sums of
    // integers the compiler turns into vector code.
    std::vector<qint16> fixedWeights;
    int maxCount = 0;
};

constexpr int fixedBits = 14;
constexpr int fixedOne = 1 << fixedBits;

constexpr double lobes = 3.0;

double lanczos(double x)
{
    x = std::abs(x);
    if (x < 1e-9) {
        return 1.0;
    }
    if (x >= lobes) {
        return 0.0;
    }
    const double px = M_PI * x;
    return lobes * std::sin(px) * std::sin(px / lobes) / (px * px);
}

AxisFilter makeAxisFilter(int sourceLength, int targetLength)
{
    AxisFilter filter;
    filter.taps.resize(targetLength);
    const double scale = double(sourceLength) / targetLength;
    // Shrinking widens the filter to the output pixel's footprint; enlarging
    // interpolates with the filter at its own width.
    const double stretch = std::max(1.0, scale);
    const double support = lobes * stretch;
    std::vector<double> raw;
    for (int i = 0; i < targetLength; ++i) {
        Taps& taps = filter.taps[i];
        taps.weightsAt = int(filter.weights.size());
        const double centre = (i + 0.5) * scale;
        const int first = std::max(0, int(std::floor(centre - support + 0.5)));
        const int last = std::min(sourceLength - 1, int(std::ceil(centre + support - 0.5)));
        raw.clear();
        double sum = 0;
        for (int j = first; j <= last; ++j) {
            const double weight = lanczos((j + 0.5 - centre) / stretch);
            raw.push_back(weight);
            sum += weight;
        }
        // Trim zero weights at the ends so the loops do no useless work.
        int begin = 0;
        int end = int(raw.size());
        while (begin < end && raw[begin] == 0.0) {
            ++begin;
        }
        while (end > begin && raw[end - 1] == 0.0) {
            --end;
        }
        if (begin == end || sum == 0.0) {
            // No tap carries weight (cannot happen for lengths above zero,
            // but a nearest pixel is the safe answer).
            taps.first = std::clamp(int(centre), 0, sourceLength - 1);
            taps.count = 1;
            filter.weights.push_back(1.0f);
        } else {
            taps.first = first + begin;
            taps.count = end - begin;
            for (int k = begin; k < end; ++k) {
                filter.weights.push_back(float(raw[k] / sum));
            }
        }
        filter.maxCount = std::max(filter.maxCount, taps.count);

        // Rounding leaves the fixed-point weights a little off their sum;
        // the largest takes up the difference, so a flat colour stays flat.
        int fixedSum = 0;
        int largest = taps.weightsAt;
        for (int k = taps.weightsAt; k < taps.weightsAt + taps.count; ++k) {
            const qint16 weight = qint16(std::lround(filter.weights[k] * fixedOne));
            filter.fixedWeights.push_back(weight);
            fixedSum += weight;
            if (filter.weights[k] > filter.weights[largest]) {
                largest = k;
            }
        }
        filter.fixedWeights[largest] = qint16(filter.fixedWeights[largest] + fixedOne - fixedSum);
    }
    return filter;
}

// One source row reduced along x: three floats (red, green, blue) per
// output column. The row is first split into one array per channel, so the
// sums run over contiguous integers.
void filterRow(const Pixel* source, int sourceWidth, const AxisFilter& filter,
               std::vector<qint16>& planes, float* out)
{
    qint16* red = planes.data();
    qint16* green = red + sourceWidth;
    qint16* blue = green + sourceWidth;
    for (int x = 0; x < sourceWidth; ++x) {
        const Pixel p = source[x];
        red[x] = qint16((p >> 16) & 0xff);
        green[x] = qint16((p >> 8) & 0xff);
        blue[x] = qint16(p & 0xff);
    }
    constexpr float toFloat = 1.0f / fixedOne;
    const qint16* weights = filter.fixedWeights.data();
    for (const Taps& taps : filter.taps) {
        const qint16* w = weights + taps.weightsAt;
        const qint16* r = red + taps.first;
        const qint16* g = green + taps.first;
        const qint16* b = blue + taps.first;
        qint32 sumR = 0;
        qint32 sumG = 0;
        qint32 sumB = 0;
        for (int k = 0; k < taps.count; ++k) {
            sumR += qint32(w[k]) * r[k];
            sumG += qint32(w[k]) * g[k];
            sumB += qint32(w[k]) * b[k];
        }
        out[0] = float(sumR) * toFloat;
        out[1] = float(sumG) * toFloat;
        out[2] = float(sumB) * toFloat;
        out += 3;
    }
}

inline quint32 toChannel(float value)
{
    return quint32(std::clamp(int(value + 0.5f), 0, 255));
}

} // namespace

RgbBlock resize(const RgbBlock& source, int newWidth, int newHeight)
{
    if (source.isEmpty()) {
        return RgbBlock::failure(source.error() == KitError::None ? KitError::Undecodable
                                                                  : source.error());
    }
    if (newWidth <= 0 || newHeight <= 0 || newWidth > maxPictureSide ||
        newHeight > maxPictureSide) {
        return RgbBlock::failure(KitError::BadSize);
    }
    if (qint64(newWidth) * newHeight * 4 > maxPictureBytes) {
        return RgbBlock::failure(KitError::TooLarge);
    }
    if (source.width() == newWidth && source.height() == newHeight) {
        return source;
    }

    RgbBlock target = RgbBlock::allocate(newWidth, newHeight);
    if (target.isEmpty()) {
        return target;
    }
    const AxisFilter across = makeAxisFilter(source.width(), newWidth);
    const AxisFilter down = makeAxisFilter(source.height(), newHeight);

    // The source rows an output row needs form a window that only moves
    // down, so a ring of maxCount filtered rows holds every row still needed
    // and each source row is filtered once.
    const int ringSize = down.maxCount;
    const size_t rowFloats = size_t(newWidth) * 3;
    std::vector<float> ring(size_t(ringSize) * rowFloats);
    int filteredUpTo = 0; // source rows [0, filteredUpTo) are done
    std::vector<float> sum(rowFloats);
    std::vector<qint16> planes(size_t(source.width()) * 3);
    for (int y = 0; y < newHeight; ++y) {
        const Taps& taps = down.taps[y];
        while (filteredUpTo < taps.first + taps.count) {
            filterRow(source.scanLine(filteredUpTo), source.width(), across, planes,
                      ring.data() + size_t(filteredUpTo % ringSize) * rowFloats);
            ++filteredUpTo;
        }
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int k = 0; k < taps.count; ++k) {
            const float w = down.weights[taps.weightsAt + k];
            const float* row = ring.data() + size_t((taps.first + k) % ringSize) * rowFloats;
            for (size_t i = 0; i < rowFloats; ++i) {
                sum[i] += w * row[i];
            }
        }
        Pixel* out = target.scanLine(y);
        for (int x = 0; x < newWidth; ++x) {
            out[x] = 0xff000000u | (toChannel(sum[3 * x]) << 16) |
                     (toChannel(sum[3 * x + 1]) << 8) | toChannel(sum[3 * x + 2]);
        }
    }
    return target;
}

} // namespace vistamond::pictures::imaging
