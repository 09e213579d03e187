#pragma once

#include <stdexcept>

namespace picture {

// A picture that can't be read, decoded or encoded, or that is refused before decoding because it
// would cost more than a panel's picture may.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace picture
