// SPDX-License-Identifier: GPL-3.0-or-later
// Colour reduction with libimagequant: one palette for the whole picture,
// chosen for it, and the pixels remapped with error diffusion.
#include "pictures/ImagingKit.h"

#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <memory>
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
    if (liq_image_quantize(image, attr, &result) != LIQ_OK)
        return nullptr;
    return Result(result);
}

// The sampling step that leaves at most limit pixels (every pixel for a
// limit of 0 or a picture that small already).
int paletteSampleStep(int width, int height, int limit)
{
    if (limit <= 0)
        return 1;
    int step = 1;
    while (qint64(width / step) * qint64(height / step) > limit && width / (step + 1) >= 16 &&
           height / (step + 1) >= 16)
        ++step;
    return step;
}

} // namespace

QuantizeOptions logoQuantizeOptions()
{
    return QuantizeOptions{};
}

int quantize(const RgbBlock& rgb, std::span<quint8> indices, int width, int height, int colours,
             std::span<quint8> palette, const QuantizeOptions& options)
{
    if (rgb.isEmpty() || width != rgb.width() || height != rgb.height())
        return 0;
    if (colours < 2 || colours > 256 || palette.size() < size_t(colours) * 4)
        return 0;
    if (indices.size() < size_t(width) * size_t(height))
        return 0;

    // libimagequant takes red, green, blue, alpha bytes; the block holds
    // 0xffRRGGBB words.
    std::vector<liq_color> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const QRgb* row = rgb.scanLine(y);
        liq_color* out = pixels.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x)
            out[x] =
                liq_color{quint8(qRed(row[x])), quint8(qGreen(row[x])), quint8(qBlue(row[x])), 255};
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
        liq_set_speed(attr.get(), std::clamp(options.speed, 1, 10)) != LIQ_OK)
        return 0;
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
            for (int x = 0; x < sampleWidth; ++x)
                out[x] = row[x * step + shift];
        }
        chosenFrom = sample.data();
    }
    Image image(liq_image_create_rgba(attr.get(), chosenFrom, sampleWidth, sampleHeight, 0));
    if (!image)
        return 0;
    Result chosen = quantize(image.get(), attr.get());
    if (!chosen)
        return 0;
    const liq_palette* colourTable = liq_get_palette(chosen.get());
    if (!colourTable || colourTable->count == 0 || int(colourTable->count) > colours)
        return 0;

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
        liq_set_speed(remapAttr.get(), 10) != LIQ_OK)
        return 0;
    Histogram histogram(liq_histogram_create(remapAttr.get()));
    if (!histogram)
        return 0;
    for (unsigned i = 0; i < colourTable->count; ++i) {
        if (liq_histogram_add_fixed_color(histogram.get(), colourTable->entries[i], 0) != LIQ_OK)
            return 0;
    }
    liq_color onePixel = colourTable->entries[0];
    Image seed(liq_image_create_rgba(remapAttr.get(), &onePixel, 1, 1, 0));
    if (!seed || liq_histogram_add_image(histogram.get(), remapAttr.get(), seed.get()) != LIQ_OK)
        return 0;
    liq_result* rawRemap = nullptr;
    if (liq_histogram_quantize(histogram.get(), remapAttr.get(), &rawRemap) != LIQ_OK || !rawRemap)
        return 0;
    Result remap(rawRemap);
    Image remapImage(liq_image_create_rgba(remapAttr.get(), pixels.data(), width, height, 0));
    if (!remapImage)
        return 0;
    if (liq_set_dithering_level(remap.get(), std::clamp(options.dithering, 0.0f, 1.0f)) != LIQ_OK)
        return 0;
    if (liq_write_remapped_image(remap.get(), remapImage.get(), indices.data(), indices.size()) !=
        LIQ_OK)
        return 0;
    const liq_palette* used = liq_get_palette(remap.get());
    if (!used || used->count == 0 || int(used->count) > colours)
        return 0;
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
