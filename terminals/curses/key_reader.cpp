#include "terminals/curses/key_reader.hpp"

#include <algorithm>
#include <array>
#include <cwchar>
#include <utility>

namespace terminals::curses {

using namespace console;
namespace {

using Read = std::pair<std::optional<Key>, std::size_t>;  // nothing: not whole yet

Read notWhole() { return {std::nullopt, 0}; }

constexpr unsigned char kFirstNonAscii = 0x80;
constexpr wchar_t kFirstPrintable = 32;
constexpr wchar_t kLastPrintable = 126;
// The sequences' modifier parameter: 1 + Shift (1) + Alt (2) + Ctrl (4).
constexpr int kNoModifier = 1;
constexpr int kLastModifier = 8;

bool isParameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool isParameter(unsigned char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool isIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool isFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// A byte that is a key by itself.
Key byteKey(unsigned char byte) {
    if (byte == 0) return scanKey(scan::Nul);                     // Ctrl+2, Ctrl+Space
    if (byte == ascii::Delete) return charKey(ascii::Backspace);  // as most terminals send it
    return charKey(static_cast<char>(byte));
}

// A character beyond ASCII from bytes[from]: one key whole, or the bytes
// before the one that broke it, or the one byte that is no character.
Read readCharacter(std::string_view bytes, std::size_t from) {
    std::mbstate_t state{};
    for (std::size_t at = from; at < bytes.size(); ++at) {
        wchar_t character = 0;
        const std::size_t result = std::mbrtowc(&character, &bytes[at], 1, &state);
        if (result == static_cast<std::size_t>(-2)) continue;
        if (result == static_cast<std::size_t>(-1))
            return {keyWithoutMeaning(), std::max(at - from, std::size_t{1})};
        const bool printable = character >= kFirstPrintable && character <= kLastPrintable;
        return {printable ? charKey(static_cast<char>(character)) : keyWithoutMeaning(),
                at - from + 1};
    }
    return notWhole();
}

// The modifiers of an xterm modifier parameter; nothing for one beyond them (Meta).
std::optional<KeyModifiers> modifiersOf(int parameter) {
    if (parameter < kNoModifier || parameter > kLastModifier) return std::nullopt;
    const int bits = parameter - 1;
    return KeyModifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0};
}

// Keys by the number of "ESC [ number ~" (the vt220's, and rxvt's 7 and 8,
// and the old xterm's 11 to 14 for F1 to F4).
struct NumberedKey {
    int number;
    PcKey key;
};
constexpr NumberedKey kTildeKeys[] = {
    {1, PcKey::Home},   {2, PcKey::Insert},   {3, PcKey::Delete}, {4, PcKey::End},
    {5, PcKey::PageUp}, {6, PcKey::PageDown}, {7, PcKey::Home},   {8, PcKey::End},
    {11, PcKey::F1},    {12, PcKey::F2},      {13, PcKey::F3},    {14, PcKey::F4},
    {15, PcKey::F5},    {17, PcKey::F6},      {18, PcKey::F7},    {19, PcKey::F8},
    {20, PcKey::F9},    {21, PcKey::F10},     {23, PcKey::F11},   {24, PcKey::F12},
};

// Keys by the final letter of "ESC [ 1 ; m letter" and "ESC O letter".
struct LetterKey {
    char letter;
    PcKey key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', PcKey::Up},
    {'B', PcKey::Down},
    {'C', PcKey::Right},
    {'D', PcKey::Left},
    {'H', PcKey::Home},
    {'F', PcKey::End},
    {'P', PcKey::F1},
    {'Q', PcKey::F2},
    {'R', PcKey::F3},
    {'S', PcKey::F4},
};

// The keypad in application mode ("ESC O letter"), which keypad transmit
// turns on: the PC keypad with NumLock off, its Enter the ENTER key, its
// operators their characters; its 5 is no key of the PC's.
struct KeypadKey {
    char letter;
    std::optional<PcKey> key;
    char character;
};
constexpr KeypadKey kKeypadKeys[] = {
    {'M', PcKey::Enter, 0},
    {'j', std::nullopt, '*'},
    {'k', std::nullopt, '+'},
    {'l', std::nullopt, ','},
    {'m', std::nullopt, '-'},
    {'o', std::nullopt, '/'},
    {'X', std::nullopt, '='},
    {'w', PcKey::Home, 0},
    {'x', PcKey::Up, 0},
    {'y', PcKey::PageUp, 0},
    {'t', PcKey::Left, 0},
    {'v', PcKey::Right, 0},
    {'q', PcKey::End, 0},
    {'r', PcKey::Down, 0},
    {'s', PcKey::PageDown, 0},
    {'p', PcKey::Insert, 0},
    {'n', PcKey::Delete, 0},
};

template <typename Entry, std::size_t N, typename Field>
const Entry* findIn(const Entry (&table)[N], Field wanted, Field Entry::*field) {
    for (const Entry& entry : table) {
        if (entry.*field == wanted) return &entry;
    }
    return nullptr;
}

// The numbers of a parameter string "n;m"; nothing where it holds
// anything but digits and semicolons. An empty number is 0.
std::optional<std::vector<int>> numbersOf(std::string_view parameters) {
    std::vector<int> numbers{0};
    for (const char c : parameters) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 1000);
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

// A whole control sequence "ESC [ parameters intermediates final".
Key controlSequenceKey(std::string_view parameters, bool intermediates, char final) {
    const std::optional<std::vector<int>> numbers = numbersOf(parameters);
    if (intermediates || !numbers || numbers->size() > 2) return keyWithoutMeaning();
    const int modifier = numbers->size() == 2 ? (*numbers)[1] : kNoModifier;
    const std::optional<KeyModifiers> held = modifiersOf(modifier);
    if (!held) return keyWithoutMeaning();
    if (final == '~') {
        const auto* key = findIn(kTildeKeys, (*numbers)[0], &NumberedKey::number);
        return key ? pcKey(key->key, *held) : keyWithoutMeaning();
    }
    if (final == 'Z' && parameters.empty()) return pcKey(PcKey::Tab, {.shift = true});
    // The letter forms carry no number but the 1 before the modifier.
    if ((*numbers)[0] > 1 || (numbers->size() == 1 && !parameters.empty()))
        return keyWithoutMeaning();
    const auto* key = findIn(kLetterKeys, final, &LetterKey::letter);
    return key ? pcKey(key->key, *held) : keyWithoutMeaning();
}

// A whole "ESC O parameters final"; a parameter is the modifier, as some
// terminals send Shift+F1 ("ESC O 2 P").
Key singleShiftKey(std::string_view parameters, char final) {
    const std::optional<std::vector<int>> numbers = numbersOf(parameters);
    if (!numbers || numbers->size() > 1) return keyWithoutMeaning();
    const std::optional<KeyModifiers> held =
        modifiersOf(parameters.empty() ? kNoModifier : (*numbers)[0]);
    if (!held) return keyWithoutMeaning();
    if (const auto* key = findIn(kLetterKeys, final, &LetterKey::letter))
        return pcKey(key->key, *held);
    if (const auto* key = findIn(kKeypadKeys, final, &KeypadKey::letter)) {
        return key->key ? pcKey(*key->key, *held) : charKey(key->character);
    }
    return keyWithoutMeaning();
}

// "ESC [": parameters and intermediates until a final byte. Any other byte
// cuts it short: the bytes before it are one key, and it begins the next.
Read readControlSequence(std::string_view bytes) {
    std::size_t at = 2;
    bool intermediates = false;
    for (; at < bytes.size() && isParameterOrIntermediate(bytes[at]); ++at) {
        intermediates |= isIntermediate(bytes[at]);
    }
    if (at == bytes.size()) return notWhole();
    if (!isFinal(bytes[at])) return {keyWithoutMeaning(), at};
    return {controlSequenceKey(bytes.substr(2, at - 2), intermediates, bytes[at]), at + 1};
}

// "ESC O": parameters until a final byte; an intermediate ends it too.
Read readSingleShift(std::string_view bytes) {
    std::size_t at = 2;
    while (at < bytes.size() && isParameter(bytes[at])) ++at;
    if (at == bytes.size()) return notWhole();
    const auto last = static_cast<unsigned char>(bytes[at]);
    if (isIntermediate(last)) return {keyWithoutMeaning(), at + 1};
    if (!isFinal(last)) return {keyWithoutMeaning(), at};
    return {singleShiftKey(bytes.substr(2, at - 2), bytes[at]), at + 1};
}

// Alt and a key with a byte of its own: Esc and the byte.
Key altKey(unsigned char byte) {
    constexpr KeyModifiers alt{.alt = true};
    if (byte == ascii::Enter) return pcKey(PcKey::Enter, alt);
    if (byte == ascii::Tab) return pcKey(PcKey::Tab, alt);
    if (byte == ascii::Backspace || byte == ascii::Delete) return pcKey(PcKey::Backspace, alt);
    return keyWithoutMeaning();
}

// bytes[0] is Esc and no sequence of the entry begins the bytes.
Read readEscape(std::string_view bytes) {
    if (bytes.size() == 1) return notWhole();
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second == ascii::Escape) return {charKey(ascii::Escape), 1};  // a lone Esc, then anew
    // Ctrl+C is the break whatever came before it: an Esc read with it is
    // a lone Esc, not Alt, so that the Ctrl+C still ends the program.
    if (second == ascii::CtrlC) return {charKey(ascii::Escape), 1};
    if (second == '[') return readControlSequence(bytes);
    if (second == 'O') return readSingleShift(bytes);
    if (second >= kFirstNonAscii) {
        const Read character = readCharacter(bytes, 1);
        if (!character.first) return notWhole();
        return {keyWithoutMeaning(), 1 + character.second};
    }
    return {altKey(second), 2};
}

// The entry's sequence that begins the bytes (the shortest: a sequence is
// taken as soon as the bytes are it); not whole while the bytes begin a
// longer one; nothing when the entry has neither.
std::optional<Read> readEntrySequence(std::string_view bytes,
                                      const std::vector<KeySequence>& sequences) {
    const KeySequence* found = nullptr;
    bool begun = false;
    for (const KeySequence& sequence : sequences) {
        if (bytes.starts_with(sequence.bytes)) {
            if (!found || sequence.bytes.size() < found->bytes.size()) found = &sequence;
        } else if (std::string_view(sequence.bytes).starts_with(bytes)) {
            begun = true;
        }
    }
    if (found) return Read{found->key, found->bytes.size()};
    if (begun) return notWhole();
    return std::nullopt;
}

Read readKey(std::string_view bytes, const std::vector<KeySequence>& sequences) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == ascii::Escape) {
        if (const std::optional<Read> sequence = readEntrySequence(bytes, sequences))
            return *sequence;
        return readEscape(bytes);
    }
    if (first < kFirstNonAscii) return {byteKey(first), 1};
    return readCharacter(bytes, 0);
}

