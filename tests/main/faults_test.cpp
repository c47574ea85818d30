// Faults of the disk and of file names, end to end: the document, the
// configuration, the manual file and the log each meet a file they cannot
// write or read. Every run says what went wrong, fails when it could not do
// what was asked, and loses nothing: the log, the configuration and every
// other file it reads stay byte for byte.
//
// A configuration that is a folder, and a switch run whose configuration
// cannot be written, are in settings_test.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

namespace fs = std::filesystem;

// A log of 30,000 QSOs, read in several chunks.
std::string largeLog() {
  std::string log;
  for (int k = 0; k < 10000; ++k) log += threeQsoLog.substr(threeQsoLog.find('\n') + 1);
  return log;
}

const std::string iconText = "; my images\nproof.eps 10 20 0.5\n";

// Runs the program through /bin/sh under a limit such as "ulimit -f 0",
// output through a pipe, which the limit does not bind.
RunResult runLimited(const std::string& dir, const std::string& limit, const std::vector<std::string>& words) {
  std::string script = "trap '' XFSZ; ";
  script += limit;
  script += "; exec ";
  script += shellQuote(MORVAK_BIN);
  for (const std::string& w : words) script += " " + shellQuote(w);
  return runShell(dir, script);
}

struct Fault {
  const char* what;
  std::vector<std::string> settings;            // stored first, in a run of their own
  std::function<void(const TempDir&)> prepare;  // sets up the fault
  std::vector<std::string> words;               // the run that meets it; none makes the cards
  const char* limit;                            // a shell limit for that run, "" for none
  int status;
  std::vector<std::string> messages;  // found in its output
  bool cards;                         // the run makes the cards of the log
  std::vector<std::string> kept;      // files besides morvak.cfg that stay byte for byte
  std::function<void(const TempDir&)> check;  // anything more to look at
  std::function<void(const TempDir&)> restore = nullptr;  // gives back rights taken
};

// `{dir}` in a word stands for the directory of the run.
std::vector<std::string> expand(std::vector<std::string> words, const std::string& dir) {
  for (std::string& w : words)
    for (auto at = w.find("{dir}"); at != std::string::npos; at = w.find("{dir}")) w.replace(at, 5, dir);
  return words;
}

void runFault(const Fault& f) {
  SCOPED_TRACE(f.what);
  TempDir d;
  writeFile(d.file("K1EA.LOG"), threeQsoLog);
  writeFile(d.file("MORVAK.ICS"), iconText);
  fs::copy_file(std::string(MORVAK_SOURCE_DIR) + "/tests/main/data/proof.eps", d.file("proof.eps"));
  const RunResult set = runMorvak(d.path, expand(f.settings, d.path));
  ASSERT_EQ(set.status, 0) << set.out;
  // The files as they are before the fault; a file the fault itself makes
  // is taken as it is made.
  std::vector<std::string> kept = f.kept;
  kept.push_back("morvak.cfg");
  std::vector<std::string> before;
  std::vector<bool> there;
  for (const std::string& k : kept) {
    there.push_back(fs::is_regular_file(d.file(k)));
    before.push_back(readFile(d.file(k)));
  }
  if (f.prepare) f.prepare(d);
  for (std::size_t k = 0; k < kept.size(); ++k)
    if (!there[k]) before[k] = readFile(d.file(kept[k]));

  const std::vector<std::string> words = expand(f.words, d.path);
  const RunResult r = *f.limit != '\0' ? runLimited(d.path, f.limit, words) : runMorvak(d.path, words);
  if (f.restore) f.restore(d);

  EXPECT_EQ(r.status, f.status) << r.out;
  for (const std::string& m : f.messages) EXPECT_TRUE(contains(r.out, m)) << "missing: " << m << "\n" << r.out;
  EXPECT_EQ(contains(r.out, "\nFinished, "), f.cards) << r.out;
  for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(readFile(d.file(kept[k])), before[k]) << kept[k];
  EXPECT_EQ(splitLines(readFile(d.file("morvak.cfg"))).size(), 48u);
  // No half-written configuration is left beside the real one.
  for (const auto& e : fs::directory_iterator(d.path))
    EXPECT_NE(e.path().filename().string().rfind("morvak.cfg.", 0), 0u) << e.path();
  if (f.check) f.check(d);
}

const std::string inputNote = " is an input file of morvak; nothing written.\n";

