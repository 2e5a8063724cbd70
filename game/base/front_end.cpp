/*
 * Supplies one shared do-nothing front end, built on the first call.
 */
#include "game/base/front_end.h"

FrontEnd& FrontEnd::Real() {
    static FrontEnd nothing;
    return nothing;
}
