#pragma once
// The key sequences of the terminal found in the bytes it sends, the way
// curses' getch finds them: a sequence it knows is one key code, and bytes
// that begin none go on one by one. With this the keyboard is read in bulk,
// many bytes a read, where getch reads one. Pure: the sequences and their
// codes are looked up in curses at start-up and passed in.

#include <string>
#include <vector>

#include "terminals/curses/key_decoding.hpp"

namespace console {

// A sequence and the code curses gives for it: a curses key code, or a
// character (the keypad's operators).
struct KeySequenceCode {
    std::string sequence;
    int code;
};

class KeySequenceMatcher {
public:
    explicit KeySequenceMatcher(std::vector<KeySequenceCode> sequences = {});

    // Takes one byte; adds what it completes to `inputs`: nothing while the
    // bytes so far begin a sequence, the key code once they are one, and
    // bytes one by one once they begin none (each byte after the first is
    // looked at again, as the start of a sequence).
    void take(unsigned char byte, std::vector<KeyInput>& inputs);
    // Whether bytes are held that begin a sequence.
    bool holding() const { return !held_.empty(); }
    // Nothing more comes for the bytes held: they go on one by one.
    void finish(std::vector<KeyInput>& inputs);
    void reset() { held_.clear(); }

private:
    void match(std::vector<KeyInput>& inputs);

    std::vector<KeySequenceCode> sequences_;  // sorted by sequence, each once
    std::string held_;
};

// What getch hands on for a code: the bytes 0..255 as bytes, the rest as
// key codes.
inline KeyInput codeInput(int code) {
    return code <= 255 ? byteInput(static_cast<unsigned char>(code)) : keyCodeInput(code);
}

}  // namespace console
