// The terminal's key decoding fed any bytes: escape sequences whole, cut
// short or run together, UTF-8 characters whole or broken, stray bytes.
//
// Input: one header byte, then the bytes as the terminal reads them off
// curses. A header n > 0 puts a pause (the escape delay passing) after every
// n-th byte; 0 puts one only at the end. The decoder reads characters in
// C.UTF-8, as in a UTF-8 terminal.
//
// Properties:
// - every key is one the programs know: a character 1..126, or character 0
//   with the scan code of NUL or of a key without a meaning;
// - never more keys than bytes: one key pressed never becomes several;
// - after a pause nothing is left begun;
// - nothing makes the decoder deaf: after any input and a pause, a typed
//   "A" is the key "A" and nothing else;
// - bytes without Esc or a byte beyond ASCII are each their own key.

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "terminals/curses/key_decoding.hpp"
#include "terminals/curses/key_translation.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using namespace console;
using fuzz::require;

bool isKnownKey(const Key& key) {
    if (isScanKey(key)) return scanCode(key) == scan::Nul || scanCode(key) == scan::Unknown;
    return key.size() == 1 && key[0] > 0 && key[0] < 127;
}

void take(KeyDecoder& decoder, KeyInput input, std::vector<Key>& keys) {
    for (Key& key : decoder.take(input)) keys.push_back(std::move(key));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t pauseEvery = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    KeyDecoder decoder;
    std::vector<Key> keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        take(decoder, byteInput(static_cast<unsigned char>(bytes[i])), keys);
        if (pauseEvery > 0 && (i + 1) % pauseEvery == 0) take(decoder, kPause, keys);
    }
    take(decoder, kPause, keys);

    for (const Key& key : keys) require(isKnownKey(key), "every key is one the programs know", key);
    require(keys.size() <= bytes.size(), "never more keys than bytes", bytes);
    require(decoder.awaiting() == KeyDecoder::Awaiting::Nothing,
            "after a pause nothing is left begun",
            bytes);

    const std::vector<Key> after = decoder.take(byteInput('A'));
    require(after.size() == 1 && after[0] == charKey('A'),
            "after a pause a typed A is the key A",
            bytes);

    bool plain = true;
    for (const char c : bytes) plain &= c != 27 && static_cast<unsigned char>(c) < 128;
    if (plain) {
        require(keys.size() == bytes.size(), "plain bytes are a key each", bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            require(keys[i] == translateKey(static_cast<unsigned char>(bytes[i])),
                    "a plain byte is its own key",
                    bytes);
        }
    }
    return 0;
}
