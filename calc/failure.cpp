// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/failure.h"

#include <exception>
#include <new>

#include "calc/commands.h"
#include "calc/number/errors.h"

namespace ionetta {

FailureReport describeCurrentFailure(std::string_view outOfMemoryText) {
    try {
        throw;
    } catch (const SweepCancelledError&) {
        return {{}, {}, true};
    } catch (const FieldConversionError& error) {
        return {reportText(error.what()), error.field()};
    } catch (const std::bad_alloc&) {
        return {reportText(outOfMemoryText), {}};
    } catch (const std::exception& error) {
        return {reportText(error.what()), {}};
    } catch (...) {
        return {reportText(unknownFailureMessage), {}};
    }
}

}  // namespace ionetta
