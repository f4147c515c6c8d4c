// The dialogue tables: typed input and the whole output that the program must give for it.
#include "tests/dialogue_cases.hpp"

namespace {

// A dialogue that types the price as given, with no salvage value and a term of one year,
// and the one-row table that writes that price as written.
DialogueCase priceAlone(const char* name, const std::string& typed, const std::string& written)
{
  return {name, "a " + typed + " 0 1 c",
          menu + prompts + header + "1\t$" + written + "\t$0.00\n" + menu};
}

}  // namespace

std::vector<DialogueCase> menuChoiceCases()
{
  return {
      {"c ends at once", "c\n", menu},
      {"C ends at once", "C\n", menu},
      {"unrecognised choices show the menu again", "x\n7\n?\nc\n", menus(4)},
      {"blanks and blank lines before the letter are skipped", "\n\n  \t c\n", menu},
      {"cx ends at the c", "cx\n", menu},
      {"a word is taken one character a pass", "xyz\nc\n", menus(4)},
      {"cab ends at once", "cab\n", menu},
      {"digits and bytes above ASCII are unrecognised choices", "9\xe9\xff c", menus(4)},
      {"a NUL byte is an unrecognised choice", std::string("\0\0c", 3), menus(3)},
      // Characters a choice could be taken for: the letters' neighbours, the same letters with
      // the high bit set (as in Latin-1's accented letters), their control characters and
      // the digits of their places.
      {"the letters' neighbours are unrecognised", "@`dD[{ c", menus(7)},
      {"the letters with the high bit set are unrecognised", "\xc1\xe1\xc2\xe2\xc3\xe3 c",
       menus(7)},
      {"Ctrl+A to Ctrl+C and the digits 1 to 3 are unrecognised",
       "\x01\x02\x03"
       "123 c",
       menus(7)},
      // The blanks are the space and tab to carriage return; their neighbours are choices.
      {"vertical tab, form feed and carriage return are blanks", "\v\f\r c", menu},
      {"the blanks' neighbours are unrecognised choices", "\b\x0e\x1f! c", menus(5)},
      {"end of input at the first menu ends as c does", "", menu},
      {"end of input after a choice ends as c does", "x\n", menus(2)},
      {"only blanks before the end of input", " \n\t\n", menu},
  };
}

std::vector<DialogueCase> straightLineCases()
{
  // Figures worked out by hand: (price - salvage) / term each year, carried by subtraction.
  return {
      {"600, 60 and 3 years", "a\n600\n60\n3\nc\n", menu + prompts + straightLine600 + menu},
      {"A works as a", "A\n600\n60\n3\nc\n", menu + prompts + straightLine600 + menu},
      {"one line answers all three prompts", "a\n600 60 3\nc\n",
       menu + prompts + straightLine600 + menu},
      {"term 0 writes the header alone", "a 600 60 0 c", menu + prompts + header + menu},
      {"all figures 0", "a 0 0 0 c", menu + prompts + header + menu},
      {"salvage above price makes the value rise", "a 100 150 2 c",
       menu + prompts + header + "1\t$-25.00\t$125.00\n2\t$-25.00\t$150.00\n" + menu},
      {"price equal to salvage", "a 500 500 2 c",
       menu + prompts + header + "1\t$0.00\t$500.00\n2\t$0.00\t$500.00\n" + menu},
      {"term 1 takes the whole amount", "a 500 20 1 c",
       menu + prompts + header + "1\t$480.00\t$20.00\n" + menu},
      {"a value a hair below zero is written 0.00", "a 1 0 3 c",
       menu + prompts + header + "1\t$0.33\t$0.67\n2\t$0.33\t$0.33\n3\t$0.33\t$0.00\n" + menu},
      {"a negative zero price is written 0.00", "a -0 0 1 c",
       menu + prompts + header + "1\t$0.00\t$0.00\n" + menu},
      // -0.004999999999999999 lies so close to the half cent that only the exact writer can
      // round it: to zero, which is written without its sign.
      {"a negative depreciation that rounds to zero is written 0.00",
       "a 0 0.004999999999999999 1 c", menu + prompts + header + "1\t$0.00\t$0.00\n" + menu},
      {"cents are kept", "a 1000.50 0.25 2 c",
       menu + prompts + header + "1\t$500.12\t$500.38\n2\t$500.12\t$0.25\n" + menu},
      {"a year of several digits shifts its line", "a 12 0 12 c",
       menu + prompts + header +
           "1\t$1.00\t$11.00\n2\t$1.00\t$10.00\n3\t$1.00\t$9.00\n4\t$1.00\t$8.00\n"
           "5\t$1.00\t$7.00\n6\t$1.00\t$6.00\n7\t$1.00\t$5.00\n8\t$1.00\t$4.00\n"
           "9\t$1.00\t$3.00\n10\t$1.00\t$2.00\n11\t$1.00\t$1.00\n12\t$1.00\t$0.00\n" +
           menu},
      {"a large amount is written without an exponent", "a 1e22 0 1 c",
       menu + prompts + header + "1\t$10000000000000000000000.00\t$0.00\n" + menu},
      // The amount is the depreciable amount over the term: 489.99 / 6 lies above the half
      // cent 81.665 (by 11 / 1759218604441600, exact fractions of the doubles in Python), where
      // 500 / 6 - 10.01 / 6 would lie below it; the values carried by subtraction, as exactly.
      {"the amount is the depreciable amount over the term, near a half cent", "a 500 10.01 6 c",
       menu + prompts + header +
           "1\t$81.67\t$418.33\n2\t$81.67\t$336.67\n3\t$81.67\t$255.00\n4\t$81.67\t$173.34\n"
           "5\t$81.67\t$91.67\n6\t$81.67\t$10.01\n" +
           menu},
      {"the menu follows the table at once and a second run starts afresh",
       "a 600 60 3 a 600 60 3 c",
       menu + prompts + straightLine600 + menu + prompts + straightLine600 + menu},
  };
}

