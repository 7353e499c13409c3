// SPDX-License-Identifier: GPL-3.0-or-later
// Colour reduction: one palette for the whole picture, chosen for it by a
// variance-minimising split of its colour histogram refined by a few
// k-means passes (or by libimagequant, for comparison), and the pixels
// remapped with error diffusion.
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

struct PaletteColour {
    quint8 red;
    quint8 green;
    quint8 blue;
};
using Palette = std::vector<PaletteColour>;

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

// Calls visit(pixel) for the sample the palette is chosen from: every
// step-th pixel of every step-th row, each sampled row shifted by one more
// pixel, so that the sample does not follow a column.
template <typename Visit> void forEachSampled(const RgbBlock& rgb, int step, Visit visit)
{
    const int sampleWidth = rgb.width() / step;
    const int sampleHeight = rgb.height() / step;
    for (int y = 0; y < sampleHeight; ++y) {
        const Pixel* row = rgb.scanLine(y * step);
        const int shift = y % step;
        for (int x = 0; x < sampleWidth; ++x) {
            visit(row[x * step + shift]);
        }
    }
}

// The picture's distinct colours, when it has no more than limit of them:
// such a picture keeps every colour exactly. A photo stops the search
// within its first few hundred pixels.
bool fewColours(const RgbBlock& rgb, int limit, Palette& colours)
{
    // Open addressing over four times the most entries ever held; a slot
    // holds the colour with bit 24 set, so that zero marks it free.
    constexpr int tableBits = 10;
    std::array<quint32, 1 << tableBits> table{};
    colours.clear();
    quint32 last = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const Pixel* row = rgb.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const quint32 key = (quint32(row[x]) & 0xffffffu) | 0x1000000u;
            if (key == last) {
                continue;
            }
            last = key;
            quint32 slot = (key * 2654435761u) >> (32 - tableBits);
            while (table[slot] != 0 && table[slot] != key) {
                slot = (slot + 1) & ((1u << tableBits) - 1);
            }
            if (table[slot] == key) {
                continue;
            }
            if (int(colours.size()) == limit) {
                return false;
            }
            table[slot] = key;
            colours.push_back(PaletteColour{quint8(key >> 16), quint8(key >> 8), quint8(key)});
        }
    }
    return true;
}

// The sampled pixels whose colours share their top six bits in each
// channel, with their sums.
struct ColourCell {
    quint64 red = 0;
    quint64 green = 0;
    quint64 blue = 0;
    quint64 squares = 0;
    quint32 count = 0;
    quint32 key = 0; // red, green, blue cell numbers, six bits each
};

std::vector<ColourCell> gatherCells(const RgbBlock& rgb, int step)
{
    std::vector<quint16> slots(size_t(1) << 18, 0);
    std::vector<ColourCell> cells;
    cells.reserve(16384);
    forEachSampled(rgb, step, [&](Pixel pixel) {
        const quint32 red = redOf(pixel);
        const quint32 green = greenOf(pixel);
        const quint32 blue = blueOf(pixel);
        const quint32 key = (red >> 2) << 12 | (green >> 2) << 6 | (blue >> 2);
        quint16& slot = slots[key];
        if (slot == 0) {
            if (cells.size() == 0xffff) {
                // Only a sample larger than kMostSampled gets here (a
                // picture too narrow to be sampled that thinly).
                return;
            }
            cells.push_back(ColourCell{});
            cells.back().key = key;
            slot = quint16(cells.size());
        }
        ColourCell& cell = cells[slot - 1];
        cell.red += red;
        cell.green += green;
        cell.blue += blue;
        cell.squares += red * red + green * green + blue * blue;
        ++cell.count;
    });
    return cells;
}

// The most pixels our own palette is chosen from, whatever the options, so
// that a cell's number fits in 16 bits (a 512 KB table to fault in instead
// of 1 MB) and the sums of the colour split fit in 32.
constexpr int kMostSampled = 65535;