TEST(Faults, DiskAndNames) {
  const QuietEditorGuard quiet;
  const Fault faults[] = {
      {"document on a full device", {"-dest=/dev/full"}, nullptr, {}, "", 1,
       {"\nError in writing to PostScript file /dev/full\n"}, false, {"K1EA.LOG"}, nullptr},
      {"blank cards on a full device", {"-dest=/dev/full"}, nullptr, {"-blanks=3"}, "", 1,
       {"\nError in writing to PostScript file /dev/full\n"}, false, {"K1EA.LOG"}, nullptr},
      {"document in a folder that is a file", {"-dest=afile/LOG.PS"},
       [](const TempDir& d) { writeFile(d.file("afile"), "my notes\n"); }, {}, "", 1,
       {"Creating afile/LOG.PS From empty.\n"}, false, {"K1EA.LOG", "afile"}, nullptr},
      {"document that is a folder", {"-dest=sub"}, [](const TempDir& d) { fs::create_directory(d.file("sub")); },
       {}, "", 1, {"Creating sub From empty.\n"}, false, {"K1EA.LOG"},
       [](const TempDir& d) { EXPECT_TRUE(fs::is_empty(d.file("sub"))); }},
      {"document named like the log", {"-dest=K1EA.LOG"}, nullptr, {}, "", 1,
       {"Output file K1EA.LOG" + inputNote}, false, {"K1EA.LOG"}, nullptr},
      {"document named like the log by its full path", {"-dest={dir}/K1EA.LOG"}, nullptr, {}, "", 1,
       {inputNote}, false, {"K1EA.LOG"}, nullptr},
      {"document that is a symbolic link to the log", {"-dest=link.ps"},
       [](const TempDir& d) { ASSERT_EQ(symlink("K1EA.LOG", d.file("link.ps").c_str()), 0); }, {}, "", 1,
       {"Output file link.ps" + inputNote}, false, {"K1EA.LOG"},
       [](const TempDir& d) { EXPECT_TRUE(fs::is_symlink(d.file("link.ps"))); }},
      {"document that is a hard link to the log", {"-dest=hard.ps"},
       [](const TempDir& d) { ASSERT_EQ(link(d.file("K1EA.LOG").c_str(), d.file("hard.ps").c_str()), 0); }, {},
       "", 1, {"Output file hard.ps" + inputNote}, false, {"K1EA.LOG", "hard.ps"}, nullptr},
      {"log named like the document", {"-logfile=LOG.PS"},
       [](const TempDir& d) { writeFile(d.file("LOG.PS"), threeQsoLog); }, {}, "", 1,
       {"Output file LOG.PS" + inputNote}, false, {"LOG.PS"}, nullptr},
      {"document named like the configuration", {"-dest=morvak.cfg"}, nullptr, {}, "", 1,
       {"Output file morvak.cfg" + inputNote}, false, {"K1EA.LOG"}, nullptr},
      {"document named like the icon definitions", {"-dest=MORVAK.ICS"}, nullptr, {}, "", 1,
       {"Output file MORVAK.ICS" + inputNote}, false, {"K1EA.LOG", "MORVAK.ICS"}, nullptr},
      {"document named like an image on the cards", {"-icons=1", "-dest=proof.eps"}, nullptr, {}, "", 1,
       {"Output file proof.eps" + inputNote}, false, {"K1EA.LOG", "MORVAK.ICS", "proof.eps"}, nullptr},
      // The file size limit binds the superuser too.
      {"cards on a full disk", {}, nullptr, {}, "ulimit -f 0", 1,
       {"\nError in writing to PostScript file LOG.PS\n", "\nError in writing to configuration file\n"}, false,
       {"K1EA.LOG", "MORVAK.ICS"}, nullptr},
      // A large log's records go out in blocks of their own.
      {"cards of a large log on a full disk", {"-logfile=BIG.LOG"},
       [](const TempDir& d) { writeFile(d.file("BIG.LOG"), largeLog()); }, {}, "ulimit -f 1000", 1,
       {"\nError in writing to PostScript file LOG.PS\n"}, false, {"BIG.LOG"}, nullptr},
      {"cards of a large log on a full device", {"-logfile=BIG.LOG", "-dest=/dev/full"},
       [](const TempDir& d) { writeFile(d.file("BIG.LOG"), largeLog()); }, {}, "", 1,
       {"\nError in writing to PostScript file /dev/full\n"}, false, {"BIG.LOG"}, nullptr},
      {"configuration behind a symbolic link on a full disk", {},
       [](const TempDir& d) {
         fs::rename(d.file("morvak.cfg"), d.file("real.cfg"));
         ASSERT_EQ(symlink("real.cfg", d.file("morvak.cfg").c_str()), 0);
       },
       {"-mysig=LA1NEW"}, "ulimit -f 0", 1, {"\nError in writing to configuration file\n"}, false,
       {"K1EA.LOG", "real.cfg"},
       [](const TempDir& d) {
         EXPECT_TRUE(fs::is_symlink(d.file("morvak.cfg")));
         for (const auto& e : fs::directory_iterator(d.path))
           EXPECT_NE(e.path().filename().string().rfind("real.cfg.", 0), 0u) << e.path();
       }},
      {"manual file that is a folder", {}, [](const TempDir& d) { fs::create_directory(d.file("man.doc")); },
       {"-man"}, "", 0, {"The manual could not be written to file man.doc"}, false, {"K1EA.LOG"},
       [](const TempDir& d) { EXPECT_TRUE(fs::is_empty(d.file("man.doc"))); }},
      {"manual file that is a link to nowhere", {},
       [](const TempDir& d) { ASSERT_EQ(symlink("gone/man.txt", d.file("man.doc").c_str()), 0); }, {"-man"}, "",
       0, {"The manual could not be written to file man.doc"}, false, {"K1EA.LOG"},
       [](const TempDir& d) {
         EXPECT_TRUE(fs::is_symlink(d.file("man.doc")));
         EXPECT_FALSE(fs::exists(d.file("gone")));
       }},
      // A manual cut short by the full disk is not left behind.
      {"manual on a full disk", {}, nullptr, {"-man"}, "ulimit -f 0", 1,
       {"The manual could not be written to file man.doc", "\nError in writing to configuration file\n"}, false,
       {"K1EA.LOG"}, [](const TempDir& d) { EXPECT_FALSE(fs::exists(fs::symlink_status(d.file("man.doc")))); }},
      {"log that is a folder", {},
       [](const TempDir& d) {
         fs::rename(d.file("K1EA.LOG"), d.file("saved.log"));
         fs::create_directory(d.file("K1EA.LOG"));
       },
       {}, "", 1, {"\nCannot read log file K1EA.LOG: it is a directory\n", "\nFinished, 2 cards generated.\n"},
       true, {"saved.log"}, [](const TempDir& d) { EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1)); }},
      // A pipe in the place of the icon file would keep the run waiting; the
      // cards are made without the images and the run fails. (The log is
      // moved away, so that the stored last card stays as it was.)
      {"icon file that is a named pipe", {"-icons=1"},
       [](const TempDir& d) {
         fs::rename(d.file("K1EA.LOG"), d.file("saved.log"));
         fs::rename(d.file("MORVAK.ICS"), d.file("saved.ics"));
         ASSERT_EQ(mkfifo(d.file("MORVAK.ICS").c_str(), 0600), 0);
       },
       {}, "", 1, {"\nCannot read icon file MORVAK.ICS: it is a named pipe\n", "\nFinished, 2 cards generated.\n"},
       true, {"saved.log", "saved.ics"}, [](const TempDir& d) {
         EXPECT_TRUE(fs::is_fifo(d.file("MORVAK.ICS")));
         EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1));
       }},
      // The template of a new icon file on a full disk is not left behind half written.
      {"icon template on a full disk", {},
       [](const TempDir& d) { fs::remove(d.file("MORVAK.ICS")); },
       {"-icons=1"}, "ulimit -f 0", 1,
       {"Error in writing to icon file MORVAK.ICS", "\nError in writing to configuration file\n"}, false,
       {"K1EA.LOG"}, [](const TempDir& d) { EXPECT_FALSE(fs::exists(d.file("MORVAK.ICS"))); }},
      // A lock file that is not a file does not stop the run; the
      // directory is locked instead.
      {"lock file that is a folder", {},
       [](const TempDir& d) {
         fs::rename(d.file("K1EA.LOG"), d.file("saved.log"));
         fs::create_directory(d.file("morvak.lck"));
       },
       {}, "", 0, {"\nLock file morvak.lck is not a regular file; locking its directory instead\n",
                   "\nFinished, 2 cards generated.\n"},
       true, {"saved.log"}, [](const TempDir& d) {
         EXPECT_TRUE(fs::is_directory(d.file("morvak.lck")));
         EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1));
       }},
  };
  for (const Fault& f : faults) runFault(f);
}

