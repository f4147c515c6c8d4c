// The straight-line method: the same depreciation in every year of the term.
#pragma once

#include <cstdint>

// The annual depreciation: the depreciable amount spread evenly over the term, which is above 0.
double straightLineDepreciation(double purchasePrice, double salvageValue, std::int32_t term);

// The year-end value less the annual depreciation.
double straightLineValue(double yearEndValue, double depreciation);

// Carries the year-end value over one year and writes that year's row.
void straightLineYear(std::int32_t year, double& yearEndValue, double depreciation);

// Asks for the asset's figures and writes its straight-line schedule.
void straightLineSchedule();
