// The straightforward program the benchmark measures against: the same dialogue, written plainly.
#include <iomanip>
#include <iostream>

namespace {

// The callers pass variables set to 0. After a read fails, later reads leave theirs alone, so a
// price that is no number leaves the term at 0.
void getAssetData(double& purchasePrice, double& salvageValue, int& term)
{
  std::cout << "Enter the purchase price of the asset: $";
  std::cin >> purchasePrice;
  std::cout << "Enter the salvage value for the asset: $";
  std::cin >> salvageValue;
  std::cout << "Enter the term in years over which the asset is to be depreciated: ";
  std::cin >> term;
}

void writeRow(int year, double depreciation, double yearEndValue)
{
  // std::endl flushes, so each row is written out at once.
  std::cout << year << "\t$" << depreciation << "\t$" << yearEndValue << std::endl;
}

void straightLine()
{
  double purchasePrice = 0;
  double salvageValue = 0;
  int term = 0;
  getAssetData(purchasePrice, salvageValue, term);
  // 600, 60 and 3 years give 180 a year, with year-end values 420, 240 and 60.
  const double depreciation = (purchasePrice - salvageValue) / term;
  double yearEndValue = purchasePrice;
  std::cout << "Year\tDepreciation\tYear-end Value" << std::endl;
  for (int year = 1; year <= term; ++year) {
    yearEndValue -= depreciation;
    writeRow(year, depreciation, yearEndValue);
  }
}

void sumOfDigits()
{
  double purchasePrice = 0;
  double salvageValue = 0;
  int term = 0;
  getAssetData(purchasePrice, salvageValue, term);
  // Widened before multiplying, as the product passes a 32-bit int from a term of 46341.
  const long long digitSum = static_cast<long long>(term) * (term + 1) / 2;
  double yearEndValue = purchasePrice;
  std::cout << "Year\tDepreciation\tYear-end Value" << std::endl;
  for (int year = 1; year <= term; ++year) {
    // The casts prevent integer division, which would give 0 for terms above 1. For 600, 60 and 3
    // years, 3/6, 2/6 and 1/6 of 540 give 270, 180 and 90.
    const double depreciation = static_cast<double>(term + 1 - year) /
                                static_cast<double>(digitSum) * (purchasePrice - salvageValue);
    yearEndValue -= depreciation;
    writeRow(year, depreciation, yearEndValue);
  }
}

}  // namespace

int main()
{
  // Both settings stay with the stream, so every later amount has two decimals.
  std::cout << std::fixed << std::setprecision(2);
  char choice = 0;
  do {
    std::cout << "MENU" << std::endl
              << "\ta. Calculate the depreciation of an asset using the straight line method"
              << std::endl
              << "\tb. Calculate the depreciation of an asset using the sum of digits method"
              << std::endl
              << "\tc. End program" << std::endl;
    // A failed read leaves the old choice in place, so without this exit the loop would repeat it
    // endlessly.
    if (!(std::cin >> choice)) {
      break;
    }
    if (choice == 'a' || choice == 'A') {
      straightLine();
    } else if (choice == 'b' || choice == 'B') {
      sumOfDigits();
    }
  } while (choice != 'c' && choice != 'C');
}
