#include "png_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <png.h>
#include <zlib.h>

#include "figure_case.h"

namespace veltrane::results {

namespace {

// Where libpng's output and its failure go. libpng reports failures by longjmp, so nothing
// with a destructor may live in the frames it jumps over: the text is kept here.
struct Output {
    QByteArray* bytes;
    char failure[256] = {};
};

void append(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    try {
        out->bytes->append(reinterpret_cast<const char*>(data), qsizetype(size));
    } catch (...) {
        png_error(png, "out of memory");
    }
}

void flush(png_structp) {}

void fail(png_structp png, png_const_charp message)
{
    auto* out = static_cast<Output*>(png_get_error_ptr(png));
    std::snprintf(out->failure, sizeof out->failure, "%s", message);
    png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// The whole of libpng's work, in a frame that holds only plain data. True when it succeeded.
bool write(png_structp png, png_infop info, const QImage& image, png_textp text)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, png_uint_32(image.dotsPerMeterX()), png_uint_32(image.dotsPerMeterY()),
                 PNG_RESOLUTION_METER);
    if (text != nullptr) {
        png_set_text(png, info, text, 1);
    }
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    // A 32-bit RGB pixel lies in memory as blue, green, red and an unused byte.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image.height(); ++y) {
        png_write_row(png, image.constScanLine(y));
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

QByteArray encode_png(const QImage& image, std::string_view case_text)
{
    if (image.format() != QImage::Format_RGB32) {
        return encode_png(image.convertToFormat(QImage::Format_RGB32), case_text);
    }
    // libpng copies the text into its own structures; these only have to outlive the call.
    std::string keyword(model::figure_case_keyword);
    std::string text(case_text);
    png_text chunk{};
    chunk.compression = PNG_TEXT_COMPRESSION_NONE;
    chunk.key = keyword.data();
    chunk.text = text.data();
    chunk.text_length = text.size();
    QByteArray bytes;
    Output out{&bytes};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, fail, ignore_warning);
    if (png == nullptr) {
        throw std::runtime_error("the PNG writer could not start");
    }
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append, flush);
    const bool written =
        info != nullptr && write(png, info, image, case_text.empty() ? nullptr : &chunk);
    png_destroy_write_struct(&png, &info);
    if (!written) {
        throw std::runtime_error(std::string("could not encode the PNG image: ") +
                                 (out.failure[0] != 0 ? out.failure : "no memory"));
    }
    return bytes;
}

}  // namespace veltrane::results