std::vector<DialogueCase> sumOfDigitsCases()
{
  // Figures worked out by hand: year k takes (term + 1 - k) / (1 + ... + term) of the amount.
  return {
      {"600, 60 and 3 years", "b\n600\n60\n3\nc\n", menu + prompts + sumOfDigits600 + menu},
      {"B works as b", "B 600 60 3 c", menu + prompts + sumOfDigits600 + menu},
      {"the same data twice gives the same table", "b 600 60 3 b 600 60 3 c",
       menu + prompts + sumOfDigits600 + menu + prompts + sumOfDigits600 + menu},
      {"term 1 takes the whole amount", "b 500 20 1 c",
       menu + prompts + header + "1\t$480.00\t$20.00\n" + menu},
      {"term 0 writes the header alone", "b 500 20 0 c", menu + prompts + header + menu},
      {"price equal to salvage", "b 70 70 3 c",
       menu + prompts + header + "1\t$0.00\t$70.00\n2\t$0.00\t$70.00\n3\t$0.00\t$70.00\n" + menu},
      {"salvage above price rises most in year 1", "b 100 160 3 c",
       menu + prompts + header + "1\t$-30.00\t$130.00\n2\t$-20.00\t$150.00\n3\t$-10.00\t$160.00\n" +
           menu},
      {"a value a hair below zero is written 0.00", "b 1 0 3 c",
       menu + prompts + header + "1\t$0.50\t$0.50\n2\t$0.33\t$0.17\n3\t$0.17\t$0.00\n" + menu},
      // Worked out with Python's doubles, which round every operation to double: x87
      // arithmetic, which keeps 80 bits, writes year 6 as $10.92.
      {"every year's cents as double arithmetic gives them", "b 400 247.19 20 c",
       menu + prompts + header +
           "1\t$14.55\t$385.45\n2\t$13.83\t$371.62\n3\t$13.10\t$358.52\n4\t$12.37\t$346.15\n"
           "5\t$11.64\t$334.51\n6\t$10.91\t$323.59\n7\t$10.19\t$313.41\n8\t$9.46\t$303.95\n"
           "9\t$8.73\t$295.22\n10\t$8.00\t$287.21\n11\t$7.28\t$279.93\n12\t$6.55\t$273.39\n"
           "13\t$5.82\t$267.56\n14\t$5.09\t$262.47\n15\t$4.37\t$258.11\n16\t$3.64\t$254.47\n"
           "17\t$2.91\t$251.56\n18\t$2.18\t$249.37\n19\t$1.46\t$247.92\n20\t$0.73\t$247.19\n" +
           menu},
      {"both methods one after the other", "a 600 60 3 b 600 60 3 c",
       menu + prompts + straightLine600 + menu + prompts + sumOfDigits600 + menu},
  };
}

