#pragma once
// From what curses reads off the terminal to the keys the programs see, one
// key for each key the user pressed.
//
// curses (keypad on) turns the sequences its terminfo entry and our start-up
// teach it into key codes, and hands everything else on byte by byte: the
// bytes of a character beyond ASCII (two for é, three for €, four for an
// emoji in UTF-8), Alt and a key (Esc and the key's bytes), and any escape
// sequence it does not know (a CSI or SS3 sequence with parameters, the
// markers of a bracketed paste), which it returns as Esc and the rest. Here
// those become one key each: a character outside 32..126, Alt and a key and
// an unknown sequence are one key without a meaning (character 0 and
// scan::Unknown), which the programs refuse with one bell, so that the
// line being typed is kept instead of being erased by an Esc.
//
// Pure apart from the locale: characters are put together by mbrtowc under
// LC_CTYPE, so a UTF-8 locale reads é as one key and the C locale as two.

#include <cwchar>
#include <span>
#include <vector>

#include "console/keys.hpp"
#include "terminals/curses/key_translation.hpp"

namespace console {

// One thing read from curses.
struct KeyInput {
    enum class Kind {
        Byte,     // a byte of the terminal's input, 0..255
        KeyCode,  // a curses key code (KEY_LEFT, ...) for a sequence it recognised
        Pause,    // nothing more came within the escape delay
    };
    Kind kind;
    int value;  // the byte or the key code; unused for a pause

    friend bool operator==(const KeyInput&, const KeyInput&) = default;
};

inline constexpr KeyInput byteInput(unsigned char byte) { return {KeyInput::Kind::Byte, byte}; }
inline constexpr KeyInput keyCodeInput(int code) { return {KeyInput::Kind::KeyCode, code}; }
inline constexpr KeyInput kPause{KeyInput::Kind::Pause, 0};

// The key the decoder gives for anything without a meaning.
inline Key keyWithoutMeaning() { return scanKey(scan::Unknown); }

// Reads keys out of the input one piece at a time, as it arrives.
class KeyDecoder {
public:
    // `extendedKeys` are the codes curses gave the terminal's extended keys.
    explicit KeyDecoder(std::span<const KeyCodeScan> extendedKeys = {});

    // Takes one piece of input and gives the keys it completes: none (a key
    // has begun), one, or two (an Esc typed ahead of a key curses decoded).
    std::vector<Key> take(KeyInput input);

    // What the decoder waits for before it can tell what a key was.
    enum class Awaiting {
        Nothing,      // no key has begun
        AfterEscape,  // an Esc, which curses hands on only once its escape
                      // delay has passed or more input came: a pause now
                      // makes it a lone Esc
        RestOfKey,    // the rest of a sequence or of a character, which a
                      // pause after the escape delay cuts short
    };
    Awaiting awaiting() const;

    // Forgets a key begun (typed-ahead keys thrown away).
    void reset();

private:
    enum class State { Ground, Escape, ControlSequence, SingleShift, AltCharacter };
    enum class CharacterStep { Incomplete, Complete, Invalid };
    void takeByte(unsigned char byte, std::vector<Key>& keys);
    void takeInGround(unsigned char byte, std::vector<Key>& keys);
    void takeInAltCharacter(unsigned char byte, std::vector<Key>& keys);
    // Adds the byte to the character being put together under LC_CTYPE.
    CharacterStep addToCharacter(unsigned char byte, wchar_t& character);

    std::span<const KeyCodeScan> extendedKeys_;
    State state_ = State::Ground;
    bool inCharacter_ = false;  // bytes of a multibyte character have come
    std::mbstate_t character_{};
};

// Decodes a whole input, which ends as if a pause followed it.
std::vector<Key> decodeKeys(std::span<const KeyInput> inputs,
                            std::span<const KeyCodeScan> extendedKeys = {});

}  // namespace console