// Xiaolin Wu's colour quantizer: the colour cube, cut into 32 levels a
// side, is split box by box, always the box of the largest squared error,
// at the plane that leaves the two halves the least squared error in sum.
// Summed moments over the cube give any box's pixel count, colour sums and
// sums of squares from eight corners.
class VarianceSplit {
public:
    explicit VarianceSplit(const std::vector<ColourCell>& cells)
        : m_moments(size_t(side) * side * side)
    {
        for (const ColourCell& cell : cells) {
            const int red = int(cell.key >> 13) + 1;
            const int green = int((cell.key >> 7) & 31) + 1;
            const int blue = int((cell.key >> 1) & 31) + 1;
            Moment& m = m_moments[at(red, green, blue)];
            m.weight += cell.count;
            m.red += quint32(cell.red);
            m.green += quint32(cell.green);
            m.blue += quint32(cell.blue);
            m.squares += cell.squares;
        }
        for (int r = 1; r < side; ++r) {
            std::array<Moment, side> area{};
            for (int g = 1; g < side; ++g) {
                Moment line;
                for (int b = 1; b < side; ++b) {
                    line += m_moments[at(r, g, b)];
                    area[b] += line;
                    m_moments[at(r, g, b)] = m_moments[at(r - 1, g, b)];
                    m_moments[at(r, g, b)] += area[b];
                }
            }
        }
    }

    // The mean colours of at most count boxes, as floating-point red,
    // green, blue triples.
    std::vector<std::array<double, 3>> split(int count) const
    {
        std::vector<Box> boxes{Box{{0, 0, 0}, {side - 1, side - 1, side - 1}}};
        std::vector<double> errors{error(boxes[0])};
        while (int(boxes.size()) < count) {
            const auto worst = std::max_element(errors.begin(), errors.end());
            if (*worst <= 0) {
                break;
            }
            const size_t index = size_t(worst - errors.begin());
            Box other;
            if (!cut(boxes[index], other)) {
                errors[index] = 0;
                continue;
            }
            errors[index] = error(boxes[index]);
            boxes.push_back(other);
            errors.push_back(error(other));
        }
        std::vector<std::array<double, 3>> means;
        for (const Box& box : boxes) {
            const Moment m = sum(box);
            if (m.weight > 0) {
                const double weight = m.weight;
                means.push_back({m.red / weight, m.green / weight, m.blue / weight});
            }
        }
        return means;
    }

private:
    static constexpr int side = 33;

    // The sums wrap around: a box's sums, differences of the summed
    // moments, are still exact while they fit, which the size of the
    // sample sees to (kMostSampled).
    struct Moment {
        quint32 weight = 0;
        quint32 red = 0;
        quint32 green = 0;
        quint32 blue = 0;
        quint64 squares = 0;
        Moment& operator+=(const Moment& o)
        {
            weight += o.weight;
            red += o.red;
            green += o.green;
            blue += o.blue;
            squares += o.squares;
            return *this;
        }
        Moment& operator-=(const Moment& o)
        {
            weight -= o.weight;
            red -= o.red;
            green -= o.green;
            blue -= o.blue;
            squares -= o.squares;
            return *this;
        }
        double spread() const
        {
            const double r = red;
            const double g = green;
            const double b = blue;
            return (r * r + g * g + b * b) / weight;
        }
    };

    // A box holds the levels low + 1 .. high along each axis.
    struct Box {
        std::array<int, 3> low;
        std::array<int, 3> high;
    };

    static size_t at(int r, int g, int b)
    {
        return (size_t(r) * side + size_t(g)) * side + size_t(b);
    }

    Moment sum(const Box& box) const
    {
        const auto& [r0, g0, b0] = box.low;
        const auto& [r1, g1, b1] = box.high;
        Moment m = m_moments[at(r1, g1, b1)];
        m -= m_moments[at(r1, g1, b0)];
        m -= m_moments[at(r1, g0, b1)];
        m += m_moments[at(r1, g0, b0)];
        m -= m_moments[at(r0, g1, b1)];
        m += m_moments[at(r0, g1, b0)];
        m += m_moments[at(r0, g0, b1)];
        m -= m_moments[at(r0, g0, b0)];
        return m;
    }

