#include "game/play/front_end.h"

// Builds one FrontEnd on the first call and returns that same object afterwards.
FrontEnd& FrontEnd::Real() {
    static FrontEnd nothing;
    return nothing;
}
