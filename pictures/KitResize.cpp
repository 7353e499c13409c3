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
    int maxCount = 0;
};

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
    }
    return filter;
}

// Four floats handled as one vector (GCC's and Clang's vector extension,
// which becomes plain code where the processor has no vector unit).
typedef float Lanes __attribute__((vector_size(16)));

// One source row reduced along x: four floats (red, green, blue and a
// spare lane) per output column. The row is first turned into the same
// four floats a pixel, so that each tap is one multiply and add of all
// four lanes.
void filterRow(const Pixel* source, int sourceWidth, const AxisFilter& filter,
               std::vector<Lanes>& pixels, Lanes* out)
{
    Lanes* p = pixels.data();
    for (int x = 0; x < sourceWidth; ++x) {
        const Pixel q = source[x];
        p[x] = Lanes{float((q >> 16) & 0xff), float((q >> 8) & 0xff), float(q & 0xff), 0.0f};
    }
    const float* weights = filter.weights.data();
    for (const Taps& taps : filter.taps) {
        const float* w = weights + taps.weightsAt;
        const Lanes* from = p + taps.first;
        // Two sums, of the even and the odd taps, so that each addition
        // need not wait for the one before.
        Lanes even = {0.0f, 0.0f, 0.0f, 0.0f};
        Lanes odd = even;
        int k = 0;
        for (; k + 1 < taps.count; k += 2) {
            even += w[k] * from[k];
            odd += w[k + 1] * from[k + 1];
        }
        if (k < taps.count) {
            even += w[k] * from[k];
        }
        *out++ = even + odd;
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
    const size_t rowLanes = size_t(newWidth);
    std::vector<Lanes> ring(size_t(ringSize) * rowLanes);
    int filteredUpTo = 0; // source rows [0, filteredUpTo) are done
    std::vector<Lanes> sum(rowLanes);
    std::vector<Lanes> pixels(size_t(source.width()));
    for (int y = 0; y < newHeight; ++y) {
        const Taps& taps = down.taps[y];
        while (filteredUpTo < taps.first + taps.count) {
            filterRow(source.scanLine(filteredUpTo), source.width(), across, pixels,
                      ring.data() + size_t(filteredUpTo % ringSize) * rowLanes);
            ++filteredUpTo;
        }
        std::fill(sum.begin(), sum.end(), Lanes{0.0f, 0.0f, 0.0f, 0.0f});
        for (int k = 0; k < taps.count; ++k) {
            const float w = down.weights[taps.weightsAt + k];
            const Lanes* row = ring.data() + size_t((taps.first + k) % ringSize) * rowLanes;
            for (size_t i = 0; i < rowLanes; ++i) {
                sum[i] += w * row[i];
            }
        }
        Pixel* out = target.scanLine(y);
        for (int x = 0; x < newWidth; ++x) {
            out[x] = 0xff000000u | (toChannel(sum[x][0]) << 16) | (toChannel(sum[x][1]) << 8) |
                     toChannel(sum[x][2]);
        }
    }
    return target;
}

} // namespace vistamond::pictures::imaging