// Faults made by taking rights away. File modes do not bind the superuser,
// so these are skipped when a probe shows that they would not; the file
// size limit of DiskAndNames binds everyone.
TEST(Faults, WithoutRights) {
  {
    TempDir probe;
    chmod(probe.path.c_str(), 0555);
    const bool bound = std::fopen(probe.file("probe").c_str(), "w") == nullptr;
    chmod(probe.path.c_str(), 0755);
    if (!bound)
      GTEST_SKIP() << "file modes do not bind this user (the superuser); "
                      "Faults.DiskAndNames makes the same runs fail by other means";
  }
  const auto giveBack = [](const std::string& name, mode_t mode) {
    return [name, mode](const TempDir& d) { chmod(d.file(name).c_str(), mode); };
  };
  const Fault faults[] = {
      {"document in a read-only folder", {"-dest=ro/LOG.PS"},
       [](const TempDir& d) {
         fs::create_directory(d.file("ro"));
         chmod(d.file("ro").c_str(), 0555);
       },
       {}, "", 1, {"Creating ro/LOG.PS From empty.\n"}, false, {"K1EA.LOG"},
       [](const TempDir& d) { EXPECT_TRUE(fs::is_empty(d.file("ro"))); }, giveBack("ro", 0755)},
      // The cards are made; only the settings of this run cannot be stored.
      {"configuration in a read-only folder", {"-dest=out/cards.ps"},
       [](const TempDir& d) {
         fs::create_directory(d.file("out"));
         chmod(d.path.c_str(), 0555);
       },
       {}, "", 1, {"\nFinished, 4 cards generated.\n", "\nError in writing to configuration file\n"}, true,
       {"K1EA.LOG"}, [](const TempDir& d) { EXPECT_TRUE(printsCleanly(d.file("out/cards.ps"), 2)); },
       [](const TempDir& d) { chmod(d.path.c_str(), 0755); }},
      {"configuration that cannot be read", {}, [](const TempDir& d) { chmod(d.file("morvak.cfg").c_str(), 0); },
       {"-mysig=LA1NEW"}, "", 1,
       {"\nThe configuration file morvak.cfg cannot be read: Permission denied\n",
        "It is left as it is; no switch is applied and no cards are made.\n"},
       false, {"K1EA.LOG"}, nullptr, giveBack("morvak.cfg", 0600)},
      {"log that cannot be read", {}, [](const TempDir& d) { chmod(d.file("K1EA.LOG").c_str(), 0); }, {}, "", 1,
       {"\nCannot read log file K1EA.LOG: Permission denied\n", "\nFinished, 2 cards generated.\n"}, true,
       {"K1EA.LOG"}, [](const TempDir& d) { EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1)); },
       giveBack("K1EA.LOG", 0644)},
  };
  for (const Fault& f : faults) runFault(f);
}

