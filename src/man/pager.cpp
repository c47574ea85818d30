// The one output channel of the manual: every line goes either to the
// console, where the output stops after each screenful and waits for a key,
// or to the manual file while it is being written.
#include "man/pager.hpp"

#include "cfg/config.hpp"
#include "platform/console.hpp"
#include "util/strings.hpp"

namespace morvak {

std::FILE* manFile = nullptr;
int16_t lineNo = 0;
int16_t dest = 0;
char ch = 'a';

static constexpr const char* pagePrompt = "\n..........Press Q to quit, any key to continue";

static void writeLine(std::FILE* f, std::string_view l) {
  std::fwrite(l.data(), 1, l.size(), f);
  std::fputc('\n', f);
}

void lo(std::string_view l) {
  if (dest == 0 && ch != 'Q') {
    writeLine(stdout, l);
    // A page holds 22 lines; the prompt follows the 22nd.
    if (lineNo++ > 20) {
      std::fputs(pagePrompt, stdout);
      ch = upperChar(readKey());
      lineNo = 0;
    }
  } else if (dest == 1 && manFile != nullptr) {
    writeLine(manFile, l);
  }
}

void ao(std::string_view l) {
  if (!cfg.expert.b) lo(l);
}

}  // namespace morvak
