// The terminal's key reader fed any bytes, split at any points: escape
// sequences whole, cut short or run together, UTF-8 characters whole or
// broken, stray bytes.
//
// Input: the bytes, then pairs that split them: a place in the bytes and a
// gap shorter than the escape delay. Each piece is read at its time and the
// reader polled then, as the terminal does on a slow line. The reader reads
// characters in C.UTF-8 and knows a few sequences of a terminal's entry, one
// the beginning of another.
//
// Properties:
// - the keys are the same as when every byte is read at once: gaps shorter
//   than the delay never cut a key;
// - every key is one the programs know: a character 1..126, or character 0
//   with a PC code of the shared table, NUL's, or that of a key without a
//   meaning;
// - never more keys than bytes: one key pressed never becomes several;
// - once the delay has passed after the last byte, nothing is left begun;
// - nothing makes the reader deaf: a typed "A" is then the key "A".

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/pc_keys.hpp"
#include "terminals/curses/key_reader.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using namespace console;
using namespace terminals::curses;
using fuzz::require;
using Time = KeyReader::Time;

const std::vector<KeySequence> kEntry = {
    {"\x1b[[A", scanKey(scan::F1)},
    {"\x1b[[", scanKey(scan::F12)},
    {"\x1bOA", scanKey(scan::Up)},
    {"\x1b[1;5D", scanKey(scan::CtrlLeft)},
};

bool isPcCode(int code) {
    for (const PcKeyRow& row : kPcKeyTable) {
        for (const PcCode& pc : {row.plain, row.shift, row.ctrl, row.alt}) {
            if (pc.scan && pc.value == code) return true;
        }
    }
    return code == scan::Nul || code == scan::Unknown;
}

bool isKnownKey(const Key& key) {
    if (isScanKey(key)) return isPcCode(scanCode(key));
    return key.size() == 1 && key[0] > 0 && key[0] < 127;
}

void drain(KeyReader& reader, Time now, std::vector<Key>& keys) {
    while (std::optional<Key> key = reader.next(now)) keys.push_back(std::move(*key));
}

std::string joined(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) text += key + "|";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string bytes = input.ConsumeRandomLengthString(4096);
    std::vector<std::pair<std::size_t, int>> splits;
    while (input.remaining_bytes() >= 2) {
        const auto place = input.ConsumeIntegralInRange<std::size_t>(0, bytes.size());
        const int gap = input.ConsumeIntegralInRange<int>(0, KeyReader::kEscapeDelay.count() - 1);
        splits.emplace_back(place, gap);
    }
    std::sort(splits.begin(), splits.end(), [](const auto& a, const auto& b) {
        return a.first < b.first;
    });

    KeyReader whole(kEntry);
    std::vector<Key> expected;
    whole.add(bytes, Time{0});
    drain(whole, Time{0}, expected);
    drain(whole, KeyReader::kEscapeDelay, expected);

    KeyReader split(kEntry);
    std::vector<Key> keys;
    Time now{1000};
    std::size_t from = 0;
    for (const auto& [place, gap] : splits) {
        if (place == from) continue;  // the gaps are between pieces with bytes
        split.add(std::string_view(bytes).substr(from, place - from), now);
        drain(split, now, keys);
        now += Time{gap};
        drain(split, now, keys);  // a poll just before the next piece comes
        from = place;
    }
    split.add(std::string_view(bytes).substr(from), now);
    drain(split, now, keys);
    drain(split, now + KeyReader::kEscapeDelay, keys);

    require(joined(keys) == joined(expected), "a split within the delay changes no key", bytes);
    for (const Key& key : keys) require(isKnownKey(key), "every key is one the programs know", key);
    require(keys.size() <= bytes.size(), "never more keys than bytes", bytes);
    require(!split.deadline() && !split.holdsWholeKey(),
            "after the delay nothing is left begun",
            bytes);

    split.add("A", now + Time{1000});
    std::vector<Key> after;
    drain(split, now + Time{1000}, after);
    require(after.size() == 1 && after[0] == charKey('A'),
            "after the delay a typed A is the key A",
            bytes);
    return 0;
}
