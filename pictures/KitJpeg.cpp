// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG reader: libjpeg decoding straight into the block's 0xffRRGGBB
// rows, at the decoder's own reduced scale where the caller allows it, with
// the size checks made before any pixel is allocated and a file that ends
// early refused rather than shown with its missing part filled in.
#include "pictures/KitJpeg.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include <unistd.h>

#include <jpeglib.h>
// jerror.h names the message codes; JWRN_JPEG_EOF is the one for a file
// that ends before its picture does.
#include <jerror.h>

namespace vistamond::pictures::imaging {
namespace {

constexpr size_t readChunk = 64 * 1024;

// The decoder's failure path: libjpeg's own error_exit would end the
// process, so it jumps back to the decoding function instead, remembering
// why. Everything the jump crosses is plain C data; the pixel buffer is
// malloc'ed and freed on that path by hand.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    KitError error;
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (manager->error == KitError::None) {
        manager->error = cinfo->err->msg_code == JERR_OUT_OF_MEMORY      ? KitError::OutOfMemory
                         : cinfo->err->msg_code == JERR_NO_BACKING_STORE ? KitError::TooLarge
                                                                         : KitError::Undecodable;
    }
    std::longjmp(manager->jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    // Warnings (level -1) about damaged data are let pass, as every viewer
    // does: the picture decodes with a blemish. A file that ends before the
    // picture does is another matter: libjpeg would fill the rest in grey
    // and call it read.
    if (level == -1 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
        auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
        manager->error = KitError::Truncated;
        std::longjmp(manager->jump, 1);
    }
}

void outputMessage(j_common_ptr) {}

// A source reading the open file in chunks.
struct FileSource {
    jpeg_source_mgr base;
    int fd;
    JOCTET buffer[readChunk];
};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<FileSource*>(cinfo->src);
    ssize_t got;
    do {
        got = ::read(source->fd, source->buffer, readChunk);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        if (got < 0) {
            ERREXIT(cinfo, JERR_FILE_READ);
        }
        // What libjpeg's own sources do at the end of a file: warn and give
        // an end marker. The warning ends the decoding (emitMessage).
        WARNMS(cinfo, JWRN_JPEG_EOF);
        static const JOCTET endMarker[2] = {0xFF, JPEG_EOI};
        source->base.next_input_byte = endMarker;
        source->base.bytes_in_buffer = 2;
        return TRUE;
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = size_t(got);
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    auto* source = reinterpret_cast<FileSource*>(cinfo->src);
    while (count > long(source->base.bytes_in_buffer)) {
        count -= long(source->base.bytes_in_buffer);
        (void)fillInputBuffer(cinfo);
    }
    if (count > 0) {
        source->base.next_input_byte += count;
        source->base.bytes_in_buffer -= size_t(count);
    }
}

void termSource(j_decompress_ptr) {}

// The EXIF orientation (1 to 8) from an APP1 "Exif" segment, or 1.
int exifOrientation(const jpeg_saved_marker_ptr markers)
{
    for (jpeg_saved_marker_ptr marker = markers; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1 || marker->data_length < 14 ||
            std::memcmp(marker->data, "Exif\0\0", 6) != 0) {
            continue;
        }
        const JOCTET* tiff = marker->data + 6;
        const size_t size = marker->data_length - 6;
        bool little;
        if (tiff[0] == 'I' && tiff[1] == 'I') {
            little = true;
        } else if (tiff[0] == 'M' && tiff[1] == 'M') {
            little = false;
        } else {
            continue;
        }
        const auto u16 = [&](size_t at) -> unsigned {
            return little ? unsigned(tiff[at] | tiff[at + 1] << 8)
                          : unsigned(tiff[at] << 8 | tiff[at + 1]);
        };
        const auto u32 = [&](size_t at) -> size_t {
            return little ? size_t(tiff[at]) | size_t(tiff[at + 1]) << 8 |
                                size_t(tiff[at + 2]) << 16 | size_t(tiff[at + 3]) << 24
                          : size_t(tiff[at]) << 24 | size_t(tiff[at + 1]) << 16 |
                                size_t(tiff[at + 2]) << 8 | size_t(tiff[at + 3]);
        };
        if (u16(2) != 42) {
            continue;
        }
        const size_t ifd = u32(4);
        if (ifd > size || size - ifd < 2) {
            continue;
        }
        const unsigned entries = u16(ifd);
        for (unsigned i = 0; i < entries; ++i) {
            const size_t entry = ifd + 2 + size_t(i) * 12;
            if (entry > size || size - entry < 12) {
                break;
            }
            // Tag 0x0112, one SHORT.
            if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
                const unsigned value = u16(entry + 8);
                return value >= 1 && value <= 8 ? int(value) : 1;
            }
        }
        return 1;
    }
    return 1;
}

