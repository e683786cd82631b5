#include "kept_curves.h"

#include <cctype>
#include <cmath>
#include <string>

#include <QStringList>

#include "value_text.h"

namespace veltrane::results {

namespace {

constexpr int most_differences_named = 3;

// The ends of the sequential map of the kept curves: ColorBrewer's Purples, from its fifth
// step (light enough to lie under the pass's curves, dark enough on white) to its last.
constexpr QColor lightest_kept{158, 154, 200};
constexpr QColor darkest_kept{63, 0, 125};

QString lower_name(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

bool reads(const model::FieldSpec& field, const model::ParameterSet& p);

// The selections beside the case's that set curves apart: the model's choices of formula, then
// those that switch a further term on.
template <class Visit>
void for_each_choice(Visit visit)
{
    for (const model::SelectionSpec* selection : model::selections::model) {
        visit(*selection);
    }
    for (const model::SelectionSpec* selection : model::selections::terms) {
        visit(*selection);
    }
}

bool same_choices(const model::ParameterSet& a, const model::ParameterSet& b)
{
    bool same = true;
    for_each_choice([&](const model::SelectionSpec& selection) {
        same = same && selection.get(a) == selection.get(b);
    });
    return same;
}

}  // namespace

// A unit that starts with a number is a factor: "Hamaker Const. = 3.0 × 1e-13 erg".
QString value_with_unit(const model::ParameterSet& p, const model::FieldSpec& field)
{
    QString text = lower_name(model::caption(field, p.shape)) + " = " +
                   QString::fromStdString(
                       model::value_text(p.*field.number, model::Place::summary_label));
    if (!field.unit.empty()) {
        const bool factor = std::isdigit(static_cast<unsigned char>(field.unit.front())) != 0;
        text += (factor ? QString::fromUtf8(" \u00D7 ") : QString(" ")) + lower_name(field.unit);
    }
    return text;
}

namespace {

// A term's field only while its term is on.
bool reads(const model::FieldSpec& field, const model::ParameterSet& p)
{
    // The fields of the rates of coagulation change no energy, and so set no curve apart.
    if (&field == &model::fields::viscosity || &field == &model::fields::particle_conc) {
        return false;
    }
    return model::used_by(field, p.shape, p.repulsion) && model::switched_on(field, p);
}

}  // namespace

bool same_inputs(const model::ParameterSet& a, const model::ParameterSet& b)
{
    if (a.shape != b.shape || a.repulsion != b.repulsion || a.unit != b.unit ||
        !same_choices(a, b)) {
        return false;
    }
    if (model::as_real(model::second_zeta(a)) != model::as_real(model::second_zeta(b))) {
        return false;
    }
    for (const model::FieldSpec* field : model::fields::all) {
        if (reads(*field, a) && model::real_value(a, *field) != model::real_value(b, *field)) {
            return false;
        }
    }
    return true;
}

bool KeptCurves::holds(const model::ParameterSet& parameters) const
{
    for (const KeptCurve& curve : curves_) {
        if (same_inputs(curve.parameters, parameters)) {
            return true;
        }
    }
    return false;
}

bool KeptCurves::keep(const model::ParameterSet& parameters, const model::Characteristics& found,
                      std::span<const double> d, std::span<const double> total)
{
    if (full() || holds(parameters)) {
        return false;
    }
    const model::CurveFeatures features = model::curve_features(found);
    curves_.push_back({parameters, found.kT, {d.begin(), d.end()}, {total.begin(), total.end()},
                       features.high, features.low});
    return true;
}

QString kept_label(const model::ParameterSet& kept, const model::ParameterSet& shown)
{
    QStringList differences;
    if (kept.shape != shown.shape) {
        differences.append(lower_name(model::caption(kept.shape)).toLower());
    }
    if (kept.repulsion != shown.repulsion) {
        differences.append(lower_name(model::caption(kept.repulsion)).toLower());
    }
    // A choice by what it chooses and its caption: "van der Waals form: Hamaker",
    // "acid-base term: van Oss".
    for_each_choice([&](const model::SelectionSpec& selection) {
        const int code = selection.get(kept);
        if (code != selection.get(shown)) {
            differences.append(lower_name(selection.what) + ": " +
                               lower_name(model::find_choice(selection, code)->caption));
        }
    });
    for (const model::FieldSpec* field : model::fields::all) {
        if (reads(*field, kept) && reads(*field, shown) &&
            model::real_value(kept, *field) != model::real_value(shown, *field)) {
            differences.append(value_with_unit(kept, *field));
        }
    }
    QString label;
    if (differences.isEmpty()) {
        label = "same inputs";
    } else if (differences.size() > most_differences_named) {
        const qsizetype rest = differences.size() - most_differences_named;
        label = differences.mid(0, most_differences_named).join(", ") +
                QStringLiteral(" +%1 more").arg(rest);
    } else {
        label = differences.join(", ");
    }
    if (kept.unit != shown.unit) {
        label += " (from " + lower_name(model::caption(kept.unit)) + ")";
    }
    return label;
}

bool kept_comparable(const KeptCurve& curve, model::Unit unit)
{
    return curve.parameters.unit == unit ||
           (!model::is_force(curve.parameters.unit) && !model::is_force(unit));
}

double kept_factor(const KeptCurve& curve, model::Unit unit)
{
    if (curve.parameters.unit == unit) {
        return 1.0;
    }
    // The units are erg and kT at the kept pass's own temperature.
    return unit == model::Unit::kT ? 1.0 / curve.kT : curve.kT;
}

std::optional<double> unit_factor(model::Unit from, model::Unit unit, double kT)
{
    if (from == unit) {
        return 1.0;
    }
    if (model::is_force(from) || model::is_force(unit)) {
        return std::nullopt;
    }
    return unit == model::Unit::kT ? 1.0 / kT : kT;
}

std::vector<double> kept_total_in(const KeptCurve& curve, model::Unit unit)
{
    std::vector<double> total = curve.total;
    const double factor = kept_factor(curve, unit);
    if (factor != 1.0) {
        for (double& value : total) {
            value *= factor;
        }
    }
    return total;
}

QColor kept_colour(std::size_t rank, std::size_t count)
{
    const double t = count > 1 ? double(rank) / double(count - 1) : 0.5;
    const auto between = [t](int light, int dark) {
        return int(std::lround(light + t * (dark - light)));
    };
    return QColor(between(lightest_kept.red(), darkest_kept.red()),
                  between(lightest_kept.green(), darkest_kept.green()),
                  between(lightest_kept.blue(), darkest_kept.blue()));
}

const model::FieldSpec* family_field(std::span<const KeptCurve> kept,
                                     const model::ParameterSet& shown)
{
    const model::FieldSpec* family = nullptr;
    for (const KeptCurve& curve : kept) {
        const model::ParameterSet& p = curve.parameters;
        if (p.shape != shown.shape || p.repulsion != shown.repulsion ||
            p.unit != shown.unit || !same_choices(p, shown)) {
            return nullptr;
        }
        if (model::as_real(model::second_zeta(p)) != model::as_real(model::second_zeta(shown)) &&
            !(p.zeta2_follows && shown.zeta2_follows)) {
            return nullptr;
        }
        const model::FieldSpec* differing = nullptr;
        for (const model::FieldSpec* field : model::fields::all) {
            if (reads(*field, p) && model::real_value(p, *field) != model::real_value(shown, *field)) {
                if (differing != nullptr) {
                    return nullptr;  // two values differ
                }
                differing = field;
            }
        }
        if (differing == nullptr || (family != nullptr && differing != family)) {
            return nullptr;
        }
        family = differing;
    }
    return family;
}

}  // namespace veltrane::results