std::vector<DialogueCase> figuresAskedAgainCases()
{
  return {
      {"negative price", "a -5 600 60 3 c",
       menu + pricePrompt + priceNegative + salvagePrompt + termPrompt + straightLine600 + menu},
      {"negative salvage twice", "a 600 -1 -0.01 60 3 c",
       menu + pricePrompt + salvagePrompt + salvageNegative + salvageNegative + termPrompt +
           straightLine600 + menu},
      {"negative term", "a 600 60 -1 3 c", menu + prompts + termNegative + straightLine600 + menu},
      {"a term of -0 is 0", "a 600 60 -0 c", menu + prompts + header + menu},
      {"words instead of a price", "a abc x . $600 nan inf 600 60 3 c",
       menu + pricePrompt + priceNotANumber + priceNotANumber + priceNotANumber + priceNotANumber +
           priceNotANumber + priceNotANumber + salvagePrompt + termPrompt + straightLine600 + menu},
      {"a word instead of a salvage value", "b 600 sixty 60 3 c",
       menu + pricePrompt + salvagePrompt + salvageNotANumber + termPrompt + sumOfDigits600 + menu},
      {"a fraction of a sign instead of a term", "a 600 60 - three 3 c",
       menu + prompts + termNotANumber + termNotANumber + straightLine600 + menu},
      {"a number's trailing characters are the next item", "a 600abc 60 3 c",
       menu + pricePrompt + salvagePrompt + salvageNotANumber + termPrompt + straightLine600 +
           menu},
      {"a price beyond the largest double", "a 1e400 600 60 3 c",
       menu + pricePrompt + priceTooLarge + salvagePrompt + termPrompt + straightLine600 + menu},
      {"a salvage value beyond the largest double", "a 600 2e308 60 3 c",
       menu + pricePrompt + salvagePrompt + salvageTooLarge + termPrompt + straightLine600 + menu},
      {"a term just above the largest", "a 600 60 2147483648 3 c",
       menu + prompts + termTooLarge + straightLine600 + menu},
      {"a term far above the largest", "a 600 60 99999999999999999999999 3 c",
       menu + prompts + termTooLarge + straightLine600 + menu},
      {"a huge negative price is negative", "a -1e400 600 60 3 c",
       menu + pricePrompt + priceNegative + salvagePrompt + termPrompt + straightLine600 + menu},
      {"a huge negative term is negative", "a 600 60 -99999999999999999999999 3 c",
       menu + prompts + termNegative + straightLine600 + menu},
      {"a price too small to tell from zero is zero", "a 1e-400 0 1 c",
       menu + prompts + header + "1\t$0.00\t$0.00\n" + menu},
      {"the smallest subnormal price is a number", "a 4.9e-324 0 1 c",
       menu + prompts + header + "1\t$0.00\t$0.00\n" + menu},
      {"infinity and not-a-number are words", "a inf nan 600 60 99999999999 3 c",
       menu + pricePrompt + priceNotANumber + priceNotANumber + salvagePrompt + termPrompt +
           termTooLarge + straightLine600 + menu},
      {"after infinity is refused, each figure moves up one item", "b inf 0 1 c",
       menu + pricePrompt + priceNotANumber + salvagePrompt + termPrompt + termNotANumber + "\n"},
      {"hexadecimal is not read: 0x1p4 is 0 and a word", "a 0x1p4 60 3 c",
       menu + pricePrompt + salvagePrompt + salvageNotANumber + termPrompt + header +
           "1\t$-20.00\t$20.00\n2\t$-20.00\t$40.00\n3\t$-20.00\t$60.00\n" + menu},
      {"a price and a term with trailing characters", "a 600abc 60 3.5",
       menu + pricePrompt + salvagePrompt + salvageNotANumber + termPrompt + straightLine600 +
           menus(3)},
      // Worked out by hand: (6 - 60) / 3 = -18 a year.
      {"a NUL byte ends a number and is a word of its own",
       std::string("a 6\0"
                   "00 60 3 c",
                   13),
       menu + pricePrompt + salvagePrompt + salvageNotANumber + termPrompt + header +
           "1\t$-18.00\t$24.00\n2\t$-18.00\t$42.00\n3\t$-18.00\t$60.00\n" + menu},
      {"a NUL byte is a word, not the end of input", std::string("a 600 \0 60 3 c", 14),
       menu + pricePrompt + salvagePrompt + salvageNotANumber + termPrompt + straightLine600 +
           menu},
      {"a negative price too small for a double is negative", "a -1e-400 -2e-324 600 60 3 c",
       menu + pricePrompt + priceNegative + priceNegative + salvagePrompt + termPrompt +
           straightLine600 + menu},
      {"a negative price that leading zeros alone make too small is negative",
       "a -0." + std::string(400, '0') + "1 600 60 3 c",
       menu + pricePrompt + priceNegative + salvagePrompt + termPrompt + straightLine600 + menu},
      {"a negative zero of many digits is zero", "a -0.000e-999 0 1 c",
       menu + prompts + header + "1\t$0.00\t$0.00\n" + menu},
  };
}

