#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "nonlinear_plates.h"

// The plates' energy of a double layer without linearisation, made fast for a table: the
// plate solution (nonlinear_plates.h) costs tens of microseconds a call, so each case samples
// it a few hundred times and interpolates. From the plates' scaled energy e(X) and pressure
// p(X) at X = kappa h come, by Derjaguin's integration, the other shapes' scaled integrals:
//   spheres    I(X) = integral_X^inf e(X') dX'
//   cylinders  J(X) = integral_X^inf e(X') / sqrt(X' - X) dX'
//              K(X) = integral_X^inf p(X') / sqrt(X' - X) dX' = -dJ/dX
// (the spheres' force needs e itself, F = 2 pi R_eff E).
//
// The interpolants are Chebyshev series on the roots of T_n, piece by piece, in one of three
// variables:
//   far   (X >= 1)  y = e^-X, of e / y and p / y. Both tend to the far field's constant A as
//                   y -> 0 (e -> A e^-X), so that the pieces reach to infinity and keep their
//                   relative digits however small e is; I = integral_0^y (e / y') dy' is the
//                   series' own integral. Beyond A the energy has a term in X e^-2X, which no
//                   series through y = 0 meets: a piece through y = 0 that misses is cut at
//                   whole X, and at widths of X / 8 beyond X = 8 (see far_cut); the first
//                   cut whose piece through y = 0 certifies is found by bisection.
//   near (X_min <= X < 1)  u = ln X, of e and p and of X e, whose integral over u is I's. The
//                   behaviours at contact (a finite value at constant potential, -ln X or 1/X
//                   at constant charge) are all smooth in u.
// Each piece is certified as it is built: the series at the points between its nodes must
// meet the plate function within 1e-12 of the piece's largest value, or the piece is halved
// (a few times at most).
//   deep (X_deep <= X < X_min)  u = ln X again, of e or of X e, and of I itself, built on the
//                   first call below X_min (a sphere's W reaches down to X ~ 1e-25 on its way to
//                   contact; a table seldom goes below X_min). Towards contact e tends to a
//                   finite value, grows as -ln X or (ln X)^2, or at unequal potentials held
//                   fixed as 1/X: each piece takes whichever of e and X e meets the samples
//                   the better, certified against each sample relative to its own size (with a
//                   floor of 1e-3 of the piece's largest, where e crosses 0), and I, summed
//                   from X_min inwards by Gauss-Legendre quadrature of that series, is certified
//                   against its series in the same way. A piece is halved only while halving
//                   cuts its miss by more than 4 (beyond that the miss is the samples' scatter). The pieces widen as they go in (each
//                   decade's part of e falls as X), from two decades to nine.
// Below X_deep the plate function is called directly and the integrals are taken by
// quadrature. J and K come from Gauss-Legendre quadrature of the interpolants in
// s, X' = X + s^2, which removes the root's singularity, at the nodes of pieces of their own;
// they are built on first use, as only cylinders need them.
namespace veltrane::model {

class PlateIntegrals {
public:
    using PlateFunction = std::function<PlateEnergy(double X)>;

    // Samples `plates` (which must be callable from any thread, and is kept).
    explicit PlateIntegrals(PlateFunction plates);

    // X = kappa h > 0.
    double energy(double X) const;                // e(X)
    double pressure(double X) const;              // p(X)
    double sphere_integral(double X) const;       // I(X)
    double cylinder_integral(double X) const;     // J(X)
    double cylinder_force_integral(double X) const;  // K(X)

    // The largest miss of the certification, relative to each piece's largest value, and the
    // number of calls of the plate function the pieces took (both of e and p; J and K once
    // built).
    double worst_miss() const;
    int samples() const;

    // The nearest approach the near pieces cover, and that the deep ones, built on first use,
    // cover; below X_deep the plate function is called directly.
    static constexpr double X_min = 1e-4;
    static constexpr double X_deep = 1e-30;

    PlateIntegrals(const PlateIntegrals&) = delete;
    PlateIntegrals& operator=(const PlateIntegrals&) = delete;

    static constexpr int nodes = 20;  // of each piece's series

private:
    struct Series {
        double c[nodes];
    };
    struct Piece {
        double lo, hi;  // in y (far) or u (near)
        Series e, p;
        Series integral;      // of e / y (far) or X e (near) from lo
        double integral_all;  // its value at hi
        double I_base;        // far: I at lo (y); near: I at hi (u)
        Series I_over_y;      // far: I / y, which keeps its digits as y -> 0
    };
    // J and K on pieces of their own, halved only where they miss, not where e and p do.
    struct HalfOrderPiece {
        double lo, hi;  // in y (far) or u (near)
        Series J, K;    // divided by y where far
    };
    struct HalfOrder {
        std::vector<HalfOrderPiece> far, near;  // in the order of far_ and near_
        double worst = 0;
    };

    // Below X_min: e (or X e, `times_X`) and I, by u downwards from ln X_min.
    struct DeepPiece {
        double lo, hi;  // in u
        bool times_X;
        Series e, I;
    };
    struct Deep {
        std::vector<DeepPiece> pieces;
        double worst = 0;
        int samples = 0;
        double I_deep = 0;  // I(X_deep)
    };

    // With `probe`, only the piece's miss, there, and nothing kept.
    void build(bool far, double lo, double hi, int depth, std::vector<Piece>& out,
               double* probe = nullptr);
    const Deep& deep() const;
    double build_deep(double lo, double hi, double I_hi, int depth, double parent_miss,
                      Deep& out) const;
    const DeepPiece* find_deep(double X, double& u) const;
    const Piece* find(double X, bool& far, double& t) const;
    double direct_integral_below(double X) const;
    // J and K at X, by one quadrature.
    PlateEnergy half_order(double X) const;
    const HalfOrder& half_orders() const;
    void build_half_order(bool far, double lo, double hi, int depth,
                          std::vector<HalfOrderPiece>& out, double& worst,
                          double* probe = nullptr) const;
    double half_order_value(double X, bool force) const;

    PlateFunction plates_;
    std::vector<Piece> far_;   // by y upwards from 0
    std::vector<Piece> near_;  // by u downwards from 0
    double worst_ = 0;
    int samples_ = 0;
    double I_min_ = 0;  // I(X_min)

    mutable std::once_flag deep_once_;
    mutable std::optional<Deep> deep_;
    mutable std::once_flag half_order_once_;
    mutable std::optional<HalfOrder> half_order_;
};

// The plates of a case, their integrals built on the first call from any thread: a case
// whose table never asks for them does not sample the plate function.
class NonlinearDoubleLayer {
public:
    explicit NonlinearDoubleLayer(const NonlinearPlates& plates) : plates_(plates) {}

    const NonlinearPlates& plates() const { return plates_; }
    const PlateIntegrals& integrals() const;

private:
    NonlinearPlates plates_;
    mutable std::once_flag once_;
    mutable std::unique_ptr<PlateIntegrals> integrals_;
};

}  // namespace veltrane::model
