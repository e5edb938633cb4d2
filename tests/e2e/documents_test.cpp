// documents_test.cpp - every file, folder and test that a document names must be there, so that
// a move or a rename cannot leave the README or docs/ pointing at nothing.
//
// The documents are the markdown files of the source tree. A name is taken from a backticked
// span, a code block or a link. A link is resolved from its document's folder. Any other name
// that holds a / or ends in a known file kind is a repository path when its first part is an
// entry at the top of the tree: it must exist there. Build folders (build*/) are made by the
// build; names that start elsewhere (/usr/..., ../shared, bin/gcd) are outside the repository.
// A source file's name that does not start at the top (errors.h, support/cases.inc) must end
// the path of some file in the tree. A backticked Suite.Case or Suite.* must name a test of the
// sources under tests/. The catalogue of the tests, docs/TESTS.md, must be what
// tools/test-catalogue makes of the files under tests/ now.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace gcd::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = GCD_SOURCE_DIR;

// Where a name stands: a link's target is resolved from the document's folder, and a command
// in a code block may run in a build folder, so only its names from the top are checked.
enum class Where { Span, Link, Code };

struct Name {
  std::string text;
  Where where;
};

struct Document {
  std::string prose; // the text outside code blocks
  std::vector<std::string> code_lines;
};

bool IsBuildFolder(const std::string &entry) { return entry.rfind("build", 0) == 0; }

// Every file of the tree, from its top, but for .git and the build folders. A folder that goes
// while it is listed (the source package test makes and removes one) is left out.
std::vector<std::string> FilesOfTheTree() {
  std::vector<std::string> files;
  for (const fs::directory_entry &top : fs::directory_iterator(kSourceDir)) {
    const std::string entry = top.path().filename().string();
    if (entry == ".git" || IsBuildFolder(entry))
      continue;
    std::error_code error;
    if (!top.is_directory(error)) {
      files.push_back(entry);
      continue;
    }
    for (fs::recursive_directory_iterator inner(top.path(), error), end; !error && inner != end;
         inner.increment(error))
      if (!inner->is_directory(error))
        files.push_back(fs::relative(inner->path(), kSourceDir).generic_string());
  }
  return files;
}

std::string TextOf(const std::string &path) {
  std::ifstream file(kSourceDir / path);
  EXPECT_TRUE(file) << "cannot read " << path;
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool EndsWith(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Splits a document into its prose and the lines of its code blocks: fenced ones, and indented
// ones, which start after an empty line and go on over empty lines.
Document Read(const std::string &path) {
  std::istringstream file(TextOf(path));
  Document document;
  bool fenced = false;
  bool indented = false;
  bool after_empty_line = true;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("```", 0) == 0) {
      fenced = !fenced;
      continue;
    }
    const bool indented_line = line.rfind("    ", 0) == 0;
    indented = (indented_line && (indented || after_empty_line)) || (indented && line.empty());
    if (fenced || (indented && indented_line))
      document.code_lines.push_back(line);
    else
      document.prose += line + "\n";
    after_empty_line = line.empty();
  }
  return document;
}

std::vector<std::string> Words(const std::string &text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;)
    words.push_back(word);
  return words;
}

std::vector<Name> NamesOf(const Document &document) {
  std::vector<Name> names;
  static const std::regex span("`([^`]+)`");
  static const std::regex link("\\]\\(([^)\\s]+)\\)");
  for (std::sregex_iterator at(document.prose.begin(), document.prose.end(), span), end; at != end;
       ++at)
    for (const std::string &word : Words((*at)[1]))
      names.push_back({word, Where::Span});
  for (std::sregex_iterator at(document.prose.begin(), document.prose.end(), link), end; at != end;
       ++at)
    names.push_back({(*at)[1], Where::Link});
  for (const std::string &line : document.code_lines)
    for (const std::string &word : Words(line))
      names.push_back({word, Where::Code});
  return names;
}

bool IsSourceFileName(const std::string &name) {
  static const std::regex kind("(.*/)?[^/]+\\.(cpp|h|inc|c|py|sh|cmake|awk|md|in)");
  return std::regex_match(name, kind);
}

