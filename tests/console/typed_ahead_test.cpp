// Answers typed ahead: a key at a time at each prompt, Enter after each
// answer; the typing stops at an answer the program beeped at or asked for
// again, and says which one it was.

#include "console/typed_ahead.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace console {
namespace {

// A screen waiting at the prompt on the row, the cursor after it.
ScreenImage askingWith(std::string_view prompt, int row = 5) {
    ScreenImage image;
    for (std::size_t i = 0; i < prompt.size(); ++i) image.grid[row - 1][i].character = prompt[i];
    image.cursorRow = row;
    image.cursorColumn = static_cast<int>(prompt.size()) + 1;
    return image;
}

// Every key of one answer, at the screen given; "" when none came.
std::string typeOne(TypedAhead& ahead, const ScreenImage& shown) {
    std::string keys;
    while (std::optional<Key> key = ahead.nextKey(shown)) {
        keys += *key;
        if (*key == charKey(ascii::Enter)) break;
    }
    return keys;
}

TEST(TypedAhead, EachAnswerGoesToItsPromptAndEndsWithEnter) {
    TypedAhead ahead({"AL", "1950"});
    EXPECT_EQ(typeOne(ahead, askingWith("NAME : ")), "AL\r");
    EXPECT_FALSE(ahead.allTaken());
    EXPECT_EQ(typeOne(ahead, askingWith("YEAR : ", 6)), "1950\r");
    EXPECT_TRUE(ahead.allTaken());
    EXPECT_EQ(ahead.promptOf(0), "NAME : ");
    EXPECT_EQ(ahead.promptOf(1), "YEAR : ");
    // Asked on with another prompt: nothing left to type, none refused.
    EXPECT_EQ(ahead.nextKey(askingWith("ANOTHER ? ", 7)), std::nullopt);
    EXPECT_EQ(ahead.refused(), std::nullopt);
}

TEST(TypedAhead, TheTypingStopsAtARefusedAnswer) {
    struct Case {
        const char* name;
        bool bell;                    // the program beeps after the first answer
        std::string_view nextPrompt;  // and asks this next
        std::optional<std::size_t> refused;
    };
    const Case cases[] = {
        {"taken", false, "YEAR : ", std::nullopt},
        {"a beep", true, "YEAR : ", 0},
        {"asked again without a beep", false, "NAME : ", 0},
    };
    for (const Case& c : cases) {
        TypedAhead ahead({"AL", "1950"});
        typeOne(ahead, askingWith("NAME : "));
        if (c.bell) ahead.bell();
        const std::string next = typeOne(ahead, askingWith(c.nextPrompt, 9));
        EXPECT_EQ(ahead.refused(), c.refused) << c.name;
        EXPECT_EQ(next, c.refused ? "" : "1950\r") << c.name;
        // Once stopped, it stays stopped: later prompts get nothing.
        if (c.refused) {
            EXPECT_EQ(typeOne(ahead, askingWith("YEAR : ", 10)), "") << c.name;
        }
    }
}

TEST(TypedAhead, TheLastAnswerIsTakenOnlyWithoutABeepAndNotAskedAgain) {
    TypedAhead beeped({"AL"});
    typeOne(beeped, askingWith("NAME : "));
    beeped.bell();
    EXPECT_FALSE(beeped.allTaken());

    TypedAhead askedAgain({"AL"});
    typeOne(askedAgain, askingWith("NAME : "));
    EXPECT_EQ(askedAgain.nextKey(askingWith("NAME : ", 6)), std::nullopt);
    EXPECT_EQ(askedAgain.refused(), 0u);
    EXPECT_FALSE(askedAgain.allTaken());

    TypedAhead none({});
    EXPECT_EQ(none.nextKey(askingWith("NAME : ")), std::nullopt);
    EXPECT_FALSE(none.allTaken());
}

}  // namespace
}  // namespace console
