#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The case a saved figure carries: in a PNG file a tEXt chunk whose keyword is
// figure_case_keyword, in a TIFF file the image description (tag 270) of its first image, each
// holding the case file's text. Read straight from the file's bytes, without decoding the
// image.
namespace veltrane::model {

inline constexpr std::string_view figure_case_keyword = "veltrane-case";

// Whether `bytes` begin as a PNG or a TIFF file does.
bool is_figure(std::string_view bytes);

// A figure whose case is there but damaged: a PNG text chunk that fails its CRC.
class DamagedFigure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The case text of a PNG or TIFF figure; nothing where the figure carries none or its
// structure is broken before the text is found. Throws DamagedFigure.
std::optional<std::string> case_in_figure(std::string_view bytes);

}  // namespace veltrane::model
