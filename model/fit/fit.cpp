#include "fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_multifit_nlinear.h>

#include "characteristics.h"
#include "choice_rules.h"
#include "compute_energy_table.h"
#include "critical_concentration.h"
#include "domain_check.h"
#include "run.h"
#include "value_text.h"
#include "work_pool.h"

namespace veltrane::model {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// What a residual is set to where a trial point cannot be computed (beyond the largest energy,
// W beyond the doubles): so large that the step is refused and the trust region shrinks, and
// still finite when squared and summed.
constexpr double failed_residual = 1e100;

constexpr const char* at_bound_note =
    "at its bound: the data would take it further, and its error is not known";

// The fitted variable u of one field, and the way back to its value: the value's scale s (its
// logarithm, or itself), kept between the bounds by the logistic function of u, or beyond one
// bound by an exponential.
struct Variable {
    const FieldSpec* field = nullptr;
    bool log_scale = false;
    std::optional<double> lo;  // bounds of s
    std::optional<double> hi;

    double s_of_u(double u) const
    {
        if (lo && hi) {
            return *lo + (*hi - *lo) / (1 + std::exp(-u));
        }
        if (lo) {
            return *lo + std::exp(u);
        }
        if (hi) {
            return *hi - std::exp(u);
        }
        return u;
    }
    double u_of_s(double s) const
    {
        if (lo && hi) {
            const double t = (s - *lo) / (*hi - *lo);
            return std::log(t / (1 - t));
        }
        if (lo) {
            return std::log(s - *lo);
        }
        if (hi) {
            return std::log(*hi - s);
        }
        return s;
    }
    double ds_du(double u) const
    {
        if (lo && hi) {
            const double e = std::exp(-std::abs(u));
            return (*hi - *lo) * e / ((1 + e) * (1 + e));
        }
        if (lo) {
            return std::exp(u);
        }
        if (hi) {
            return -std::exp(u);
        }
        return 1;
    }
    double value(double u) const
    {
        const double s = s_of_u(u);
        return log_scale ? std::exp(s) : s;
    }
    double dvalue_du(double u) const
    {
        return (log_scale ? std::exp(s_of_u(u)) : 1.0) * ds_du(u);
    }
    // How far s lies from the nearer bound; infinite without one.
    double distance_to_bound(double u) const
    {
        const double s = s_of_u(u);
        double distance = std::numeric_limits<double>::infinity();
        if (lo) {
            distance = std::min(distance, s - *lo);
        }
        if (hi) {
            distance = std::min(distance, *hi - s);
        }
        return distance;
    }
    // Whether u has run off towards a bound, where the value no longer moves with it (e^-12
    // of the scale from the bound, or the logistic function within 6e-6 of its ends).
    bool at_bound(double u) const
    {
        if (lo && hi) {
            return std::abs(u) > 12;
        }
        return (lo || hi) && u < -12;
    }
    // The starting offset of u: a factor 4 in a logarithm, half the value (1 at 0) otherwise,
    // 1.5 in the logistic variable between two bounds.
    double start_step(double u) const
    {
        if (lo && hi) {
            return 1.5;
        }
        if (lo || hi) {
            // s - bound = e^u: a factor 4 of the distance from the bound where linear.
            return std::log(4.0);
        }
        return log_scale ? std::log(4.0) : std::max(0.5 * std::abs(u), 1.0);
    }
};

// The starts' signs beyond the first: all up, all down, alternating one way and the other.
double start_sign(int start, std::size_t j)
{
    switch (start) {
    case 1:
        return 1;
    case 2:
        return -1;
    case 3:
        return j % 2 == 0 ? 1 : -1;
    default:
        return j % 2 == 0 ? -1 : 1;
    }
}

std::string text_of(double value) { return shortest_text(value); }

// Critical concentrations span decades, and a titration's error is a share of the value: they
// are fitted in log10, and a sigma in mol/L becomes sigma / (c ln 10) there, taken at the
// measured c so that the weights stay fixed through the fit. Every other quantity is fitted as
// it is.
bool fitted_in_log10(const MeasuredData& data)
{
    return data.kind == MeasuredData::Kind::critical_concentration && !data.log10;
}

double on_fit_scale(const MeasuredData& data, double value)
{
    return fitted_in_log10(data) ? std::log10(value) : value;
}

double sigma_on_fit_scale(const MeasuredData& data, std::size_t i)
{
    return fitted_in_log10(data) ? data.sigma[i] / (data.y[i] * std::log(10.0)) : data.sigma[i];
}

// The case of row i of critical concentrations: its electrolyte's valences, and a salt row's
// electrolyte=salt; everything else the case's own.
ParameterSet row_case(const ParameterSet& parameters, const MeasuredData& data, std::size_t i)
{
    ParameterSet p = parameters;
    p.cation_valence = static_cast<Whole>(data.x[i]);
    p.anion_valence = static_cast<Whole>(data.anion_valence[i]);
    if (data.salts) {
        p.electrolyte = Electrolyte::salt;
    }
    return p;
}

void refuse_field(const FieldSpec& field, const std::string& reason)
{
    throw FitError("cannot vary " + std::string(field.name) + ": " + reason, &field);
}

bool positive_domain(const FieldSpec& field)
{
    return field.domain.lower && field.domain.lower->value == 0 && !field.domain.lower->included;
}

Variable variable_of(const FitParameter& parameter, double start)
{
    const FieldSpec& field = *parameter.field;
    const FitBounds& bounds = parameter.bounds;
    if (bounds.lower && bounds.upper && !(*bounds.lower < *bounds.upper)) {
        refuse_field(field, "the lower bound " + text_of(*bounds.lower) +
                                " is to be below the upper " + text_of(*bounds.upper));
    }
    Variable v;
    v.field = &field;
    v.log_scale = positive_domain(field) ||
                  (&field == &fields::Hamaker && start > 0 && !(bounds.lower && *bounds.lower <= 0) &&
                   !(bounds.upper && *bounds.upper <= 0));
    std::optional<double> lower = bounds.lower;
    std::optional<double> upper = bounds.upper;
    if (!v.log_scale) {
        // The ends of the field's domain (-273 degrees Celsius) are bounds as well.
        if (field.domain.lower && (!lower || *lower < field.domain.lower->value)) {
            lower = field.domain.lower->value;
        }
    }
    if (field.domain.upper && (!upper || *upper > field.domain.upper->value)) {
        upper = field.domain.upper->value;
    }
    // So are the bounds that entries keep (a Hamaker constant up to 100): a fitted case is one
    // the command line, the Python module and a case file take back.
    const Range& entry = script_entry_bound(field);
    if (entry.lower && (!lower || *lower < entry.lower->value)) {
        lower = entry.lower->value;
    }
    if (entry.upper && (!upper || *upper > entry.upper->value)) {
        upper = entry.upper->value;
    }
    if (v.log_scale) {
        if ((lower && *lower <= 0 && !positive_domain(field)) || (upper && *upper <= 0)) {
            refuse_field(field, "its bounds are to be above 0");
        }
        if (lower && *lower <= 0) {
            lower.reset();
        }
        if (lower) {
            v.lo = std::log(*lower);
        }
        if (upper) {
            v.hi = std::log(*upper);
        }
    } else {
        v.lo = lower;
        v.hi = upper;
    }
    if (v.lo && v.hi && !(*v.lo < *v.hi)) {
        refuse_field(field, "its bounds leave no value that it takes");
    }
    return v;
}

struct Problem {
    ParameterSet start;
    const MeasuredData* data;
    std::vector<Variable> variables;
    // The fields left at the case's own value, exactly as it gives it.
    std::vector<bool> kept;
    int evaluations = 0;

