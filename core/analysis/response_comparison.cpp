// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: MIT

#include "analysis/response_comparison.h"

#include <cmath>
#include <stdexcept>

#include "analysis/frequency_response.h"

namespace veltral {
namespace {

std::vector<double> Decibels(const std::vector<double>& magnitudes) {
    std::vector<double> db(magnitudes.size());
    for (std::size_t k = 0; k < magnitudes.size(); ++k) db[k] = MagnitudeDecibels(magnitudes[k]);
    return db;
}

bool IsLobe(const std::vector<double>& db, std::size_t k) {
    return (k == 0 || db[k] >= db[k - 1]) && (k + 1 == db.size() || db[k] >= db[k + 1]);
}

}  // namespace

ResponseComparison CompareResponses(std::span<const double> values,
                                    std::span<const double> quantized, std::size_t points) {
    if (values.size() != quantized.size()) {
        throw std::invalid_argument("the quantized values must be as many as the values");
    }
    ResponseComparison comparison;
    comparison.valuesDb = Decibels(MagnitudeResponse(values, points));
    comparison.quantizedDb = Decibels(MagnitudeResponse(quantized, points));
    comparison.frequencies.resize(points + 1);
    comparison.differenceDb.resize(points + 1);
    for (std::size_t k = 0; k <= points; ++k) {
        comparison.frequencies[k] = ResponseFrequency(k, points);
        comparison.differenceDb[k] =
            DecibelDifference(comparison.quantizedDb[k], comparison.valuesDb[k]);
    }
    return comparison;
}

double DecibelDifference(double quantizedDb, double valuesDb) noexcept {
    return quantizedDb == valuesDb ? 0.0 : quantizedDb - valuesDb;
}

ResponseFigures FiguresOf(const ResponseComparison& comparison) {
    ResponseFigures figures;
    const std::vector<double>& q = comparison.quantizedDb;
    figures.largestDifference = {comparison.frequencies[0], comparison.differenceDb[0]};
    for (std::size_t k = 0; k < q.size(); ++k) {
        const double difference = comparison.differenceDb[k];
        if (std::fabs(difference) > std::fabs(figures.largestDifference.db)) {
            figures.largestDifference = {comparison.frequencies[k], difference};
        }
        if (q[k] < kStopbandDb && IsLobe(q, k) &&
            (!figures.stopbandFloor || q[k] > figures.stopbandFloor->db)) {
            figures.stopbandFloor = ResponsePoint{comparison.frequencies[k], q[k]};
        }
    }
    return figures;
}

}  // namespace veltral
