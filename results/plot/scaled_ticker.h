#pragma once

#include <QString>
#include <QVector>

#include <qcustomplot.h>

namespace veltrane::results {

// How the tick labels of an axis are written: each tick value divided by 10^exponent, with
// the same number of decimals on every label.
struct TickScale {
    int exponent = 0;
    int decimals = 0;
};

// The scale for a set of ticks. With `scientific` the exponent is that of the largest tick
// in magnitude, so that labels read "-4 ... 1" with "×10^-12" shown once; it applies at
// every order of magnitude, 10^0 included. Without it the exponent is 0. The decimals are
// the fewest that show the tick step exactly (2.5 needs one).
TickScale tick_scale(const QVector<double>& ticks, bool scientific);

// A tick label: the value in the scale, "-" written as the minus sign U+2212 and a zero never
// signed.
QString tick_label(double tick, TickScale scale);

// The "×10" factor's exponent as shown above the energy axis: "−12", "2", or empty for 0.
QString exponent_text(int exponent);

// Nice tick steps (1, 2, 2.5 or 5 × 10^k) with labels in a common scale.
class ScaledTicker : public QCPAxisTicker {
public:
    explicit ScaledTicker(bool scientific);

    // The scale of the labels for `range`, as drawn.
    TickScale scale_for(const QCPRange& range);

protected:
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale,
                                       QChar formatChar, int precision) override;

private:
    bool scientific_;
};

}  // namespace veltrane::results
