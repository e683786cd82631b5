#include "materials_listing.h"

#include <algorithm>

#include "material_table.h"
#include "value_text.h"

namespace veltrane::cli {

namespace {

std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text + "  ";
}

}  // namespace

std::string materials_text()
{
    std::size_t name_width = 4;
    for (const model::Material& material : model::materials) {
        name_width = std::max(name_width, material.name.size());
    }
    std::string text = padded("name", name_width) + padded("dielectric", 10) +
                       padded("n", 5) + padded("nu_e(Hz)", 8) + "source\n";
    for (const model::Material& material : model::materials) {
        text += padded(std::string(material.name), name_width) +
                padded(model::shortest_text(material.dielectric), 10) +
                padded(model::shortest_text(material.refractive_index), 5) +
                padded(model::shortest_text(material.absorption_frequency), 8) +
                std::string(material.source) + "\n";
    }
    return text;
}

}  // namespace veltrane::cli
