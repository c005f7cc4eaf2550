/*
 * Splits a byte stream into key codes and single bytes by looking up a sorted table. Bytes gather
 * in held_ and match() settles what it can after each, so between calls held_ is empty or a proper
 * prefix of a sequence. Nothing here keeps time: the caller decides when to call finish().
 */
#include "terminals/curses/key_sequences.hpp"

#include <algorithm>
#include <utility>

namespace console {

KeySequenceMatcher::KeySequenceMatcher(std::vector<KeySequenceCode> sequences)
    : sequences_(std::move(sequences)) {
    const auto bySequence = [](const KeySequenceCode& a, const KeySequenceCode& b) {
        return a.sequence < b.sequence;
    };
    // Stable, so that of equal sequences the first given stays in front, where std::unique keeps
    // it.
    std::stable_sort(sequences_.begin(), sequences_.end(), bySequence);
    // The first given for a sequence stays.
    const auto sameSequence = [](const KeySequenceCode& a, const KeySequenceCode& b) {
        return a.sequence == b.sequence;
    };
    sequences_.erase(std::unique(sequences_.begin(), sequences_.end(), sameSequence),
                     sequences_.end());
    std::erase_if(sequences_, [](const KeySequenceCode& key) { return key.sequence.empty(); });
}

void KeySequenceMatcher::take(unsigned char byte, std::vector<KeyInput>& inputs) {
    held_ += static_cast<char>(byte);
    match(inputs);
}

void KeySequenceMatcher::finish(std::vector<KeyInput>& inputs) {
    while (!held_.empty()) {
        inputs.push_back(byteInput(static_cast<unsigned char>(held_.front())));
        held_.erase(0, 1);
        // If only ESC [ A is known and ESC [ is held, ESC goes out above and this call lets [ go.
        match(inputs);
    }
}

// A sequence is taken as soon as the bytes are it, as curses does, even
// where a longer one begins with it.
void KeySequenceMatcher::match(std::vector<KeyInput>& inputs) {
    while (!held_.empty()) {
        // Sequences beginning with held_ sort from held_ onwards without a gap, so this one entry
        // settles both the exact and the longer match.
        const auto next =
            std::lower_bound(sequences_.begin(),
                             sequences_.end(),
                             held_,
                             [](const KeySequenceCode& key, const std::string& bytes) {
                                 return key.sequence < bytes;
                             });
        if (next != sequences_.end() && next->sequence == held_) {
            inputs.push_back(codeInput(next->code));
            held_.clear();
            return;
        }
        if (next != sequences_.end() && next->sequence.starts_with(held_)) return;  // more to come
        inputs.push_back(byteInput(static_cast<unsigned char>(held_.front())));
        held_.erase(0, 1);
    }
}

}  // namespace console
