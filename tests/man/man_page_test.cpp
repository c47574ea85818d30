// The man page: the switch reference of the program in it, and clean roff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cfg/settings.hpp"
#include "man/switch_reference.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

const std::string pagePath = std::string(MORVAK_SOURCE_DIR) + "/morvak.1";

// The man page source with the roff escapes it uses turned into plain text.
std::string plainSource() {
  std::string s = test::readFile(pagePath);
  // The order matters for \e, which must come last: it yields a backslash that could otherwise
  // form a new escape with the letters after it. Source text \efB thus ends up as \fB and is not
  // deleted.
  const std::pair<std::string, std::string> escapes[] = {
      {"\\-", "-"}, {"\\(aq", "'"}, {"\\fB", ""}, {"\\fI", ""}, {"\\fR", ""}, {"\\&", ""},
      {"\\e", "\\"}};
  // Each search resumes behind the text just put in, so a result is not replaced again within the
  // same pass: \ee becomes \e and stays.
  for (const auto& [from, to] : escapes)
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
  return s;
}

TEST(ManPage, HoldsEveryRowOfTheSwitchReference) {
  const std::string page = plainSource();
  // Stops here if there is no text, as every row below would then fail for the same reason.
  ASSERT_FALSE(page.empty()) << pagePath;
  for (const switchRow& r : switchReference()) {
    std::string entry = ".TP\n";
    entry += r.sw;
    // A switch without a parameter stands alone on its line, with no blank after it.
    if (!r.par.empty()) {
      entry += ' ';
      entry += parameterText(r.par);
    }
    entry += '\n';
    entry += r.action;
    entry += '\n';
    EXPECT_NE(page.find(entry), std::string::npos) << entry;
  }
}

TEST(ManPage, HoldsEveryLaterSetting) {
  const std::string page = plainSource();
  const std::size_t section = page.find(".SS More settings\n");
  // The searches below start at this heading, so an equal entry in an earlier section does not
  // count.
  ASSERT_NE(section, std::string::npos);
  for (const Setting* s : laterSettings()) {
    // A setting that the command line cannot change has no switch to document.
    if (!s->fromCommandLine) continue;
    std::string entry = ".TP\n";
    // The page gives the switches in small letters; only A to Z are changed, independent of the
    // locale.
    for (const char c : std::string_view(s->name)) entry += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    entry += ' ';
    entry += parameterText(s->par);
    entry += '\n';
    entry += s->help;
    entry += '\n';
    EXPECT_NE(page.find(entry, section), std::string::npos) << entry;
  }
}

TEST(ManPage, HasItsSectionsAndNamesTheFiles) {
  const std::string page = plainSource();
  for (const char* section : {".SH NAME\nmorvak - ", ".SH SYNOPSIS", ".SH DESCRIPTION",
                              ".SH SWITCHES", ".SH FILES", ".SH EXIT STATUS"})
    EXPECT_NE(page.find(section), std::string::npos) << section;
  for (const char* file : {".I morvak.cfg\n", ".I LOG.PS\n", ".I man.doc\n", ".I MORVAK.ICS\n"})
    EXPECT_NE(page.find(".TP\n" + std::string(file)), std::string::npos) << file;
}

TEST(ManPage, FormatsWithoutWarnings) {
  if (!test::haveTool("groff")) GTEST_SKIP() << "groff is missing";
  test::TempDir dir;
  const std::string cmd = "groff -man -Tutf8 -ww " + test::shellQuote(pagePath) + " > " +
                          test::shellQuote(dir.file("page.txt")) + " 2> " +
                          test::shellQuote(dir.file("warnings.txt"));
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(test::readFile(dir.file("warnings.txt")), "");
  // Together with the empty warnings file this rules out a page that formats quietly but loses its
  // text.
  EXPECT_GT(test::readFile(dir.file("page.txt")).size(), 10000u);
}

}  // namespace
}  // namespace morvak
