// Where the QSO fields stand in a log line: the positions in force and their
// six-character texts.
#pragma once

#include <cstdint>
#include <string>

namespace morvak {

// The place of one field: head and tail, each a number with a kind letter
// ('A' absolute column from 0; 'G' start of a group for the head, 'E' end of
// a group for the tail).
struct tlpos {
  char hd_t = 'A';
  char tl_t = 'A';
  int16_t hd = 0;
  int16_t tl = 0;
};

struct tlogtbl {
  tlpos wrk, yr, mon, day, hr, min, frq, mod, rpt;
};

extern tlogtbl c_qp;

// Parses a six-character position text (upper-cased in place) into p.
bool getQPosElement(std::string& s, tlpos& p);
void write_qslPos(std::string& dest, const tlpos& p);
void formatIntStr(int16_t n, int width, std::string& dest);

}  // namespace morvak
