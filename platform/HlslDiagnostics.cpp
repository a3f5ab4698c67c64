// Rewrites glslang's "ERROR: file:line: message" log lines in the compiler's own form.

#include "platform/HlslDiagnostics.h"

#include <cctype>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Turns the front end's raw log text into tidy one-line messages in two passes. The first pass
// cuts the log into lines, drops blank and summary lines, and parses the others into Diagnostic
// records, noting any column it learns in a map keyed by source and line. The second pass prints
// the records in log order and fills missing columns from that map. It needs the complete map,
// since the line that knows a column may come after the one that lacks it.
struct Diagnostic {
  std::string source;
  long line = 0;  // 0: no place
  long column = 0;
  bool error = true;
  std::string message;
};

// Cuts trailing blanks and the carriage return of a CRLF log; leading blanks stay. The result is a
// view into the caller's text, so it must not outlive it.
std::string_view trimmed(std::string_view text) {
  const auto end = text.find_last_not_of(" \t\r");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The decimal number at the start of text (at most 9 digits) and its length.
std::optional<std::pair<long, size_t>> leadingNumber(std::string_view text) {
  size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  // Nine digits fit even a 32-bit long, so std::stol cannot throw here; a longer run counts as no
  // number instead of being cut short.
  if (digits == 0 || digits > 9) return std::nullopt;
  return std::pair{std::stol(std::string(text.substr(0, digits))), digits};
}

// "name:line: message" after the severity prefix.
std::optional<Diagnostic> placed(std::string_view text, bool error) {
  for (size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
    const auto line = leadingNumber(text.substr(colon + 1));
    if (!line) continue;
    const size_t after = colon + 1 + line->second;
    if (text.substr(after, 2) != ": ") continue;
    return Diagnostic{std::string(text.substr(0, colon)), line->first, 0, error,
                      std::string(trimmed(text.substr(after + 2)))};
  }
  return std::nullopt;
}

// "name(line): error at column N, message", the parser's own report.
std::optional<Diagnostic> parseFailure(std::string_view text) {
  constexpr std::string_view kMarker = "): error at column ";
  const size_t marker = text.find(kMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  // Searching backwards from the marker finds the last parenthesis, so a name such as "a(1).hlsl"
  // stays whole.
  const size_t open = text.rfind('(', marker);
  if (open == std::string_view::npos) return std::nullopt;
  const auto line = leadingNumber(text.substr(open + 1));
  const std::string_view rest = text.substr(marker + kMarker.size());
  const auto column = leadingNumber(rest);
  // The line number must fill the parentheses exactly. For "a.hlsl(3): error at column 7" the
  // parenthesis is at 6, the number has one digit and the marker is at 8, so 6 + 1 + 1 matches.
  if (!line || open + 1 + line->second != marker || !column) return std::nullopt;
  std::string_view message = rest.substr(column->second);
  if (startsWith(message, ", ")) message.remove_prefix(2);
  return Diagnostic{std::string(text.substr(0, open)), line->first, column->first, true,
                    std::string(trimmed(message))};
}

Diagnostic parseLine(std::string_view text, std::string_view mainSource) {
  constexpr std::string_view kError = "ERROR: ", kWarning = "WARNING: ";
  const bool warning = startsWith(text, kWarning);
  if (warning || startsWith(text, kError)) {
    const std::string_view rest = text.substr(warning ? kWarning.size() : kError.size());
    if (auto d = placed(rest, !warning)) return *d;
    return {std::string(mainSource), 0, 0, !warning, std::string(rest)};
  }
  if (auto d = parseFailure(text)) return *d;
  // Text of no known form is kept whole as an error rather than lost.
  return {std::string(mainSource), 0, 0, true, std::string(text)};
}

bool isSummary(std::string_view text) {
  return startsWith(text, "ERROR: ") && text.find(" compilation error") != std::string_view::npos &&
         text.find("No code generated") != std::string_view::npos;
}

}  // namespace

std::string formatHlslDiagnostics(std::string_view log, std::string_view mainSource) {
  std::vector<Diagnostic> diagnostics;
  std::map<std::pair<std::string, long>, long> columns;  // (source, line) -> column
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string_view::npos) end = log.size();
    const std::string_view text = trimmed(log.substr(start, end - start));
    start = end + 1;
    if (text.empty() || isSummary(text)) continue;
    Diagnostic d = parseLine(text, mainSource);
    // A later column for the same source and line replaces an earlier one.
    if (d.column != 0) columns[{d.source, d.line}] = d.column;
    diagnostics.push_back(std::move(d));
  }

  std::string out;
  for (Diagnostic& d : diagnostics) {
    out += d.source;
    if (d.line > 0) {
      if (d.column == 0) {
        const auto known = columns.find({d.source, d.line});
        // Column 1 stands in when no log line gave a column for this place.
        d.column = known == columns.end() ? 1 : known->second;
      }
      out += '(' + std::to_string(d.line) + ',' + std::to_string(d.column) + ')';
    }
    out += d.error ? ": error: " : ": warning: ";
    out += d.message;
    out += '\n';
  }
  return out;
}
