#include "platform/signals.hpp"

#include <unistd.h>

#include <climits>
#include <cstring>

namespace morvak {

namespace {

constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int endingCount = sizeof endingSignals / sizeof endingSignals[0];
constexpr int writeSignals[] = {SIGPIPE, SIGXFSZ};
constexpr int writeCount = sizeof writeSignals / sizeof writeSignals[0];
constexpr int slotCount = 2;

// The names the handler removes. A slot's name is written and its flag set
// or cleared only while the ending signals are blocked, so the handler
// never sees half a name.
char leftoverName[slotCount][PATH_MAX];
volatile std::sig_atomic_t leftoverSet[slotCount] = {0, 0};

// The handlers in force before the first slot was named.
struct sigaction endingBefore[endingCount];
bool endingInstalled[endingCount] = {};
bool guarding = false;

struct sigaction writeBefore[writeCount];
bool writeIgnored = false;

sigset_t endingSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : endingSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

extern "C" {
// Removes the named files, then ends the program by the signal's default
// action. Only async-signal-safe calls.
static void removeLeftovers(int sig) {
  for (int k = 0; k < slotCount; ++k)
    if (leftoverSet[k] != 0) unlink(leftoverName[k]);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}
}

void ignoreWriteSignals() {
  if (writeIgnored) return;
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  for (int k = 0; k < writeCount; ++k) sigaction(writeSignals[k], &ign, &writeBefore[k]);
  writeIgnored = true;
}

void restoreWriteSignals() {
  if (!writeIgnored) return;
  for (int k = 0; k < writeCount; ++k) sigaction(writeSignals[k], &writeBefore[k], nullptr);
}

void holdEndingSignals(EndingSignalsHeld& h) {
  const sigset_t set = endingSet();
  sigprocmask(SIG_BLOCK, &set, &h.before);
}

void letEndingSignals(const EndingSignalsHeld& h) { sigprocmask(SIG_SETMASK, &h.before, nullptr); }

bool guardLeftover(Leftover slot, const char* name) {
  const auto k = static_cast<int>(slot);
  const std::size_t n = std::strlen(name);
  if (n >= sizeof leftoverName[k]) return false;
  EndingSignalsHeld held{};
  holdEndingSignals(held);
  if (!guarding) {
    struct sigaction act {};
    act.sa_handler = removeLeftovers;
    act.sa_mask = endingSet();
    for (int i = 0; i < endingCount; ++i) {
      endingInstalled[i] = false;
      if (sigaction(endingSignals[i], nullptr, &endingBefore[i]) != 0) continue;
      if (endingBefore[i].sa_handler == SIG_IGN) continue;
      endingInstalled[i] = sigaction(endingSignals[i], &act, nullptr) == 0;
    }
    guarding = true;
  }
  std::memcpy(leftoverName[k], name, n + 1);
  leftoverSet[k] = 1;
  letEndingSignals(held);
  return true;
}

void releaseLeftover(Leftover slot) {
  EndingSignalsHeld held{};
  holdEndingSignals(held);
  leftoverSet[static_cast<int>(slot)] = 0;
  bool any = false;
  for (int k = 0; k < slotCount; ++k) any = any || leftoverSet[k] != 0;
  if (guarding && !any) {
    for (int i = 0; i < endingCount; ++i)
      if (endingInstalled[i]) sigaction(endingSignals[i], &endingBefore[i], nullptr);
    guarding = false;
  }
  letEndingSignals(held);
}

}  // namespace morvak
