#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace veltrane {

// Columns of the energy table `data`.
enum Column : int {
    separation = 0,     // surface separation d, nm
    van_der_waals = 1,  // erg or kT
    repulsion = 2,      // electrostatic or steric, erg or kT
    total = 3,          // van_der_waals + repulsion, erg or kT
};

// A table of `rows` rows by 4 columns of doubles, held column by column in one block. A new
// table is not cleared: the computation writes every cell exactly once, so clearing would only
// touch 32 MB twice for the largest grid. Large blocks ask the kernel for huge pages and are
// kept, when freed, for the next table of the same size.
class Table {
public:
    static constexpr int columns = 4;

    Table() = default;
    explicit Table(std::size_t rows);

    std::size_t rows() const { return rows_; }
    bool empty() const { return rows_ == 0; }

    std::span<double> column(int c) { return {cells_.get() + c * rows_, rows_}; }
    std::span<const double> column(int c) const { return {cells_.get() + c * rows_, rows_}; }
    double at(std::size_t row, int c) const { return cells_[c * rows_ + row]; }
    double& at(std::size_t row, int c) { return cells_[c * rows_ + row]; }

    // Sets every cell to zero.
    void clear();

private:
    struct FreeCells {
        FreeCells() noexcept : large_bytes(0) {}
        explicit FreeCells(std::size_t bytes) noexcept : large_bytes(bytes) {}
        void operator()(double* cells) const;
        std::size_t large_bytes;  // size of a large block, 0 for a small one
    };
    std::size_t rows_ = 0;
    std::unique_ptr<double[], FreeCells> cells_;
};

// The energy table of a pass: separation, van der Waals, repulsion and total.
using EnergyTable = Table;

// The work table of a steric pass. Spheres and cylinders: centre distance D, h1, h2 (nm) and
// the overlap volume (cm^3). Plates: overlap thickness t (nm), 0, 0, overlap volume (cm^3).
using WorkTable = Table;

}  // namespace veltrane