// Amounts that only a correctly rounded conversion reads right, on every library and C
// runtime. The expected cents come from exact rational arithmetic (Python's fractions): the
// double nearest the typed decimal, ties to even, then its exact value to cents, ties to even.
// At 2^47 = 140737488355328 a double's step is 1/32, so a tie between two doubles shows in
// the cents.
std::vector<DialogueCase> hardAmountCases()
{
  // Halfway between the largest double and 2^1024: a tie that rounds to 2^1024, too large.
  const std::string halfwayAboveLargest =
      "17976931348623158079372897140530341507993413271003782693617377898044496829276475094664901"
      "79775872070963302864166928879109465555478519404026306574886715058206819089020007083836762"
      "73854845817711531764475730270069855571366959622842914819860834936475292719074168444365510"
      "704342711559699508093042880177904174497792";
  const std::string zeros(900, '0');
  const std::string nines(900, '9');
  return {
      // Long mantissas just below a power of two, which mingw-w64's strtod misreads.
      priceAlone("just below 2", "1.9999999999999998889776975374843", "2.00"),
      priceAlone("just below 1024", "1023.9999999999999431565811391919851", "1024.00"),
      priceAlone("just below 2^57", "144115188075855863.9999999999999999999999",
                 "144115188075855856.00"),
      priceAlone("a hair below the tie above the largest double",
                 halfwayAboveLargest.substr(0, 308) + "1." + std::string(800, '9'), largestWritten),
      {"the tie above the largest double is too large", "a " + halfwayAboveLargest + " 600 60 3 c",
       menu + pricePrompt + priceTooLarge + salvagePrompt + termPrompt + straightLine600 + menu},
      priceAlone("a tie rounds down to the even double", "140737488355328.015625",
                 "140737488355328.00"),
      priceAlone("a tie rounds up to the even double", "140737488355328.046875",
                 "140737488355328.06"),
      priceAlone("a hair above a tie", "140737488355328.015625" + zeros + "1",
                 "140737488355328.03"),
      priceAlone("a hair below a tie", "140737488355328.015624" + nines, "140737488355328.00"),
      priceAlone("a hair below the other tie", "140737488355328.046874" + nines,
                 "140737488355328.03"),
      priceAlone("a tie with a thousand trailing zeros", "140737488355328.015625" + zeros + "00",
                 "140737488355328.00"),
      priceAlone("leading zeros", "000000140737488355328.046875", "140737488355328.06"),
      priceAlone("leading zeros after the point and an exponent",
                 "0.000000000000000140737488355328046875e30", "140737488355328.06"),
      priceAlone("an exponent with many zeros",
                 "140737488355328046875e-0000000000000000000000000006", "140737488355328.06"),
      priceAlone("a signed exponent with many zeros", "1e+000000000000000000000000000000002",
                 "100.00"),
      priceAlone("a whole-number tie rounds down to even", "9007199254740993",
                 "9007199254740992.00"),
      priceAlone("a whole-number tie rounds up to even", "9007199254740995", "9007199254740996.00"),
      priceAlone("a half-dollar tie rounds down to even", "4503599627370496.5",
                 "4503599627370496.00"),
      priceAlone("a half-dollar tie rounds up to even", "4503599627370497.5",
                 "4503599627370498.00"),
      priceAlone("below the tie above the largest double", "1.7976931348623158e308",
                 largestWritten),
      priceAlone("2.675 is a hair below its half cent", "2.675", "2.67"),
      // The longest text the converter is given: a minus, more digits than it keeps and an
      // exponent beyond its bound.
      {"the longest text: a negative amount too small for a double",
       "a -" + std::string(801, '1') + "e-200000 0 0 1 c",
       menu + pricePrompt + priceNegative + salvagePrompt + termPrompt + header +
           "1\t$0.00\t$0.00\n" + menu},
      priceAlone("a positive one is zero", "+" + std::string(801, '1') + "e-200000", "0.00"),
      {"a positive one too large", "a " + std::string(801, '1') + "e+200000 600 60 3 c",
       menu + pricePrompt + priceTooLarge + salvagePrompt + termPrompt + straightLine600 + menu},
  };
}

