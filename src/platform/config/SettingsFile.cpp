/*
 * Parses a settings file into an ordered list of lines, answers lookups from that list and turns
 * it back into text when a value changes. Reading sorts the lines into settings, unused lines and
 * plain ones (comments, blanks), and lookups see only the settings, so changing a line's kind is
 * enough to withdraw it. At most one line per key counts as a setting. A change edits the list
 * first and then writes the whole text out, so the list stays the truth for the run even when the
 * disk refuses.
 */
#include "platform/config/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fo {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::size_t kQuoted = 40;  // a reason quotes at most this much of a line

// The view returned points into the argument. For "  a b " first is 2 and last is 4, which gives
// the 3 characters "a b". Text of blanks alone must leave early, because substr at npos would
// throw.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Plain ASCII ranges, independent of the locale: the bytes of an accented letter are refused.
bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '-';
}

// Counts bytes: 40 are quoted whole, 41 are cut to the first 40 and an ellipsis.
std::string Excerpt(std::string_view text) {
  if (text.size() <= kQuoted) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kQuoted)) + "…\"";
}

// Where a trailing comment starts: a "#" after a blank; npos for none.
std::size_t TrailingComment(std::string_view text) {
  // Starts at 1 because a "#" needs a blank before it. The caller passes the value untrimmed,
  // straight after the "=", so "key=#fff" keeps "#fff" as its value, while "key = # note" has an
  // empty value and a comment.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '#' && (text[i - 1] == ' ' || text[i - 1] == '\t')) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::filesystem::path DefaultSettingsPath() {
  const std::filesystem::path tail = std::filesystem::path("fieldops") / "settings.conf";
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && std::filesystem::path(configHome).is_absolute()) {
    return std::filesystem::path(configHome) / tail;
  }
  const char* home = std::getenv("HOME");
  const std::filesystem::path base = home != nullptr ? home : "";
  return base / ".config" / tail;
}

SettingsFile::SettingsFile(std::filesystem::path path, std::string header, SettingsLog log)
    : path_(std::move(path)), header_(std::move(header)), log_(std::move(log)) {
  Read();
}

void SettingsFile::Log(const std::string& line) const {
  if (log_) log_(line);
}

void SettingsFile::Read() {
  if (path_.empty()) return;
  std::error_code error;
  // A missing file is no problem to report: the list just stays empty.
  if (!std::filesystem::exists(path_, error)) return;
  const auto unreadable = [this](std::string reason) {
    problems_.push_back({0, std::move(reason) + "; no setting is read from it"});
    unreadable_ = true;
  };
  if (!std::filesystem::is_regular_file(path_, error)) return unreadable("not a file");
  // The size is checked before loading, so that a huge file is never pulled into memory. The check
  // after loading covers a file that grew in between.
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  if (error) return unreadable("cannot be read: " + error.message());
  if (size > kMaxBytes) {
    return unreadable("larger than " + std::to_string(kMaxBytes) + " bytes");
  }
  std::ifstream in(path_, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A failed open sets the fail bit without the end-of-file bit, so it is caught here.
  if (!in.good() && !in.eof())
    return unreadable(std::string("cannot be read: ") + std::strerror(errno));
  if (text.size() > kMaxBytes)
    return unreadable("grew past " + std::to_string(kMaxBytes) + " bytes");
  if (text.find('\0') != std::string::npos) return unreadable("not a text file");
  std::string_view rest(text);
  // A UTF-8 byte order mark would otherwise become part of the first key and make it invalid. It
  // is not written back.
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  int number = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // Files with CRLF line ends are accepted; Text() ends its lines with "\n" alone.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ReadLine(line, ++number);
  }
}

void SettingsFile::ReadLine(std::string_view text, int number) {
  Line line;
  line.text.assign(text);
  line.number = number;
  // Moves the line into the list, so the caller must return straight after it.
  const auto unused = [&](std::string reason) {
    line.kind = LineKind::kUnused;
    line.reason = reason;
    problems_.push_back({number, std::move(reason)});
    lines_.push_back(std::move(line));
  };
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.empty() || trimmed.front() == '#') {
    lines_.push_back(std::move(line));
    return;
  }
  // Comes after the comment test, so a long comment is kept as it is.
  if (text.size() > kMaxLineBytes) {
    return unused("longer than " + std::to_string(kMaxLineBytes) + " bytes");
  }
  // The first "=" splits the line: "a = b=c" gives key "a" and value "b=c".
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) {
    return unused("not \"key = value\": " + Excerpt(trimmed));
  }
  const std::string_view key = Trimmed(trimmed.substr(0, equals));
  // The empty key needs its own test, since all_of is true for an empty range.
  if (key.empty() || !std::all_of(key.begin(), key.end(), IsKeyCharacter)) {
    return unused(Excerpt(key) + " is not a key (letters, digits, \"_\", \".\" and \"-\")");
  }
  std::string_view value = trimmed.substr(equals + 1);
  const std::size_t comment = TrailingComment(value);
  if (comment != std::string_view::npos) {
    line.comment.assign(value.substr(comment));
    value = value.substr(0, comment);
  }
  line.kind = LineKind::kSetting;
  line.key.assign(key);
  line.value.assign(Trimmed(value));
  if (Line* earlier = Find(key)) {
    earlier->kind = LineKind::kUnused;
    earlier->reason = "given again on line " + std::to_string(number);
    problems_.push_back({earlier->number, std::string(key) + " is given again on line " +
                                              std::to_string(number) + ", which is used"});
  }
  lines_.push_back(std::move(line));
}