// ---------------------------------------------------------------------------
// Outputs that lead where they must not, the lock, a configuration of
// someone else's, the sent log of a run without cards, signals, and the
// lines of the configuration file. Each run loses nothing: the files listed
// stay byte for byte, no temporary file and no lock file is left, and every
// document made prints.

struct Attack {
  const char* what;
  std::vector<std::string> settings;            // stored first, in a run of their own
  std::function<void(const TempDir&)> prepare;  // sets up the attack, after the settings
  std::vector<std::string> words;               // the run that meets it...
  const char* script;                           // ...or this shell script, {bin} the program
  int status;
  std::vector<std::string> messages;  // found in its output
  std::vector<std::string> kept;      // files that stay byte for byte through the run
  std::function<void(const TempDir&, const RunResult&)> check = nullptr;
};

// The files of a directory that a run leaves only while it works.
std::vector<std::string> leftovers(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    const auto dot = n.rfind('.');
    // A temporary file is named for its target, with six more characters.
    const bool temp = dot != std::string::npos && n.size() - dot == 7 && n.find('.') != dot;
    if (n == "morvak.lck" || temp) found.push_back(n);
  }
  return found;
}

void runAttack(const Attack& a) {
  SCOPED_TRACE(a.what);
  TempDir d;
  writeFile(d.file("K1EA.LOG"), threeQsoLog);
  const RunResult set = runMorvak(d.path, expand(a.settings, d.path));
  ASSERT_EQ(set.status, 0) << set.out;
  if (a.prepare) a.prepare(d);
  std::vector<std::string> before;
  for (const std::string& k : a.kept) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(d.file(k)))) << k;
    before.push_back(readFile(d.file(k)));
  }
  // A lock file that the attack put there is not the run's to remove.
  const std::vector<std::string> had = leftovers(d.path);
  RunResult r;
  if (a.script != nullptr) {
    std::string script = a.script;
    for (auto at = script.find("{bin}"); at != std::string::npos; at = script.find("{bin}"))
      script.replace(at, 5, shellQuote(MORVAK_BIN));
    r = runShell(d.path, script);
  } else {
    r = runMorvak(d.path, expand(a.words, d.path));
  }
  EXPECT_EQ(r.status, a.status) << r.out;
  for (const std::string& m : a.messages) EXPECT_TRUE(contains(r.out, m)) << "missing: " << m << "\n" << r.out;
  for (std::size_t k = 0; k < a.kept.size(); ++k) EXPECT_EQ(readFile(d.file(a.kept[k])), before[k]) << a.kept[k];
  EXPECT_EQ(leftovers(d.path), had) << r.out;
  if (fs::is_regular_file(d.file("LOG.PS")) && a.status == 0) {
    const GsResult gs = runGhostscript(d.file("LOG.PS"));
    EXPECT_FALSE(gs.error) << gs.output;
    EXPECT_EQ(gs.stack, 0) << gs.output;
  }
  if (a.check) a.check(d, r);
}

std::vector<std::string> storedLines(const TempDir& d) { return splitLines(readFile(d.file("morvak.cfg"))); }

// A log whose cards make a sent log.
const std::string sentLogNote = "Sent log sent.adi left as it was: ";

// The 48 lines of the stored file and the lines after them, with `more` added.
void appendToConfiguration(const TempDir& d, const std::string& more) {
  writeFile(d.file("morvak.cfg"), readFile(d.file("morvak.cfg")) + more);
}