    ParameterSet at(std::span<const double> u) const
    {
        ParameterSet p = start;
        for (std::size_t j = 0; j < variables.size(); ++j) {
            if (!kept[j]) {
                store(p, *variables[j].field, variables[j].value(u[j]));
            }
        }
        keep_plate_rule(p);
        return p;
    }

    // The weighted differences model - measured at u; false where the model cannot be
    // computed there.
    bool residuals(std::span<const double> u, std::span<double> f)
    {
        ++evaluations;
        try {
            const std::vector<double> model = model_values(at(u), *data);
            for (std::size_t i = 0; i < f.size(); ++i) {
                f[i] = on_fit_scale(*data, model[i]) - on_fit_scale(*data, data->y[i]);
                if (data->weighted()) {
                    f[i] /= sigma_on_fit_scale(*data, i);
                }
                if (!std::isfinite(f[i])) {
                    return false;
                }
            }
            return true;
        } catch (const Error&) {
            return false;
        }
    }
};

// GSL's residual function. The vectors may be strided (GSL writes the differences of its
// Jacobian into the matrix's columns), so they are copied element by element.
int gsl_residuals(const gsl_vector* u, void* params, gsl_vector* f)
{
    Problem& problem = *static_cast<Problem*>(params);
    std::vector<double> x(u->size);
    for (std::size_t j = 0; j < u->size; ++j) {
        x[j] = gsl_vector_get(u, j);
    }
    std::vector<double> out(f->size);
    if (!problem.residuals(x, out)) {
        std::fill(out.begin(), out.end(), failed_residual);
    }
    for (std::size_t i = 0; i < f->size; ++i) {
        gsl_vector_set(f, i, out[i]);
    }
    return GSL_SUCCESS;
}

struct Workspace {
    gsl_multifit_nlinear_workspace* w;
    ~Workspace() { gsl_multifit_nlinear_free(w); }
};

struct Start {
    std::vector<double> u;
    double chi2;
};

// One start of the trust-region Levenberg-Marquardt search from u.
Start search(Problem& problem, std::vector<double> u)
{
    const std::size_t n = problem.data->x.size();
    const std::size_t p = u.size();
    gsl_multifit_nlinear_parameters settings = gsl_multifit_nlinear_default_parameters();
    settings.trs = gsl_multifit_nlinear_trs_lm;
    settings.fdtype = GSL_MULTIFIT_NLINEAR_CTRDIFF;
    // The step of central differences: about the cube root of the double's precision.
    settings.h_df = 6e-6;
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = &gsl_residuals;
    fdf.df = nullptr;
    fdf.fvv = nullptr;
    fdf.n = n;
    fdf.p = p;
    fdf.params = &problem;
    Workspace work{gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &settings, n, p)};
    gsl_vector_view x = gsl_vector_view_array(u.data(), p);
    gsl_multifit_nlinear_init(&x.vector, &fdf, work.w);
    int info = 0;
    // Tight: a fit to data without noise is to find the values to 1e-8 and better.
    constexpr std::size_t max_iterations = 200;
    constexpr double xtol = 1e-13;
    constexpr double gtol = 1e-15;
    constexpr double ftol = 0;
    gsl_multifit_nlinear_driver(max_iterations, xtol, gtol, ftol, nullptr, nullptr, &info,
                                work.w);
    const gsl_vector* best = gsl_multifit_nlinear_position(work.w);
    const gsl_vector* f = gsl_multifit_nlinear_residual(work.w);
    Start start{std::vector<double>(p), 0};
    for (std::size_t j = 0; j < p; ++j) {
        start.u[j] = gsl_vector_get(best, j);
    }
    for (std::size_t i = 0; i < n; ++i) {
        start.chi2 += gsl_vector_get(f, i) * gsl_vector_get(f, i);
    }
    return start;
}

