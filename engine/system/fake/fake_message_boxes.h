#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/message_box.h"

namespace sys {

// Message boxes that nobody sees: each answers with the next queued answer, else with
// `defaultAnswer` when set, else with the style's default button. Every box is recorded.
class FakeMessageBoxes : public MessageBoxes {
public:
    std::deque<Answer> answers;
    std::optional<Answer> defaultAnswer;

    struct Shown {
        WindowId owner;
        std::string text;
        std::string caption;
        uint32_t style;
    };
    std::vector<Shown> shown;

    Answer Show(WindowId owner, const char* text, const char* caption, uint32_t style) override;
};

}  // namespace sys