// An ADIF log of three QSOs, two with control bytes in their CALL; the one
// with a NUL is the latest.
std::string controlCallLog() {
  using namespace std::string_literals;
  return "made by hand <EOH>\n" +
         adifRecord({{"CALL", "OZ9QXA"}, {"QSO_DATE", "19980303"}, {"TIME_ON", "0712"}, {"BAND", "80m"},
                     {"MODE", "CW"}, {"RST_SENT", "579"}}) +
         adifRecord({{"CALL", "G9QZD\n-OSCALL=rm_-rf_x"}, {"QSO_DATE", "19980314"}, {"TIME_ON", "1847"},
                     {"BAND", "40m"}, {"MODE", "SSB"}, {"RST_SENT", "57"}}) +
         adifRecord({{"CALL", "OY9\0ZZM"s}, {"QSO_DATE", "19980621"}, {"TIME_ON", "2359"}, {"BAND", "6m"},
                     {"MODE", "CW"}, {"RST_SENT", "519"}});
}

// The cards of a Cabrillo log, with the line ends given.
std::string cabrilloLog(const std::string& end) {
  const char* lines[] = {"START-OF-LOG: 3.0", "CALLSIGN: LA9XYZ",
                         "QSO: 14025 CW 1998-03-03 0712 LA9XYZ 599 001 OZ9QXA 599 001",
                         "QSO:  7055 PH 1998-03-14 1847 LA9XYZ 59 002 G9QZD 59 002", "END-OF-LOG:"};
  std::string text;
  for (const char* l : lines) text += std::string(l) + end;
  return text;
}