// The Jacobian of the weighted residuals at u by central differences, n rows of p.
std::vector<double> jacobian(Problem& problem, const std::vector<double>& u)
{
    const std::size_t n = problem.data->x.size();
    const std::size_t p = u.size();
    std::vector<double> J(n * p);
    std::vector<double> up(n);
    std::vector<double> down(n);
    for (std::size_t j = 0; j < p; ++j) {
        const double h = 1e-5 * std::max(std::abs(u[j]), 1.0);
        std::vector<double> x = u;
        x[j] = u[j] + h;
        const bool up_ok = problem.residuals(x, up);
        x[j] = u[j] - h;
        const bool down_ok = problem.residuals(x, down);
        for (std::size_t i = 0; i < n; ++i) {
            J[i * p + j] = up_ok && down_ok ? (up[i] - down[i]) / (2 * h) : nan;
        }
    }
    return J;
}

std::string names_of(const std::vector<const FieldSpec*>& fields)
{
    std::string text;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        text += (k == 0 ? "" : k + 1 == fields.size() ? " and " : ", ") +
                std::string(fields[k]->name);
    }
    return text;
}

}  // namespace

bool FitResult::all_determined() const
{
    return std::all_of(values.begin(), values.end(),
                       [](const FittedValue& v) { return v.determined; });
}

