#include "figure_case.h"

#include <cstdint>

#include <zlib.h>

namespace veltrane::model {

namespace {

constexpr std::string_view png_signature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view tiff_little("II*\0", 4);
constexpr std::string_view tiff_big("MM\0*", 4);
constexpr unsigned tiff_image_description = 270;
constexpr unsigned tiff_ascii = 2;

std::uint32_t big_endian(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    }
    return value;
}

std::uint32_t little_endian(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    }
    return value;
}

// The text of the first tEXt chunk with the keyword; chunks are length (4 bytes, big-endian),
// type (4), data and CRC (4).
std::optional<std::string> png_case(std::string_view bytes)
{
    std::size_t at = png_signature.size();
    while (at + 12 <= bytes.size()) {
        const std::size_t length = big_endian(bytes, at, 4);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 12) {
            return std::nullopt;
        }
        const std::string_view data = bytes.substr(at + 8, length);
        if (type == "tEXt" && data.size() > figure_case_keyword.size() &&
            data.substr(0, figure_case_keyword.size()) == figure_case_keyword &&
            data[figure_case_keyword.size()] == '\0') {
            // The CRC covers the type and the data, as libpng checks it.
            const std::string_view covered = bytes.substr(at + 4, 4 + length);
            const auto crc = ::crc32(::crc32(0, nullptr, 0),
                                     reinterpret_cast<const Bytef*>(covered.data()),
                                     static_cast<uInt>(covered.size()));
            if (crc != big_endian(bytes, at + 8 + length, 4)) {
                throw DamagedFigure("the figure's case is damaged: its PNG text chunk fails "
                                    "its CRC");
            }
            return std::string(data.substr(figure_case_keyword.size() + 1));
        }
        if (type == "IEND") {
            return std::nullopt;
        }
        at += 12 + length;
    }
    return std::nullopt;
}

// The image description of the first image directory: entries of tag (2 bytes), type (2),
// count (4) and the value itself where it fits in 4 bytes, else its offset.
std::optional<std::string> tiff_case(std::string_view bytes)
{
    const bool little = bytes.substr(0, 4) == tiff_little;
    const auto number = [&](std::size_t at, int size) {
        return little ? little_endian(bytes, at, size) : big_endian(bytes, at, size);
    };
    if (bytes.size() < 8) {
        return std::nullopt;
    }
    const std::size_t directory = number(4, 4);
    if (directory > bytes.size() || bytes.size() - directory < 2) {
        return std::nullopt;
    }
    const std::size_t entries = number(directory, 2);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + 12 * i;
        if (entry > bytes.size() || bytes.size() - entry < 12) {
            return std::nullopt;
        }
        if (number(entry, 2) != tiff_image_description || number(entry + 2, 2) != tiff_ascii) {
            continue;
        }
        const std::size_t count = number(entry + 4, 4);
        const std::size_t at = count <= 4 ? entry + 8 : number(entry + 8, 4);
        if (at > bytes.size() || bytes.size() - at < count) {
            return std::nullopt;
        }
        std::string_view text = bytes.substr(at, count);
        while (!text.empty() && text.back() == '\0') {
            text.remove_suffix(1);
        }
        return std::string(text);
    }
    return std::nullopt;
}

}  // namespace

bool is_figure(std::string_view bytes)
{
    return bytes.starts_with(png_signature) || bytes.starts_with(tiff_little) ||
           bytes.starts_with(tiff_big);
}

std::optional<std::string> case_in_figure(std::string_view bytes)
{
    if (bytes.starts_with(png_signature)) {
        return png_case(bytes);
    }
    if (bytes.starts_with(tiff_little) || bytes.starts_with(tiff_big)) {
        return tiff_case(bytes);
    }
    return std::nullopt;
}

}  // namespace veltrane::model
