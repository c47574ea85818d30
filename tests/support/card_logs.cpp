/*
 * Builds log lines and ADIF records for tests and takes written documents and ADIF text apart
 * again. The line builders place each field at fixed columns, so that a reader which cuts by
 * position finds it. The ADIF parser walks the text once, from tag to tag, and collects fields
 * until EOR closes a record. Each early return leaves ok false with the records read so far, so
 * callers check ok first.
 */
#include "support/card_logs.hpp"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "support/run_morvak.hpp"

namespace morvak::test {

namespace {

// Text of full width or more is returned uncut, so an overlong field shifts the columns after it.
std::string padded(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string eqfLine(const std::string& date, const std::string& time, const std::string& call,
                    const std::string& frq, const std::string& mode, const std::string& rpt) {
  // Columns: date 0-7, time 9-13, call 15-25, frequency 26-32, mode 33-37,
  // report 38-41; two blanks after the report reach past the last column.
  return padded(date, 9) + padded(time, 6) + padded(call, 11) + padded(frq, 7) + padded(mode, 5) +
         padded(rpt, 4) + "  \n";
}

std::string k1eaLine(int nr, const std::string& date, const std::string& time,
                     const std::string& mode, const std::string& band, const std::string& call,
                     const std::string& rpt) {
  char line[128];
  std::snprintf(line, sizeof line, "%2d %-9s  %-4s  %-13s%4s %-12s %-4s  14\n", nr, date.c_str(),
                time.c_str(), mode.c_str(), band.c_str(), call.c_str(), rpt.c_str());
  return line;
}

std::string adifRecord(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string r;
  for (const auto& [name, value] : fields)
    r += "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
  return r + "<EOR>\n";
}

std::vector<std::string> cardRecords(const std::string& ps) {
  std::vector<std::string> records;
  for (const std::string& line : splitLines(ps))
    if (line.rfind("posCard", 0) == 0) records.push_back(line);
  return records;
}

AdifFile parseAdif(const std::string& text) {
  AdifFile file;
  // Upper-casing keeps the length, so a position found in the copy holds in text too.
  const std::size_t eoh = upper(text).find("<EOH>");
  if (eoh == std::string::npos) return file;
  file.header = text.substr(0, eoh);
  std::map<std::string, std::string> record;
  std::size_t at = eoh + 5;
  while (true) {
    const std::size_t open = text.find('<', at);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('>', open);
    if (close == std::string::npos) return file;
    const std::string tag = upper(text.substr(open + 1, close - open - 1));
    at = close + 1;
    if (tag == "EOR") {
      file.records.push_back(record);
      record.clear();
      continue;
    }
    const std::size_t colon = tag.find(':');
    if (colon == std::string::npos) return file;
    const std::string name = tag.substr(0, colon);
    // stoul stops at the first character that is no digit, so a tag such as FREQ:5:N still gives
    // 5.
    const std::size_t len = std::stoul(tag.substr(colon + 1));
    const std::string value = text.substr(at, len);
    // substr stops at the end of the text, which the size shows; a length that runs into the next
    // tag brings its opening bracket into the value.
    if (value.size() != len || value.find('<') != std::string::npos) return file;
    if (!record.emplace(name, value).second) return file;
    at += len;
  }
  // Fields left over here belong to a record that no EOR closed.
  file.ok = record.empty();
  return file;
}

std::string lineAfter(const std::string& out, const std::string& start) {
  const auto lines = splitLines(out);
  // Stopping one short keeps k + 1 in range; a match on the last line counts as none.
  for (std::size_t k = 0; k + 1 < lines.size(); ++k)
    if (lines[k].rfind(start, 0) == 0) return lines[k + 1];
  return {};
}

std::string utcToday() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char s[16];
  std::strftime(s, sizeof s, "%Y%m%d", &tm);
  return s;
}

}  // namespace morvak::test
