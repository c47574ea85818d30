// Shared parts of the fuzz targets: the entry points of libFuzzer, a private
// working directory, the standard output kept away from the fuzzer's own,
// the openings of an input (settings, files, card documents and card runs
// in memory, the configuration file), and the checks of the properties that
// must hold whatever the input was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card/card_run.hpp"
#include "card/card_sink.hpp"
#include "cfg/config.hpp"
#include "cfg/positions.hpp"
#include "cfg/config_file.hpp"
#include "ps/ps_file.hpp"

namespace morvak::fuzz {

// Reports a broken property with the text it concerns and aborts, so that
// the fuzzer keeps the input that led there.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {});
inline void check(bool ok, std::string_view what, std::string_view detail = {}) {
  if (!ok) fail(what, detail);
}

// What each target defines as `target`. The entry points of libFuzzer are
// here, in the support, for all targets alike: at the start of the process
// the private directory is made, standard output is kept away from the
// fuzzer's own (nowhere, or into a file of the private directory for
// captured() to read) and the build's texts are filled in as the program
// fills them; then checkInput is called with each input and fails the run
// on a broken property.
enum class Output { silenced, captured };
struct Target {
  Output output;
  void (*checkInput)(std::string_view input);
};
extern const Target target;

// The first byte of the input, taken off it; 0 when the input is empty.
inline uint8_t takeFirstByte(std::string_view& input) {
  if (input.empty()) return 0;
  const auto b = static_cast<uint8_t>(input[0]);
  input.remove_prefix(1);
  return b;
}

// The text with its control and non-ASCII bytes as \xNN, for messages.
std::string printable(std::string_view text);

// A directory of this process alone, made on first use and removed at exit.
const std::string& privateDir();
std::string inPrivateDir(std::string_view name);
// The private directory as the current one for the scope: the program's
// own files (morvak.cfg, MORVAK.ICS) are found there. The fuzzer's own
// directory is current again before it stores an input.
struct InPrivateDir {
  int home;
  InPrivateDir();
  ~InPrivateDir();
  InPrivateDir(const InPrivateDir&) = delete;
  InPrivateDir& operator=(const InPrivateDir&) = delete;
};

void writeBytes(const std::string& path, std::string_view bytes);
std::string readBytes(const std::string& path);
// `bytes` written to the file `name` of the private directory; its path.
std::string writeInPrivateDir(std::string_view name, std::string_view bytes);
// A log opened for reading at byte `at`; fails the run when it cannot be.
std::FILE* openLogAt(const std::string& path, std::size_t at);
// Where a byte of the input cuts a text of `size` bytes: 0 for 0, the whole
// text for 255.
inline std::size_t cutAt(std::size_t size, uint8_t cutByte) { return size * cutByte / 255; }

// The defaults, then cards per sheet 1 to 4 from the low two bits of
// `setup`; returns the cards per sheet.
int defaultsWithCardsPerSheet(uint8_t setup);

// Standard output to /dev/null for the rest of the process.
void silenceStdout();
// Standard output into a file of the private directory: startCapture empties
// it, captured returns what was printed since.
void captureStdout();
void startCapture();
std::string captured();

// A document in memory: the stream of `ps` writes into it until PS_close.
struct MemoryDocument {
  char* data = nullptr;
  std::size_t size = 0;
};
void openMemoryDocument(MemoryDocument& doc, Document& ps);
// The text of the document that PS_close has closed on `ps`; frees the buffer.
std::string takeDocument(MemoryDocument& doc, const Document& ps);

// The forms of a QSO's texts: `n` digits; a time "HH:MM" in digits; a
// month Jan to Dec.
bool isDigits(std::string_view s, std::size_t n);
bool isTimeText(std::string_view s);
bool isMonthName(std::string_view s);

// A card sink whose document goes into memory, the card counters at 0 as
// the cards of a run begin.
struct MemoryCards {
  CardSink sink;
  MemoryDocument memory;
  MemoryCards();
  ~MemoryCards();
  MemoryCards(const MemoryCards&) = delete;
  MemoryCards& operator=(const MemoryCards&) = delete;
  // The last sheet filled and the document closed: its text. Fails the run
  // when the document could not be written.
  std::string complete();
};

// A card run at the settings in force, its document in memory and the card
// counters at 0: `read` hands the run its QSOs, then the run is completed.
struct RunDocument {
  bool written = false;  // false when the document could not be written
  std::string text;
};
RunDocument memoryCardRun(const std::function<void(CardRun&)>& read);
// The same for the log the settings name, read as the program reads it.
RunDocument cardRunOfLog();

// The bytes of ASCII85 text; false when it holds a character that is no
// ASCII85 digit, blank or line end, or a group that overflows.
bool decodeAscii85(std::string_view text, std::string& out);

// The lines of a text, without their line ends; a last line without an end
// counts as well.
std::vector<std::string> lines(std::string_view text);

// One card record: "posCard<n> " and eight string literals, then
// " printcard", or " print1card" on the last card of a sheet. The fields
// come back without their escapes.
struct CardRecord {
  int number = 0;
  bool lastOnSheet = false;
  std::string manager;  // the call of via_card, empty without it
  bool satellite = false, received = false;  // sat_card, tnx_card
  std::vector<std::string> fields;
};
// Parses a record, checking every part of it; fails the run on any fault.
CardRecord parseCardRecord(std::string_view line, int cardsPerSheet);
// Checks a whole run of card records: each line a record, numbered 1, 2, ...
// on every sheet, ending with a full sheet; the procedures of the card marks
// may stand once between them. Returns the number of cards.
long checkCardDocument(std::string_view document, int cardsPerSheet);
// Checks the card records of a document made of `handed` QSOs: the QSOs,
// then empty cards up to a full sheet; one sheet of empty cards when there
// was none.
void checkCardsOfQsos(std::string_view document, long handed, int cardsPerSheet);

// Every element and position of the configuration as it stands.
struct ConfigSnapshot {
  std::vector<cfgElType> elements;
  tlogtbl positions;
};
ConfigSnapshot snapshot();
void checkSameConfig(const ConfigSnapshot& written, const ConfigSnapshot& read);
// Every element within its own rule (the rule itself unchanged from the
// defaults), on/off flags matching their texts, positions within the line.
void checkConfigRules();
void checkPosition(const tlpos& p, std::string_view name);
// Writes the configuration to `path` with writeCfgFile and reads it back
// into a fresh default configuration: both must be the same.
void checkRoundTrip(ConfigFileState& cfgState, const std::string& path);

// The configuration as a run begins, in the private directory as the
// current one for the scope: the defaults, then morvak.cfg read into
// `state`; the file holds `bytes`, or is not there without them.
struct ConfigRun {
  InPrivateDir inside;  // where morvak.cfg is
  std::string path;
  ConfigFileState& state;
  ConfigRun(ConfigFileState& fileState, std::optional<std::string_view> bytes);
};
// The round trip through the configuration file, then every rule again.
void checkRoundTripAndRules(const ConfigRun& config);

}  // namespace morvak::fuzz