SettingsFile::Line SettingsFile::CommentLine(std::string text) {
  Line line;
  line.text = std::move(text);
  return line;
}

SettingsFile::Line* SettingsFile::Find(std::string_view key) {
  for (Line& line : lines_) {
    if (line.kind == LineKind::kSetting && line.key == key) return &line;
  }
  return nullptr;
}

const SettingsFile::Line* SettingsFile::Find(std::string_view key) const {
  return const_cast<SettingsFile*>(this)->Find(key);
}

// The view points into the stored line, so it must not be kept across a Set.
std::optional<std::string_view> SettingsFile::Get(std::string_view key) const {
  const Line* line = Find(key);
  if (line == nullptr) return std::nullopt;
  return std::string_view(line->value);
}

int SettingsFile::LineOf(std::string_view key) const {
  const Line* line = Find(key);
  return line != nullptr ? line->number : 0;
}

std::vector<std::string_view> SettingsFile::Keys() const {
  std::vector<std::string_view> keys;
  for (const Line& line : lines_) {
    if (line.kind == LineKind::kSetting) keys.push_back(line.key);
  }
  return keys;
}

// Writes nothing itself. A later Set of the same key no longer finds this line and adds a new one
// at the end.
void SettingsFile::Reject(std::string_view key, std::string_view reason) {
  Line* line = Find(key);
  if (line == nullptr) return;
  line->kind = LineKind::kUnused;
  line->reason.assign(reason);
  ++version_;
}

void SettingsFile::Set(std::string_view key, std::string_view value, std::string_view comment) {
  Line* line = Find(key);
  // An unchanged value causes no write and leaves the version alone.
  if (line != nullptr && line->value == value) return;
  if (line == nullptr) {
    // The header is added only when the list is empty. With header "Game" and comment "0 to 10",
    // setting volume to 5 then gives "# Game", a blank line, "# 0 to 10" and "volume = 5".
    if (lines_.empty() && !header_.empty()) {
      std::istringstream header(header_);
      for (std::string text; std::getline(header, text);)
        lines_.push_back(CommentLine(text.empty() ? "#" : "# " + text));
      lines_.push_back(CommentLine(""));
    }
    if (!comment.empty()) {
      if (!lines_.empty() && !Trimmed(lines_.back().text).empty())
        lines_.push_back(CommentLine(""));
      lines_.push_back(CommentLine("# " + std::string(comment)));
    }
    Line setting;
    setting.kind = LineKind::kSetting;
    setting.key.assign(key);
    lines_.push_back(std::move(setting));
    // Taken after the push_back, which may have moved the lines.
    line = &lines_.back();
  }
  line->value.assign(value);
  // Spacing is normalised: "volume=5   # loud" set to 7 becomes "volume = 7 # loud".
  line->text = line->key + " = " + line->value;
  if (!line->comment.empty()) line->text += " " + line->comment;
  line->number = 0;
  ++version_;
  Write();
}

std::string SettingsFile::Text() const {
  std::string text;
  for (const Line& line : lines_) {
    if (line.kind == LineKind::kUnused) {
      text += "# not used (" + line.reason + "): " + line.text;
    } else {
      text += line.text;
    }
    text += '\n';
  }
  return text;
}

void SettingsFile::Write() {
  if (path_.empty()) return;
  std::error_code error;
  if (unreadable_) {
    std::filesystem::path aside = path_;
    aside += ".unreadable";
    std::filesystem::rename(path_, aside, error);
    // If the original is still in place nothing is written, because the rename below would replace
    // it. The flag stays set, so the next write tries the move again.
    if (error && std::filesystem::exists(path_)) {
      if (!writeFailed_) {
        Log("settings: " + path_.string() + " could not be read nor moved aside (" +
            error.message() + "); changes last for this run");
      }
      writeFailed_ = true;
      return;
    }
    Log("settings: " + path_.string() + " could not be read; kept as " + aside.string());
    unreadable_ = false;
  }
  if (path_.has_parent_path()) {
    std::error_code ignored;  // an unusable directory shows up as a failure to write
    std::filesystem::create_directories(path_.parent_path(), ignored);
  }
  // The temporary file sits in the same directory, so that the rename stays within one file
  // system.
  std::filesystem::path temporary = path_;
  temporary += ".new";
  const std::string text = Text();
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test, because buffered bytes may fail only when they are flushed.
    out.close();
    if (!out) {
      // EIO stands in when errno is 0: a zero code would read as success and let an incomplete
      // file replace the good one.
      error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    }
  }
  if (!error) std::filesystem::rename(temporary, path_, error);
  if (error) {
    // This overwrites the error code, so nothing after it may rely on it.
    std::filesystem::remove(temporary, error);
    if (!writeFailed_) {
      Log("settings: cannot write " + path_.string() + "; changes last for this run");
    }
    writeFailed_ = true;
    return;
  }
  writeFailed_ = false;
  ++writes_;
  // What was written is what the file now holds: unused lines are comments from here on.
  for (Line& line : lines_) {
    // Without the change of kind, the next Text() would put the prefix on a second time. After a
    // failed write the lines stay unused, so the next attempt produces the same text.
    if (line.kind != LineKind::kUnused) continue;
    line.text = "# not used (" + line.reason + "): " + line.text;
    line.kind = LineKind::kOther;
  }
  // Runs last, when the write count and the lines already match the file.
  if (afterWrite_) afterWrite_();
}

}  // namespace fo