// The part of a name before a placeholder (<target>, *.md, ...), cut back to its last folder.
std::string WithoutPlaceholder(const std::string &name) {
  const std::size_t placeholder = name.find_first_of("<*{");
  const std::size_t dots = name.find("...");
  const std::size_t cut = std::min(placeholder, dots);
  if (cut == std::string::npos)
    return name;
  const std::size_t folder_end = name.rfind('/', cut);
  return folder_end == std::string::npos ? "" : name.substr(0, folder_end + 1);
}

// How a name is held against the tree, if it is a repository path at all.
enum class Rule { NotAPath, LinkTarget, FromTheTop, EndOfAPath };

Rule RuleFor(const Name &name, const std::string &text) {
  if (name.where == Where::Link)
    return text.find(':') != std::string::npos || text[0] == '#' ? Rule::NotAPath // a site, a place
                                                                 : Rule::LinkTarget;
  const std::string first = text.substr(0, text.find('/'));
  if (first.empty() || first == "." || first == "..")
    return Rule::NotAPath;
  const bool looks_like_a_path = text.find('/') != std::string::npos || IsSourceFileName(text);
  if (fs::exists(kSourceDir / first) && looks_like_a_path)
    return IsBuildFolder(first) ? Rule::NotAPath : Rule::FromTheTop;
  return name.where == Where::Span && IsSourceFileName(text) ? Rule::EndOfAPath : Rule::NotAPath;
}

// A program named by the path of its source without the extension (bench/time_runs) is there.
bool IsThere(const fs::path &path) {
  return fs::exists(path) || fs::exists(path.string() + ".c") || fs::exists(path.string() + ".cpp");
}

// The tests that the sources under tests/ define, as Suite.Case, and their suites as Suite.*.
std::set<std::string> TestsOf(const std::vector<std::string> &files) {
  static const std::regex definition("TEST(?:_F|_P)?\\(\\s*(\\w+)\\s*,\\s*(\\w+)\\s*\\)");
  std::set<std::string> tests;
  for (const std::string &file : files) {
    if (file.rfind("tests/", 0) != 0 || !EndsWith(file, ".cpp"))
      continue;
    const std::string content = TextOf(file);
    for (std::sregex_iterator at(content.begin(), content.end(), definition), end; at != end;
         ++at) {
      tests.insert((*at)[1].str() + "." + (*at)[2].str());
      tests.insert((*at)[1].str() + ".*");
    }
  }
  return tests;
}

bool IsTestName(const std::string &word) {
  static const std::regex test("[A-Z][A-Za-z0-9]*\\.([A-Z][A-Za-z0-9]*|\\*)");
  return std::regex_match(word, test);
}

class Documents : public ::testing::Test {
protected:
  std::vector<std::string> m_files = FilesOfTheTree();

  std::vector<std::string> MarkdownFiles() const {
    std::vector<std::string> documents;
    std::copy_if(m_files.begin(), m_files.end(), std::back_inserter(documents),
                 [](const std::string &file) { return EndsWith(file, ".md"); });
    std::sort(documents.begin(), documents.end());
    return documents;
  }

  bool AnyFileEndsWith(const std::string &tail) const {
    return std::any_of(m_files.begin(), m_files.end(), [&](const std::string &file) {
      return file == tail || EndsWith(file, "/" + tail);
    });
  }

  // Fails the test for a name that the tree does not hold; says whether the name was a path.
  bool ExpectThere(const std::string &document, const Name &name) const {
    // A cited line (file.cpp:12) is CiteNoSourceLine's to report; the file must be there.
    const std::string text = WithoutPlaceholder(
        name.where == Where::Link ? name.text : name.text.substr(0, name.text.find(':')));
    const Rule rule = text.empty() ? Rule::NotAPath : RuleFor(name, text);
    if (rule == Rule::LinkTarget) {
      const fs::path folder = (kSourceDir / document).parent_path();
      EXPECT_TRUE(fs::exists(folder / text.substr(0, text.find('#'))))
          << document << " links to " << name.text << ", which is not there";
    } else if (rule == Rule::FromTheTop) {
      EXPECT_TRUE(IsThere(kSourceDir / text))
          << document << " names " << name.text << ", which is not in the tree";
    } else if (rule == Rule::EndOfAPath) {
      EXPECT_TRUE(AnyFileEndsWith(text))
          << document << " names " << name.text << ", which ends the path of no file in the tree";
    }
    return rule != Rule::NotAPath;
  }
};

