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

// One of the nine QSO field positions, defined here alone: its switch, its
// member of tlogtbl, its line of morvak.cfg, its caption in the -shcfg table
// and its text in each log program's preset.
struct QsoPosition {
  const char* name;         // the switch, as the table of names spells it
  const char* member;       // the member's name in tlogtbl
  tlpos tlogtbl::*field;
  int line;                 // its line of morvak.cfg, from 0
  const char* caption;      // 16 characters
  const char* logEqf;       // the LOG-EQF preset, which is also the default
  const char* ct;           // the CT preset
  const char* k1ea;         // the K1EA preset
};

// The positions in the order of their lines of morvak.cfg.
inline constexpr QsoPosition qsoPositions[] = {
    {"-QPWRK", "wrk", &tlogtbl::wrk, 33, "        Stn wrkd", "A15A25", "A35A46", "A38A49"},
    {"-QPYR", "yr", &tlogtbl::yr, 34, "        Year    ", "A06A07", "A11A12", "A10A11"},
    {"-QPMON", "mon", &tlogtbl::mon, 35, "        Month   ", "A02A04", "A07A09", "A06A08"},
    {"-QPDAY", "day", &tlogtbl::day, 36, "        Day     ", "A00A01", "A04A05", "A03A04"},
    {"-QPHR", "hr", &tlogtbl::hr, 37, "        Hour    ", "A09A10", "A15A16", "A14A15"},
    {"-QPMIN", "min", &tlogtbl::min, 38, "        Minutes ", "A12A13", "A17A18", "A16A17"},
    {"-QPFRQ", "frq", &tlogtbl::frq, 39, "        Frq/band", "A26A32", "A28A34", "A33A36"},
    {"-QPMOD", "mod", &tlogtbl::mod, 40, "        Mode    ", "A33A37", "A42A48", "A20A25"},
    {"-QPRPT", "rpt", &tlogtbl::rpt, 41, "        Report  ", "A38A41", "A47A51", "A51A53"},
};

// Parses a six-character position text (upper-cased in place) into p.
bool getQPosElement(std::string& s, tlpos& p);
void write_qslPos(std::string& dest, const tlpos& p);
void formatIntStr(int16_t n, int width, std::string& dest);

}  // namespace morvak
