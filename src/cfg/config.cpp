#include "cfg/config.hpp"

#include <cstdlib>

#include "util/strings.hpp"

namespace morvak {

cfgType cfg;
std::string errType;

void setErr(std::string_view text) { errType = cutTo(text, maxText); }

static std::string rangeMessage(std::string_view data, int16_t min, int16_t max) {
  return "\nValue: " + std::string(data) + ". Must be between " + std::to_string(min) + " and " +
         std::to_string(max);
}

// A line feed, carriage return or Ctrl-Z would split or end the value's line
// in the configuration file and shift every later line.
static bool holdsLineBreak(std::string_view data) {
  // One look at each character: the card run stores a text for every card.
  for (const char c : data)
    if (c == '\n' || c == '\r' || c == '\x1a') return true;
  return false;
}

static bool acceptText(std::string_view data, int16_t min, int16_t max) {
  if (static_cast<long>(data.size()) >= min && static_cast<long>(data.size()) <= max) return true;
  setErr("\nString length: " + std::string(data) + ". Must be between " + std::to_string(min) +
         " and " + std::to_string(max));
  return false;
}

static bool acceptInteger(cfgElType& c, std::string_view data, int16_t min, int16_t max) {
  if (!isint(data)) return false;
  // decimalValue saturates, so a value beyond 16 bits is refused, never wrapped into range.
  const long n = decimalValue(data);
  if (n < min || n > max) {
    setErr(rangeMessage(data, min, max));
    return false;
  }
  c.i = static_cast<int16_t>(n);
  return true;
}

static bool acceptReal(cfgElType& c, std::string_view data, int16_t min, int16_t max) {
  std::string head;
  std::string tail;
  hdtostr(head, data, '.');
  tailtostr(tail, data, '.');
  if (!isint(head) || !isint(tail)) {
    setErr("\nString: " + std::string(data) + ". Must be real with at least 1 decimal");
    return false;
  }
  const long n = decimalValue(head);
  if (n < min || n > max) {
    setErr(rangeMessage(data, min, max));
    return false;
  }
  const std::string text(data);
  c.f = static_cast<float>(std::strtod(text.c_str(), nullptr));
  return true;
}

bool initCfg(cfgElType& c, std::string_view data, int16_t min, int16_t max, char type) {
  c.min = min;
  c.max = max;
  c.type = type;
  if (max < min) return false;
  if (holdsLineBreak(data)) {
    setErr("\nA value must not hold a line end or Ctrl-Z");
    return false;
  }
  // Every text is stored as one line of the configuration file, whose reader
  // takes 159 characters with the line end. A 159-character number would
  // leave its line end to the next read: an empty line, and every line after
  // it one element off.
  if (data.size() >= maxText) {
    setErr("\nString length: " + std::string(data) + ". Must be at most " +
           std::to_string(maxText - 1));
    return false;
  }
  bool ok = false;
  switch (type) {
    case 'c':
      ok = acceptText(data, min, max);
      break;
    case 'i':
      ok = acceptInteger(c, data, min, max);
      break;
    case 'f':
      ok = acceptReal(c, data, min, max);
      break;
    case 'b':
      ok = is_0or1(data);
      if (ok) c.b = data[0] == '1';
      break;
    default:
      break;
  }
  if (ok) c.s.assign(data.substr(0, maxText));
  return ok;
}

bool chooseCfg(cfgElType& c, std::string_view data, int16_t min, int16_t max, char type) {
  const bool ok = initCfg(c, data, min, max, type);
  if (ok) c.b = c.s != "0";
  return ok;
}

bool loadCfg(cfgElType& c, std::string_view data) { return initCfg(c, data, c.min, c.max, c.type); }

bool selectCfg(cfgElType& c, std::string_view data) {
  return chooseCfg(c, data, c.min, c.max, c.type);
}

}  // namespace morvak