// The picture turned upright: mirrored and flipped first, then turned a
// quarter clockwise, as the orientation's transformation is composed.
RgbBlock upright(RgbBlock block, int orientation)
{
    bool mirror = false;
    bool flip = false;
    bool turn = false;
    switch (orientation) {
    case 2:
        mirror = true;
        break;
    case 3:
        mirror = flip = true;
        break;
    case 4:
        flip = true;
        break;
    case 5:
        flip = turn = true;
        break;
    case 6:
        turn = true;
        break;
    case 7:
        mirror = turn = true;
        break;
    case 8:
        mirror = flip = turn = true;
        break;
    default:
        return block;
    }
    const int width = block.width();
    const int height = block.height();
    RgbBlock turned = turn ? RgbBlock::allocate(height, width) : RgbBlock::allocate(width, height);
    if (turned.isEmpty()) {
        return turned;
    }
    for (int y = 0; y < height; ++y) {
        // The stored row y lands, after the mirror and the flip, as row sy
        // with its columns reversed when mirrored.
        const int sy = flip ? height - 1 - y : y;
        const Pixel* from = std::as_const(block).scanLine(y);
        if (!turn) {
            Pixel* to = turned.scanLine(sy);
            if (mirror) {
                std::reverse_copy(from, from + width, to);
            } else {
                std::copy_n(from, width, to);
            }
            continue;
        }
        // A quarter turn clockwise takes row sy to column height - 1 - sy.
        const int column = height - 1 - sy;
        for (int x = 0; x < width; ++x) {
            const int sx = mirror ? width - 1 - x : x;
            turned.scanLine(sx)[column] = from[x];
        }
    }
    return turned;
}

bool turnsQuarter(int orientation)
{
    return orientation >= 5;
}

// The largest reduction (1/8, 1/4 or 1/2) that keeps the decoded picture
// at least atLeast in both directions, or 1.
int scaleDivisor(int width, int height, QSize atLeast)
{
    if (!atLeast.isValid() || atLeast.isEmpty()) {
        return 1;
    }
    for (const int divisor : {8, 4, 2}) {
        if (width / divisor >= atLeast.width() && height / divisor >= atLeast.height()) {
            return divisor;
        }
    }
    return 1;
}

struct Decoded {
    uchar* pixels = nullptr;
    int width = 0;
    int height = 0;
    size_t stride = 0;
    int orientation = 1;
    KitError error = KitError::None;
};

// Everything the decoder works on, in one malloc'ed block: the error path
// leaves by longjmp, so nothing it crosses may be a C++ object, and data
// reached through a pointer keeps its value across the jump.
struct DecodeState {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    uchar* pixels;
    JSAMPLE* cmykRow;
};

