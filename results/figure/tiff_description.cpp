/*
 * Adds a description to a finished TIFF file by appending to a copy of it: first the text, then a
 * rebuilt first directory; last, the header's offset is turned to that directory. Bytes reads and
 * writes numbers in the same buffer that the function appends to directly, so both kinds of append
 * land in one sequence. The input is left alone, also when a read past the end throws.
 */
#include "tiff_description.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace veltrane::results {

namespace {

constexpr std::uint16_t image_description = 270;
constexpr std::uint16_t ascii = 2;

// The numbers of a TIFF file in its own byte order.
class Bytes {
public:
    // Anything but "II" counts as big-endian, so the caller checks the signature first.
    explicit Bytes(QByteArray& bytes) : bytes_(bytes), little_(bytes.startsWith("II")) {}

    std::uint32_t get(qsizetype at, int size) const
    {
        if (at < 0 || at + size > bytes_.size()) {
            throw std::runtime_error("the TIFF writer's file is cut short");
        }
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            // Takes the most significant byte first: 0E 01 in an "II" file and 01 0E in an "MM"
            // file both give 270.
            const int from = little_ ? size - 1 - i : i;
            value = (value << 8) | static_cast<unsigned char>(bytes_[at + from]);
        }
        return value;
    }

    void append(std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (little_ ? i : size - 1 - i);
            bytes_.append(char((value >> shift) & 0xff));
        }
    }

    void put(qsizetype at, std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (little_ ? i : size - 1 - i);
            bytes_[at + i] = char((value >> shift) & 0xff);
        }
    }

private:
    QByteArray& bytes_;
    bool little_;
};

}  // namespace

QByteArray with_tiff_description(const QByteArray& tiff, std::string_view description)
{
    QByteArray bytes = tiff;
    // The length 4 is given because the signatures hold a zero byte, at which a plain C string
    // would end.
    if (!(bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4)))) {
        throw std::runtime_error("the TIFF writer's file is no TIFF file");
    }
    Bytes number(bytes);
    const qsizetype directory = number.get(4, 4);
    const std::uint32_t count = number.get(directory, 2);
    // Each entry is 12 bytes as it stands: its offsets point into the file, which stays.
    struct Entry {
        std::uint16_t tag;
        QByteArray bytes;
    };
    std::vector<Entry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        const qsizetype at = directory + 2 + 12 * qsizetype(i);
        const auto tag = std::uint16_t(number.get(at, 2));
        if (tag != image_description) {
            entries.push_back({tag, bytes.mid(at, 12)});
        }
    }
    // Found with the old count, since entries may be shorter by now; it keeps the images that
    // follow linked.
    const std::uint32_t next = number.get(directory + 2 + 12 * qsizetype(count), 4);

    // The text with its terminating zero, then the new directory on a word boundary.
    const auto text_at = std::uint32_t(bytes.size());
    bytes.append(description.data(), qsizetype(description.size()));
    bytes.append('\0');
    if (bytes.size() % 2 != 0) {
        bytes.append('\0');
    }
    const auto new_directory = std::uint32_t(bytes.size());
    // Counts the zero but not the padding: 6 characters after a 1000-byte file give length 7, text
    // at 1000 and the directory at 1008.
    const std::uint32_t length = std::uint32_t(description.size()) + 1;
    // Entries are sorted by tag; the description goes in its place among them.
    std::size_t place = 0;
    while (place < entries.size() && entries[place].tag < image_description) {
        ++place;
    }
    number.append(std::uint32_t(entries.size() + 1), 2);
    // Runs one step past the last entry so that the description can also come last; tags 256, 257,
    // 273 give place 2 and the order 256, 257, 270, 273.
    for (std::size_t i = 0; i <= entries.size(); ++i) {
        if (i == place) {
            number.append(image_description, 2);
            number.append(ascii, 2);
            number.append(length, 4);
            // A value of up to four bytes stands in the entry itself, padded with zeros, where a
            // longer one has its offset: "abc" fits, "abcd" needs 5 bytes.
            if (length <= 4) {
                QByteArray inline_text(description.data(), qsizetype(description.size()));
                inline_text.append(QByteArray(4 - inline_text.size(), '\0'));
                bytes.append(inline_text);
            } else {
                number.append(text_at, 4);
            }
        }
        if (i < entries.size()) {
            bytes.append(entries[i].bytes);
        }
    }
    number.append(next, 4);
    number.put(4, new_directory, 4);
    return bytes;
}

}  // namespace veltrane::results
