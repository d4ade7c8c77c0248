/*
 * Tests which screen ChooseScreen builds. It builds the full terminal screen only when input and
 * output are both terminals and TERM names a type that can drive a full screen; otherwise it
 * builds line output. TermVariable sets TERM for one test and restores or unsets it on
 * destruction, so later tests see the environment unchanged.
 */
#include "display/ScreenChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "display/LineOutputScreen.h"
#include "display/TerminalScreen.h"

namespace {

// Sets TERM for the test and puts it back afterwards.
class TermVariable {
 public:
  explicit TermVariable(const char* value) {
    if (const char* old = std::getenv("TERM")) saved_ = old;
    setenv("TERM", value, 1);
  }
  ~TermVariable() {
    if (saved_) {
      setenv("TERM", saved_->c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }

 private:
  std::optional<std::string> saved_;
};

template <class Expected>
bool IsA(const std::unique_ptr<Screen>& screen) {
  // The dynamic_cast tells which concrete screen was made, without comparing type names.
  return dynamic_cast<Expected*>(screen.get()) != nullptr;
}

}  // namespace

TEST(ScreenChoiceTest, TerminalOnlyWhenInputAndOutputAreBothTerminals) {
  TermVariable term("xterm");
  EXPECT_TRUE(IsA<TerminalScreen>(ChooseScreen(true, true)));
  EXPECT_TRUE(IsA<LineOutputScreen>(ChooseScreen(true, false)));
  EXPECT_TRUE(IsA<LineOutputScreen>(ChooseScreen(false, true)));
  EXPECT_TRUE(IsA<LineOutputScreen>(ChooseScreen(false, false)));
}

TEST(ScreenChoiceTest, TerminalThatCannotBeDrivenFullScreenGetsLines) {
  for (const char* type : {"dumb", "no-such-terminal-type"}) {
    TermVariable term(type);
    EXPECT_TRUE(IsA<LineOutputScreen>(ChooseScreen(true, true))) << type;
  }
}