TEST_F(Documents, NameOnlyPathsThatAreThere) {
  const std::vector<std::string> documents = MarkdownFiles();
  ASSERT_NE(std::find(documents.begin(), documents.end(), "README.md"), documents.end());
  ASSERT_NE(std::find(documents.begin(), documents.end(), "docs/TESTING.md"), documents.end());
  for (const std::string &document : documents) {
    int paths = 0;
    for (const Name &name : NamesOf(Read(document)))
      paths += ExpectThere(document, name) ? 1 : 0;
    if (document == "README.md") {
      EXPECT_GE(paths, 10) << "the README names hardly any path: is the reading of it broken?";
    }
  }
}

TEST_F(Documents, NameOnlyTestsThatAreThere) {
  const std::set<std::string> tests = TestsOf(m_files);
  for (const std::string &document : MarkdownFiles()) {
    int named = 0;
    for (const Name &name : NamesOf(Read(document))) {
      if (name.where != Where::Span || !IsTestName(name.text))
        continue;
      ++named;
      EXPECT_EQ(tests.count(name.text), 1u) << document << " names the test " << name.text
                                            << ", which no source under tests/ defines";
    }
    if (document == "docs/TESTING.md") {
      EXPECT_GE(named, 5)
          << "the testing guide names hardly any test: is the reading of it broken?";
    }
  }
}

// What the tool prints, against what the catalogue holds: the catalogue is made from the tests,
// never typed, so a new suite or test program is in it once the tool has been run.
TEST_F(Documents, TestCatalogueIsWhatTheTestsSay) {
  const std::string command = "cd '" + kSourceDir.string() + "' && bash tools/test-catalogue";
  FILE *tool = popen(command.c_str(), "r");
  ASSERT_NE(tool, nullptr) << "cannot start " << command;
  std::string made;
  char block[4096];
  for (std::size_t count; (count = std::fread(block, 1, sizeof block, tool)) > 0;)
    made.append(block, count);
  ASSERT_EQ(pclose(tool), 0) << command << " failed";
  std::istringstream made_lines(made);
  std::istringstream kept_lines(TextOf("docs/TESTS.md"));
  std::string made_line;
  std::string kept_line;
  for (int number = 1;; ++number) {
    const bool more_made = static_cast<bool>(std::getline(made_lines, made_line));
    const bool more_kept = static_cast<bool>(std::getline(kept_lines, kept_line));
    if (!more_made && !more_kept)
      break;
    ASSERT_TRUE(more_made && more_kept && made_line == kept_line)
        << "docs/TESTS.md is not what the tests say, from its line " << number << ":\n  it has  "
        << (more_kept ? kept_line : "(its end)") << "\n  the tool "
        << (more_made ? made_line : "(its end)")
        << "\nRemake it with tools/test-catalogue --write.";
  }
}

// The suites as this test reads the sources, against the catalogue: a tool that lost some of
// them would pass the check above once its output had been written.
TEST_F(Documents, TestCatalogueNamesEverySuite) {
  const std::string catalogue = TextOf("docs/TESTS.md");
  int suites = 0;
  for (const std::string &test : TestsOf(m_files)) {
    if (!EndsWith(test, ".*"))
      continue;
    ++suites;
    EXPECT_NE(catalogue.find("`" + test + "`"), std::string::npos)
        << "docs/TESTS.md names no suite " << test;
  }
  EXPECT_GE(suites, 10) << "hardly any suite found: is the reading of the sources broken?";
}

// Line numbers go stale with the next commit; a document names the file and the function.
TEST_F(Documents, CiteNoSourceLine) {
  static const std::regex citation("[\\w./-]+\\.(cpp|h|inc|c|py|sh|cmake):[0-9]+");
  for (const std::string &document : MarkdownFiles()) {
    const std::string content = TextOf(document);
    for (std::sregex_iterator at(content.begin(), content.end(), citation), end; at != end; ++at)
      ADD_FAILURE() << document << " cites a source line: " << at->str();
  }
}

} // namespace
} // namespace gcd::e2e
