#include "engine/ui/popup_queue.h"

// Both queues live for the whole run, constructed in this order.
PopupQueue popups;
PopupQueue hintPopups;
