// Fuzzes the free-format record reader. The first line of the input is a
// small program of reads; the rest is the stream it reads from.
//   i r d   an integer, a real, a double item
//   t T     a text item of 1 or of 40 characters
//   .       read the items gathered so far (stops the run on an error)
//   ?       tryRead them (false at end of file)
//   x       read the items from the next whole line alone (the pollutant line)
//   l       read a whole line as text
//   w       rewind

#include <sstream>
#include <vector>

#include "format/free_format_reader.h"
#include "format/output_file.h"
#include "fuzz_support.h"

namespace {

struct Items {
  std::vector<int> integers;
  std::vector<float> reals;
  std::vector<double> doubles;
  std::vector<std::string> texts;
  std::vector<FreeItem> list;
  std::vector<int> textLengths;

  // Storage is reserved up front so the item pointers stay valid.
  Items() {
    integers.reserve(64);
    reals.reserve(64);
    doubles.reserve(64);
    texts.reserve(64);
  }
  bool full() const { return list.size() >= 64; }
  void add(char op) {
    switch (op) {
      case 'i': list.push_back(FreeItem::integer(integers.emplace_back(0))); break;
      case 'r': list.push_back(FreeItem::real(reals.emplace_back(0.0f))); break;
      case 'd': list.push_back(FreeItem::dbl(doubles.emplace_back(0.0))); break;
      case 't':
      case 'T': {
        const int length = op == 't' ? 1 : 40;
        list.push_back(FreeItem::text(texts.emplace_back(), length));
        textLengths.push_back(length);
        break;
      }
    }
  }
  // Every text item that received a value holds exactly its length.
  void check() const {
    for (size_t k = 0; k < texts.size(); ++k)
      FUZZ_REQUIRE(texts[k].empty() || static_cast<int>(texts[k].size()) == textLengths[k]);
  }
};

void runProgram(const std::string& program, FreeFormatReader& reader) {
  Items items;
  int steps = 0;
  for (size_t pc = 0; steps < 200 && !program.empty(); pc = (pc + 1) % program.size(), ++steps) {
    const char op = program[pc];
    const int before = reader.lineNumber();
    if (op == '.') {
      reader.read(items.list);
      FUZZ_REQUIRE(reader.lineNumber() > before);
      items.check();
    } else if (op == '?') {
      if (!reader.tryRead(items.list)) return;
      items.check();
    } else if (op == 'x') {
      std::string line;
      if (!reader.readLine(line)) return;
      reader.readFromText(line, items.list);
      items.check();
    } else if (op == 'l') {
      std::string line;
      if (!reader.readLine(line)) return;
      FUZZ_REQUIRE(line.find('\n') == std::string::npos);
    } else if (op == 'w') {
      reader.rewind();
      FUZZ_REQUIRE(reader.lineNumber() == 0);
    } else if (!items.full()) {
      items.add(op);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = bytesToText(data, size);
  const size_t end = text.find('\n');
  const std::string program = text.substr(0, std::min<size_t>(end, 32));
  std::istringstream in(end == std::string::npos ? std::string() : text.substr(end + 1));
  std::ostringstream console, messages;
  OutputFile consoleFile{&console, "console", "\n"};
  OutputFile messageFile{&messages, "messages"};
  FreeFormatReader reader(in, "fuzz.inp", &messageFile, &consoleFile);
  untilStop([&] { runProgram(program, reader); });
  return 0;
}
