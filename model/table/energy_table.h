#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>

namespace veltrane::model {

// A table of `rows` rows by a few columns of doubles (4 unless told), held column by column in
// one block, or a view of columns held elsewhere. A new table is not cleared: the computation writes every cell exactly once, so
// clearing would only touch 32 MB twice for the largest grid.
class EnergyTable {
public:
    // The most columns a table has.
    static constexpr int max_columns = 8;

    EnergyTable() = default;
    // Throws std::invalid_argument for more than max_columns columns.
    explicit EnergyTable(std::size_t rows, int columns = 4);

    // A table over columns held elsewhere, `rows` doubles each, that owns nothing: the caller
    // keeps them alive while it is used. Throws std::invalid_argument for more than
    // max_columns columns.
    static EnergyTable over(std::size_t rows, std::span<double* const> columns);
    // Rows [begin, begin + count) of the table, over its cells (see over()).
    EnergyTable rows(std::size_t begin, std::size_t count) const;

    std::size_t rows() const { return rows_; }
    int columns() const { return columns_; }
    bool empty() const { return rows_ == 0; }

    std::span<double> column(int c) { return {column_[c], rows_}; }
    std::span<const double> column(int c) const { return {column_[c], rows_}; }
    double at(std::size_t row, int c) const { return column_[c][row]; }
    double& at(std::size_t row, int c) { return column_[c][row]; }

private:
    struct Release {
        Release() noexcept : bytes(0) {}
        explicit Release(std::size_t size) noexcept : bytes(size) {}
        void operator()(double* cells) const noexcept;
        std::size_t bytes;
    };
    std::size_t rows_ = 0;
    int columns_ = 4;
    // Where each column begins: in `cells_`, one after the other, for a table that owns them.
    std::array<double*, max_columns> column_{};
    std::unique_ptr<double[], Release> cells_;
};

// The first columns of the energy table `data`, which every case has: the separation, the van
// der Waals attraction and the first repulsion. The further columns and the total, which
// comes last, are the case's TableLayout (energy_terms.h).
enum Column : int {
    separation = 0,       // surface separation d, nm
    van_der_waals = 1,    // erg or kT
    first_repulsion = 2,  // electrostatic, or steric where the case has no electrostatic term
    // The total of a table of the attraction and one repulsion alone, as the tests of such
    // tables take it; TableLayout::total() gives it for any case.
    total = 3,
};

// Columns of the work table `v_d` that a steric pass fills, an EnergyTable of four columns.
// Spheres and cylinders have their lens only where the layers overlap: all four are 0 beyond.
enum WorkColumn : int {
    centre_distance = 0,    // spheres and cylinders: D between the centres (axes), nm
    overlap_thickness = 0,  // plates: t = 2 adl_thickness - d, nm (negative apart)
    h1 = 1,                 // distance from centre 1 to the plane where the layers meet, nm
    h2 = 2,                 // the same from centre 2, nm; plates leave h1 and h2 at 0
    overlap_volume = 3,     // cm^3
};

}  // namespace veltrane::model