std::vector<double> model_values(const ParameterSet& parameters, const MeasuredData& data)
{
    std::vector<double> out(data.x.size());
    if (data.kind == MeasuredData::Kind::curve) {
        ParameterSet p = parameters;
        p.unit = data.unit;
        const EnergyTable table = compute_energies_at(p, data.x);
        const TableLayout layout = table_layout(p);
        const int column = data.term != nullptr ? layout.column_of(*data.term) : layout.total();
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = table.at(i, column);
        }
        return out;
    }
    if (data.kind == MeasuredData::Kind::critical_concentration) {
        // Each row's search is a pass of its own; they go to every core. A row without a
        // critical concentration throws its NoCriticalConcentration, which names why.
        base::work_pool::run(data.x.size(), [&](std::size_t i) {
            const double c =
                critical_coagulation_concentration(row_case(parameters, data, i)).ion_conc;
            out[i] = data.log10 ? std::log10(c) : c;
        });
        return out;
    }
    // Each concentration's W is a pass of its own; they go to every core.
    std::vector<std::optional<double>> w(data.x.size());
    base::work_pool::run(data.x.size(), [&](std::size_t i) {
        ParameterSet p = parameters;
        p.ion_conc = data.x[i];
        const Characteristics c = characterise(p);
        w[i] = data.log10 ? c.log10_stability_ratio : c.stability_ratio;
    });
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!w[i]) {
            throw DomainError({{&fields::ion_conc, "the stability ratio at " +
                                                       shortest_text(data.x[i]) +
                                                       " mol/L has no value"}});
        }
        out[i] = *w[i];
    }
    return out;
}

