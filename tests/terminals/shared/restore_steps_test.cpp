// The restore steps run last in, first out, each once, and one that throws,
// whatever it throws, does not keep the others from running.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "terminals/shared/restore_steps.hpp"

namespace terminals::shared {

namespace {

// Has no base class, so a handler for std::exception would not catch it. Only a handler for
// everything keeps the remaining steps running.
struct NotAStandardException {};

TEST(RestoreSteps, EveryStepRunsOnceInReverseWhateverAStepThrows) {
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"a standard exception", [] { throw std::runtime_error("no terminal"); }},
        {"an int", [] { throw 5; }},
        {"a type of its own", [] { throw NotAStandardException{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ran;
        RestoreSteps restore;
        restore.add([&ran] { ran += 'a'; });
        // The letter is added before the throw, so the record shows that the step ran even though
        // it failed. Standing in the middle, it has one step run before it and one that must still
        // run after it.
        restore.add([&ran, &c] {
            ran += 'b';
            c.fail();
        });
        restore.add([&ran] { ran += 'c'; });
        restore.runAll();
        EXPECT_EQ(ran, "cba");
        // A second call finds nothing left to run, so the record must stay "cba".
        restore.runAll();
        EXPECT_EQ(ran, "cba") << "a step ran twice";
    }
}

TEST(RestoreSteps, WhatIsLeftRunsOnDestruction) {
    std::string ran;
    {
        // ran is declared outside this block because the steps write to it from the destructor. A
        // destructor is noexcept by default, so an exception that escaped from the throwing step
        // would end the process.
        RestoreSteps restore;
        restore.add([&ran] { ran += 'a'; });
        restore.runAll();
        restore.add([&ran] { ran += 'b'; });
        restore.add([] { throw 1; });
        restore.add([&ran] { ran += 'c'; });
    }
    // The "a" comes from runAll. The destructor then runs only what was added later, in reverse:
    // "c", the step that throws, then "b".
    EXPECT_EQ(ran, "acb");
}

}  // namespace

}  // namespace terminals::shared
