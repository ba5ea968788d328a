#include "app/state/TimecodeEntry.h"

#include <cmath>
#include <optional>
#include <vector>

#include <QRegularExpression>

#include "app/state/NumberText.h"

namespace kavren {

namespace {

// Every piece as a number, or none when one of them is not.
std::optional<std::vector<double>> readPieces(const QStringList& pieces) {
    std::vector<double> values;
    for (const QString& piece : pieces) {
        const auto value = readNumber(piece);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

}  // namespace

double parseTimecode(const QString& text, double fps) {
    static const QRegularExpression separators(QStringLiteral("[:;]"));
    const QStringList pieces = text.split(separators, Qt::SkipEmptyParts);
    // Written so that a NaN rate counts as 1 too.
    const double rate = fps >= 1 ? fps : 1;

    std::optional<double> seconds;
    if (pieces.size() == 3 || pieces.size() == 4) {
        if (const auto v = readPieces(pieces)) {
            const bool hours = v->size() == 4;
            const double h = hours ? (*v)[0] : 0;
            const double m = (*v)[hours ? 1 : 0];
            const double s = (*v)[hours ? 2 : 1];
            const double f = (*v)[hours ? 3 : 2];
            seconds = f / rate + (m * 60 + h * 3600 + s);
        }
    }
    if (!seconds) seconds = readNumber(text);
    // Finite pieces can still overflow on the way to the sum.
    return seconds && std::isfinite(*seconds) ? *seconds : 0;
}

}  // namespace kavren
