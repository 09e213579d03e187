#include "ApplicationArguments.h"

// The platform theme hands Qt the desktop's palette, dark or light, with no option needed.
std::string defaultPlatform() {
    return {};
}
