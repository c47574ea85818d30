#include "util/strings.hpp"

#include <array>
#include <climits>

namespace morvak {

void hdtostr(std::string& out, std::string_view in, char c) {
  out.assign(in.substr(0, in.find(c)));
}

void tailtostr(std::string& out, std::string_view in, char c) {
  const auto at = in.find(c);
  if (at == std::string_view::npos)
    out.clear();
  else
    out.assign(in.substr(at + 1));
}


bool isint(std::string_view instr) {
  if (!instr.empty() && instr.front() == '-') instr.remove_prefix(1);
  for (char c : instr)
    if (!isdigitChar(c)) return false;
  return true;
}

bool isletter(char in) {
  const auto u = static_cast<unsigned char>(in);
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
  // The national letters of code page 865: å Å æ Æ ø Ø.
  return u == 0x86 || u == 0x8F || u == 0x91 || u == 0x92 || u == 0x9B || u == 0x9D;
}

template <typename Pred>
static int16_t countIf(std::string_view s, Pred pred) {
  int n = 0;
  for (char c : s)
    if (pred(c) && n < INT16_MAX) ++n;
  return static_cast<int16_t>(n);
}

int16_t numIntStr(std::string_view instr) { return countIf(instr, isdigitChar); }
int16_t numCharStr(std::string_view instr) { return countIf(instr, isletter); }
int16_t numDotStr(std::string_view instr) {
  return countIf(instr, [](char c) { return c == ',' || c == '.'; });
}
int16_t numHashStr(std::string_view instr) { return numDotStr(instr); }

void cutCR(std::string& l) {
  const auto at = l.find('\n');
  if (at != std::string::npos) l.resize(at);
}

void truncAtSpace(std::string& l) {
  const auto at = l.find(' ');
  if (at != std::string::npos) l.resize(at);
}

void getCharStr(std::string& in, std::string& out) {
  const auto start = in.find_first_not_of(' ');
  if (start == std::string::npos) {
    out.clear();
    return;
  }
  const auto end = in.find(' ', start);
  if (end != std::string::npos) in.resize(end);
  out.assign(in, start);
}

void subStr(std::string_view in, std::string& out, int h, int t) {
  out.clear();
  if (h < 0) h = 0;
  if (t < h || static_cast<std::size_t>(h) >= in.size()) return;
  const auto last = std::min<std::size_t>(static_cast<std::size_t>(t), in.size() - 1);
  out.assign(in.substr(static_cast<std::size_t>(h), last - static_cast<std::size_t>(h) + 1));
}

std::string& replus(std::string& s) {
  for (char& c : s)
    if (c == '_') c = ' ';
  return s;
}

bool is_0or1(std::string_view s) { return s.size() == 1 && (s[0] == '0' || s[0] == '1'); }

std::string& upperCase(std::string& s) {
  for (char& c : s) c = upperChar(c);
  return s;
}

long decimalValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && isdigitChar(text[i]); ++i) {
    if (value > (LONG_MAX - 9) / 10) {
      value = LONG_MAX;
      break;
    }
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

void trimTrailingBlanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

std::string cutTo(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

}  // namespace morvak
