#include "compute_energy_table.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "derived_quantities.h"
#include "domain_check.h"
#include "electrostatic.h"
#include "exponentials.h"
#include "separation_grid.h"
#include "steric.h"
#include "value_text.h"
#include "van_der_waals.h"

namespace veltrane::model {

namespace {

// Fills one energy column from the separations.
template <typename Term>
void fill_energy(std::span<const double> d, std::span<double> out, Term term)
{
    for (std::size_t i = 0; i < d.size(); ++i) {
        out[i] = term(d[i]);
    }
}

void fill_attraction(const ParameterSet& p, const DerivedQuantities& q, double S,
                     std::span<const double> d, std::span<double> out, double divisor)
{
    // The unit rule's division is folded into the strength, once per table, so that every row
    // costs one division fewer; a value moves by a rounding at most.
    const double H = q.H;
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    switch (particle(p)) {
    case Particle::sphere: {
        const double strength = sphere_attraction_strength(H, radius1, radius2) / divisor;
        fill_energy(d, out, [&](double di) { return sphere_attraction(di, strength); });
        break;
    }
    case Particle::cylinder: {
        const double strength =
            cylinder_attraction_strength(H, radius1, radius2, length) / divisor;
        fill_energy(d, out, [&](double di) { return cylinder_attraction(di, strength); });
        break;
    }
    case Particle::plate: {
        const double strength = plate_attraction_strength(H, S) / divisor;
        fill_energy(d, out,
                    [&](double di) { return plate_attraction(di, strength, length); });
        break;
    }
    }
}

void fill_electrostatic(const ParameterSet& p, const DerivedQuantities& q, double S,
                        std::span<const double> d, std::span<double> out, double divisor)
{
    const double ion_conc = as_real(p.ion_conc);
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    const double kappa = q.kappa;
    double contact = 0;
    switch (particle(p)) {
    case Particle::sphere:
        contact = sphere_contact_repulsion(
            sphere_factor1(q.gamma1, q.gamma2, ion_conc, q.kT, kappa),
            sphere_factor2(radius1, radius2));
        break;
    case Particle::cylinder:
        contact = cylinder_contact_repulsion(
            length, cylinder_factor1(q.gamma1, q.gamma2, ion_conc, q.kT, kappa),
            cylinder_factor2(radius1, radius2));
        break;
    case Particle::plate:
        contact = plate_contact_repulsion(
            S, plate_factor1(q.gamma1, q.gamma2, ion_conc, q.kT, kappa));
        break;
    }
    // The exponentials, the costly part, many at a time in a block that stays in the cache;
    // the unit rule's division is folded into the value at contact.
    contact /= divisor;
    constexpr std::size_t block = 512;
    double decay[block];
    for (std::size_t begin = 0; begin < d.size(); begin += block) {
        const std::size_t n = std::min(block, d.size() - begin);
        for (std::size_t j = 0; j < n; ++j) {
            decay[j] = -d[begin + j] * kappa;
        }
        exp_in_place({decay, n});
        for (std::size_t j = 0; j < n; ++j) {
            out[begin + j] = contact * decay[j];
        }
    }
}

// Fills the work table with the overlap geometry, then the steric column from its volumes.
void fill_steric(const ParameterSet& p, const DerivedQuantities& q, double S,
                 std::span<const double> d, WorkTable& v_d, std::span<double> out,
                 double divisor)
{
    const double radius1 = as_real(p.radius1);
    const double radius2 = as_real(p.radius2);
    const double length = as_real(p.length);
    const double adl_thickness = as_real(p.adl_thickness);
    const double R1 = q.R1;
    const double R2 = q.R2;
    const std::span<double> column_h1 = v_d.column(h1);
    const std::span<double> column_h2 = v_d.column(h2);
    const std::span<double> volume = v_d.column(overlap_volume);
    if (particle(p) == Particle::plate) {
        const std::span<double> thickness = v_d.column(overlap_thickness);
        for (std::size_t i = 0; i < d.size(); ++i) {
            const double t = plate_overlap_thickness(d[i], adl_thickness);
            thickness[i] = t;
            column_h1[i] = 0.0;
            column_h2[i] = 0.0;
            volume[i] = plate_overlap_volume(t, S);
        }
    } else if (particle(p) == Particle::sphere) {
        const std::span<double> column_D = v_d.column(centre_distance);
        // The cap volumes need no costly function, so one loop that the compiler can
        // vectorise does every row; rows beyond the cut-off get 0.
        for (std::size_t i = 0; i < d.size(); ++i) {
            const LensGeometry g = lens_geometry(d[i], radius1, radius2, adl_thickness, R1, R2);
            column_D[i] = g.D;
            column_h1[i] = g.h1;
            column_h2[i] = g.h2;
            const double v = sphere_overlap_volume(g, R1, R2);
            volume[i] = layers_overlap(d[i], adl_thickness) ? v : 0.0;
        }
    } else {
        const std::span<double> column_D = v_d.column(centre_distance);
        // Geometry first, in a loop of its own that the compiler can vectorise; the segment
        // areas then need the costly functions only where the layers overlap.
        for (std::size_t i = 0; i < d.size(); ++i) {
            const LensGeometry g = lens_geometry(d[i], radius1, radius2, adl_thickness, R1, R2);
            column_D[i] = g.D;
            column_h1[i] = g.h1;
            column_h2[i] = g.h2;
        }
        for (std::size_t i = 0; i < d.size(); ++i) {
            if (layers_overlap(d[i], adl_thickness)) {
                const LensGeometry g =
                    lens_geometry(d[i], radius1, radius2, adl_thickness, R1, R2);
                volume[i] = cylinder_overlap_volume(g, radius1, R1, R2, d[i], length);
            } else {
                volume[i] = 0.0;
            }
        }
    }
    const double M = mixing_factor(as_real(p.adl_conc), as_real(p.solvent_MW),
                                   as_real(p.dispersant_MW), as_real(p.interaction));
    const double per_volume = steric_energy_density(q.kT, M) / divisor;
    for (std::size_t i = 0; i < d.size(); ++i) {
        out[i] = volume[i] * per_volume;
    }
}

// Fills columns 1 to 3 of `data` from its separation column (and, in a steric pass, the work
// table). Returns whether every energy lies within max_energy_magnitude.
bool fill_energy_columns(const ParameterSet& p, const DerivedQuantities& q, EnergyTable& data,
                         WorkTable* v_d, Turns* turns = nullptr)
{
    const double divisor = unit(p) == Unit::kT ? q.kT : 1.0;
    // The plate face area is computed once and shared by the attraction and both repulsions.
    const double S = particle(p) == Particle::plate ? plate_face_area(as_real(p.radius1)) : 0.0;

    const std::span<const double> d = data.column(separation);
    fill_attraction(p, q, S, d, data.column(van_der_waals), divisor);
    switch (interaction(p)) {
    case Interaction::electrostatic:
        fill_electrostatic(p, q, S, d, data.column(repulsion), divisor);
        break;
    case Interaction::steric:
        fill_steric(p, q, S, d, *v_d, data.column(repulsion), divisor);
        break;
    }

    const std::span<const double> attraction = data.column(van_der_waals);
    const std::span<const double> repulsive = data.column(repulsion);
    const std::span<double> sum = data.column(total);
    // Block by block, so that the turns of the total are found while its rows are cached.
    constexpr std::size_t block = 4096;
    // Every energy must lie within max_energy_magnitude; a NaN fails the comparison too. The
    // flags are combined with | rather than && so that the loop vectorises.
    long beyond = 0;
    for (std::size_t begin = 0; begin < d.size(); begin += block) {
        const std::size_t end = std::min(begin + block, d.size());
        for (std::size_t i = begin; i < end; ++i) {
            sum[i] = attraction[i] + repulsive[i];
            beyond |= static_cast<long>(!(std::fabs(attraction[i]) <= max_energy_magnitude)) |
                      static_cast<long>(!(std::fabs(repulsive[i]) <= max_energy_magnitude));
        }
        // Each row needs the next, so a block's last row is looked at with the next block.
        if (turns != nullptr && end >= 2) {
            find_turns(sum, std::max<std::size_t>(begin, 2) - 1, end - 1, *turns);
        }
    }
    return beyond == 0;
}

std::int64_t rows_of(const ParameterSet& p)
{
    return grid_divisions(as_real(p.min_d), as_real(p.max_d), as_real(p.step)) + 1;
}

// Whether the energies at the two ends of the grid, where each term is largest in magnitude,
// lie within max_energy_magnitude. Needs a set that passes check_domain.
bool ends_in_range(const ParameterSet& p)
{
    const double min_d = as_real(p.min_d);
    const double step = as_real(p.step);
    EnergyTable ends(2);
    ends.at(0, separation) = min_d;
    ends.at(1, separation) = min_d + step * static_cast<double>(rows_of(p) - 1);
    WorkTable v_d(2);
    return fill_energy_columns(p, derive_quantities(p), ends, &v_d);
}

// The fields whose value drives the energies beyond max_energy_magnitude: each one that, put
// back to its starting value with every other value kept, brings them within it. A field the
// case does not use changes nothing and so is never named.
std::vector<const FieldSpec*> driving_fields(const ParameterSet& p)
{
    const ParameterSet starting;
    std::vector<const FieldSpec*> found;
    for (const FieldSpec* field : fields::all) {
        if (p.*field->number == starting.*field->number) {
            continue;
        }
        ParameterSet trial = p;
        trial.*field->number = starting.*field->number;
        // A starting value can break the rest of the set (min_d 0.1 above a max_d of 0.05);
        // such a trial says nothing about the field.
        if (check_domain(trial).empty() && ends_in_range(trial)) {
            found.push_back(field);
        }
    }
    return found;
}

// What is said of a set whose fields pass but whose energies leave the range the model hands
// on: the fields that drive them there, or, where no one field does, where to look.
std::vector<DomainProblem> beyond_magnitude(const ParameterSet& p)
{
    const std::string beyond = "beyond " +
                               value_text(Number{max_energy_magnitude}, Place::entry_field) +
                               ", more than the program handles";
    std::vector<DomainProblem> problems;
    for (const FieldSpec* field : driving_fields(p)) {
        problems.push_back({field, std::string(caption(*field, p.particle)) + " of " +
                                       value_text(p.*field->number, Place::entry_field) +
                                       " drives the energies " + beyond});
    }
    if (problems.empty()) {
        problems.push_back(
            {nullptr,
             "The energies of this case are " + beyond +
                 ": check the sizes, Hamaker Const., Temperature, Data Range (from) and the " +
                 std::string(interaction(p) == Interaction::electrostatic ? "electrostatic"
                                                                           : "steric") +
                 " parameters for extreme values"});
    }
    return problems;
}

std::vector<DomainProblem> magnitude_problems(const ParameterSet& p)
{
    return ends_in_range(p) ? std::vector<DomainProblem>{} : beyond_magnitude(p);
}

// Whether the total may turn at a row in [first, last): the two steps around a turn differ in
// sign or one is zero. A product that underflows only lets a stretch be looked at for nothing.
// Where the processor has AVX2 the comparisons go four at a time, three times as fast: with
// them the turns cost a million-row table a few percent of its time.
__attribute__((target_clones("avx2", "default"))) bool may_turn(const double* total,
                                                                 std::size_t first,
                                                                 std::size_t last)
{
    long turning = 0;
    for (std::size_t i = first; i < last; ++i) {
        turning |= (total[i] - total[i - 1]) * (total[i + 1] - total[i]) <= 0.0;
    }
    return turning != 0;
}

}  // namespace

void find_turns(std::span<const double> total, std::size_t begin, std::size_t end,
                Turns& turns)
{
    // A list longer than this is no curve of the model's but noise; it is given up, and who
    // needs the turns scans the table.
    constexpr std::size_t most = 4096;
    if (!turns.complete) {
        return;
    }
    // Nearly every stretch of a table holds no turn: one pass of comparisons that the compiler
    // vectorises tells, before any row is looked at one by one.
    constexpr std::size_t stretch = 256;
    for (std::size_t first = begin; first < end; first += stretch) {
        const std::size_t last = std::min(first + stretch, end);
        if (!may_turn(total.data(), first, last)) {
            continue;
        }
        for (std::size_t i = first; i < last; ++i) {
            if (turns_at(total, i)) {
                turns.rows.push_back(i);
            }
        }
        if (turns.rows.size() > most) {
            turns.rows.clear();
            turns.complete = false;
            return;
        }
    }
}

std::vector<DomainProblem> check_computable(const ParameterSet& parameters)
{
    std::vector<DomainProblem> problems = check_domain(parameters);
    if (problems.empty()) {
        problems = magnitude_problems(parameters);
    }
    return problems;
}

namespace {

EnergyComputation compute(const ParameterSet& parameters, bool with_turns)
{
    if (std::vector<DomainProblem> problems = check_domain(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
    const auto rows = static_cast<std::size_t>(rows_of(parameters));
    EnergyComputation result;
    if (interaction(parameters) == Interaction::steric) {
        result.v_d = WorkTable(rows);
    }
    result.data = EnergyTable(rows);
    fill_separation_grid(as_real(parameters.min_d), as_real(parameters.step),
                         result.data.column(separation));
    if (!fill_energy_columns(parameters, derive_quantities(parameters), result.data,
                             result.v_d.empty() ? nullptr : &result.v_d,
                             with_turns ? &result.turns : nullptr)) {
        throw DomainError(beyond_magnitude(parameters));
    }
    return result;
}

}  // namespace

EnergyComputation compute_energy(const ParameterSet& parameters)
{
    return compute(parameters, true);
}

EnergyTable compute_energy_table(const ParameterSet& parameters)
{
    return compute(parameters, false).data;
}

EnergyFunction::EnergyFunction(const ParameterSet& parameters)
    : parameters_(parameters), derived_(derive_quantities(parameters))
{
    if (std::vector<DomainProblem> problems = check_domain(parameters); !problems.empty()) {
        throw DomainError(std::move(problems));
    }
}

EnergyFunction::Rows& EnergyFunction::rows(std::size_t count)
{
    for (Rows& kept : tables_) {
        if (kept.data.rows() == count) {
            return kept;
        }
    }
    tables_.push_back({EnergyTable(count), WorkTable(count)});
    return tables_.back();
}

EnergyFunction::Energies EnergyFunction::operator()(double d)
{
    Rows& row = rows(1);
    row.data.at(0, separation) = d;
    fill_energy_columns(parameters_, derived_, row.data, &row.v_d);
    return {row.data.at(0, van_der_waals), row.data.at(0, repulsion), row.data.at(0, total)};
}

void EnergyFunction::totals(std::span<const double> separations, std::span<double> totals)
{
    Rows& table = rows(separations.size());
    std::copy(separations.begin(), separations.end(), table.data.column(separation).begin());
    fill_energy_columns(parameters_, derived_, table.data, &table.v_d);
    const std::span<const double> computed = table.data.column(total);
    std::copy(computed.begin(), computed.end(), totals.begin());
}

double EnergyFunction::kT() const { return derived_.kT; }

double EnergyFunction::kappa() const { return derived_.kappa; }

}  // namespace veltrane::model
