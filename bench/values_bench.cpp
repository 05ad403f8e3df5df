// The kit's value objects against nlohmann's ordered_json (which they are read and written with)
// on the same documents, in one run:
//   parse      os::parseJson(text) vs ordered_json::parse(text), each value released again
//   serialise  os::serializeJson(value) vs ordered_json::dump() of the same document, compact
// Two documents: a 1 MB server reply of records (strings with escapes and Chinese text, integers,
// reals, booleans, nulls, nested arrays and dictionaries), and a reply shaped as the kit's are
// (a few thousand small objects with short keys, numbers and short texts). The sides' repetitions
// are interleaved, each round taking them in turn in the other order; printed are the medians of
// each side, the median of the rounds' ratios (values / ordered_json) with their spread (lowest
// and highest), of wall time and of the thread's CPU time (steadier on a loaded machine).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/CpuTime.h"
#include "os/values/ValueConversion.h"

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 21;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string recordsDocument() {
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

// A list reply of the account server's sort: 4,000 entries of a few short keys each.
std::string kitReply() {
  Json list = Json::array();
  for (int i = 0; i < 4000; ++i) {
    list.push_back(Json::object({{"id", 100000 + i * 37},
                                 {"n", "user" + std::to_string(i)},
                                 {"lv", i % 60},
                                 {"t", 1700000000 + i * 61},
                                 {"st", i % 7 ? "ok" : "vip"},
                                 {"p", (i % 100) * 0.5}}));
  }
  return Json::object({{"code", 0}, {"msg", "success"}, {"data", Json::object({{"total", 4000}, {"list", std::move(list)}})}})
      .dump();
}

// The two sides of one row, each run once per round.
struct Row {
  std::string name;
  std::function<std::size_t()> ours, theirs;
  std::vector<double> oursMs, theirsMs, oursCpu, theirsCpu;
};

void timeOnce(const std::function<std::size_t()>& f, std::vector<double>& wall, std::vector<double>& cpu,
              std::size_t& sink) {
  const auto start = Clock::now();
  const double before = bench::threadCpuMs();
  sink += f();
  cpu.push_back(bench::threadCpuMs() - before);
  wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

// The median and the spread of the rounds' ratios.
struct Ratio {
  double median, low, high;
};
Ratio ratios(const std::vector<double>& ours, const std::vector<double>& theirs) {
  std::vector<double> r;
  for (std::size_t i = 0; i < ours.size(); ++i) r.push_back(ours[i] / theirs[i]);
  return {median(r), *std::min_element(r.begin(), r.end()), *std::max_element(r.begin(), r.end())};
}

}  // namespace

int main() {
  struct Document {
    const char* name;
    std::string text;
    Json json;
    os::Ref<os::Object> value;
  };
  std::vector<Document> documents;
  documents.push_back({"records", recordsDocument(), {}, nullptr});
  documents.push_back({"kit reply", kitReply(), {}, nullptr});
  std::vector<Row> rows;
  for (Document& d : documents) {
    d.json = Json::parse(d.text);
    d.value = os::parseJson(d.text);
    if (!d.value || os::serializeJson(d.value.get()) != d.json.dump()) {
      std::fprintf(stderr, "the two sides do not read and write the same %s document\n", d.name);
      return 1;
    }
    const std::string size = std::to_string(d.text.size() >> 10) + " KB";
    Row& parse = rows.emplace_back();
    parse.name = std::string("parse ") + d.name + " " + size;
    parse.ours = [&d] { return os::parseJson(d.text) ? 1u : 0u; };
    parse.theirs = [&d] { return Json::parse(d.text).size(); };
    Row& serialise = rows.emplace_back();
    serialise.name = std::string("serialise ") + d.name + " " + size;
    serialise.ours = [&d] { return os::serializeJson(d.value.get())->size(); };
    serialise.theirs = [&d] { return d.json.dump().size(); };
  }
  std::size_t sink = 0;
  for (int r = 0; r < kRounds; ++r) {
    for (Row& row : rows) {
      if (r % 2) {
        timeOnce(row.ours, row.oursMs, row.oursCpu, sink);
        timeOnce(row.theirs, row.theirsMs, row.theirsCpu, sink);
      } else {
        timeOnce(row.theirs, row.theirsMs, row.theirsCpu, sink);
        timeOnce(row.ours, row.oursMs, row.oursCpu, sink);
      }
    }
  }
  std::printf("%-28s %10s %12s %22s %22s\n", "", "values ms", "ordered_json", "ratio (low-high)", "CPU ratio (low-high)");
  for (const Row& row : rows) {
    const Ratio wall = ratios(row.oursMs, row.theirsMs), cpu = ratios(row.oursCpu, row.theirsCpu);
    std::printf("%-28s %10.3f %12.3f %8.3f (%.3f-%.3f) %8.3f (%.3f-%.3f)\n", row.name.c_str(), median(row.oursMs),
                median(row.theirsMs), wall.median, wall.low, wall.high, cpu.median, cpu.low, cpu.high);
  }
  std::printf("(%zu)\n", sink % 10);
  return 0;
}