    // The box's squared error about its mean; zero for a box of one cell,
    // which cannot be split further.
    double error(const Box& box) const
    {
        if (box.high[0] - box.low[0] == 1 && box.high[1] - box.low[1] == 1 &&
            box.high[2] - box.low[2] == 1) {
            return 0;
        }
        const Moment m = sum(box);
        return m.weight > 0 ? double(m.squares) - m.spread() : 0;
    }

    // Splits box at the best plane into box and other; false when no plane
    // leaves pixels on both sides.
    bool cut(Box& box, Box& other) const
    {
        const Moment whole = sum(box);
        double best = -1;
        int bestAxis = 0;
        int bestAt = 0;
        for (int axis = 0; axis < 3; ++axis) {
            for (int i = box.low[axis] + 1; i < box.high[axis]; ++i) {
                Box half = box;
                half.high[axis] = i;
                const Moment lower = sum(half);
                if (lower.weight == 0) {
                    continue;
                }
                Moment upper = whole;
                upper -= lower;
                if (upper.weight == 0) {
                    break;
                }
                const double score = lower.spread() + upper.spread();
                if (score > best) {
                    best = score;
                    bestAxis = axis;
                    bestAt = i;
                }
            }
        }
        if (best < 0) {
            return false;
        }
        other = box;
        box.high[bestAxis] = bestAt;
        other.low[bestAxis] = bestAt;
        return true;
    }

    std::vector<Moment> m_moments;
};

// Lloyd's k-means over the cells: each cell's pixels go to the centre
// nearest their mean, each centre moves to the mean of its pixels. A
// centre left without pixels moves to the cell that the others serve
// worst. The search for the nearest centre runs over the centres sorted by
// green, outward from the cell's green, and stops once green alone is
// further than the best so far (starting from the centre the cell had).
class CentreRefinement {
public:
    CentreRefinement(const std::vector<ColourCell>& cells,
                     const std::vector<std::array<double, 3>>& centres)
        : m_cells(cells), m_centres(centres), m_owner(cells.size(), 0)
    {
        m_means.reserve(cells.size());
        for (const ColourCell& cell : cells) {
            const float count = float(cell.count);
            m_means.push_back(
                {float(cell.red) / count, float(cell.green) / count, float(cell.blue) / count});
        }
    }

    void pass()
    {
        sortCentres();
        const size_t count = m_centres.size();
        std::vector<std::array<double, 4>> sums(count, {0, 0, 0, 0});
        for (size_t i = 0; i < m_cells.size(); ++i) {
            const int owner = nearest(m_means[i], m_owner[i]);
            m_owner[i] = owner;
            const ColourCell& cell = m_cells[i];
            std::array<double, 4>& s = sums[size_t(owner)];
            s[0] += double(cell.red);
            s[1] += double(cell.green);
            s[2] += double(cell.blue);
            s[3] += cell.count;
        }
        std::vector<char> taken(m_cells.size(), 0);
        for (size_t c = 0; c < count; ++c) {
            if (sums[c][3] > 0) {
                m_centres[c] = {sums[c][0] / sums[c][3], sums[c][1] / sums[c][3],
                                sums[c][2] / sums[c][3]};
                continue;
            }
            double worst = -1;
            size_t worstCell = 0;
            for (size_t i = 0; i < m_cells.size(); ++i) {
                const double e =
                    double(m_cells[i].count) * distance(m_means[i], m_centres[size_t(m_owner[i])]);
                if (!taken[i] && e > worst) {
                    worst = e;
                    worstCell = i;
                }
            }
            if (worst > 0) {
                taken[worstCell] = 1;
                m_centres[c] = {m_means[worstCell][0], m_means[worstCell][1],
                                m_means[worstCell][2]};
            }
        }
    }

