#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Where the total of a table turns, found while the table is filled.
namespace veltrane::model {

// Where the total of a table turns: the rows i, 0 < i < rows - 1, at which it stops rising or
// stops falling (or is level with the next row). Found while the table is filled, when its rows
// are still in the cache: reading a million rows again would cost as long again as the
// turns are worth. Empty in `complete` when the total turns too often to list.
struct Turns {
    std::vector<std::size_t> rows;
    bool complete = true;
};

// Whether `total` turns at row i (see Turns); needs rows i - 1 and i + 1.
inline bool turns_at(std::span<const double> total, std::size_t i)
{
    return (total[i - 1] < total[i]) != (total[i] < total[i + 1]) || total[i] == total[i + 1];
}

// A list of turns longer than this is no curve of the model's but noise; it is given up
// (Turns::complete), and who needs the turns scans the table.
inline constexpr std::size_t max_turns = 4096;

// Adds to `turns` the rows i in [begin, end) at which `total` turns; each needs
// total[i - 1] and total[i + 1].
void find_turns(std::span<const double> total, std::size_t begin, std::size_t end,
                Turns& turns);

}  // namespace veltrane::model
