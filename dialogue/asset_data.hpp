// Entry of the asset's purchase price, salvage value and term.
#pragma once

#include <cstdint>

// Asks for the three figures in turn until each is a number not below zero. If the input ends
// or the console fails during entry, the dialogue is over (noItemLeft or consoleFailed says
// so) and the figures must not be used.
void getAssetData(double& purchasePrice, double& salvageValue, std::int32_t& term);