KeyCapability shifted(std::string name, PcKey key) {
    return {std::move(name), key, {.shift = true}};
}

std::vector<KeyCapability> allKeyCapabilities() {
    std::vector<KeyCapability> all = {
        {"kcuu1", PcKey::Up, {}},       {"kcud1", PcKey::Down, {}},
        {"kcub1", PcKey::Left, {}},     {"kcuf1", PcKey::Right, {}},
        {"khome", PcKey::Home, {}},     {"kend", PcKey::End, {}},
        {"kpp", PcKey::PageUp, {}},     {"knp", PcKey::PageDown, {}},
        {"kich1", PcKey::Insert, {}},   {"kdch1", PcKey::Delete, {}},
        {"kent", PcKey::Enter, {}},     {"ka1", PcKey::Home, {}},
        {"ka3", PcKey::PageUp, {}},     {"kc1", PcKey::End, {}},
        {"kc3", PcKey::PageDown, {}},   shifted("kcbt", PcKey::Tab),
        shifted("kLFT", PcKey::Left),   shifted("kRIT", PcKey::Right),
        shifted("kHOM", PcKey::Home),   shifted("kEND", PcKey::End),
        shifted("kIC", PcKey::Insert),  shifted("kDC", PcKey::Delete),
        shifted("kPRV", PcKey::PageUp), shifted("kNXT", PcKey::PageDown),
        shifted("kri", PcKey::Up),      shifted("kind", PcKey::Down),
        shifted("kUP", PcKey::Up),      shifted("kDN", PcKey::Down),
    };
    for (int n = 1; n <= 12; ++n) {
        all.push_back({"kf" + std::to_string(n),
                       static_cast<PcKey>(static_cast<int>(PcKey::F1) + n - 1),
                       {}});
    }
    // ncurses' names of the xterm keys with modifiers: kLFT5 is Ctrl+Left.
    const std::pair<const char*, PcKey> modifiable[] = {
        {"kUP", PcKey::Up},
        {"kDN", PcKey::Down},
        {"kLFT", PcKey::Left},
        {"kRIT", PcKey::Right},
        {"kHOM", PcKey::Home},
        {"kEND", PcKey::End},
        {"kIC", PcKey::Insert},
        {"kDC", PcKey::Delete},
        {"kPRV", PcKey::PageUp},
        {"kNXT", PcKey::PageDown},
    };
    for (const auto& [name, key] : modifiable) {
        for (int modifier = 3; modifier <= kLastModifier; ++modifier) {
            all.push_back({name + std::to_string(modifier), key, *modifiersOf(modifier)});
        }
    }
    return all;
}

}  // namespace

