#pragma once

#include <string_view>

#include <QByteArray>
#include <QImage>

namespace veltrane::results {

// `image` (32-bit RGB) as a PNG file in memory: 8-bit RGB, its resolution recorded. Written
// for speed over the last few per cent of size: each row as it is, deflated at the fastest
// level in runs, which suits a figure of mostly white rows (a 400-dpi figure of 2,480 x 2,080
// pixels in about 60 ms). A case text, where given, goes into a tEXt chunk before the image
// data, under the keyword model::figure_case_keyword; without one the file has no text chunk.
// Throws std::runtime_error with libpng's reason.
QByteArray encode_png(const QImage& image, std::string_view case_text = {});

}  // namespace veltrane::results