std::vector<DialogueCase> streamOfItemsCases()
{
  return {
      {"a term of 3.5 reads 3 and leaves two choices", "a 600 60 3.5\n",
       menu + prompts + straightLine600 + menus(3)},
      {"CR LF line ends work as LF", "a\r\n600\r\n60\r\n3\r\nc\r\n",
       menu + prompts + straightLine600 + menu},
      {"tabs and blank lines between figures", "a\n\n\t600\n\n\t 60\t3 c",
       menu + prompts + straightLine600 + menu},
      {"a line's leftovers answer the next menu", "a 600 60 3 c\n",
       menu + prompts + straightLine600 + menu},
      {"the choice and the figures on one line", "a600 60 3c",
       menu + prompts + straightLine600 + menu},
      {"the last figure at the end of input", "a 600 60 3",
       menu + prompts + straightLine600 + menu},
      // An editor's "UTF-8 with BOM" puts the mark at the start of an answers file; anywhere
      // else, or cut short, its bytes are choices like any others.
      {"a byte-order mark at the start is skipped", byteOrderMark + "a 600 60 3 c",
       menu + prompts + straightLine600 + menu},
      {"a byte-order mark alone", byteOrderMark, menu},
      {"a byte-order mark after a blank is three choices", " " + byteOrderMark + "c", menus(4)},
      {"a second byte-order mark is three choices", byteOrderMark + byteOrderMark + "c", menus(4)},
      {"the mark's first two bytes are two choices", byteOrderMark.substr(0, 2) + "c", menus(3)},
      {"the mark's first two bytes at the end", byteOrderMark.substr(0, 2), menus(3)},
      {"the mark's first byte before another",
       "\xef\xbf\xbf"
       "c",
       menus(4)},
  };
}

std::vector<DialogueCase> endOfInputDuringEntryCases()
{
  // The line end closes the line of the prompt or message that was waiting.
  return {
      {"after the price prompt", "a", menu + pricePrompt + "\n"},
      {"after the salvage prompt", "b 600\n", menu + pricePrompt + salvagePrompt + "\n"},
      {"after the term prompt", "a 600 60 ", menu + prompts + "\n"},
      {"after a negative message", "a -5", menu + pricePrompt + priceNegative + "\n"},
      {"after a not-a-number message", "a 600 60 x", menu + prompts + termNotANumber + "\n"},
      {"after a too-large message", "a 1e999", menu + pricePrompt + priceTooLarge + "\n"},
      {"inside an unfinished exponent", "a 1e", menu + pricePrompt + priceNotANumber + "\n"},
  };
}

std::vector<std::vector<DialogueCase>> allDialogueCases()
{
  return {menuChoiceCases(),           straightLineCases(), sumOfDigitsCases(),
          figuresAskedAgainCases(),    hardAmountCases(),   streamOfItemsCases(),
          endOfInputDuringEntryCases()};
}