    const std::vector<std::array<double, 3>>& centres() const { return m_centres; }

private:
    using Mean = std::array<float, 3>;

    static float distance(const Mean& a, const std::array<double, 3>& b)
    {
        const float dr = a[0] - float(b[0]);
        const float dg = a[1] - float(b[1]);
        const float db = a[2] - float(b[2]);
        return dr * dr + dg * dg + db * db;
    }

    void sortCentres()
    {
        m_sorted.resize(m_centres.size());
        for (size_t c = 0; c < m_centres.size(); ++c) {
            m_sorted[c] = Sorted{float(m_centres[c][0]), float(m_centres[c][1]),
                                 float(m_centres[c][2]), int(c)};
        }
        std::sort(m_sorted.begin(), m_sorted.end(),
                  [](const Sorted& a, const Sorted& b) { return a.green < b.green; });
    }

    int nearest(const Mean& mean, int hint) const
    {
        int best = hint;
        float bestDistance = distance(mean, m_centres[size_t(hint)]);
        const auto start =
            std::lower_bound(m_sorted.begin(), m_sorted.end(), mean[1],
                             [](const Sorted& s, float green) { return s.green < green; });
        const auto visit = [&](const Sorted& s) {
            const float dg = s.green - mean[1];
            if (dg * dg >= bestDistance) {
                return false;
            }
            const float dr = s.red - mean[0];
            const float db = s.blue - mean[2];
            const float d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = s.index;
            }
            return true;
        };
        for (auto it = start; it != m_sorted.end() && visit(*it); ++it) {
        }
        for (auto it = start; it != m_sorted.begin() && visit(*(it - 1)); --it) {
        }
        return best;
    }

    struct Sorted {
        float red;
        float green;
        float blue;
        int index;
    };

    const std::vector<ColourCell>& m_cells;
    std::vector<Mean> m_means;
    std::vector<std::array<double, 3>> m_centres;
    std::vector<int> m_owner;
    std::vector<Sorted> m_sorted;
};

// How many k-means passes refine the split's palette (chosen by
// measurement, bench/README.md).
constexpr int refiningPasses = 3;

// Our own palette of at most colours entries, without duplicates.
Palette ownPalette(const RgbBlock& rgb, int colours, int step)
{
    Palette palette;
    if (fewColours(rgb, colours, palette)) {
        return palette;
    }
    palette.clear();
    const std::vector<ColourCell> cells = gatherCells(
        rgb, std::max(step, paletteSampleStep(rgb.width(), rgb.height(), kMostSampled)));
    const std::vector<std::array<double, 3>> split = VarianceSplit(cells).split(colours);
    CentreRefinement refinement(cells, split);
    for (int i = 0; i < refiningPasses; ++i) {
        refinement.pass();
    }
    std::vector<quint32> kept;
    for (const std::array<double, 3>& centre : refinement.centres()) {
        const auto level = [](double v) { return quint8(std::clamp(std::lround(v), 0L, 255L)); };
        const PaletteColour colour{level(centre[0]), level(centre[1]), level(centre[2])};
        const quint32 key = quint32(colour.red) << 16 | quint32(colour.green) << 8 | colour.blue;
        if (std::find(kept.begin(), kept.end(), key) == kept.end()) {
            kept.push_back(key);
            palette.push_back(colour);
        }
    }
    return palette;
}

