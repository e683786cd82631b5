#include "scaled_ticker.h"

#include <algorithm>
#include <cmath>

namespace veltrane::results {

namespace {

// Enough ticks that an axis shows 5 to 9 of them whichever nice step is picked.
constexpr int target_tick_count = 7;

// Ticks are computed as origin + k * step and so carry rounding noise: 4e-12 / 1e-12 is
// 3.9999999999999996. A scaled step within this of a whole number of units is that number.
constexpr double decimals_tolerance = 1e-6;
constexpr int max_decimals = 10;

constexpr QChar minus_sign{0x2212};

}  // namespace

TickScale tick_scale(const QVector<double>& ticks, bool scientific)
{
    TickScale scale;
    double largest = 0.0;
    for (double tick : ticks) {
        largest = std::max(largest, std::abs(tick));
    }
    if (scientific && largest > 0.0) {
        scale.exponent = static_cast<int>(std::floor(std::log10(largest)));
    }
    if (ticks.size() < 2) {
        return scale;
    }
    const double step = std::abs(ticks[1] - ticks[0]) / std::pow(10.0, scale.exponent);
    for (double units = step; scale.decimals < max_decimals; units *= 10.0, ++scale.decimals) {
        if (std::abs(units - std::round(units)) < decimals_tolerance) {
            break;
        }
    }
    return scale;
}

QString tick_label(double tick, TickScale scale)
{
    QString text = QString::number(tick / std::pow(10.0, scale.exponent), 'f', scale.decimals);
    if (text.startsWith('-')) {
        // A tick at zero computed as -1e-28 must not read "-0".
        const bool zero = std::all_of(text.begin() + 1, text.end(),
                                      [](QChar c) { return c == '0' || c == '.'; });
        text.remove(0, 1);
        if (!zero) {
            text.prepend(minus_sign);
        }
    }
    return text;
}

QString exponent_text(int exponent)
{
    if (exponent == 0) {
        return {};
    }
    QString text = QString::number(std::abs(exponent));
    if (exponent < 0) {
        text.prepend(minus_sign);
    }
    return text;
}

ScaledTicker::ScaledTicker(bool scientific) : scientific_(scientific)
{
    setTickStepStrategy(tssReadability);
    setTickCount(target_tick_count);
}

TickScale ScaledTicker::scale_for(const QCPRange& range)
{
    QVector<double> ticks;
    generate(range, QLocale::c(), 'g', 6, ticks, nullptr, nullptr);
    return tick_scale(ticks, scientific_);
}

QVector<QString> ScaledTicker::createLabelVector(const QVector<double>& ticks, const QLocale&,
                                                 QChar, int)
{
    const TickScale scale = tick_scale(ticks, scientific_);
    QVector<QString> labels;
    labels.reserve(ticks.size());
    for (double tick : ticks) {
        labels.append(tick_label(tick, scale));
    }
    return labels;
}

}  // namespace veltrane::results
