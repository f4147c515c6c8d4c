// The program's fixed texts, as a user sees them, for building expected output in tests.
#pragma once

#include <string>

inline const std::string menu =
    "MENU\n"
    "\ta. Calculate the depreciation of an asset using the straight line method\n"
    "\tb. Calculate the depreciation of an asset using the sum of digits method\n"
    "\tc. End program\n";

// What an editor's "UTF-8 with BOM" puts before the answers of a file, the byte-order mark.
inline const std::string byteOrderMark = "\xef\xbb\xbf";

inline const std::string pricePrompt = "Enter the purchase price of the asset: $";
inline const std::string salvagePrompt = "Enter the salvage value for the asset: $";
inline const std::string termPrompt =
    "Enter the term in years over which the asset is to be depreciated: ";
inline const std::string prompts = pricePrompt + salvagePrompt + termPrompt;

inline const std::string priceNegative =
    "Price of the asset cannot be negative. Please enter it again: ";
inline const std::string salvageNegative =
    "salvage value for the asset cannot be negative. Please enter it again: ";
inline const std::string termNegative = "term in years cannot be negative. Please enter it again: ";

inline const std::string priceNotANumber =
    "Price of the asset must be a number. Please enter it again: ";
inline const std::string salvageNotANumber =
    "salvage value for the asset must be a number. Please enter it again: ";
inline const std::string termNotANumber =
    "term in years must be a whole number. Please enter it again: ";

inline const std::string priceTooLarge = "Price of the asset is too large. Please enter it again: ";
inline const std::string salvageTooLarge =
    "salvage value for the asset is too large. Please enter it again: ";
inline const std::string termTooLarge = "term in years is too large. Please enter it again: ";

inline const std::string header = "Year\tDepreciation\tYear-end Value\n";

// The menu shown this many times.
inline std::string menus(int times)
{
  std::string shown;
  for (int time = 0; time < times; ++time) {
    shown += menu;
  }
  return shown;
}
