#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace veltrane::model {

// A table of `rows` rows by 4 columns of doubles (5 for an energy table of both repulsions),
// held column by column in one block. A new table is not cleared: the computation writes every
// cell exactly once, so clearing would only touch 32 MB twice for the largest grid.
class Table {
public:
    Table() = default;
    explicit Table(std::size_t rows, int columns = 4);

    std::size_t rows() const { return rows_; }
    int columns() const { return columns_; }
    bool empty() const { return rows_ == 0; }

    std::span<double> column(int c) { return {cells_.get() + c * rows_, rows_}; }
    std::span<const double> column(int c) const { return {cells_.get() + c * rows_, rows_}; }
    double at(std::size_t row, int c) const { return cells_[c * rows_ + row]; }
    double& at(std::size_t row, int c) { return cells_[c * rows_ + row]; }

private:
    struct Release {
        Release() noexcept : bytes(0) {}
        explicit Release(std::size_t size) noexcept : bytes(size) {}
        void operator()(double* cells) const noexcept;
        std::size_t bytes;
    };
    std::size_t rows_ = 0;
    int columns_ = 4;
    std::unique_ptr<double[], Release> cells_;
};

// Columns of the energy table `data`: separation, van der Waals, the repulsion (or, with both
// repulsions, the electrostatic then the steric) and last the total, their sum.
enum Column : int {
    separation = 0,        // surface separation d, nm
    van_der_waals = 1,     // erg or kT
    repulsion = 2,         // electrostatic or steric; with both, the electrostatic; erg or kT
    second_repulsion = 3,  // with both only: the steric, erg or kT
    // The total of a table of one repulsion only; total_column(data) finds it in any table.
    total = 3,
};

// The energy table of a pass: separation, van der Waals, repulsion and total; with both
// repulsions separation, van der Waals, electrostatic, steric and total.
using EnergyTable = Table;

// The column of the total: the last, 3 for one repulsion and 4 for both.
inline int total_column(const Table& data) { return data.columns() - 1; }

// Columns of the work table `v_d` that a steric pass fills.
enum WorkColumn : int {
    centre_distance = 0,    // spheres and cylinders: D between the centres (axes), nm
    overlap_thickness = 0,  // plates: t = 2 adl_thickness - d, nm (negative apart)
    h1 = 1,                 // distance from centre 1 to the plane where the layers meet, nm
    h2 = 2,                 // the same from centre 2, nm; plates leave h1 and h2 at 0
    overlap_volume = 3,     // cm^3
};

using WorkTable = Table;

}  // namespace veltrane::model
