/*
 * Records a box before choosing its answer, storing null texts as empty strings; queued answers
 * are used up from the front, one per box.
 */
#include "engine/system/fake/fake_message_boxes.h"

namespace sys {

Answer FakeMessageBoxes::Show(WindowId owner, const char* text, const char* caption, uint32_t style) {
    shown.push_back(Shown{owner, text ? text : "", caption ? caption : "", style});
    if (!answers.empty()) {
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return defaultAnswer ? *defaultAnswer : DefaultAnswer(style);
}

}  // namespace sys