const std::vector<KeyCapability>& keyCapabilities() {
    static const std::vector<KeyCapability> all = allKeyCapabilities();
    return all;
}

std::vector<KeySequence> keySequencesOfEntry(
    const std::function<const char*(const std::string& name)>& capability) {
    std::vector<KeySequence> sequences;
    for (const KeyCapability& named : keyCapabilities()) {
        if (const char* bytes = capability(named.name)) {
            sequences.push_back({bytes, pcKey(named.key, named.held)});
        }
    }
    return sequences;
}

KeyReader::KeyReader(std::vector<KeySequence> sequences, Time escapeDelay)
    : sequences_(std::move(sequences)), escapeDelay_(escapeDelay) {
    std::erase_if(sequences_, [](const KeySequence& sequence) {
        return sequence.bytes.empty() || sequence.bytes[0] != ascii::Escape;
    });
    // The first given for a sequence stays.
    std::vector<KeySequence> once;
    for (KeySequence& sequence : sequences_) {
        const bool known = std::any_of(once.begin(), once.end(), [&](const KeySequence& kept) {
            return kept.bytes == sequence.bytes;
        });
        if (!known) once.push_back(std::move(sequence));
    }
    sequences_ = std::move(once);
}

void KeyReader::add(std::string_view bytes, Time now) {
    if (bytes.empty()) return;
    // What was read already goes, once it is most of the buffer.
    if (start_ > 0 && start_ >= pending_.size() / 2) {
        pending_.erase(0, start_);
        start_ = 0;
    }
    pending_ += bytes;
    lastByte_ = now;
}

