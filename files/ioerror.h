// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The failure every file operation of this layer reports: it names the file and
// gives the system's reason, so the error box tells the user what went wrong where.

#include <string>
#include <string_view>

#include "calc/number/errors.h"

namespace ionetta {

class IoError : public Error {
public:
    // `action` says what failed ("Cannot write"), `errorCode` is the errno value.
    IoError(std::string_view action, const std::string& path, int errorCode);
};

}  // namespace ionetta
