// SPDX-License-Identifier: GPL-3.0-or-later
// Colour reduction: one palette for the whole picture, chosen for it by
// libimagequant, and the pixels remapped with error diffusion.
#include "pictures/ImagingKit.h"

#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace vistamond::pictures::imaging {
namespace {

struct AttrDeleter {
    void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct ImageDeleter {
    void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultDeleter {
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};
using Attr = std::unique_ptr<liq_attr, AttrDeleter>;
using Image = std::unique_ptr<liq_image, ImageDeleter>;
using Result = std::unique_ptr<liq_result, ResultDeleter>;
struct HistogramDeleter {
    void operator()(liq_histogram* histogram) const { liq_histogram_destroy(histogram); }
};
using Histogram = std::unique_ptr<liq_histogram, HistogramDeleter>;

Result quantize(liq_image* image, liq_attr* attr)
{
    liq_result* result = nullptr;
    if (liq_image_quantize(image, attr, &result) != LIQ_OK) {
        return nullptr;
    }
    return Result(result);
}

// The sampling step that leaves at most limit pixels (every pixel for a
// limit of 0 or a picture that small already).
int paletteSampleStep(int width, int height, int limit)
{
    if (limit <= 0) {
        return 1;
    }
    int step = 1;
    while (qint64(width / step) * qint64(height / step) > limit && width / (step + 1) >= 16 &&
           height / (step + 1) >= 16) {
        ++step;
    }
    return step;
}

// The nearest palette entry to a colour, by plain squared distance in RGB
// (what PSNR measures). The colour cube is cut into 64 x 64 x 64 cells of
// 4 levels a side; the first time a cell is asked for, it gets the short
// list of the entries that can be nearest to some colour in it: those whose
// least distance to the cell is no more than the least, over all entries,
// of their greatest distance to it. The list is found over the palette
// sorted by green, so that the search stops once green alone is too far.
// Each pixel then compares its exact colour with that list only (a photo's
// remapping visits a few thousand cells, with lists of about six entries).
class NearestColour {
public:
    explicit NearestColour(const liq_palette& palette) : m_count(int(palette.count))
    {
        std::array<int, 256> order{};
        for (int i = 0; i < m_count; ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.begin() + m_count,
                  [&palette](int a, int b) { return palette.entries[a].g < palette.entries[b].g; });
        for (int i = 0; i < m_count; ++i) {
            const liq_color& c = palette.entries[order[i]];
            m_sorted[i] = Entry{c.r, c.g, c.b, quint8(order[i])};
            m_colours[order[i]] = Entry{c.r, c.g, c.b, quint8(order[i])};
        }
        m_cells.assign(size_t(1) << 18, kUnknown);
        m_lists.reserve(65536);
        m_coarseCells.assign(size_t(1) << 15, kUnknown);
        m_coarseLists.reserve(65536);
        m_nearby.reserve(256);
    }

    // hint is an entry likely to be near (the previous pixel's), or -1; it
    // only speeds up the search.
    int operator()(int red, int green, int blue, int hint)
    {
        const size_t cell = size_t(red >> 2) << 12 | size_t(green >> 2) << 6 | size_t(blue >> 2);
        quint32 list = m_cells[cell];
        if (list == kUnknown) {
            list = makeList(red & ~3, green & ~3, blue & ~3, hint);
            m_cells[cell] = list;
        }
        const Entry* candidates = m_lists.data() + list;
        // The first element holds the list's length less one in its index.
        const int count = candidates[0].index + 1;
        ++candidates;
        int best = candidates[0].index;
        if (count == 1) {
            return best;
        }
        int bestDistance = distance(candidates[0], red, green, blue);
        for (int i = 1; i < count; ++i) {
            const int d = distance(candidates[i], red, green, blue);
            if (d < bestDistance) {
                bestDistance = d;
                best = candidates[i].index;
            }
        }
        return best;
    }

    int red(int entry) const { return m_colours[entry].red; }
    int green(int entry) const { return m_colours[entry].green; }
    int blue(int entry) const { return m_colours[entry].blue; }

private:
    struct Entry {
        quint8 red;
        quint8 green;
        quint8 blue;
        quint8 index;
    };
    static constexpr quint32 kUnknown = 0xffffffff;
    static constexpr int kCellSide = 4;
    static constexpr int kCoarseSide = 8;

    static int distance(const Entry& e, int red, int green, int blue)
    {
        const int dr = e.red - red;
        const int dg = e.green - green;
        const int db = e.blue - blue;
        return dr * dr + dg * dg + db * db;
    }

    // The least and the greatest squared distance from a value to the
    // levels low .. low + side - 1.
    static int least(int value, int low, int side = kCellSide)
    {
        const int high = low + side - 1;
        const int d = value < low ? low - value : (value > high ? value - high : 0);
        return d * d;
    }
    static int greatest(int value, int low, int side = kCellSide)
    {
        const int d = std::max(std::abs(value - low), std::abs(value - (low + side - 1)));
        return d * d;
    }
    static int least(const Entry& e, int red, int green, int blue, int side)
    {
        return least(e.red, red, side) + least(e.green, green, side) + least(e.blue, blue, side);
    }
    static int greatest(const Entry& e, int red, int green, int blue, int side)
    {
        return greatest(e.red, red, side) + greatest(e.green, green, side) +
               greatest(e.blue, blue, side);
    }

    // The first sorted entry whose green is at least green.
    int firstAtGreen(int green) const
    {
        int low = 0;
        int high = m_count;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (m_sorted[middle].green < green) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

    // Calls visit for the sorted entries outward from start, on each side
    // until an entry's green alone is further from the box than bound().
    template <typename Visit, typename Bound>
    void scan(int green, int side, int start, Visit visit, Bound bound) const
    {
        for (int i = start; i < m_count && least(m_sorted[i].green, green, side) <= bound(); ++i) {
            visit(m_sorted[i]);
        }
        for (int i = start - 1; i >= 0 && least(m_sorted[i].green, green, side) <= bound(); --i) {
            visit(m_sorted[i]);
        }
    }

    // Appends to lists, after a length element, the entries of candidates
    // that can be nearest to a colour of the box of the given side whose
    // lowest levels are (red, green, blue): those whose least distance to
    // the box is no more than the least greatest distance of any. Gives the
    // list's offset.
    template <typename Candidates>
    static quint32 appendList(std::vector<Entry>& lists, const Candidates& candidates, int red,
                              int green, int blue, int side)
    {
        int reach = INT32_MAX;
        for (const Entry& e : candidates) {
            reach = std::min(reach, greatest(e, red, green, blue, side));
        }
        const quint32 list = quint32(lists.size());
        lists.push_back(Entry{});
        int count = 0;
        for (const Entry& e : candidates) {
            if (least(e, red, green, blue, side) <= reach) {
                lists.push_back(e);
                ++count;
            }
        }
        // The entry whose greatest distance is the reach is always on the
        // list, so it holds 1 to 256 entries.
        lists[list].index = quint8(count - 1);
        return list;
    }

    // The candidates of a coarse box of 8 levels a side, found over the
    // sorted palette; the hint's greatest distance bounds the search.
    quint32 coarseList(int red, int green, int blue, int hint)
    {
        const size_t box = size_t(red >> 3) << 10 | size_t(green >> 3) << 5 | size_t(blue >> 3);
        if (m_coarseCells[box] != kUnknown) {
            return m_coarseCells[box];
        }
        red &= ~7;
        green &= ~7;
        blue &= ~7;
        int reach = INT32_MAX;
        if (hint >= 0) {
            reach = greatest(m_colours[hint], red, green, blue, kCoarseSide);
        }
        const int start = firstAtGreen(green);
        m_nearby.clear();
        scan(
            green, kCoarseSide, start,
            [&](const Entry& e) {
                reach = std::min(reach, greatest(e, red, green, blue, kCoarseSide));
                m_nearby.push_back(e);
            },
            [&reach] { return reach; });
        const quint32 list = appendList(m_coarseLists, m_nearby, red, green, blue, kCoarseSide);
        m_coarseCells[box] = list;
        return list;
    }

    // The list of the cell whose lowest levels are (red, green, blue): its
    // candidates are among those of the coarse box it lies in.
    quint32 makeList(int red, int green, int blue, int hint)
    {
        const quint32 coarse = coarseList(red, green, blue, hint);
        const Entry* first = m_coarseLists.data() + coarse + 1;
        const std::span<const Entry> candidates(first, size_t(first[-1].index) + 1);
        return appendList(m_lists, candidates, red, green, blue, kCellSide);
    }

    int m_count;
    std::array<Entry, 256> m_sorted{};
    std::array<Entry, 256> m_colours{};
    std::vector<quint32> m_cells;
    std::vector<Entry> m_lists;
    std::vector<quint32> m_coarseCells;
    std::vector<Entry> m_coarseLists;
    std::vector<Entry> m_nearby;
};

// Floyd-Steinberg error diffusion over the whole picture, row by row in
// alternating directions (so the error does not drift to one side), with
// the given share of each pixel's error passed on. The errors are kept in
// sixteenths of a level.
// The error, in levels of distance in RGB, above which less is passed on
// (chosen by measurement, bench/README.md).
constexpr int kLargeError = 16;

void diffuse(const RgbBlock& rgb, int width, int height, const liq_palette& palette,
             float dithering, quint8* indices)
{
    NearestColour nearest(palette);
    const int strength = int(std::clamp(dithering, 0.0f, 1.0f) * 256.0f + 0.5f);
    // Two rows of errors, each with a pixel of room at both ends, three
    // channels a pixel.
    std::vector<int> errors(size_t(2) * size_t(width + 2) * 3, 0);
    int* current = errors.data();
    int* next = errors.data() + size_t(width + 2) * 3;
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        const Pixel* row = rgb.scanLine(y);
        quint8* out = indices + size_t(y) * width;
        const bool forward = (y % 2) == 0;
        const int step = forward ? 1 : -1;
        std::fill(next, next + size_t(width + 2) * 3, 0);
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            int* here = current + size_t(x + 1) * 3;
            int* below = next + size_t(x + 1) * 3;
            const Pixel pixel = row[x];
            const int wanted[3] = {
                std::clamp(redOf(pixel) + ((here[0] + 8) >> 4), 0, 255),
                std::clamp(greenOf(pixel) + ((here[1] + 8) >> 4), 0, 255),
                std::clamp(blueOf(pixel) + ((here[2] + 8) >> 4), 0, 255),
            };
            const int entry = nearest(wanted[0], wanted[1], wanted[2], previous);
            previous = entry;
            out[x] = quint8(entry);
            const int got[3] = {nearest.red(entry), nearest.green(entry), nearest.blue(entry)};
            int diff[3] = {wanted[0] - got[0], wanted[1] - got[1], wanted[2] - got[2]};
            // A large error (at an edge, or where the palette has no colour
            // near) is passed on at three quarters: in full it runs on as a
            // streak of wrong colours, most of all at full dithering.
            if (diff[0] * diff[0] + diff[1] * diff[1] + diff[2] * diff[2] >
                kLargeError * kLargeError) {
                for (int& d : diff) {
                    d = d * 3 / 4;
                }
            }
            for (int c = 0; c < 3; ++c) {
                // The error in sixteenths, of which 7 go on along the row,
                // 3 behind and 5 below, 1 below ahead.
                const int error = (diff[c] * strength) >> 4;
                here[step * 3 + c] += error * 7 / 16;
                below[-step * 3 + c] += error * 3 / 16;
                below[c] += error * 5 / 16;
                below[step * 3 + c] += error / 16;
            }
        }
        std::swap(current, next);
    }
}

} // namespace

QuantizeOptions logoQuantizeOptions()
{
    return QuantizeOptions{};
}

int quantize(const RgbBlock& rgb, std::span<quint8> indices, int width, int height, int colours,
             std::span<quint8> palette, const QuantizeOptions& options)
{
    if (rgb.isEmpty() || width != rgb.width() || height != rgb.height()) {
        return 0;
    }
    if (colours < 2 || colours > 256 || palette.size() < size_t(colours) * 4) {
        return 0;
    }
    if (indices.size() < size_t(width) * size_t(height)) {
        return 0;
    }

    // libimagequant takes red, green, blue, alpha bytes; the block holds
    // 0xffRRGGBB words.
    std::vector<liq_color> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const Pixel* row = rgb.scanLine(y);
        liq_color* out = pixels.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            out[x] = liq_color{quint8(redOf(row[x])), quint8(greenOf(row[x])),
                               quint8(blueOf(row[x])), 255};
        }
    }

    // libimagequant spreads its work over OpenMP threads, one per core by
    // default. For a picture of this size that gains little when the
    // machine is idle and costs several times the single-threaded time when
    // it is busy, as the threads wait for each other; one thread keeps the
    // time steady. The setting belongs to this thread only.
    omp_set_num_threads(1);

    // First pass: the palette, at the chosen speed.
    Attr attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), colours) != LIQ_OK ||
        liq_set_speed(attr.get(), std::clamp(options.speed, 1, 10)) != LIQ_OK) {
        return 0;
    }
    // The palette is chosen from an even sample of the picture's pixels
    // (every step-th of every step-th row, each sampled row shifted by one
    // more pixel): the histogram and the clustering take time in proportion
    // to the pixels, and a quarter of a 320 x 400 picture chooses as good a
    // palette (bench/README.md). Every pixel is still remapped.
    const int step = paletteSampleStep(width, height, options.paletteSampleLimit);
    std::vector<liq_color> sample;
    const liq_color* chosenFrom = pixels.data();
    const int sampleWidth = width / step;
    const int sampleHeight = height / step;
    if (step > 1) {
        sample.resize(size_t(sampleWidth) * size_t(sampleHeight));
        for (int y = 0; y < sampleHeight; ++y) {
            const liq_color* row = pixels.data() + size_t(y) * step * width;
            liq_color* out = sample.data() + size_t(y) * sampleWidth;
            const int shift = y % step;
            for (int x = 0; x < sampleWidth; ++x) {
                out[x] = row[x * step + shift];
            }
        }
        chosenFrom = sample.data();
    }
    Image image(liq_image_create_rgba(attr.get(), chosenFrom, sampleWidth, sampleHeight, 0));
    if (!image) {
        return 0;
    }
    Result chosen = quantize(image.get(), attr.get());
    if (!chosen) {
        return 0;
    }
    const liq_palette* colourTable = liq_get_palette(chosen.get());
    if (!colourTable || colourTable->count == 0 || int(colourTable->count) > colours) {
        return 0;
    }

    if (options.remap == QuantizeOptions::Remap::Own) {
        diffuse(rgb, width, height, *colourTable, options.dithering, indices.data());
        for (unsigned i = 0; i < colourTable->count; ++i) {
            const liq_color& c = colourTable->entries[i];
            palette[4 * i] = c.b;
            palette[4 * i + 1] = c.g;
            palette[4 * i + 2] = c.r;
            palette[4 * i + 3] = 0;
        }
        return 1;
    }

    // Second pass: the remapping, with that palette held fixed. At the
    // slower speeds libimagequant dithers less near edges and in noise
    // (its "dither map"); that keeps fine texture crisp but lets the local
    // average drift, which shows as bands in skies and gradients once the
    // picture is seen from a distance. Remapping through a result made at
    // the fastest speed, where no dither map is used, gives plain error
    // diffusion over the whole picture, whatever speed chose the palette.
    // That result comes from a histogram holding only the palette as fixed
    // colours (and one pixel, as a histogram may not be empty), which costs
    // nothing to quantize.
    Attr remapAttr(liq_attr_create());
    if (!remapAttr || liq_set_max_colors(remapAttr.get(), colours) != LIQ_OK ||
        liq_set_speed(remapAttr.get(), 10) != LIQ_OK) {
        return 0;
    }
    Histogram histogram(liq_histogram_create(remapAttr.get()));
    if (!histogram) {
        return 0;
    }
    for (unsigned i = 0; i < colourTable->count; ++i) {
        if (liq_histogram_add_fixed_color(histogram.get(), colourTable->entries[i], 0) != LIQ_OK) {
            return 0;
        }
    }
    liq_color onePixel = colourTable->entries[0];
    Image seed(liq_image_create_rgba(remapAttr.get(), &onePixel, 1, 1, 0));
    if (!seed || liq_histogram_add_image(histogram.get(), remapAttr.get(), seed.get()) != LIQ_OK) {
        return 0;
    }
    liq_result* rawRemap = nullptr;
    if (liq_histogram_quantize(histogram.get(), remapAttr.get(), &rawRemap) != LIQ_OK ||
        !rawRemap) {
        return 0;
    }
    Result remap(rawRemap);
    Image remapImage(liq_image_create_rgba(remapAttr.get(), pixels.data(), width, height, 0));
    if (!remapImage) {
        return 0;
    }
    if (liq_set_dithering_level(remap.get(), std::clamp(options.dithering, 0.0f, 1.0f)) != LIQ_OK) {
        return 0;
    }
    if (liq_write_remapped_image(remap.get(), remapImage.get(), indices.data(), indices.size()) !=
        LIQ_OK) {
        return 0;
    }
    const liq_palette* used = liq_get_palette(remap.get());
    if (!used || used->count == 0 || int(used->count) > colours) {
        return 0;
    }
    for (unsigned i = 0; i < used->count; ++i) {
        const liq_color& c = used->entries[i];
        palette[4 * i] = c.b;
        palette[4 * i + 1] = c.g;
        palette[4 * i + 2] = c.r;
        palette[4 * i + 3] = 0;
    }
    return 1;
}

} // namespace vistamond::pictures::imaging
