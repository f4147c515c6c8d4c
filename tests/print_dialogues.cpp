// Prints the dialogue tables' names and inputs, a dialogue a line, each field in hexadecimal and
// the two apart by a blank, for the page's test, which types them into the page.
#include <cstdio>
#include <string>

#include "tests/dialogue_cases.hpp"

namespace {

void printHex(const std::string& text)
{
  for (const char character : text) {
    std::printf("%02x", static_cast<unsigned>(static_cast<unsigned char>(character)));
  }
}

}  // namespace

int main()
{
  for (const std::vector<DialogueCase>& table : allDialogueCases()) {
    for (const DialogueCase& dialogue : table) {
      printHex(dialogue.name);
      std::printf(" ");
      printHex(dialogue.input);
      std::printf("\n");
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