TEST(Faults, OutputsLockConfigurationAndSignals) {
  const std::string noCards = "; no cards made\n";
  const std::string nothing = "; nothing written.\n";
  const auto noFile = [](const char* name) {
    return [name](const TempDir& d, const RunResult&) { EXPECT_FALSE(fs::exists(fs::symlink_status(d.file(name)))); };
  };
  const Attack attacks[] = {
      // The names are compared where they finally lead, though nothing is there yet.
      {"sent log that is a link to the document not yet written", {"-sentlog=s.adi"},
       [](const TempDir& d) { ASSERT_EQ(symlink("LOG.PS", d.file("s.adi").c_str()), 0); }, {}, nullptr, 1,
       {"\nSent log file s.adi is the PostScript file or an input file of morvak" + noCards}, {"K1EA.LOG"},
       [](const TempDir& d, const RunResult& r) {
         EXPECT_TRUE(fs::is_symlink(d.file("s.adi")));
         EXPECT_FALSE(fs::exists(d.file("LOG.PS")));
         EXPECT_FALSE(contains(r.out, "Finished"));
       }},
      {"document that is a link to the sent log not yet written", {"-sentlog=sent.adi", "-dest=cards.ps"},
       [](const TempDir& d) { ASSERT_EQ(symlink("sent.adi", d.file("cards.ps").c_str()), 0); }, {}, nullptr, 1,
       {"\nSent log file sent.adi is the PostScript file or an input file of morvak" + noCards}, {"K1EA.LOG"},
       noFile("sent.adi")},
      {"document that is a link through a folder link to the sent log", {"-sentlog=sent.adi", "-dest=here/c.ps"},
       [](const TempDir& d) {
         ASSERT_EQ(symlink(".", d.file("here").c_str()), 0);
         ASSERT_EQ(symlink("sent.adi", d.file("c.ps").c_str()), 0);
       },
       {}, nullptr, 1, {"\nSent log file sent.adi is the PostScript file or an input file of morvak" + noCards},
       {"K1EA.LOG"}, noFile("sent.adi")},
      // The lock file is no output, by its name or by a link.
      {"sent log named like the lock file", {"-sentlog=morvak.lck"}, nullptr, {}, nullptr, 1,
       {"\nSent log file morvak.lck is the lock file of morvak" + noCards}, {"K1EA.LOG", "morvak.cfg"},
       noFile("LOG.PS")},
      {"document named like the lock file", {"-dest={dir}/morvak.lck"}, nullptr, {}, nullptr, 1,
       {"/morvak.lck is the lock file of morvak" + nothing}, {"K1EA.LOG", "morvak.cfg"}, nullptr},
      {"document that is a link to the lock file", {"-dest=out.ps"},
       [](const TempDir& d) { ASSERT_EQ(symlink("morvak.lck", d.file("out.ps").c_str()), 0); }, {}, nullptr, 1,
       {"Output file out.ps is the lock file of morvak" + nothing}, {"K1EA.LOG", "morvak.cfg"}, nullptr},
      {"configuration that is a link to the lock file", {},
       [](const TempDir& d) {
         fs::rename(d.file("morvak.cfg"), d.file("kept.cfg"));
         ASSERT_EQ(symlink("morvak.lck", d.file("morvak.cfg").c_str()), 0);
       },
       {"-mysig=LA1NEW"}, nullptr, 1, {"\nThe configuration file morvak.cfg is not written: it is the lock file of morvak\n"},
       {"K1EA.LOG", "kept.cfg"}, nullptr},
      // A run that gives no card keeps the sent log the logging program has
      // not taken in yet.
      {"nothing new under -new", {"-new=1", "-sentlog=sent.adi"},
       [](const TempDir& d) { ASSERT_EQ(runMorvak(d.path, {}).status, 0); }, {}, nullptr, 0,
       {"\nLeft out 3 QSOs: 3 before the last card.\n", sentLogNote + "no QSO got a card.\n"},
       {"sent.adi", "morvak.cfg"},
       nullptr},
      {"nothing in the -from/-to range", {"-from=2030-01-01", "-sentlog=sent.adi"},
       [](const TempDir& d) { writeFile(d.file("sent.adi"), "not yet imported\n"); }, {}, nullptr, 0,
       {sentLogNote + "no QSO got a card.\n"}, {"sent.adi"}, nullptr},
      {"nothing queued by -qslsent", {"-qslsent=Q", "-sentlog=sent.adi", "-logfile=log.adi"},
       [](const TempDir& d) {
         writeFile(d.file("log.adi"), "<EOH>\n" + adifRecord({{"CALL", "OZ9QXA"}, {"QSO_DATE", "19980303"},
                                                                {"TIME_ON", "0712"}, {"QSL_SENT", "Y"}}));
         writeFile(d.file("sent.adi"), "not yet imported\n");
       },
       {}, nullptr, 0, {sentLogNote + "no QSO got a card.\n"}, {"sent.adi", "log.adi"}, nullptr},
      {"log missing", {"-sentlog=sent.adi"},
       [](const TempDir& d) {
         ASSERT_EQ(runMorvak(d.path, {}).status, 0);
         fs::remove(d.file("K1EA.LOG"));
       },
       {}, nullptr, 0, {sentLogNote + "no QSO got a card.\n"}, {"sent.adi"}, nullptr},
      {"log that cannot be read", {"-sentlog=sent.adi"},
       [](const TempDir& d) {
         ASSERT_EQ(runMorvak(d.path, {}).status, 0);
         fs::rename(d.file("K1EA.LOG"), d.file("saved.log"));
         fs::create_directory(d.file("K1EA.LOG"));
       },
       {}, nullptr, 1, {"\nCannot read log file K1EA.LOG: it is a directory\n", sentLogNote + "the run failed.\n"},
       {"sent.adi", "morvak.cfg"}, nullptr},
      // A configuration another user could have written names no file this
      // run writes; the file written back keeps none of its names.
      {"configuration that group and others may write names the sent log",
       {"-sentlog=mine.txt"},
       [](const TempDir& d) {
         writeFile(d.file("mine.txt"), "my own notes\n");
         ASSERT_EQ(chmod(d.file("morvak.cfg").c_str(), 0666), 0);
       },
       {}, nullptr, 1,
       {"\nSent log file mine.txt is named by the configuration file morvak.cfg, which can be written by group "
        "or others" + noCards},
       {"mine.txt", "K1EA.LOG"},
       [](const TempDir& d, const RunResult&) {
         const auto lines = storedLines(d);
         EXPECT_EQ(lines.size(), 48u);
         EXPECT_FALSE(fs::exists(d.file("LOG.PS")));
       }},
      {"configuration that group and others may write names the document", {"-dest=mine.txt"},
       [](const TempDir& d) {
         writeFile(d.file("mine.txt"), "my own notes\n");
         ASSERT_EQ(chmod(d.file("morvak.cfg").c_str(), 0664), 0);
       },
       {}, nullptr, 1,
       {"Output file mine.txt is named by the configuration file morvak.cfg, which can be written by group or "
        "others" + nothing},
       {"mine.txt", "K1EA.LOG"}, [](const TempDir& d, const RunResult&) { EXPECT_EQ(storedLines(d)[18], "LOG.PS"); }},
      {"names of this run's switches count", {"-dest=mine.txt"},
       [](const TempDir& d) { ASSERT_EQ(chmod(d.file("morvak.cfg").c_str(), 0666), 0); },
       {"-dest=cards.ps", "-blanks=2"}, nullptr, 0, {"\nFinished, 2 cards generated.\n"}, {"K1EA.LOG"},
       [](const TempDir& d, const RunResult&) {
         EXPECT_TRUE(printsCleanly(d.file("cards.ps"), 1));
         EXPECT_FALSE(fs::exists(d.file("mine.txt")));
         EXPECT_EQ(storedLines(d)[18], "cards.ps");
       }},
      {"the program's own document name from such a configuration", {},
       [](const TempDir& d) { ASSERT_EQ(chmod(d.file("morvak.cfg").c_str(), 0666), 0); }, {}, nullptr, 0,
       {"\nFinished, 4 cards generated.\n"}, {"K1EA.LOG"},
       [](const TempDir& d, const RunResult&) { EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2)); }},
      // A call sign holds no control bytes.
      {"ADIF calls with a NUL and a line feed", {"-logfile=log.adi", "-new=1", "-sentlog=sent.adi"},
       [](const TempDir& d) { writeFile(d.file("log.adi"), controlCallLog()); }, {}, nullptr, 0,
       {"\nFinished, 2 cards generated.\n", "Left out 2 QSOs: 2 with control bytes in the call sign.\n",
        "Sent log sent.adi written, 1 QSO.\n"},
       {"log.adi"},
       [](const TempDir& d, const RunResult&) {
         const std::string cfgText = readFile(d.file("morvak.cfg"));
         EXPECT_EQ(cfgText.find('\0'), std::string::npos);
         EXPECT_FALSE(contains(cfgText, "OSCALL=rm"));
         EXPECT_TRUE(contains(cfgText, "\n-LASTCALL=OZ9QXA\n")) << cfgText;
         const AdifFile sent = parseAdif(readFile(d.file("sent.adi")));
         ASSERT_TRUE(sent.ok);
         ASSERT_EQ(sent.records.size(), 1u);
         EXPECT_EQ(sent.records[0].at("CALL"), "OZ9QXA");
         // Nothing is left out for good: the next run makes no card again.
         const RunResult again = runMorvak(d.path, {});
         EXPECT_TRUE(contains(again.out, "Left out 3 QSOs: 2 with control bytes in the call sign, 1 before the last card.")) << again.out;
       }},
      // SIGPIPE and SIGXFSZ make the write fail, reported as on a full disk.
      {"document into a reader that stops early", {"-logfile=BIG.LOG", "-dest=/dev/stdout", "-sentlog=sent.adi"},
       [](const TempDir& d) { writeFile(d.file("BIG.LOG"), largeLog()); }, {},
       "{ {bin}; echo $? >status.txt; } | head -c 1000 >/dev/null", 0,
       {"\nError in writing to PostScript file /dev/stdout\n"}, {"BIG.LOG", "morvak.cfg"},
       [](const TempDir& d, const RunResult&) {
         EXPECT_EQ(readFile(d.file("status.txt")), "1\n");
         EXPECT_FALSE(fs::exists(d.file("sent.adi")));
       }},
      {"file size limit without a trap", {"-logfile=BIG.LOG", "-sentlog=sent.adi"},
       [](const TempDir& d) { writeFile(d.file("BIG.LOG"), largeLog()); }, {}, "ulimit -f 200; exec {bin}", 1,
       {"\nError in writing to PostScript file LOG.PS\n"}, {"BIG.LOG", "morvak.cfg"}, noFile("sent.adi")},
      // The lines of the configuration file.
      {"a last line without its line end", {},
       [](const TempDir& d) { appendToConfiguration(d, "-PAPER=LETTER"); }, {"-mysig=LA1NEW"}, nullptr, 0, {}, {},
       [](const TempDir& d, const RunResult&) {
         const auto lines = storedLines(d);
         ASSERT_EQ(lines.size(), 49u);
         EXPECT_EQ(lines[1], "LA1NEW");
         EXPECT_EQ(lines[48], "-PAPER=LETTER");
       }},
      {"line 48 without its line end", {"-oscall=lpr_LOG.PS"},
       [](const TempDir& d) {
         std::string text = readFile(d.file("morvak.cfg"));
         text.pop_back();
         writeFile(d.file("morvak.cfg"), text);
       },
       {"-mysig=LA1NEW"}, nullptr, 0, {}, {},
       [](const TempDir& d, const RunResult&) { EXPECT_EQ(storedLines(d)[47], "lpr LOG.PS"); }},
      {"a refused line 47 before later lines", {"-rows=2"},
       [](const TempDir& d) {
         auto lines = storedLines(d);
         lines[47] = std::string(81, 'x');
         std::string text;
         for (const auto& l : lines) text += l + "\n";
         writeFile(d.file("morvak.cfg"), text);
       },
       {"-mysig=LA1NEW"}, nullptr, 0, {", No: 47\n"}, {},
       [](const TempDir& d, const RunResult&) {
         const auto lines = storedLines(d);
         ASSERT_EQ(lines.size(), 49u);
         EXPECT_EQ(lines[1], "LA1NEW");
         EXPECT_EQ(lines[47], "0");
         EXPECT_EQ(lines[48], "-ROWS=2");
       }},
      {"lines of a later version", {"-sort=call"},
       [](const TempDir& d) { appendToConfiguration(d, "-FUTURE=1\n; my note\n-ZOOM=2\n"); }, {"-mysig=LA1NEW"},
       nullptr, 0, {}, {},
       [](const TempDir& d, const RunResult&) {
         const auto lines = storedLines(d);
         EXPECT_EQ(std::vector<std::string>(lines.begin() + 48, lines.end()),
                   (std::vector<std::string>{"-SORT=CALL", "-FUTURE=1", "; my note", "-ZOOM=2"}));
       }},
      // The smaller ones.
      {"Cabrillo log with carriage returns alone", {"-logfile=cr.log"},
       [](const TempDir& d) { writeFile(d.file("cr.log"), cabrilloLog("\r")); }, {}, nullptr, 0,
       {"\nFinished, 2 cards generated.\n"}, {"cr.log"},
       [](const TempDir& d, const RunResult&) {
         // The same cards as from the same log with line feeds.
         TempDir lf;
         fs::copy_file(d.file("morvak.cfg"), lf.file("morvak.cfg"));
         writeFile(lf.file("cr.log"), cabrilloLog("\n"));
         ASSERT_EQ(runMorvak(lf.path, {}).status, 0);
         EXPECT_EQ(cardRecords(readFile(d.file("LOG.PS"))), cardRecords(readFile(lf.file("LOG.PS"))));
         EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1));
       }},
      {"-qslsent with a text log", {"-qslsent=R"}, nullptr, {}, nullptr, 0,
       {"\n-qslsent and -sentvia judge ADIF records only: every QSO of this text log passes them.\n",
        "\nFinished, 4 cards generated.\n"},
       {"K1EA.LOG"}, nullptr},
      {"-sentvia with a Cabrillo log", {"-sentvia=B", "-logfile=cab.log"},
       [](const TempDir& d) { writeFile(d.file("cab.log"), cabrilloLog("\r\n")); }, {}, nullptr, 0,
       {"\n-qslsent and -sentvia judge ADIF records only: every QSO of this Cabrillo log passes them.\n",
        "\nFinished, 2 cards generated.\n"},
       {"cab.log"}, nullptr},
      {"cards past the edges of a Letter sheet", {"-paper=LETTER", "-edge=1"}, nullptr, {}, nullptr, 0,
       {"\nLetter paper: cards take 806 of 792 points, 7 past the top and bottom edges.\n",
        "\nFinished, 4 cards generated.\n"},
       {"K1EA.LOG"}, nullptr},
  };
  for (const Attack& a : attacks) runAttack(a);
}

