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
#include <string>
#include <vector>

#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

namespace fs = std::filesystem;

// Three QSOs at the default (LOG-EQF) columns, under the default log name.
const std::string logText =
    "Date     UTC   Call       Freq   Mode Rpt  Remarks\n"
    "03Mar 98 07:12 OZ9QXA     3.525  CW   579  tnx (fer) call \\\n"
    "14Mar 98 18:47 G9QZD      7.055  SSB  57 \n"
    "21Jun 98 23:59 OY9ZZM     50.110 CW   519  es 73\n";

// A log of 30,000 QSOs, read in several chunks.
std::string largeLog() {
  std::string log;
  for (int k = 0; k < 10000; ++k) log += logText.substr(logText.find('\n') + 1);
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
  writeFile(d.file("K1EA.LOG"), logText);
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
       [](const TempDir& d) { writeFile(d.file("LOG.PS"), logText); }, {}, "", 1,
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
      // A lock file that is not a file does not stop the run.
      {"lock file that is a folder", {},
       [](const TempDir& d) {
         fs::rename(d.file("K1EA.LOG"), d.file("saved.log"));
         fs::create_directory(d.file("morvak.lck"));
       },
       {}, "", 0, {"\nLock file morvak.lck is not a regular file; running without the lock\n",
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

}  // namespace
}  // namespace morvak::test