// libimagequant's palette, chosen from the same sample at the given speed;
// empty on failure.
Palette libraryPalette(const RgbBlock& rgb, int colours, int step, int speed)
{
    // libimagequant spreads its work over OpenMP threads, one per core by
    // default. For a picture of this size that gains little when the
    // machine is idle and costs several times the single-threaded time when
    // it is busy, as the threads wait for each other; one thread keeps the
    // time steady. The setting belongs to this thread only.
    omp_set_num_threads(1);
    Attr attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), colours) != LIQ_OK ||
        liq_set_speed(attr.get(), std::clamp(speed, 1, 10)) != LIQ_OK) {
        return {};
    }
    // libimagequant takes red, green, blue, alpha bytes; the block holds
    // 0xffRRGGBB words.
    std::vector<liq_color> sample;
    forEachSampled(rgb, step, [&sample](Pixel p) {
        sample.push_back(liq_color{quint8(redOf(p)), quint8(greenOf(p)), quint8(blueOf(p)), 255});
    });
    Image image(liq_image_create_rgba(attr.get(), sample.data(), rgb.width() / step,
                                      rgb.height() / step, 0));
    if (!image) {
        return {};
    }
    liq_result* raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw) {
        return {};
    }
    const Result chosen(raw);
    const liq_palette* table = liq_get_palette(chosen.get());
    if (!table || table->count == 0 || int(table->count) > colours) {
        return {};
    }
    Palette palette;
    for (unsigned i = 0; i < table->count; ++i) {
        palette.push_back(
            PaletteColour{table->entries[i].r, table->entries[i].g, table->entries[i].b});
    }
    return palette;
}

// The nearest palette entry to a colour, by plain squared distance in RGB
// (what PSNR measures). The colour cube is cut into 32 x 32 x 32 cells of
// 8 levels a side; the first time a cell is asked for, it gets the short
// list of the entries that can be nearest to some colour in it: those whose
// least distance to the cell is no more than the least, over all entries,
// of their greatest distance to it, sorted by that least distance. The
// list is found over the palette sorted by green, so that the search stops
// once green alone is too far. Each pixel then compares its exact colour
// with that list only, and stops at the first entry whose least distance
// to the cell is no nearer than the best found. Where the palette is dense
// (a long list), the cell is cut into eight of 4 levels a side, each with
// the part of the list that can be nearest in it, found the same way when
// first asked for: a photo's remapping then compares one or two entries a
// pixel and makes a few thousand lists.
class NearestColour {
public:
    explicit NearestColour(std::span<const PaletteColour> palette) : m_count(int(palette.size()))
    {
        std::array<int, 256> order{};
        for (int i = 0; i < m_count; ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.begin() + m_count,
                  [&palette](int a, int b) { return palette[a].green < palette[b].green; });
        for (int i = 0; i < m_count; ++i) {
            const PaletteColour& c = palette[order[i]];
            m_sorted[i] = Entry{c.red, c.green, c.blue, quint8(order[i]), 0};
            m_colours[order[i]] = Entry{c.red, c.green, c.blue, quint8(order[i]), 0};
        }
        m_cells.assign(size_t(1) << 15, kUnknown);
        m_lists.reserve(32768);
        m_nearby.reserve(256);
    }

