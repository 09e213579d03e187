#pragma once

#include <string_view>

namespace picture {

// The bytes of a BMP its pixels may take. A run-length encoded one ends where the commands for its
// pixels could end at most, since Qt's reader would go on reading commands that only repeat
// past the picture's edge; any other kind is read only as far as its pixels anyway.
std::string_view bmpEssentials(std::string_view bytes);

}  // namespace picture
