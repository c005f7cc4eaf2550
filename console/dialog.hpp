#pragma once
// The two ways both programs ask: a typed answer after a prompt, and a
// question that waits for Y or N.

#include <string>
#include <string_view>

#include "console/refusal.hpp"
#include "console/text_screen.hpp"

namespace console {

// The prompt in green on black, the answer typed in white on black; returns
// the answer upper-cased and trimmed. The colour stays white.
std::string readAnswer(TextScreen& screen, std::string_view prompt);

// Waits for Y or N, either case: true for Y. Ctrl+C breaks off the program
// as it does in the line editor; every other key beeps.
bool waitForYesOrNo(TextScreen& screen);

// Set once an answer is read, before it is checked: whatever message a
// refusal prints comes in the refusal colour.
void setRefusalColour(TextScreen& screen);

}  // namespace console