    // hint is an entry likely to be near (the previous pixel's), or -1; it
    // only speeds up the search.
    int operator()(int red, int green, int blue, int hint)
    {
        const size_t cell = size_t(red >> 3) << 10 | size_t(green >> 3) << 5 | size_t(blue >> 3);
        quint32 list = m_cells[cell];
        if (list == kUnknown) {
            list = makeList(red & ~7, green & ~7, blue & ~7, hint);
            m_cells[cell] = list;
        }
        if (list & kSplit) {
            const size_t part = size_t(list & ~kSplit) * 8 + size_t((red >> 2) & 1) * 4 +
                                size_t((green >> 2) & 1) * 2 + size_t((blue >> 2) & 1);
            list = m_parts[part];
            if (list == kUnknown) {
                list = makePartList(m_partOf[part / 8], red & ~3, green & ~3, blue & ~3);
                m_parts[part] = list;
            }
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
        for (int i = 1; i < count && candidates[i].least < bestDistance; ++i) {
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
        // On a cell's list: the least squared distance to the cell.
        int least;
    };
    static constexpr quint32 kUnknown = 0xffffffff;
    // A cell's value with this bit is the number of its eight parts.
    static constexpr quint32 kSplit = 0x80000000;
    static constexpr int kCellSide = 8;
    // A cell whose list is longer than this is cut into parts (chosen by
    // measurement: the count of entries compared against the lists made).
    static constexpr int kLongList = 4;

    static int distance(const Entry& e, int red, int green, int blue)
    {
        const int dr = e.red - red;
        const int dg = e.green - green;
        const int db = e.blue - blue;
        return dr * dr + dg * dg + db * db;
    }

    // The least and the greatest squared distance from a value to the
    // levels low .. low + side - 1.
    static int least(int value, int low, int side)
    {
        const int high = low + side - 1;
        const int d = value < low ? low - value : (value > high ? value - high : 0);
        return d * d;
    }
    static int greatest(int value, int low, int side)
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

    // The entry nearest to a colour, searched outward from its green over
    // the palette sorted by green, from the hint (or the first entry) as
    // the best so far, until green alone is further than the best.
    int nearestTo(int red, int green, int blue, int hint) const
    {
        int best = hint >= 0 ? hint : m_sorted[0].index;
        int bestDistance = distance(m_colours[best], red, green, blue);
        const int start = firstAtGreen(green);
        const auto visit = [&](const Entry& e) {
            const int dg = e.green - green;
            if (dg * dg >= bestDistance) {
                return false;
            }
            const int d = distance(e, red, green, blue);
            if (d < bestDistance) {
                bestDistance = d;
                best = e.index;
            }
            return true;
        };
        for (int i = start; i < m_count && visit(m_sorted[i]); ++i) {
        }
        for (int i = start - 1; i >= 0 && visit(m_sorted[i]); --i) {
        }
        return best;
    }

    // Appends to the lists, after a length element, the entries of
    // m_nearby whose least distance (already in them) is within the reach,
    // nearest first. Gives the list's offset.
    quint32 appendList(int reach)
    {
        const quint32 list = quint32(m_lists.size());
        m_lists.push_back(Entry{});
        int count = 0;
        for (const Entry& e : m_nearby) {
            if (e.least <= reach) {
                m_lists.push_back(e);
                ++count;
            }
        }
        std::sort(m_lists.begin() + list + 1, m_lists.end(),
                  [](const Entry& a, const Entry& b) { return a.least < b.least; });
        // The entry whose greatest distance is the reach is always on the
        // list, so it holds 1 to 256 entries.
        m_lists[list].index = quint8(count - 1);
        return list;
    }

    // The list of the cell whose lowest levels are (red, green, blue): the
    // entries that can be nearest to a colour in it (those whose least
    // distance to the cell is no more than the least greatest distance of
    // any, the reach). They are found over the palette sorted by green,
    // outward from the cell's green on each side until green alone is
    // further than the reach; the greatest distance of the entry nearest
    // the cell's centre bounds the reach from the start. A long list is split: the cell's value is
    // then its parts' number.
    quint32 makeList(int red, int green, int blue, int hint)
    {
        constexpr int half = kCellSide / 2;
        const int centre = nearestTo(red + half, green + half, blue + half, hint);
        int reach = greatest(m_colours[centre], red, green, blue, kCellSide);
        const int start = firstAtGreen(green);
        m_nearby.clear();
        const auto visit = [&](const Entry& e) {
            if (least(e.green, green, kCellSide) > reach) {
                return false;
            }
            const int near = least(e, red, green, blue, kCellSide);
            if (near <= reach) {
                reach = std::min(reach, greatest(e, red, green, blue, kCellSide));
                m_nearby.push_back(e);
                m_nearby.back().least = near;
            }
            return true;
        };
        for (int i = start; i < m_count && visit(m_sorted[i]); ++i) {
        }
        for (int i = start - 1; i >= 0 && visit(m_sorted[i]); --i) {
        }
        const quint32 list = appendList(reach);
        if (m_lists[list].index < kLongList) {
            return list;
        }
        const quint32 split = quint32(m_partOf.size());
        m_partOf.push_back(list);
        m_parts.resize(m_parts.size() + 8, kUnknown);
        return kSplit | split;
    }

    // The list of the part whose lowest levels are (red, green, blue), of
    // 4 levels a side, from its cell's list.
    quint32 makePartList(quint32 cellList, int red, int green, int blue)
    {
        const Entry* first = m_lists.data() + cellList + 1;
        const int count = first[-1].index + 1;
        constexpr int side = kCellSide / 2;
        int reach = INT32_MAX;
        m_nearby.clear();
        for (int i = 0; i < count; ++i) {
            Entry e = first[i];
            e.least = least(e, red, green, blue, side);
            reach = std::min(reach, greatest(e, red, green, blue, side));
            m_nearby.push_back(e);
        }
        return appendList(reach);
    }

    int m_count;
    std::array<Entry, 256> m_sorted{};
    std::array<Entry, 256> m_colours{};
    std::vector<quint32> m_cells;
    std::vector<Entry> m_lists;
    std::vector<quint32> m_parts;  // eight a split cell
    std::vector<quint32> m_partOf; // the list of each split cell
    std::vector<Entry> m_nearby;
};

// Floyd-Steinberg error diffusion over the whole picture, row by row in
// alternating directions (so the error does not drift to one side), with
// the given share of each pixel's error passed on. The errors are kept in
// 4096ths of a level, so that spreading them takes no division.
// The error, in levels of distance in RGB, above which less is passed on
// (chosen by measurement, bench/README.md).
constexpr int kLargeError = 16;

void diffuse(const RgbBlock& rgb, int width, int height, std::span<const PaletteColour> palette,
             float dithering, quint8* indices)
{
    NearestColour nearest(palette);
    // The share of an error passed on, in 256ths; a large error (at an
    // edge, or where the palette has no colour near) is passed on at three
    // quarters of that: in full it runs on as a streak of wrong colours,
    // most of all at full dithering.
    const int strength = int(std::clamp(dithering, 0.0f, 1.0f) * 256.0f + 0.5f);
    const int largeStrength = strength * 3 / 4;
    // Two rows of errors, each with a pixel of room at both ends, three
    // channels a pixel.
    const size_t rowErrors = size_t(width + 2) * 3;
    std::vector<int> errors(2 * rowErrors, 0);
    int* current = errors.data();
    int* next = errors.data() + rowErrors;
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        const Pixel* row = rgb.scanLine(y);
        quint8* out = indices + size_t(y) * width;
        const bool forward = (y % 2) == 0;
        const int step = forward ? 3 : -3;
        std::fill(next, next + rowErrors, 0);
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            int* here = current + size_t(x + 1) * 3;
            int* below = next + size_t(x + 1) * 3;
            const Pixel pixel = row[x];
            const int red = std::clamp(int(redOf(pixel)) + ((here[0] + 2048) >> 12), 0, 255);
            const int green = std::clamp(int(greenOf(pixel)) + ((here[1] + 2048) >> 12), 0, 255);
            const int blue = std::clamp(int(blueOf(pixel)) + ((here[2] + 2048) >> 12), 0, 255);
            const int entry = nearest(red, green, blue, previous);
            previous = entry;
            out[x] = quint8(entry);
            const int diff[3] = {red - nearest.red(entry), green - nearest.green(entry),
                                 blue - nearest.blue(entry)};
            const int share = diff[0] * diff[0] + diff[1] * diff[1] + diff[2] * diff[2] >
                                      kLargeError * kLargeError
                                  ? largeStrength
                                  : strength;
            for (int c = 0; c < 3; ++c) {
                // Of sixteen parts, 7 go on along the row, 3 behind and 5
                // below, 1 below ahead.
                const int error = diff[c] * share;
                here[step + c] += error * 7;
                below[-step + c] += error * 3;
                below[c] += error * 5;
                below[step + c] += error;
            }
        }
        std::swap(current, next);
    }
}