FitResult fit(Request request, const MeasuredData& data, std::span<const FitParameter> vary)
{
    // GSL's own handler ends the program; every status is looked at here instead. Set once,
    // so that fits on several threads do not write it side by side.
    static const bool handler_off = (gsl_set_error_handler_off(), true);
    (void)handler_off;
    if (vary.empty()) {
        throw FitError("name at least one field to vary");
    }
    const bool curve = data.kind == MeasuredData::Kind::curve;
    const bool critical = data.kind == MeasuredData::Kind::critical_concentration;
    if (curve) {
        try {
            request.select(selections::unit.key, unit_name(data.unit));
        } catch (const RequestError&) {
            if (request.parameters().unit != data.unit) {
                throw FitError("the data are in " + std::string(unit_name(data.unit)) +
                               ": leave unit out, or give unit=" +
                               std::string(unit_name(data.unit)));
            }
        }
        request.ask(Output::energies_at);
        request.set_separations(data.x);
    } else {
        request.ask(Output::characteristics);
    }
    check(request);
    const ParameterSet& start = request.parameters();
    if (critical) {
        if (!has_electrostatic(start.repulsion)) {
            throw FitError("critical concentrations need the electrostatic repulsion: give "
                           "repulsion=electrostatic or repulsion=both");
        }
        // A row's electrolyte the case's choices cannot take (unequal valences with the
        // nonlinear double layer) is refused here, not met as a fit that never computes.
        for (std::size_t i = 0; i < data.x.size(); ++i) {
            const std::vector<std::string> problems =
                choice_problems(row_case(start, data, i));
            if (!problems.empty()) {
                throw FitError("the data's " + data.x_header() + " " + data.x_text(i) + ": " +
                               problems.front());
            }
        }
    } else if (!curve && start.shape != Shape::sphere) {
        throw FitError("stability ratios are a pair of spheres': give shape=sphere");
    }
    if (curve && data.term != nullptr && !has_term(*data.term, start)) {
        throw FitError("the data give the column " + std::string(data.term->caption) +
                       ", which this case has not");
    }

    Problem problem{start, &data, {}};
    std::vector<double> u0;
    for (const FitParameter& parameter : vary) {
        const FieldSpec& field = *parameter.field;
        for (const Variable& earlier : problem.variables) {
            if (earlier.field == &field) {
                refuse_field(field, "it is named twice");
            }
        }
        if (!used_by(field, start.shape, start.repulsion) || !has_value(start, field) ||
            plate_pair_lacks(field, start.shape)) {
            refuse_field(field, "this case has no value of it");
        }
        if (script_reading(field) == Reading::whole) {
            refuse_field(field, "it is a whole number");
        }
        if (field.block == Block::grid) {
            refuse_field(field, "the separation grid is no property of the pair");
        }
        if (!curve && &field == &fields::ion_conc) {
            refuse_field(field, critical ? "the critical concentrations are concentrations "
                                           "themselves"
                                         : "the stability ratios are measured at the data's "
                                           "concentrations");
        }
        if (&field == &fields::Hamaker && from_materials(start)) {
            refuse_field(field, "it is worked out from material1, material2 and medium");
        }
        if (field.switched_by != nullptr &&
            field.switched_by->get(start) == field.switched_by->choices.front().code) {
            refuse_field(field, "its term is switched off");
        }
        const double value = real_value(start, field);
        Variable v = variable_of(parameter, value);
        double s = v.log_scale ? std::log(value) : value;
        if (v.lo && v.hi && !(s > *v.lo && s < *v.hi)) {
            s = 0.5 * (*v.lo + *v.hi);  // a start outside its bounds: their middle
        } else if (v.lo && !(s > *v.lo)) {
            s = *v.lo + 1;
        } else if (v.hi && !(s < *v.hi)) {
            s = *v.hi - 1;
        }
        u0.push_back(v.u_of_s(s));
        problem.variables.push_back(v);
    }
    const std::size_t n = data.x.size();
    const std::size_t p = vary.size();
    problem.kept.assign(p, false);
    if (n <= p) {
        throw FitError("the data hold " + std::to_string(n) + " points: varying " +
                       std::to_string(p) + " fields needs at least " + std::to_string(p + 1));
    }

    FitResult result;
    result.weighted = data.weighted();
    std::vector<Start> ends;
    for (int k = 0; k < fit_starts; ++k) {
        std::vector<double> u = u0;
        if (k > 0) {
            for (std::size_t j = 0; j < p; ++j) {
                u[j] += start_sign(k, j) * problem.variables[j].start_step(u0[j]);
            }
        }
        ends.push_back(search(problem, std::move(u)));
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < ends.size(); ++k) {
        if (ends[k].chi2 < ends[best].chi2) {
            best = k;
        }
    }
    std::vector<double> u = ends[best].u;
    result.starts = fit_starts;
    // Ends within a part in 1e6 of the least chi^2, and within a part in 1e12 of the data's own
    // sum of squares where the least is next to 0 (data without noise).
    double data_squares = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double y = on_fit_scale(data, data.y[i]) /
                         (data.weighted() ? sigma_on_fit_scale(data, i) : 1.0);
        data_squares += y * y;
    }
    const double tolerance = std::max(1e-6 * ends[best].chi2, 1e-12 * data_squares);
    for (const Start& end : ends) {
        result.starts_at_best += end.chi2 <= ends[best].chi2 + tolerance ? 1 : 0;
    }

    // What the data determine: the Jacobian's columns scaled to length 1, those of (next to)
    // no length first, then the near-singular sets by the singular value decomposition, each
    // time of the fields still left.
    const std::vector<double> J = jacobian(problem, u);
    std::vector<double> length(p, 0);
    for (std::size_t j = 0; j < p; ++j) {
        for (std::size_t i = 0; i < n; ++i) {
            length[j] += J[i * p + j] * J[i * p + j];
        }
        length[j] = std::sqrt(length[j]);
    }
    const double longest = *std::max_element(length.begin(), length.end());
    for (std::size_t j = 0; j < p; ++j) {
        const Variable& v = problem.variables[j];
        FittedValue fitted{v.field, v.value(u[j]), nan, v.log_scale, true, false, {}};
        // A value run off to its bound first: the change of variable leaves its column no
        // length there, whatever the data say.
        if (v.at_bound(u[j])) {
            fitted.determined = false;
            fitted.at_bound = true;
            fitted.note = at_bound_note;
        } else if (!std::isfinite(length[j])) {
            fitted.determined = false;
            fitted.note = "not determined: the model cannot be computed about the best value";
        } else if (!(length[j] > min_column_norm * longest)) {
            fitted.determined = false;
            fitted.note = "not determined by the data: they do not depend on it";
            // Wherever the search left it means nothing: the case's own value stands.
            problem.kept[j] = true;
            fitted.value = real_value(start, *v.field);
        }
        result.values.push_back(fitted);
    }
    // The residuals at the best values.
    result.fitted = problem.at(u);
    result.x = data.x;
    result.y = data.y;
    result.sigma = data.sigma;
    result.model = model_values(result.fitted, data);
    for (std::size_t i = 0; i < n; ++i) {
        result.residual.push_back(on_fit_scale(data, data.y[i]) -
                                  on_fit_scale(data, result.model[i]));
        if (result.weighted) {
            result.normalized.push_back(result.residual[i] / sigma_on_fit_scale(data, i));
        }
        const double r = result.weighted ? result.normalized[i] : result.residual[i];
        result.chi2 += r * r;
    }
    result.dof = n - p;
    result.chi2_per_dof = result.chi2 / static_cast<double>(result.dof);

    std::vector<double> covariance(p * p, nan);  // of u
    // (J^T J)^-1 before the scaling by chi^2, whose correlations are those of the covariance
    // and stay known where a fit without sigma meets every point (chi^2 = 0).
    std::vector<double> shape(p * p, nan);
    for (;;) {
        std::vector<std::size_t> active;
        for (std::size_t j = 0; j < p; ++j) {
            if (result.values[j].determined) {
                active.push_back(j);
            }
        }
        if (active.empty()) {
            break;
        }
        const std::size_t m = active.size();
        std::unique_ptr<gsl_matrix, decltype(&gsl_matrix_free)> A(gsl_matrix_alloc(n, m),
                                                                  &gsl_matrix_free);
        std::unique_ptr<gsl_matrix, decltype(&gsl_matrix_free)> V(gsl_matrix_alloc(m, m),
                                                                  &gsl_matrix_free);
        std::unique_ptr<gsl_vector, decltype(&gsl_vector_free)> S(gsl_vector_alloc(m),
                                                                  &gsl_vector_free);
        std::unique_ptr<gsl_vector, decltype(&gsl_vector_free)> work(gsl_vector_alloc(m),
                                                                     &gsl_vector_free);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t a = 0; a < m; ++a) {
                gsl_matrix_set(A.get(), i, a, J[i * p + active[a]] / length[active[a]]);
            }
        }
        gsl_linalg_SV_decomp(A.get(), V.get(), S.get(), work.get());
        const double largest = gsl_vector_get(S.get(), 0);
        const double smallest = gsl_vector_get(S.get(), m - 1);
        if (!(smallest > min_singular_ratio * largest)) {
            // The fields of the direction the data do not see.
            std::vector<const FieldSpec*> together;
            for (std::size_t a = 0; a < m; ++a) {
                if (std::abs(gsl_matrix_get(V.get(), a, m - 1)) > 0.1) {
                    together.push_back(result.values[active[a]].field);
                }
            }
            for (std::size_t a = 0; a < m; ++a) {
                if (std::abs(gsl_matrix_get(V.get(), a, m - 1)) > 0.1) {
                    FittedValue& value = result.values[active[a]];
                    value.determined = false;
                    value.note = together.size() > 1
                                     ? "not determined by the data: only a combination of " +
                                           names_of(together) + " is"
                                     : "not determined by the data";
                }
            }
            continue;
        }
        // (J^T J)^-1 = D^-1 V S^-2 V^T D^-1, scaled by chi^2 per degree of freedom without
        // sigma.
        const double scale = result.weighted ? 1.0 : result.chi2_per_dof;
        for (std::size_t a = 0; a < m; ++a) {
            for (std::size_t b = 0; b < m; ++b) {
                double sum = 0;
                for (std::size_t k = 0; k < m; ++k) {
                    const double s = gsl_vector_get(S.get(), k);
                    sum += gsl_matrix_get(V.get(), a, k) * gsl_matrix_get(V.get(), b, k) /
                           (s * s);
                }
                shape[active[a] * p + active[b]] = sum / (length[active[a]] * length[active[b]]);
                covariance[active[a] * p + active[b]] = scale * shape[active[a] * p + active[b]];
            }
        }
        break;
    }
    result.correlation.assign(p, std::vector<double>(p, nan));
    for (std::size_t a = 0; a < p; ++a) {
        for (std::size_t b = 0; b < p; ++b) {
            if (result.values[a].determined && result.values[b].determined) {
                result.correlation[a][b] =
                    a == b ? 1.0
                           : shape[a * p + b] / std::sqrt(shape[a * p + a] * shape[b * p + b]);
            }
        }
    }
    // Pairs whose correlation is next to 1: each of them is not determined separately.
    std::vector<bool> correlated(p, false);
    for (std::size_t a = 0; a < p; ++a) {
        for (std::size_t b = 0; b < p; ++b) {
            if (a != b && std::abs(result.correlation[a][b]) > max_correlation) {
                correlated[a] = true;
                result.values[a].note = "not determined separately from " +
                                        std::string(result.values[b].field->name) +
                                        " (correlation " +
                                        shortest_text(std::round(result.correlation[a][b] * 1e5) /
                                                      1e5) +
                                        ")";
            }
        }
    }
    for (std::size_t j = 0; j < p; ++j) {
        FittedValue& value = result.values[j];
        if (correlated[j]) {
            value.determined = false;
        }
        const Variable& v = problem.variables[j];
        // A value within a standard error of its bound is one the bound holds, not the data.
        if (value.determined &&
            v.distance_to_bound(u[j]) < std::abs(v.ds_du(u[j])) * std::sqrt(covariance[j * p + j])) {
            value.determined = false;
            value.at_bound = true;
            value.note = at_bound_note;
        }
        if (value.determined) {
            value.error = std::abs(v.dvalue_du(u[j])) * std::sqrt(covariance[j * p + j]);
        }
    }
    for (std::size_t a = 0; a < p; ++a) {
        for (std::size_t b = 0; b < p; ++b) {
            if (!result.values[a].determined || !result.values[b].determined) {
                result.correlation[a][b] = nan;
            }
        }
    }
    result.evaluations = problem.evaluations;
    return result;
}

}  // namespace veltrane::model