// The same attacks where they need another user: as the superuser a file
// of another user's is made by giving it away; as an ordinary user (the
// file-right run) a lock file without rights stands for one that another
// user left.
TEST(Faults, AnotherUsersFiles) {
  const bool root = geteuid() == 0;
  std::vector<Attack> attacks;
  if (root) {
    attacks.push_back(
        {"configuration of another user names the document", {"-dest=mine.txt"},
         [](const TempDir& d) {
           writeFile(d.file("mine.txt"), "my own notes\n");
           ASSERT_EQ(chown(d.file("morvak.cfg").c_str(), 65534, 65534), 0);
         },
         {}, nullptr, 1,
         {"Output file mine.txt is named by the configuration file morvak.cfg, which belongs to another user; "
          "nothing written.\n"},
         {"mine.txt", "K1EA.LOG"}, nullptr});
    // The file this run writes back is the user's own: the other's stored
    // command must not come with it, or the next run would take it for the
    // user's and run it.
    attacks.push_back(
        {"configuration of another user stores a command", {"-oscall=touch_pwned"},
         [](const TempDir& d) {
           fs::remove(d.file("pwned"));  // the run that stored it ran it
           ASSERT_EQ(chown(d.file("morvak.cfg").c_str(), 65534, 65534), 0);
         },
         {}, nullptr, 0, {"\nStored command not run: morvak.cfg belongs to another user\n"}, {"K1EA.LOG"},
         [](const TempDir& d, const RunResult&) {
           EXPECT_EQ(storedLines(d)[47], "0");
           EXPECT_EQ(runMorvak(d.path, {}).status, 0);
           EXPECT_FALSE(fs::exists(d.file("pwned")));
         }});
  } else {
    attacks.push_back(
        {"lock file that cannot be opened", {},
         [](const TempDir& d) {
           writeFile(d.file("morvak.lck"), "");
           ASSERT_EQ(chmod(d.file("morvak.lck").c_str(), 0), 0);
         },
         {}, nullptr, 0,
         {"\nLock file morvak.lck cannot be opened: Permission denied; locking its directory instead\n",
          "\nFinished, 4 cards generated.\n"},
         {"K1EA.LOG"},
         [](const TempDir& d, const RunResult&) { EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2)); }});
    attacks.push_back(
        {"log that cannot be read with a sent log", {"-sentlog=sent.adi"},
         [](const TempDir& d) {
           ASSERT_EQ(runMorvak(d.path, {}).status, 0);
           ASSERT_EQ(chmod(d.file("K1EA.LOG").c_str(), 0), 0);
         },
         {}, nullptr, 1, {"\nCannot read log file K1EA.LOG: Permission denied\n", sentLogNote + "the run failed.\n"},
         {"sent.adi", "morvak.cfg"}, [](const TempDir& d, const RunResult&) { chmod(d.file("K1EA.LOG").c_str(), 0644); }});
  }
  for (const Attack& a : attacks) runAttack(a);
}

}  // namespace
}  // namespace morvak::test
