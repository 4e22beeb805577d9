// Parses a JSON file into simdjson's DOM `repeats` times and prints each parse's wall time in
// seconds, one per line. Built by benchmarks/run.py only for the reader comparison:
//   g++ -O3 -std=c++17 simdjson_parse.cpp -lsimdjson
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FILE REPEATS\n", argv[0]);
    return 2;
  }
  simdjson::padded_string text;
  if (simdjson::padded_string::load(argv[1]).get(text)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const int repeats = std::atoi(argv[2]);
  simdjson::dom::parser parser;
  for (int i = 0; i < repeats; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    simdjson::dom::element doc;
    if (parser.parse(text).get(doc)) {
      std::fprintf(stderr, "parse error\n");
      return 1;
    }
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("%.9f\n", std::chrono::duration<double>(t1 - t0).count());
  }
  return 0;
}
