// The sum-of-the-years'-digits method: each year a falling share of the depreciable amount.
#pragma once

#include <cstdint>

// The digit sum 1 + 2 + ... + term, in 64 bits so that it holds for every term.
std::int64_t sumOfDigitsDigitSum(std::int32_t term);

// Writes the year's depreciation into depreciation and returns the year-end value less it.
double sumOfDigitsValue(double yearEndValue, double& depreciation, double digitSum,
                        std::int32_t term, std::int32_t year, double purchasePrice,
                        double salvageValue);

// Carries the year-end value over one year, computing its depreciation, and writes its row.
void sumOfDigitsYear(std::int32_t year, double& yearEndValue, double& depreciation,
                     std::int64_t digitSum, std::int32_t term, double purchasePrice,
                     double salvageValue);

// Asks for the asset's figures and writes its sum-of-digits schedule.
void sumOfDigitsSchedule();
