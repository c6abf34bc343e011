/*
 * Writes the program's messages to one stream: notes at once, warnings held until writeWarnings or
 * a stop, and a progress line redrawn in place. Messages go out through line(), which first erases
 * a drawn progress line; ProgressAwareBuffer does the same before it passes characters on to its
 * target. Repeats of a warning's kind and file are merged into a count. Quiet silences notes and
 * warnings, but not a stop.
 */
#include "core/voice.h"

#include <cstdio>
#include <memory>

#include "core/run_stop.h"
#include "core/visible_text.h"

namespace {

constexpr const char* kEraseLine = "\r\033[K";

// A message of the records as a line of the voice: without the blanks
// around it and without its closing full stop.
std::string plainWords(const std::string& reason) {
  const std::size_t first = reason.find_first_not_of(' ');
  // An empty or all-blank reason still gets words, and a lone full stop is kept below.
  if (first == std::string::npos) return "the run stopped";
  std::string text = reason.substr(first, reason.find_last_not_of(' ') + 1 - first);
  if (text.size() > 1 && text.back() == '.') text.pop_back();
  return text;
}

std::string withPlace(const std::string& place, const std::string& text) {
  return place.empty() ? text : place + ": " + text;
}

constexpr std::size_t kFurtherLinesShown = 3;

// " (2 more like it: lines 9, 12)"; "..." when more were met than are named.
std::string furtherOnes(long long further, const std::vector<int>& lines) {
  std::string text = " (" + std::to_string(further) + " more like it";
  if (!lines.empty()) {
    text += lines.size() == 1 ? ": line " : ": lines ";
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(lines[i]);
    if (further > static_cast<long long>(lines.size())) text += ", ...";
  }
  return text + ")";
}

// Rounds to whole seconds, then to the nearest minute below an hour (90 s gives 2 min); from an
// hour up, odd seconds are dropped.
std::string timeLeft(double seconds) {
  const long long s = static_cast<long long>(seconds + 0.5);
  if (s < 60) return std::to_string(s) + " s";
  if (s < 3600) return std::to_string((s + 30) / 60) + " min";
  return std::to_string(s / 3600) + " h " + std::to_string((s % 3600) / 60) + " min";
}

}  // namespace

void Voice::line(const std::string& text) {
  if (stream == nullptr) return;
  clearProgress();
  *stream << "tarnwick: " << visibleText(text) << '\n';
  stream->flush();
}

std::string stopText(const RunStop& stop) {
  return withPlace(stop.place, stop.said.empty() ? plainWords(stop.reason) : stop.said);
}

// No separator is added, so folder must bring its own; an absolute place stays as it is.
std::string Voice::inFolder(const std::string& place) const {
  if (place.empty() || place.front() == '/') return place;
  return folder + place;
}

void Voice::stop(const RunStop& stop) {
  // Held warnings go out first, so that the stop is the last thing said.
  writeWarnings();
  RunStop inFolderPlace = stop;
  inFolderPlace.place = inFolder(stop.place);
  line(stopText(inFolderPlace));
}

void Voice::note(const std::string& text) {
  if (!quiet) line(text);
}

void Voice::warn(const std::string& kind, const std::string& file, int line, const std::string& text) {
  // The index stored is the one the push_back below fills, so the two must stay in step.
  const auto [at, isNew] = warningIndex_.try_emplace(kind + '\n' + file, warnings_.size());
  if (!isNew) {
    Warning& w = warnings_[at->second];
    w.further += 1;
    if (line > 0 && w.furtherLines.size() < kFurtherLinesShown) w.furtherLines.push_back(line);
    return;
  }
  warnings_.push_back({file.empty() ? "" : placeOf(file, line), text, 0, {}});
}

// Counts a repeat without its line number; false means no such warning exists yet and nothing was
// counted.
bool Voice::counted(const std::string& kind, const std::string& file) {
  const auto at = warningIndex_.find(kind + '\n' + file);
  if (at == warningIndex_.end()) return false;
  warnings_[at->second].further += 1;
  return true;
}

void Voice::writeWarnings() {
  for (; warningsWritten_ < warnings_.size(); ++warningsWritten_) {
    // The index still advances when quiet, so a later call does not bring these warnings up again.
    if (quiet) continue;
    const Warning& w = warnings_[warningsWritten_];
    std::string text = "warning: " + withPlace(inFolder(w.place), w.text);
    if (w.further > 0) text += furtherOnes(w.further, w.furtherLines);
    line(text);
  }
}

void Voice::progress(int pass, int passes, int day, int hour, long long done, long long total) {
  if (!showsProgress()) return;
  const auto now = std::chrono::steady_clock::now();
  // A new pass restarts the clock and draws at once; within a pass, redraws wait for
  // progressInterval.
  if (!progressStarted_ || pass != progressPass_) {
    progressStarted_ = true;
    progressPass_ = pass;
    progressStart_ = now;
  } else if (progressShown_ && now - progressDrawn_ < progressInterval) {
    return;
  }
  progressDrawn_ = now;
  const double fraction = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
  const double elapsed = std::chrono::duration<double>(now - progressStart_).count();
  char text[160];
  std::snprintf(text, sizeof text, "%starnwick: pass %d of %d, Julian day %d, hour %d: %d%%", kEraseLine, pass,
                passes, day, hour, static_cast<int>(fraction * 100.0));
  std::string shown = text;
  // Half a second must pass before an estimate is given. A quarter done in 10 s gives 10 / 0.25 *
  // 0.75, or 30 s left.
  if (done > 0 && elapsed > 0.5) {
    shown += ", about " + timeLeft(elapsed / fraction * (1.0 - fraction)) + " left";
    if (pass < passes) shown += " in this pass";
  }
  *stream << shown << std::flush;
  progressShown_ = true;
}

void Voice::clearProgress() {
  if (!progressShown_) return;
  progressShown_ = false;
  if (stream != nullptr) *stream << kEraseLine << std::flush;
}

void Voice::endProgress() {
  clearProgress();
  // The next progress call then times afresh, even for the same pass number.
  progressStarted_ = false;
}

void warnOfUnreadNumbers(Voice& voice, FreeFormatReader& reader) {
  auto lastLine = std::make_shared<int>(0);  // a file read again after a rewind warns no more
  // The voice is captured by reference, so it must outlive the reader's use of this callback.
  reader.onUnreadNumber = [&voice, lastLine, file = reader.fileName()](int line, const std::string& unread) {
    // Also drops a second report on the same line.
    if (line <= *lastLine) return;
    *lastLine = line;
    std::string shown = unread.substr(unread.find_first_not_of(" \t,"));
    shown.erase(shown.find_last_not_of(" \t") + 1);
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    voice.warn("unread number", file, line,
               "\"" + shown + "\" is left unread at the end of the record (a decimal comma, or one number too many?)");
  };
}

ProgressAwareBuffer::int_type ProgressAwareBuffer::overflow(int_type c) {
  // An end-of-file argument carries no character, so the progress line is left standing and
  // success is returned.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  voice_->clearProgress();
  return target_->sputc(traits_type::to_char_type(c));
}

std::streamsize ProgressAwareBuffer::xsputn(const char* text, std::streamsize count) {
  voice_->clearProgress();
  return target_->sputn(text, count);
}

int ProgressAwareBuffer::sync() { return target_->pubsync(); }
