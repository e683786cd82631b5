#pragma once

#include <string_view>

#include <QByteArray>

namespace veltrane::results {

// The TIFF file `tiff` with `description` as the image description (tag 270) of its first
// image: a copy of the first image directory with the tag added (or replaced) is appended
// after the text, and the header points to it; every other byte stays where it was, so the
// image data need not move. Throws std::runtime_error where `tiff` is not a TIFF file this
// can read.
QByteArray with_tiff_description(const QByteArray& tiff, std::string_view description);

}  // namespace veltrane::results
