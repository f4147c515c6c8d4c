// Entry of the asset's purchase price, salvage value and term.
#include "dialogue/asset_data.hpp"

#include <string_view>

#include "console/console.hpp"
#include "console/number_read.hpp"

namespace {

// Reads one figure until it is a number not below zero; false when no item came first.
template <typename Figure>
bool enterFigure(std::string_view prompt, std::string_view negative, std::string_view notANumber,
                 std::string_view tooLarge, Figure& figure)
{
  writeText(prompt);
  for (;;) {
    switch (readNumber(figure)) {
      case NumberRead::found:
        if (!(figure < 0)) {
          return true;
        }
        writeText(negative);
        break;
      case NumberRead::notANumber:
        writeText(notANumber);
        break;
      case NumberRead::tooLarge:
        writeText(tooLarge);
        break;
      case NumberRead::noItem:
        // Ends the prompt's line, so that what the console shows next starts on a line of its own.
        writeText("\n");
        return false;
    }
  }
}

}  // namespace

void getAssetData(double& purchasePrice, double& salvageValue, std::int32_t& term)
{
  purchasePrice = 0.0;
  salvageValue = 0.0;
  term = 0;
  const bool priceEntered =
      enterFigure("Enter the purchase price of the asset: $",
                  "Price of the asset cannot be negative. Please enter it again: ",
                  "Price of the asset must be a number. Please enter it again: ",
                  "Price of the asset is too large. Please enter it again: ", purchasePrice);
  const bool salvageEntered =
      priceEntered &&
      enterFigure(
          "Enter the salvage value for the asset: $",
          "salvage value for the asset cannot be negative. Please enter it again: ",
          "salvage value for the asset must be a number. Please enter it again: ",
          "salvage value for the asset is too large. Please enter it again: ", salvageValue);
  if (salvageEntered) {
    enterFigure("Enter the term in years over which the asset is to be depreciated: ",
                "term in years cannot be negative. Please enter it again: ",
                "term in years must be a whole number. Please enter it again: ",
                "term in years is too large. Please enter it again: ", term);
  }
}
