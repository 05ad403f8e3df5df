// The kit's value objects against nlohmann's ordered_json (which they are read and written with)
// on the same 1 MB document, in one run:
//   parse      os::parseJson(text) vs ordered_json::parse(text)
//   serialise  os::serializeJson(value) vs ordered_json::dump() of the same document, compact
// The document is a server reply of the kit's sort: an array of records (strings with escapes
// and Chinese text, integers, reals, booleans, nulls, nested arrays and dictionaries). The sides'
// repetitions are interleaved; printed are the medians and the ratios (values / ordered_json), of
// wall time and of the thread's CPU time (steadier on a loaded machine).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/CpuTime.h"
#include "os/values/ValueConversion.h"

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 15;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Wall milliseconds of f, and the CPU milliseconds it took into `cpu`.
template <typename F>
double millis(F&& f, std::vector<double>& cpu) {
  auto start = Clock::now();
  double before = bench::threadCpuMs();
  f();
  cpu.push_back(bench::threadCpuMs() - before);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string document() {
  Json records = Json::array();
  for (int i = 0; records.dump().size() < (1u << 20); ++i) {
    for (int k = 0; k < 100; ++k, ++i) {
      Json r = Json::object();
      r["id"] = i;
      r["name"] = "player_" + std::to_string(i * 7919 % 100003);
      r["nick"] = "玩家\t\"" + std::to_string(i) + "\"";
      r["level"] = i % 90;
      r["score"] = i * 1.25 + 0.1;
      r["vip"] = i % 3 == 0;
      r["guild"] = nullptr;
      r["tags"] = Json::array({"pvp", "daily", i % 5});
      r["last"] = Json::object({{"server", i % 12}, {"at", "2026-12-16 20:" + std::to_string(i % 60)}});
      records.push_back(std::move(r));
    }
  }
  return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(records)}}).dump();
}

}  // namespace

int main() {
  const std::string text = document();
  const Json json = Json::parse(text);
  const os::Ref<os::Object> value = os::parseJson(text);
  if (!value || os::serializeJson(value.get()) != json.dump()) {
    std::fprintf(stderr, "the two sides do not read and write the same document\n");
    return 1;
  }
  std::vector<double> parseOurs, parseTheirs, dumpOurs, dumpTheirs;
  std::vector<double> parseOursCpu, parseTheirsCpu, dumpOursCpu, dumpTheirsCpu;
  std::size_t sink = 0;
  for (int r = 0; r < kRounds; ++r) {
    parseTheirs.push_back(millis([&] { sink += Json::parse(text).size(); }, parseTheirsCpu));
    parseOurs.push_back(millis([&] { sink += os::parseJson(text) ? 1 : 0; }, parseOursCpu));
    dumpTheirs.push_back(millis([&] { sink += json.dump().size(); }, dumpTheirsCpu));
    dumpOurs.push_back(millis([&] { sink += os::serializeJson(value.get())->size(); }, dumpOursCpu));
  }
  double p0 = median(parseOurs), p1 = median(parseTheirs), d0 = median(dumpOurs), d1 = median(dumpTheirs);
  std::printf("parse %zu KB     values %8.3f ms, ordered_json %8.3f ms, ratio %.3f\n", text.size() >> 10, p0, p1,
              p0 / p1);
  std::printf("serialise %zu KB values %8.3f ms, ordered_json %8.3f ms, ratio %.3f  (%zu)\n", text.size() >> 10, d0,
              d1, d0 / d1, sink % 10);
    std::printf("CPU time: parse ratio %.3f, serialise ratio %.3f\n", median(parseOursCpu) / median(parseTheirsCpu),
                median(dumpOursCpu) / median(dumpTheirsCpu));
  return 0;
}