// Decodes into a malloc'ed 0xffRRGGBB buffer, or sets out.error.
void decode(int fd, QSize decodeAtLeast, int& width, int& height, Decoded& out,
            KitError (*checkSize)(qint64, qint64))
{
    auto* state = static_cast<DecodeState*>(std::calloc(1, sizeof(DecodeState)));
    auto* source = static_cast<FileSource*>(std::malloc(sizeof(FileSource)));
    if (!state || !source) {
        std::free(state);
        std::free(source);
        out.error = KitError::OutOfMemory;
        return;
    }
    jpeg_decompress_struct* cinfo = &state->cinfo;
    cinfo->err = jpeg_std_error(&state->errors.base);
    state->errors.base.error_exit = errorExit;
    state->errors.base.emit_message = emitMessage;
    state->errors.base.output_message = outputMessage;
    state->errors.error = KitError::None;
    if (setjmp(state->errors.jump)) {
        out.error = state->errors.error;
        jpeg_destroy_decompress(cinfo);
        std::free(state->pixels);
        std::free(state->cmykRow);
        std::free(state);
        std::free(source);
        return;
    }
    jpeg_create_decompress(cinfo);
    // A progressive picture keeps all its coefficients in memory; a file
    // declaring more than the picture limit's worth is refused by the
    // decoder rather than allowed to take it.
    cinfo->mem->max_memory_to_use = long(maxPictureBytes);
    source->fd = fd;
    source->base.init_source = initSource;
    source->base.fill_input_buffer = fillInputBuffer;
    source->base.skip_input_data = skipInputData;
    source->base.resync_to_restart = jpeg_resync_to_restart;
    source->base.term_source = termSource;
    source->base.next_input_byte = nullptr;
    source->base.bytes_in_buffer = 0;
    cinfo->src = &source->base;
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) {
        ERREXIT(cinfo, JERR_NO_IMAGE);
    }

    const int orientation = exifOrientation(cinfo->marker_list);
    const bool turned = turnsQuarter(orientation);
    const int storedWidth = int(cinfo->image_width);
    const int storedHeight = int(cinfo->image_height);
    width = turned ? storedHeight : storedWidth;
    height = turned ? storedWidth : storedHeight;
    if (const KitError error = checkSize(storedWidth, storedHeight); error != KitError::None) {
        state->errors.error = error;
        ERREXIT(cinfo, JERR_IMAGE_TOO_BIG);
    }

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    const int divisor = scaleDivisor(storedWidth, storedHeight,
                                     turned ? decodeAtLeast.transposed() : decodeAtLeast);
    cinfo->scale_num = 1;
    cinfo->scale_denom = unsigned(divisor);
    cinfo->dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(cinfo);
    const size_t outWidth = cinfo->output_width;
    const size_t outHeight = cinfo->output_height;
    state->pixels = static_cast<uchar*>(std::malloc(outWidth * outHeight * 4));
    if (cmyk) {
        state->cmykRow = static_cast<JSAMPLE*>(std::malloc(outWidth * 4));
    }
    if (!state->pixels || (cmyk && !state->cmykRow)) {
        state->errors.error = KitError::OutOfMemory;
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    }
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 4) {
        ERREXIT(cinfo, JERR_BAD_J_COLORSPACE);
    }
    // An Adobe file stores its ink values inverted (0 is full ink), as
    // nearly every CMYK JPEG does.
    const bool inverted = cinfo->saw_Adobe_marker;
    while (cinfo->output_scanline < cinfo->output_height) {
        uchar* row = state->pixels + size_t(cinfo->output_scanline) * outWidth * 4;
        JSAMPROW target = cmyk ? state->cmykRow : row;
        if (jpeg_read_scanlines(cinfo, &target, 1) != 1) {
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        }
        if (!cmyk) {
            continue;
        }
        auto* out32 = reinterpret_cast<Pixel*>(row);
        for (size_t x = 0; x < outWidth; ++x) {
            const JSAMPLE* ink = state->cmykRow + 4 * x;
            if (inverted) {
                const int k = ink[3];
                out32[x] = rgbPixel(k * ink[0] / 255, k * ink[1] / 255, k * ink[2] / 255);
            } else {
                const int k = 255 - ink[3];
                out32[x] = rgbPixel(k * (255 - ink[0]) / 255, k * (255 - ink[1]) / 255,
                                    k * (255 - ink[2]) / 255);
            }
        }
    }
    // Reads on to the end marker, so that a progressive file cut off after
    // its first scans, which has every row by now but not all their detail,
    // is refused too.
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    out.pixels = state->pixels;
    // A side that is not a multiple of the divisor ends in a partial pixel
    // standing for fewer source pixels than the others; kept, it would
    // stretch the picture by a fraction of a pixel when it is resampled and
    // shift its rows against the original (a dB of PSNR on a detailed
    // photo). It is left out of the block, which costs at most divisor - 1
    // source pixels at the right and bottom edges.
    out.width = storedWidth / divisor;
    out.height = storedHeight / divisor;
    out.stride = outWidth * 4;
    out.orientation = orientation;
    std::free(state->cmykRow);
    std::free(state);
    std::free(source);
}

} // namespace

RgbBlock decodeJpegFile(QFile& file, int& width, int& height, QSize decodeAtLeast,
                        KitError (*checkSize)(qint64, qint64))
{
    // The file may have been peeked at through Qt's buffer.
    if (::lseek(file.handle(), 0, SEEK_SET) != 0) {
        return RgbBlock::failure(KitError::CannotOpen);
    }
    Decoded decoded;
    decode(file.handle(), decodeAtLeast, width, height, decoded, checkSize);
    if (!decoded.pixels) {
        return RgbBlock::failure(decoded.error);
    }
    // libjpeg fills the fourth byte of each pixel with 0xff.
    RgbBlock block =
        RgbBlock::adopt(reinterpret_cast<Pixel*>(decoded.pixels), decoded.width, decoded.height,
                        std::ptrdiff_t(decoded.stride / sizeof(Pixel)));
    if (block.isEmpty()) {
        return block;
    }
    return upright(std::move(block), decoded.orientation);
}

} // namespace vistamond::pictures::imaging