// libimagequant's remapping with the palette held fixed; false on failure.
//
// At the slower speeds libimagequant dithers less near edges and in noise
// (its "dither map"); that keeps fine texture crisp but lets the local
// average drift, which shows as bands in skies and gradients once the
// picture is seen from a distance. Remapping through a result made at the
// fastest speed, where no dither map is used, gives plain error diffusion
// over the whole picture. That result comes from a histogram holding only
// the palette as fixed colours (and one pixel, as a histogram may not be
// empty), which costs nothing to quantize.
bool libraryRemap(const RgbBlock& rgb, int width, int height, const Palette& palette,
                  float dithering, std::span<quint8> indices)
{
    omp_set_num_threads(1);
    std::vector<liq_color> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const Pixel* row = rgb.scanLine(y);
        liq_color* out = pixels.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            out[x] = liq_color{quint8(redOf(row[x])), quint8(greenOf(row[x])),
                               quint8(blueOf(row[x])), 255};
        }
    }
    Attr attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), int(palette.size())) != LIQ_OK ||
        liq_set_speed(attr.get(), 10) != LIQ_OK) {
        return false;
    }
    Histogram histogram(liq_histogram_create(attr.get()));
    if (!histogram) {
        return false;
    }
    for (const PaletteColour& c : palette) {
        if (liq_histogram_add_fixed_color(histogram.get(), liq_color{c.red, c.green, c.blue, 255},
                                          0) != LIQ_OK) {
            return false;
        }
    }
    liq_color onePixel{palette[0].red, palette[0].green, palette[0].blue, 255};
    Image seed(liq_image_create_rgba(attr.get(), &onePixel, 1, 1, 0));
    if (!seed || liq_histogram_add_image(histogram.get(), attr.get(), seed.get()) != LIQ_OK) {
        return false;
    }
    liq_result* raw = nullptr;
    if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK || !raw) {
        return false;
    }
    const Result remap(raw);
    Image image(liq_image_create_rgba(attr.get(), pixels.data(), width, height, 0));
    if (!image ||
        liq_set_dithering_level(remap.get(), std::clamp(dithering, 0.0f, 1.0f)) != LIQ_OK ||
        liq_write_remapped_image(remap.get(), image.get(), indices.data(), indices.size()) !=
            LIQ_OK) {
        return false;
    }
    // The fixed colours come back in libimagequant's own order; the indices
    // are turned into ours.
    const liq_palette* used = liq_get_palette(remap.get());
    if (!used || used->count == 0 || used->count > palette.size()) {
        return false;
    }
    std::array<quint8, 256> ours{};
    for (unsigned i = 0; i < used->count; ++i) {
        const liq_color& c = used->entries[i];
        const auto found =
            std::find_if(palette.begin(), palette.end(), [&c](const PaletteColour& p) {
                return p.red == c.r && p.green == c.g && p.blue == c.b;
            });
        if (found == palette.end()) {
            return false;
        }
        ours[i] = quint8(found - palette.begin());
    }
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        indices[i] = ours[indices[i]];
    }
    return true;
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

    // The palette is chosen from an even sample of the picture's pixels;
    // every pixel is remapped.
    const int step = paletteSampleStep(width, height, options.paletteSampleLimit);
    const Palette chosen = options.palette == QuantizeOptions::Palette::Own
                               ? ownPalette(rgb, colours, step)
                               : libraryPalette(rgb, colours, step, options.speed);
    if (chosen.empty() || int(chosen.size()) > colours) {
        return 0;
    }
    if (options.remap == QuantizeOptions::Remap::Own) {
        diffuse(rgb, width, height, chosen, options.dithering, indices.data());
    } else if (!libraryRemap(rgb, width, height, chosen, options.dithering, indices)) {
        return 0;
    }
    for (size_t i = 0; i < chosen.size(); ++i) {
        palette[4 * i] = chosen[i].blue;
        palette[4 * i + 1] = chosen[i].green;
        palette[4 * i + 2] = chosen[i].red;
        palette[4 * i + 3] = 0;
    }
    return 1;
}

} // namespace vistamond::pictures::imaging
