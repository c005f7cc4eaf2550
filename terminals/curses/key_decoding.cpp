#include "terminals/curses/key_decoding.hpp"

#include <array>
#include <cstddef>
#include <cwchar>
#include <optional>
#include <utility>

namespace console {
namespace {

constexpr unsigned char kFirstNonAscii = 128;
constexpr wchar_t kFirstPrintable = 32;
constexpr wchar_t kLastPrintable = 126;

// The bytes after an Esc by the part they play in an escape sequence
// (ECMA-48: ESC [ parameters intermediates final, ESC O final).
enum class ByteClass {
    Escape,
    ControlSequenceIntroducer,  // '[' after Esc
    SingleShiftIntroducer,      // 'O' after Esc
    Parameter,                  // 0x30..0x3F: digits, ';', '<' .. '?'
    Intermediate,               // 0x20..0x2F
    Final,                      // 0x40..0x7E
    Control,                    // the other C0 controls and DEL
    NonAscii,                   // 0x80..0xFF: part of a character
};
constexpr int kByteClasses = 8;

constexpr ByteClass classOf(unsigned char byte) {
    if (byte == ascii::Escape) return ByteClass::Escape;
    if (byte == '[') return ByteClass::ControlSequenceIntroducer;
    if (byte == 'O') return ByteClass::SingleShiftIntroducer;
    if (byte >= kFirstNonAscii) return ByteClass::NonAscii;
    if (byte >= 0x30 && byte <= 0x3F) return ByteClass::Parameter;
    if (byte >= 0x20 && byte <= 0x2F) return ByteClass::Intermediate;
    if (byte >= 0x40 && byte <= 0x7E) return ByteClass::Final;
    return ByteClass::Control;
}

// What a byte does once an Esc has begun a key.
enum class Step {
    EscapeAgain,  // the first Esc was a lone Esc; this one begins anew
    BeginControlSequence,
    BeginSingleShift,
    BeginAltCharacter,  // Alt and a character beyond ASCII: its bytes follow
    AltKey,             // Alt and this key: one key without a meaning
    Continue,           // a byte inside the sequence
    EndSequence,        // the sequence's last byte: one key without a meaning
    CutShort,           // the sequence ended before this byte, which starts afresh
};

// Rows: Escape, ControlSequence, SingleShift (the decoder's states after an
// Esc); columns: the byte classes in the order above.
constexpr std::array<std::array<Step, kByteClasses>, 3> kSteps{{
    // after Esc
    {Step::EscapeAgain,
     Step::BeginControlSequence,
     Step::BeginSingleShift,
     Step::AltKey,
     Step::AltKey,
     Step::AltKey,
     Step::AltKey,
     Step::BeginAltCharacter},
    // ESC [ ...: parameters and intermediates until a final byte
    {Step::CutShort,
     Step::EndSequence,
     Step::EndSequence,
     Step::Continue,
     Step::Continue,
     Step::EndSequence,
     Step::CutShort,
     Step::CutShort},
    // ESC O ...: parameters until a final byte
    {Step::CutShort,
     Step::EndSequence,
     Step::EndSequence,
     Step::Continue,
     Step::EndSequence,
     Step::EndSequence,
     Step::CutShort,
     Step::CutShort},
}};

}  // namespace

KeyDecoder::KeyDecoder(std::span<const KeyCodeScan> extendedKeys) : extendedKeys_(extendedKeys) {}

KeyDecoder::Awaiting KeyDecoder::awaiting() const {
    if (state_ == State::Escape) return Awaiting::AfterEscape;
    if (state_ == State::Ground && !inCharacter_) return Awaiting::Nothing;
    return Awaiting::RestOfKey;
}

void KeyDecoder::reset() {
    state_ = State::Ground;
    inCharacter_ = false;
    character_ = {};
}

std::vector<Key> KeyDecoder::take(KeyInput input) {
    std::vector<Key> keys;
    switch (input.kind) {
        case KeyInput::Kind::Byte: takeByte(static_cast<unsigned char>(input.value), keys); break;
        case KeyInput::Kind::KeyCode:
        case KeyInput::Kind::Pause: {
            // Whatever had begun ends here: an Esc alone, or a sequence or
            // character cut short.
            if (state_ == State::Escape) {
                keys.push_back(charKey(ascii::Escape));
            } else if (awaiting() == Awaiting::RestOfKey) {
                keys.push_back(keyWithoutMeaning());
            }
            reset();
            if (input.kind == KeyInput::Kind::KeyCode) {
                if (std::optional<Key> key = translateKey(input.value, extendedKeys_))
                    keys.push_back(std::move(*key));
            }
            break;
        }
    }
    return keys;
}

KeyDecoder::CharacterStep KeyDecoder::addToCharacter(unsigned char byte, wchar_t& character) {
    const char c = static_cast<char>(byte);
    const std::size_t result = std::mbrtowc(&character, &c, 1, &character_);
    if (result == static_cast<std::size_t>(-2)) {
        inCharacter_ = true;
        return CharacterStep::Incomplete;
    }
    inCharacter_ = false;
    character_ = {};
    return result == static_cast<std::size_t>(-1) ? CharacterStep::Invalid
                                                  : CharacterStep::Complete;
}

void KeyDecoder::takeInGround(unsigned char byte, std::vector<Key>& keys) {
    if (!inCharacter_ && byte < kFirstNonAscii) {
        if (byte == ascii::Escape) {
            state_ = State::Escape;
        } else if (std::optional<Key> key = translateKey(byte)) {
            keys.push_back(std::move(*key));
        }
        return;
    }
    const bool bytesBefore = inCharacter_;
    wchar_t character = 0;
    switch (addToCharacter(byte, character)) {
        case CharacterStep::Incomplete: return;
        case CharacterStep::Complete:
            keys.push_back(character >= kFirstPrintable && character <= kLastPrintable
                               ? charKey(static_cast<char>(character))
                               : keyWithoutMeaning());
            return;
        case CharacterStep::Invalid:
            // The bytes before this one were no character; the byte itself
            // begins what comes next. A byte that is no character even on
            // its own is one key.
            keys.push_back(keyWithoutMeaning());
            if (bytesBefore) takeInGround(byte, keys);
            return;
    }
}

// Alt and a character beyond ASCII is one key, once all its bytes are in.
void KeyDecoder::takeInAltCharacter(unsigned char byte, std::vector<Key>& keys) {
    const bool bytesBefore = inCharacter_;
    wchar_t character = 0;
    const CharacterStep step = addToCharacter(byte, character);
    if (step == CharacterStep::Incomplete) return;
    keys.push_back(keyWithoutMeaning());
    state_ = State::Ground;
    if (step == CharacterStep::Invalid && bytesBefore) takeInGround(byte, keys);
}

void KeyDecoder::takeByte(unsigned char byte, std::vector<Key>& keys) {
    switch (state_) {
        case State::Ground: takeInGround(byte, keys); return;
        case State::AltCharacter: takeInAltCharacter(byte, keys); return;
        case State::Escape:
        case State::ControlSequence:
        case State::SingleShift: break;
    }
    const std::size_t row = state_ == State::Escape ? 0 : state_ == State::ControlSequence ? 1 : 2;
    switch (kSteps[row][static_cast<std::size_t>(classOf(byte))]) {
        case Step::EscapeAgain: keys.push_back(charKey(ascii::Escape)); return;
        case Step::BeginControlSequence: state_ = State::ControlSequence; return;
        case Step::BeginSingleShift: state_ = State::SingleShift; return;
        case Step::BeginAltCharacter:
            state_ = State::AltCharacter;
            takeInAltCharacter(byte, keys);
            return;
        case Step::AltKey:
        case Step::EndSequence:
            keys.push_back(keyWithoutMeaning());
            state_ = State::Ground;
            return;
        case Step::Continue: return;
        case Step::CutShort:
            keys.push_back(keyWithoutMeaning());
            state_ = State::Ground;
            takeInGround(byte, keys);
            return;
    }
}

std::vector<Key> decodeKeys(std::span<const KeyInput> inputs,
                            std::span<const KeyCodeScan> extendedKeys) {
    KeyDecoder decoder(extendedKeys);
    std::vector<Key> keys;
    for (const KeyInput& input : inputs) {
        for (Key& key : decoder.take(input)) keys.push_back(std::move(key));
    }
    for (Key& key : decoder.take(kPause)) keys.push_back(std::move(key));
    return keys;
}

}  // namespace console