// A key begun goes on as what it is once the delay has passed since its
// last byte: a lone Esc is Esc, any other is one key without a meaning.
KeyReader::Read KeyReader::readFront(std::optional<Time> now) const {
    const std::string_view bytes = std::string_view(pending_).substr(start_);
    if (bytes.empty()) return {};
    const auto [key, length] = readKey(bytes, sequences_);
    if (key) return {key, length};
    if (!now || *now - lastByte_ < escapeDelay_) return {};
    const bool loneEscape = bytes.size() == 1 && bytes[0] == ascii::Escape;
    return {loneEscape ? charKey(ascii::Escape) : keyWithoutMeaning(), bytes.size()};
}

std::optional<Key> KeyReader::next(Time now) {
    Read read = readFront(now);
    if (!read.key) return std::nullopt;
    start_ += read.length;
    if (start_ == pending_.size()) {
        pending_.clear();
        start_ = 0;
    }
    return std::move(read.key);
}

bool KeyReader::hasKey(Time now) const { return readFront(now).key.has_value(); }

bool KeyReader::holdsWholeKey() const { return readFront(std::nullopt).key.has_value(); }

std::optional<KeyReader::Time> KeyReader::deadline() const {
    if (start_ == pending_.size() || holdsWholeKey()) return std::nullopt;
    return lastByte_ + escapeDelay_;
}

void KeyReader::reset() {
    pending_.clear();
    start_ = 0;
}

}  // namespace terminals::curses
