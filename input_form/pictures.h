#pragma once

#include <array>

#include "picture.h"

// The particle icons of the particle stage and the dimension sketch of the geometry stage,
// primitive by primitive in drawing order.
namespace veltrane::input_form::pictures {

using K = Primitive::Kind;

inline constexpr const char* light_grey = "#aaaaaa";
inline constexpr const char* dark_grey = "#555555";
inline constexpr const char* black = "#000000";
inline constexpr const char* red = "#ff0000";

inline constexpr int icon_size = 80;  // the icon canvases are square, but for the sphere-plate
inline constexpr int sphere_plate_icon_width = 80;
inline constexpr int sphere_plate_icon_height = 42;

// Two spheres, 40 and 30 px across.
inline constexpr std::array<Primitive, 2> sphere_icon{{
    {K::oval, 3, 20, 43, 60, light_grey, black, 1},
    {K::oval, 47, 25, 77, 55, light_grey, black, 1},
}};

// A sphere 30 px across above a flat slab 70 px wide: the slab's body, its top face, its sides,
// then the sphere.
inline constexpr std::array<Primitive, 5> sphere_plate_icon{{
    {K::rectangle, 5, 32, 75, 40, light_grey, black, 0},
    {K::rectangle, 5, 28, 75, 32, dark_grey, black, 0},
    {K::line, 5, 28, 5, 40, black, nullptr, 1},
    {K::line, 75, 28, 75, 40, black, nullptr, 1},
    {K::oval, 27, 1, 53, 27, light_grey, black, 1},
}};

// Two upright cylinders side by side, 20 and 15 px across: bottom face, body, top face, sides.
inline constexpr std::array<Primitive, 10> cylinder_icon{{
    {K::oval, 21, 65, 41, 75, light_grey, black, 1},
    {K::rectangle, 21, 10, 41, 70, light_grey, black, 0},
    {K::oval, 21, 5, 41, 15, dark_grey, black, 1},
    {K::line, 21, 10, 21, 70, black, nullptr, 1},
    {K::line, 41, 10, 41, 70, black, nullptr, 1},
    {K::oval, 45, 65, 60, 75, light_grey, black, 1},
    {K::rectangle, 45, 10, 60, 70, light_grey, black, 0},
    {K::oval, 45, 5, 60, 15, dark_grey, black, 1},
    {K::line, 45, 10, 45, 70, black, nullptr, 1},
    {K::line, 60, 10, 60, 70, black, nullptr, 1},
}};

// Two discs 60 px across, the upper one 20 px above the lower one; faces without outline.
inline constexpr std::array<Primitive, 10> plate_icon{{
    {K::oval, 10, 55, 70, 65, light_grey, black, 0},
    {K::rectangle, 10, 50, 70, 60, light_grey, black, 0},
    {K::oval, 10, 45, 70, 55, dark_grey, black, 0},
    {K::line, 10, 50, 10, 60, black, nullptr, 1},
    {K::line, 70, 50, 70, 60, black, nullptr, 1},
    {K::oval, 10, 35, 70, 45, light_grey, black, 0},
    {K::rectangle, 10, 30, 70, 40, light_grey, black, 0},
    {K::oval, 10, 25, 70, 35, dark_grey, black, 0},
    {K::line, 10, 30, 10, 40, black, nullptr, 1},
    {K::line, 70, 30, 70, 40, black, nullptr, 1},
}};

inline constexpr int sketch_width = 140;
inline constexpr int sketch_height = 110;

// One upright cylinder with its radius and length marked in red, for cylinders and plates.
inline constexpr std::array<Primitive, 9> dimension_sketch{{
    {K::oval, 10, 70, 80, 90, light_grey, black, 1},
    {K::rectangle, 10, 30, 80, 80, light_grey, black, 0},
    {K::oval, 10, 20, 80, 40, dark_grey, black, 1},
    {K::line, 10, 30, 10, 80, black, nullptr, 1},
    {K::line, 80, 30, 80, 80, black, nullptr, 1},
    {K::arrow_line, 45, 30, 80, 30, red, nullptr, 1},
    {K::arrow_line, 85, 30, 85, 80, red, nullptr, 1},
    {K::text, 45, 5, 0, 0, red, nullptr, 0, "Radius"},
    {K::text, 90, 45, 0, 0, red, nullptr, 0, "Length"},
}};

}  // namespace veltrane::input_form::pictures
